#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar::testing {

// A widget of the window as the layout file lays it out at start.
struct WidgetStart {
  std::string widgetClass;
  std::string parent;                             // object name of the widget it sits in
  std::map<std::string, std::string> properties;  // text, enabled, checked, currentIndex, ...
  std::vector<std::string> items;                 // a combo box's entries
};

// The widgets of a Qt Designer layout, by object name. Reads only what a .ui file holds for a
// start state: each widget's direct properties of one value, and a combo box's entries.
std::map<std::string, WidgetStart> ReadFormLayout(std::string_view ui);

// resources/Form1.ui, read once: the start state FakeUi takes instead of typing it again.
const std::map<std::string, WidgetStart>& WindowLayout();

}  // namespace quelmar::testing
