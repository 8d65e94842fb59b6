// The baud box's text as the link reads it: Auto or not, and the rate.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FakeUi.h"
#include "ui/Readings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static quelmar::testing::FakeUi ui;
  ui.SetText(quelmar::ui::Control::BaudBox, std::string(reinterpret_cast<const char*>(data), size));
  const bool automatic = quelmar::ui::AutoBaudChosen(ui);
  const std::int64_t baud = quelmar::ui::SelectedBaud(ui);
  if (automatic && baud > 0) std::abort();
  return 0;
}
