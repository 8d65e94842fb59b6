#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "EpoStore.h"
#include "FixLogic.h"
#include "Options.h"
#include "Settings.h"

namespace quelmar::receiver {

struct RestartAction {
  StartType type;
};
struct SwitchProtocolAction {
  bool binary;
  unsigned baud;  // 0: keep the current rate
};
struct EraseEpoAction {};
struct LineRateAction {
  unsigned baud;  // 0: the receiver's default rate
};
using CommandAction = std::variant<std::monostate, RestartAction, SwitchProtocolAction,
                                   EraseEpoAction, LineRateAction>;

struct CommandOutcome {
  std::vector<std::string> replies;  // framed sentences, in order
  CommandAction action;              // what the receiver does after replying
};

// The receiver's PMTK command set. Setting commands are acknowledged with PMTK001 and a flag:
// 3 done, 2 valid but failed (a value out of range), 1 unsupported command, 0 invalid packet
// (a field that is no number, a wrong field count). Queries answer with their data sentence.
// Restarts answer nothing here: the receiver prints its start-up sentences instead.
class CommandInterpreter {
 public:
  CommandInterpreter(ReceiverSettings& settings, const EpoStore& epo,
                     const ReceiverOptions& options);

  // `sentence` has passed the checksum test; `lineRate` is the receiver's current rate (a fix
  // interval whose output the line cannot carry fails).
  CommandOutcome Interpret(std::string_view sentence, std::int64_t gpsHour, unsigned lineRate);

 private:
  CommandOutcome Execute(int command, const std::vector<std::string_view>& fields,
                         std::int64_t gpsHour, unsigned lineRate);
  std::optional<std::string> QueryReply(int command, std::int64_t gpsHour) const;
  static int SetChoice(const std::vector<std::string_view>& fields, int highest, int& setting);
  int SetFixInterval(const std::vector<std::string_view>& fields, unsigned lineRate);
  int SetOutputRates(const std::vector<std::string_view>& fields);
  CommandOutcome SwitchProtocol(const std::vector<std::string_view>& fields);
  static CommandOutcome SetLineRate(const std::vector<std::string_view>& fields);
  CommandOutcome Erase();

  ReceiverSettings& settings_;
  const EpoStore& epo_;
  const ReceiverOptions& options_;
};

// $PMTK001,<command>,<flag>
std::string Acknowledgement(int command, int flag);
// What MTK receivers print after every start: $PMTK011,MTKGPS and $PMTK010,001.
std::vector<std::string> StartupSentences();

}  // namespace quelmar::receiver
