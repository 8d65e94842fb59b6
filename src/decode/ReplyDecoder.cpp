#include "decode/ReplyDecoder.h"

#include <algorithm>

#include "protocol/FixRates.h"
#include "text/NumberText.h"

namespace quelmar::decode {
namespace {

using text::LeadingInteger;

// $PMTK001,314,3*36
//  1 command answered  2 result (0 invalid, 1 unsupported, 2 failed, 3 succeeded)
std::optional<Reply> DecodeAcknowledgement(const FieldTable& f) {
  // The SBAS switch goes out with every DGPS setting, whose own acknowledgement is the one shown.
  if (LeadingInteger(f[1]) == 313) return std::nullopt;
  return Acknowledgement{std::string(f[1]), std::string(f[2])};
}

// $PMTK500,1000,0,0,0,0*1A
//  1 fix interval in milliseconds  2 to 5 not used
std::optional<Reply> DecodeFixRate(const FieldTable& f) {
  const auto interval = LeadingInteger(f[1]);
  const auto& intervals = protocol::kFixIntervals;
  const auto found = std::find(intervals.begin(), intervals.end(), interval);
  return FixRate{interval,
                 found == intervals.end() ? -1 : static_cast<int>(found - intervals.begin())};
}

// $PMTK501,2*28
//  1 DGPS mode (0 none, 1 RTCM, 2 SBAS)
std::optional<Reply> DecodeDgpsMode(const FieldTable& f) {
  return DgpsMode{LeadingInteger(f[1])};
}

// $PMTK514,0,1,1,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0*2B
//  1 to 19 output rates, laid out as PMTK314 sets them (see protocol::kNmeaOutputs)
Reply DecodeOutputRates(const FieldTable& f) {
  OutputRates reported;
  for (std::size_t i = 0; i < protocol::kNmeaOutputs.size(); ++i)
    reported.rates[i] = LeadingInteger(f[protocol::kNmeaOutputs[i].field]);
  return reported;
}

// $PMTK705,AXN_1.30,0000,20090609,*20
//  1 release  2 build identification  3 and 4 further identification
Reply DecodeFirmwareRelease(const FieldTable& f) {
  std::string text(f[1]);
  for (std::size_t slot = 2; slot <= 4; ++slot) (text += ',') += f[slot];
  return FirmwareRelease{std::move(text), f[1].starts_with("AXN_")};
}

// $PMTK707,28,1507,0,1513,583200,...
//  1 sets of EPO data held (0 none)  2 GPS week of the first set  3 its time of week in seconds
//  4 GPS week of the last set  5 its time of week in seconds
Reply DecodeEpoStatus(const FieldTable& f) {
  auto number = [&](std::size_t slot) {
    return static_cast<std::int32_t>(LeadingInteger(f[slot]));
  };
  return EpoStatus{std::string(f[1]), number(2), static_cast<float>(number(3)), number(4),
                   static_cast<float>(number(5))};
}

}  // namespace

bool Acknowledgement::Succeeded() const {
  return LeadingInteger(flag) == 3;
}

std::string Acknowledgement::Meaning() const {
  const auto result = text::ScanInteger(flag);
  if (!result) return "no result";
  switch (*result) {
    case 0:
      return "invalid command";
    case 1:
      return "command not supported";
    case 2:
      return "valid command, but it failed";
    case 3:
      return "done";
    default:
      return "result " + flag;
  }
}

std::optional<Reply> DecodeReply(const FieldTable& f) {
  const auto reply = text::ScanIntegerAfter(f[0], "PMTK");
  if (!reply) return std::nullopt;
  switch (*reply) {
    case 1:
      return DecodeAcknowledgement(f);
    case 500:
      return DecodeFixRate(f);
    case 501:
      return DecodeDgpsMode(f);
    case 514:
      return DecodeOutputRates(f);
    case 705:
      return DecodeFirmwareRelease(f);
    case 707:
      return DecodeEpoStatus(f);
    default:
      return std::nullopt;
  }
}

}  // namespace quelmar::decode
