// The receiver's PMTK replies, one per line of the input and without the checksum test in front
// (each line is split as if it had passed it): the reply decoder, the EPO status display it hands
// PMTK707 to, and the bandwidth estimate that reads the rate boxes the replies fill.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FakeUi.h"
#include "agps/EpoStatusQuery.h"
#include "command/BandwidthEstimate.h"
#include "decode/FieldTable.h"
#include "decode/ReplyDecoder.h"

using namespace quelmar;

namespace {

struct NoPort : link::PortWriter {
  void WritePort(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing::FakeUi ui;
  NoPort port;
  agps::EpoStatusQuery status(
      ui, port, [] { return agps::LocalTime{2015, 4, 14, 4, 26, 40, 0}; }, 8.0f);
  decode::ReplyDecoder replies(ui);
  replies.SetShowEpoStatus([&](const decode::FieldTable& f) { status.ShowEpoStatus(f); });
  decode::FieldTable fields;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string sentence = "$" + std::string(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    fields.Clear();
    decode::SplitFields(sentence, fields);
    replies.DecodeReply(fields);
    command::UpdateBandwidthEstimate(ui);
  }
  return 0;
}
