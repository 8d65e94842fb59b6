#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "FakeUi.h"
#include "Pty.h"
#include "TempDir.h"
#include "session/Bindings.h"
#include "session/ErrorDisplay.h"
#include "session/Program.h"

namespace quelmar::testing {

// The program with FakeUi as its window and a pseudo-terminal registered as Com1 in a port
// directory of its own, with no other serial device on the computer. Files the program writes
// (the EPO file) go to the same temporary directory.
struct ProgramFixture {
  ProgramFixture() {
    std::filesystem::create_directories(dir.path() / "ports");
    std::filesystem::create_directories(dir.path() / "sys");
    PinCom1(pty->slavePath());
    platform.ports = {dir.path() / "ports", dir.path() / "sys", "/dev"};
    platform.update.settingsFiles = {dir.path() / "agps.conf", {}};
    platform.update.workingDirectory = dir.path();
    RestartProgram();
  }
  // After changing `platform`.
  void RestartProgram() {
    program.reset();
    program = std::make_unique<session::Program>(ui, platform);
  }
  void PinCom1(const std::string& device) const {
    const auto link = dir.path() / "ports" / "com1";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(device, link);
  }
  // A window event: its handler runs as the user-interface thread runs it, and an error that
  // escapes it goes to the error box.
  void Handle(const std::function<void()>& handler) {
    ui.AsUserInterface([&] { session::RunHandler(ui, handler); });
  }
  // A click on the control, as the window reports it, through the session's binding table.
  void Click(ui::Control control) { Report(control, session::Event::Click); }
  void Report(ui::Control control, session::Event event) {
    const auto handler = session::HandlerOf(control, event);
    if (!handler) {
      ADD_FAILURE() << "no handler is bound to " << ui::ObjectName(control);
      return;
    }
    Handle([&] { (program.get()->**handler)(); });
  }
  // A new receiver on a new pseudo-terminal, pinned as Com1.
  void ReplacePty() {
    pty = std::make_unique<Pty>();
    PinCom1(pty->slavePath());
  }

  TempDir dir;
  FakeUi ui;
  std::unique_ptr<Pty> pty = std::make_unique<Pty>();
  session::Platform platform;
  std::unique_ptr<session::Program> program;
};

}  // namespace quelmar::testing
