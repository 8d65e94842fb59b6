#include "session/Program.h"

namespace quelmar::session {

Program::Program(ui::Ui& ui, Platform platform)
    : ui_(ui), platform_(platform), dispatcher_(ui, state_, log_, platform.host) {}

void Program::FormCreate() {
  ui_.SetText(ui::Control::Memo1, "");
}

void Program::FormClose() {}

void Program::FormDestroy() {}

}  // namespace quelmar::session
