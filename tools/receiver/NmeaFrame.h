#pragma once

#include <string>
#include <string_view>

namespace quelmar::receiver {

// The receiver's own side of the NMEA 0183 sentence frame, kept apart from the program's so a
// mistake in one cannot hide in the other: "$", body, "*", two hexadecimal digits of the
// exclusive-or of the body's bytes, CR LF.

// "$" + body + "*" + checksum in upper case + CR LF; `body` has neither "$" nor "*".
std::string FrameSentence(std::string_view body);

// A received command without its line end: "$", body, "*" and exactly two hexadecimal digits
// (either case) that match the body. Anything else gets no answer from a receiver.
bool ChecksumMatches(std::string_view sentence);

}  // namespace quelmar::receiver
