// The receiver's PMTK replies, one per line of the input and without the checksum test in front
// (each line is split as if it had passed it): the reply decoder, the view that shows what it
// reports (the EPO status display included), and the link-load estimate that reads the boxes the
// replies fill.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FakeUi.h"
#include "command/BandwidthEstimate.h"
#include "decode/FieldTable.h"
#include "decode/ReplyDecoder.h"
#include "ui/Readings.h"
#include "view/EpoView.h"
#include "view/ReplyView.h"

using namespace quelmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing::FakeUi ui;
  view::EpoView epo(
      ui, [] { return agps::LocalTime{2015, 4, 14, 4, 26, 40, 0}; }, 8.0f, [](const Failure&) {});
  view::ReplyView replies(ui, epo);
  decode::FieldTable fields;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string sentence = "$" + std::string(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    fields.Clear();
    decode::SplitFields(sentence, fields);
    if (const auto reply = decode::DecodeReply(fields)) replies.Show(*reply);
    (void)command::EstimateLinkLoad(ui.SelectedIndex(ui::Control::FixRateBox), ui::RateEntries(ui),
                                    ui::EstimateBaud(ui));
  }
  return 0;
}
