#include "CommandInterpreter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "NmeaFrame.h"
#include "Printf.h"

namespace quelmar::receiver {
namespace {

enum Flag { kInvalid = 0, kUnsupported = 1, kFailed = 2, kDone = 3 };

constexpr int kMinFixInterval = 100;
constexpr int kMaxFixInterval = 10000;
constexpr int kMaxRate = 5;
constexpr std::array<unsigned, 7> kLineRates{4800, 9600, 14400, 19200, 38400, 57600, 115200};

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "$PMTK314,1,2*hh" -> {"PMTK314", "1", "2"}
std::vector<std::string_view> FieldsOf(std::string_view sentence) {
  std::string_view body = sentence.substr(1, sentence.find('*') - 1);
  std::vector<std::string_view> fields;
  while (true) {
    const auto comma = body.find(',');
    fields.push_back(body.substr(0, comma));
    if (comma == std::string_view::npos) break;
    body.remove_prefix(comma + 1);
  }
  return fields;
}

// Typical lengths of each sentence with its line end; a GSV cycle of three messages.
double BytesPerFix(const OutputRates& rates) {
  constexpr std::array<std::pair<Sentence, int>, 8> kLengths{{{Sentence::GLL, 51},
                                                              {Sentence::RMC, 70},
                                                              {Sentence::VTG, 40},
                                                              {Sentence::GGA, 76},
                                                              {Sentence::GSA, 66},
                                                              {Sentence::GSV, 210},
                                                              {Sentence::ZDA, 36},
                                                              {Sentence::MCHN, 205}}};
  double bytes = 0;
  for (const auto& [sentence, length] : kLengths) {
    if (rates.Of(sentence) > 0) bytes += static_cast<double>(length) / rates.Of(sentence);
  }
  return bytes;
}

std::string ReleaseReply(const std::string& release) {
  return FrameSentence("PMTK705," + release + ",5632,VR3339,1.0");
}

}  // namespace

std::string Acknowledgement(int command, int flag) {
  return FrameSentence(Printf("PMTK001,%d,%d", command, flag));
}

std::vector<std::string> StartupSentences() {
  return {FrameSentence("PMTK011,MTKGPS"), FrameSentence("PMTK010,001")};
}

CommandInterpreter::CommandInterpreter(ReceiverSettings& settings, const EpoStore& epo,
                                       const ReceiverOptions& options)
    : settings_(settings), epo_(epo), options_(options) {}

CommandOutcome CommandInterpreter::Interpret(std::string_view sentence, std::int64_t gpsHour,
                                             unsigned lineRate) {
  const std::vector<std::string_view> fields = FieldsOf(sentence);
  const std::string_view name = fields[0];
  if (name.substr(0, 4) != "PMTK") return {};  // another maker's sentence: not for this receiver
  const std::optional<int> command = Number(name.substr(4));
  if (!command || *command < 0) return {};
  if (const auto forced = options_.faults.answers.find(*command);
      forced != options_.faults.answers.end()) {
    return {{Acknowledgement(*command, forced->second)}, {}};
  }
  return Execute(*command, fields, gpsHour, lineRate);
}

CommandOutcome CommandInterpreter::Execute(int command, const std::vector<std::string_view>& fields,
                                           std::int64_t gpsHour, unsigned lineRate) {
  if (std::optional<std::string> data = QueryReply(command, gpsHour)) return {{*data}, {}};
  const auto ack = [command](int flag) {
    return CommandOutcome{{Acknowledgement(command, flag)}, {}};
  };
  switch (command) {
    case 0:
      return ack(kDone);
    case 101:
      return {{}, RestartAction{StartType::Hot}};
    case 102:
      return {{}, RestartAction{StartType::Warm}};
    case 103:
      return {{}, RestartAction{StartType::Cold}};
    case 104:
      settings_ = ReceiverSettings{};
      return {{}, RestartAction{StartType::FullCold}};
    case 127:
      return Erase();
    case 220:
    case 300:
      return ack(SetFixInterval(fields, lineRate));
    case 251:
      return SetLineRate(fields);
    case 253:
      return SwitchProtocol(fields);
    case 301:
      return ack(SetChoice(fields, 2, settings_.dgpsMode));
    case 313: {
      int on = settings_.sbas ? 1 : 0;
      const int flag = SetChoice(fields, 1, on);
      settings_.sbas = on == 1;
      return ack(flag);
    }
    case 314:
      return ack(SetOutputRates(fields));
    default:
      return ack(kUnsupported);
  }
}

// The data sentence that answers a query; nothing for other commands.
std::optional<std::string> CommandInterpreter::QueryReply(int command, std::int64_t gpsHour) const {
  switch (command) {
    case 400:
      return FrameSentence(Printf("PMTK500,%d,0,0,0,0", settings_.fixInterval));
    case 401:
      return FrameSentence(Printf("PMTK501,%d", settings_.dgpsMode));
    case 413:
      return FrameSentence(Printf("PMTK513,%d", settings_.sbas ? 1 : 0));
    case 414:
      return FrameSentence("PMTK514," + settings_.rates.Fields());
    case 605:
      return ReleaseReply(options_.release);
    case 607:
      return epo_.StatusReply(gpsHour);
    default:
      return std::nullopt;
  }
}

// A command with one field, a choice from 0 to `highest`.
int CommandInterpreter::SetChoice(const std::vector<std::string_view>& fields, int highest,
                                  int& setting) {
  const std::optional<int> choice = fields.size() == 2 ? Number(fields[1]) : std::nullopt;
  if (!choice) return kInvalid;
  if (*choice < 0 || *choice > highest) return kFailed;
  setting = *choice;
  return kDone;
}

// PMTK300,<interval>,0,0,0,0 and the older PMTK220,<interval>. An interval whose output would
// not fit through the line at its rate fails, as on real receivers.
int CommandInterpreter::SetFixInterval(const std::vector<std::string_view>& fields,
                                       unsigned lineRate) {
  if (fields.size() < 2) return kInvalid;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    if (!Number(fields[i])) return kInvalid;
  }
  const int interval = *Number(fields[1]);
  if (interval < kMinFixInterval || interval > kMaxFixInterval) return kFailed;
  if (BytesPerFix(settings_.rates) * 1000.0 / interval > lineRate / 10.0) return kFailed;
  settings_.fixInterval = interval;
  return kDone;
}

// PMTK314,-1 restores the defaults; otherwise nineteen rates, 0 to 5, in PMTK514's order.
int CommandInterpreter::SetOutputRates(const std::vector<std::string_view>& fields) {
  if (fields.size() == 2 && fields[1] == "-1") {
    settings_.rates = OutputRates::Defaults();
    return kDone;
  }
  if (fields.size() != kRateFields + 1) return kInvalid;
  OutputRates rates;
  for (std::size_t i = 0; i < kRateFields; ++i) {
    const std::optional<int> rate = Number(fields[i + 1]);
    if (!rate) return kInvalid;
    if (*rate < 0 || *rate > kMaxRate) return kFailed;
    rates.At(i) = *rate;
  }
  settings_.rates = rates;
  return kDone;
}

// PMTK253,<1 binary | 0 NMEA>,<baud>. The switch itself is not acknowledged in NMEA: the
// receiver answers in the new protocol.
CommandOutcome CommandInterpreter::SwitchProtocol(const std::vector<std::string_view>& fields) {
  const Faults& faults = options_.faults;
  if (faults.ignoreBinary) return {};
  if (faults.refuseBinary) return {{Acknowledgement(253, kFailed)}, {}};
  if (fields.size() != 3 || !Number(fields[1]) || !Number(fields[2])) {
    return {{Acknowledgement(253, kInvalid)}, {}};
  }
  const int mode = *Number(fields[1]);
  const auto baud = static_cast<unsigned>(*Number(fields[2]));
  const bool knownRate =
      baud == 0 || std::find(kLineRates.begin(), kLineRates.end(), baud) != kLineRates.end();
  if ((mode != 0 && mode != 1) || !knownRate) return {{Acknowledgement(253, kFailed)}, {}};
  if (mode == 0) return {{Acknowledgement(253, kDone)}, SwitchProtocolAction{false, baud}};
  return {{}, SwitchProtocolAction{true, baud}};
}

// PMTK251,<baud>: MTK receivers switch at once and say nothing; the host hears the change in
// the next sentence's garble. A rate they do not know is refused.
CommandOutcome CommandInterpreter::SetLineRate(const std::vector<std::string_view>& fields) {
  if (fields.size() != 2 || !Number(fields[1])) return {{Acknowledgement(251, kInvalid)}, {}};
  const auto baud = static_cast<unsigned>(*Number(fields[1]));
  if (baud != 0 && std::find(kLineRates.begin(), kLineRates.end(), baud) == kLineRates.end())
    return {{Acknowledgement(251, kFailed)}, {}};
  return {{}, LineRateAction{baud}};
}

// The receiver reports each flash sector of its EPO area as it erases it, then acknowledges.
CommandOutcome CommandInterpreter::Erase() {
  constexpr unsigned kFirstSector = 0x00090000;
  constexpr unsigned kLastSector = 0x000a8000;
  constexpr unsigned kSectorSize = 0x1000;
  CommandOutcome outcome;
  for (unsigned sector = kFirstSector; sector <= kLastSector; sector += kSectorSize) {
    outcome.replies.push_back(FrameSentence(Printf("CLR,EPO,%08x", sector)));
  }
  outcome.replies.push_back(Acknowledgement(127, kDone));
  outcome.action = EraseEpoAction{};
  return outcome;
}

}  // namespace quelmar::receiver
