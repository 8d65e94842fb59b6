#include "session/Program.h"

namespace quelmar::session {

Program::Program(ui::Ui& ui, Platform platform)
    : ui_(ui), platform_(platform), dispatcher_(ui, state_, log_, platform.host), frame_(ui) {}

void Program::FormCreate() {
  ui_.SetText(ui::Control::Memo1, "");
  frame_.LoadFaces();
}

void Program::FormClose() {}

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

}  // namespace quelmar::session
