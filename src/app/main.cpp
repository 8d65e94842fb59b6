#include <QApplication>
#include <cstdio>
#include <exception>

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

}  // namespace

// Whatever ends the start or the run with an error is shown in the error box; the program then
// ends normally.
int main(int argc, char** argv) {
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
