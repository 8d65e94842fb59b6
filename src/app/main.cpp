#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "agps/AgpsSettings.h"
#include "decode/DateTime.h"
#include "session/ErrorDisplay.h"
#include "session/Program.h"
#include "window/Application.h"
#include "window/MainWindow.h"
#include "window/MessageBoxes.h"

namespace {

using namespace quelmar;

session::Platform HostPlatform() {
  session::Platform platform;
  platform.host = {decode::HostStandardOffset(), window::UserDecimalSeparator()};
  platform.update.settingsFiles = {agps::UserAgpsSettingsFile(), agps::InstalledAgpsSettingsFile()};
  return platform;
}

void Run() {
  window::MainWindow form;
  session::Program program(form.Ui(), HostPlatform());
  form.Attach(program);
  form.ShowCentred();
  QApplication::exec();
}

// Also on the terminal, for a start that fails where nobody sees the window.
void ShowFailure(const ui::Message& box) {
  std::fprintf(stderr, "quelmar: error: %s%s%s\n", box.text.c_str(), box.detail.empty() ? "" : ": ",
               box.detail.c_str());
  window::ShowMessageBox(box, nullptr);
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Without a display Qt can only say that no platform plugin could start. A platform chosen on
// purpose (QT_QPA_PLATFORM, -platform: offscreen, vnc) is left to Qt.
bool NoDisplay(int argc, char** argv) {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM")) return false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with("-platform")) return false;
  }
  return true;
}

}  // namespace

// Whatever ends the start or the run with an error is shown in the error box; the program then
// ends normally.
int main(int argc, char** argv) {
  if (NoDisplay(argc, argv)) {
    std::fputs(
        "quelmar: needs a graphical display, and neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
        "quelmar-ctl does the same jobs without one: see quelmar-ctl --help.\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  window::PrepareApplication();
  try {
    Run();
  } catch (const std::exception& error) {
    ShowFailure(session::ErrorMessage(error.what()));
  } catch (...) {
    ShowFailure(session::ErrorMessage(""));
  }
  return 0;
}
