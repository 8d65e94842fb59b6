#include "session/Program.h"

#include "command/BandwidthEstimate.h"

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
}

void Program::FormCreate() {
  ui_.SetText(ui::Control::Memo1, "");
  frame_.LoadFaces();
  ComboBox1DropDown();
}

void Program::FormClose() {
  if (linkSwitch_.LinkIsOn()) linkSwitch_.Button1Click();
}

void Program::FormDestroy() {
  frame_.ReleaseFaces();
}

void Program::Image6MouseDown(MouseButton button) {
  frame_.DragAreaPressed(button);
}

void Program::bsSkinSpeedButton1Click() {
  frame_.Close();
}

void Program::bsSkinSpeedButton1MouseMove() {
  frame_.SetCloseButtonHot(true);
}

void Program::bsSkinSpeedButton1MouseDown() {
  frame_.SetCloseButtonHot(true);
}

void Program::bsSkinSpeedButton1MouseLeave() {
  frame_.SetCloseButtonHot(false);
}

void Program::bsSkinSpeedButton2Click() {
  frame_.Minimise();
}

void Program::bsSkinSpeedButton2MouseMove() {
  frame_.SetMinimiseButtonHot(true);
}

void Program::bsSkinSpeedButton2MouseDown() {
  frame_.SetMinimiseButtonHot(true);
}

void Program::bsSkinSpeedButton2MouseLeave() {
  frame_.SetMinimiseButtonHot(false);
}

void Program::bsSkinSpeedButton3Click() {
  frame_.SelectView(View::Status);
}

void Program::bsSkinSpeedButton3MouseEnter() {
  frame_.OnTab(View::Status, TabEvent::Enter);
}

void Program::bsSkinSpeedButton3MouseLeave() {
  frame_.OnTab(View::Status, TabEvent::Leave);
}

void Program::bsSkinSpeedButton3MouseDown() {
  frame_.OnTab(View::Status, TabEvent::Press);
}

void Program::bsSkinSpeedButton3MouseUp() {
  frame_.OnTab(View::Status, TabEvent::Release);
}

void Program::bsSkinSpeedButton4Click() {
  frame_.SelectView(View::Setup);
}

void Program::bsSkinSpeedButton4MouseEnter() {
  frame_.OnTab(View::Setup, TabEvent::Enter);
}

void Program::bsSkinSpeedButton4MouseLeave() {
  frame_.OnTab(View::Setup, TabEvent::Leave);
}

void Program::bsSkinSpeedButton4MouseDown() {
  frame_.OnTab(View::Setup, TabEvent::Press);
}

void Program::bsSkinSpeedButton4MouseUp() {
  frame_.OnTab(View::Setup, TabEvent::Release);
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
