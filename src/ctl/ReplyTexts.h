#pragma once

#include <cstdint>
#include <string>

#include "ctl/Json.h"
#include "decode/ReplyDecoder.h"

namespace quelmar::ctl {

// Readable forms of the receiver's replies.

// The window's status text for a PMTK707 reply, at the computer's time and zone now.
std::string EpoText(const decode::EpoStatus& status);
// The same with its line breaks as blanks, for one line of output.
std::string OneLine(std::string text);
// A GPS week and seconds into it as ISO 8601 UTC.
std::string GpsIsoTime(std::int32_t week, double seconds);
// The reply's values, the remaining validity and the window's text.
JsonObject EpoJson(const decode::EpoStatus& status);
// "off", "rtcm", "waas" for the DGPS modes 0, 1, 2.
std::string DgpsName(std::int64_t mode);

}  // namespace quelmar::ctl
