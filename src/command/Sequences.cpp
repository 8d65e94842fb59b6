/*
 * Describes each configuration job as a list of framed sentences with pauses, and plays such a
 * list to the port. The builders touch no port, so a job can be compared or inspected before Send
 * writes it in order.
 */
#include "command/Sequences.h"

#include <thread>

#include "command/CommandFraming.h"

namespace quelmar::command {

using protocol::Stored;

namespace {
// Copies the stored sentence into the step, which then owns its text.
Step StoredStep(Stored sentence, std::chrono::milliseconds pauseAfter = {}) {
  return {std::string(protocol::Sentence(sentence)), pauseAfter};
}
}  // namespace

Sequence Just(Stored sentence) {
  return {StoredStep(sentence)};
}

Sequence RestoreDefaultOutput() {
  return {StoredStep(Stored::DefaultOutput, kPause), StoredStep(Stored::QueryOutputRates)};
}

Sequence SetOutputRates(const Rates& rates) {
  return {{FrameCommand(OutputRatesBody(rates)), kPause}, StoredStep(Stored::QueryOutputRates)};
}

Sequence SetFixRate(int entry) {
  return {{FrameCommand(FixRateBody(entry))}};
}

Sequence SetLineRate(std::int64_t baud) {
  return {{FrameCommand(LineRateBody(baud)), std::chrono::milliseconds(100)}};
}

Sequence SetDgpsMode(int mode) {
  // The pause belongs to the first step alone; the query and PMTK313 follow each other directly.
  return {{FrameCommand(DgpsModeBody(mode)), kPause},
          StoredStep(Stored::QueryDgpsMode),
          {FrameCommand(SbasSwitchBody(mode == 2))}};
}

void Send(link::PortWriter& port, const Sequence& sequence) {
  for (const auto& step : sequence) {
    SendSentence(port, step.sentence);
    // Sleeps on the calling thread, so Send returns after the last step's pause has passed as
    // well.
    if (step.pauseAfter.count() > 0) std::this_thread::sleep_for(step.pauseAfter);
  }
}

}  // namespace quelmar::command
