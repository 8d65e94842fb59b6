#include "FormLayout.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quelmar::testing {
namespace {

struct Element {
  std::string tag;
  std::string name;  // its name="..." attribute
  std::string widgetClass;
};

std::string Attribute(std::string_view tag, std::string_view key) {
  const std::string marker = " " + std::string(key) + "=\"";
  const auto at = tag.find(marker);
  if (at == std::string_view::npos) return {};
  const auto from = at + marker.size();
  return std::string(tag.substr(from, tag.find('"', from) - from));
}

// The five predefined entities and character references; the layout's texts are UTF-8.
std::string Decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    if (semicolon == std::string_view::npos) {
      out += text[i];
      continue;
    }
    const std::string_view entity = text.substr(i + 1, semicolon - i - 1);
    i = semicolon;
    if (entity == "amp") out += '&';
    if (entity == "lt") out += '<';
    if (entity == "gt") out += '>';
    if (entity == "quot") out += '"';
    if (entity == "apos") out += '\'';
    if (entity.starts_with('#')) {
      const bool hex = entity.size() > 1 && entity[1] == 'x';
      auto code = static_cast<unsigned>(
          std::stoul(std::string(entity.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10));
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
    }
  }
  return out;
}

class Reader {
 public:
  std::map<std::string, WidgetStart> widgets;

  // A value element (string, bool, number, enum) right inside a property of a widget, or inside
  // the text property of a combo box's item: where the value goes, or null.
  std::string* ValueSlot() {
    const std::size_t n = stack_.size();
    if (n < 3 || stack_[n - 2].tag != "property") return nullptr;
    if (stack_[n - 3].tag == "widget")
      return &widgets[stack_[n - 3].name].properties[stack_[n - 2].name];
    if (n >= 4 && stack_[n - 3].tag == "item" && stack_[n - 4].tag == "widget" &&
        stack_[n - 2].name == "text") {
      auto& items = widgets[stack_[n - 4].name].items;
      if (!items.empty()) return &items.back();
    }
    return nullptr;
  }

  void Open(std::string_view tag, bool closed) {
    Element e{std::string(tag.substr(0, tag.find_first_of(" \t\n/"))), Attribute(tag, "name"),
              Attribute(tag, "class")};
    if (e.tag == "widget") {
      WidgetStart& widget = widgets[e.name];
      widget.widgetClass = e.widgetClass;
      for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (it->tag == "widget") {
          widget.parent = it->name;
          break;
        }
      }
    }
    if (e.tag == "item" && !stack_.empty() && stack_.back().tag == "widget")
      widgets[stack_.back().name].items.emplace_back();
    stack_.push_back(std::move(e));
    if (std::string* slot = ValueSlot()) slot->clear();
    if (closed) stack_.pop_back();
  }

  void Close() {
    if (!stack_.empty()) stack_.pop_back();
  }

  void Text(std::string_view text) {
    if (std::string* slot = ValueSlot()) *slot += Decode(text);
  }

 private:
  std::vector<Element> stack_;
};

}  // namespace

std::map<std::string, WidgetStart> ReadFormLayout(std::string_view ui) {
  Reader reader;
  std::size_t at = 0;
  while (at < ui.size()) {
    const auto open = ui.find('<', at);
    reader.Text(ui.substr(at, open - at));
    if (open == std::string_view::npos) break;
    const bool comment = ui.substr(open, 4) == "<!--";
    const auto close = ui.find(comment ? "-->" : ">", open);
    if (close == std::string_view::npos) throw std::runtime_error("layout: an unclosed tag");
    const std::string_view tag = ui.substr(open + 1, close - open - 1);
    at = close + (comment ? 3 : 1);
    if (comment || tag.starts_with('?') || tag.starts_with('!')) continue;
    if (tag.starts_with('/')) {
      reader.Close();
    } else {
      reader.Open(tag, tag.ends_with('/'));
    }
  }
  return std::move(reader.widgets);
}

const std::map<std::string, WidgetStart>& WindowLayout() {
  static const std::map<std::string, WidgetStart> layout = [] {
    std::ifstream in(QUELMAR_WINDOW_LAYOUT, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + QUELMAR_WINDOW_LAYOUT);
    return ReadFormLayout(std::string(std::istreambuf_iterator<char>(in), {}));
  }();
  return layout;
}

}  // namespace quelmar::testing
