#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ctl/Options.h"
#include "ctl/ReceiverLink.h"
#include "decode/ReplyDecoder.h"
#include "protocol/StoredSentences.h"

namespace quelmar::ctl {

// How long the receiver has to answer one query or setting.
inline constexpr std::chrono::seconds kReplyLimit{3};

// Waits for the first reply of type T that `wanted` accepts.
template <typename T, typename Wanted>
std::optional<T> AwaitReply(ReceiverLink& link, Wanted&& wanted,
                            std::chrono::steady_clock::duration limit = kReplyLimit) {
  std::optional<T> found;
  link.Listen(ReceiverLink::Clock::now() + limit, [&](const Heard& heard) {
    if (!heard.changes.reply) return true;
    if (const T* reply = std::get_if<T>(&*heard.changes.reply); reply && wanted(*reply))
      found = *reply;
    return !found;
  });
  return found;
}

template <typename T>
std::optional<T> AwaitReply(ReceiverLink& link) {
  return AwaitReply<T>(link, [](const T&) { return true; });
}

// Sends a stored query and waits for its answer.
template <typename T>
std::optional<T> Ask(ReceiverLink& link, protocol::Stored query) {
  link.WritePort(protocol::Sentence(query));
  return AwaitReply<T>(link);
}

// The receiver's PMTK001 for `command`, as the status and one line of words: "Set Successful!",
// or "Set Failed! (PMTK314: valid command, but it failed)", or the no-answer line on stderr.
int ReportAcknowledgement(const Options& options, ReceiverLink& link, int command,
                          std::string_view done = "Set Successful!");

// A command's outcome in words: on stdout when done, otherwise on stderr; with --json also as
// {"class":"result","command":"set fix-rate","result":"Set Successful!","ok":true} on stdout.
// Returns `status`.
int Outcome(const Options& options, int status, const std::string& text);

// "no answer from the receiver on DEVICE within 3 s to WHAT", with the wrong-rate hint when the
// bytes that came held no sentence.
std::string NoAnswerText(const ReceiverLink& link, std::string_view what);
void ReportNoAnswer(const ReceiverLink& link, std::string_view what);

}  // namespace quelmar::ctl
