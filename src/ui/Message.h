#pragma once

#include <string>

namespace quelmar::ui {

enum class Icon { None, Information, Warning, Error };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// A modal message box. Its text and title are the system's own messages; the detail text carries
// what only some users need (an operating-system reason, the command a receiver refused).
struct Message {
  std::string text;
  std::string title;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  std::string detail;
  // An owner-less box blocks the code that shows it but leaves the main window usable, as a box
  // without an owner window does on the desktop the program was first written for.
  bool ownerless = false;
  // A reply of the receiver or a failure of the link: switching the link off drops it while it
  // waits to open.
  bool ofLink = false;

  friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace quelmar::ui
