#include "session/Program.h"

#include "command/BandwidthEstimate.h"
#include "session/ErrorDisplay.h"

namespace quelmar::session {

namespace {
constexpr int kPortEntries = 99;
}

Program::Program(ui::Ui& ui, Platform platform)
    : ui_(ui),
      platform_(platform),
      dispatcher_(ui, state_, log_, platform.host),
      replies_(ui),
      link_(
          ui, [this](std::string_view sentence) { dispatcher_.DispatchSentence(sentence); },
          link::PortCatalogue(platform.ports)),
      linkSwitch_(ui, link_),
      commands_(ui, link_, [this] { linkSwitch_.ResetQueries(); }),
      logButtons_(ui, log_),
      epoStatus_(ui, link_, platform.clock,
                 static_cast<float>(platform.host.standardOffset.count()) / 3600.0f),
      epoUpdate_(ui, link_, platform.update),
      frame_(ui) {
  dispatcher_.SetReplyDecoder([this](const decode::FieldTable& f) { replies_.DecodeReply(f); });
  replies_.SetShowEpoStatus([this](const decode::FieldTable& f) { epoStatus_.ShowEpoStatus(f); });
  epoUpdate_.SetErrorDisplay([this](const Error& error) { QueueError(ui_, error); });
}

void Program::FormCreate() {
  ui_.SetText(ui::Control::Memo1, "");
  frame_.LoadFaces();
}

void Program::FormClose() {
  if (linkSwitch_.LinkIsOn()) linkSwitch_.Button1Click();
}

void Program::FormDestroy() {
  frame_.ReleaseFaces();
}

void Program::Timer1Timer() {
  command::UpdateBandwidthEstimate(ui_);
}

void Program::ComboBox1DropDown() {
  const auto tips = link_.Catalogue().Describe(kPortEntries);
  for (int i = 0; i < kPortEntries; ++i) {
    ui_.SetItemToolTip(ui::Control::ComboBox1, i, tips[static_cast<std::size_t>(i)]);
  }
}

}  // namespace quelmar::session
