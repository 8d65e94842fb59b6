#include "window/KeyboardNavigation.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QWidget>

namespace quelmar::window {
namespace {

// Every control that takes the focus, in reading order.
constexpr const char* kReadingOrder[] = {
    // title bar, tool bar
    "bsSkinSpeedButton2", "bsSkinSpeedButton1", "bsSkinSpeedButton3", "bsSkinSpeedButton4",
    // Status view: link and echo, restarts, then the position pane row by row
    "ComboBox2", "ComboBox1", "Button1", "Memo1", "hot", "warm", "cold", "EdDate", "EdLat",
    "EdMode", "EdSBAS", "EdTime", "EdLon", "EdSpeed", "CheckBox1", "CheckBox2", "CheckBox3",
    "EdPDOP", "EdHeight", "CheckBox4", "CheckBox5", "CheckBox6", "Edit1", "CheckBox7", "CheckBox9",
    // Setup view: the left bands, then the right ones
    "cbGLL", "cbRMC", "cbVTG", "cbGGA", "cbGSA", "cbGSV", "cbZDA", "cbMCHN", "btDefault",
    "btNAQuery", "btConfirm", "cbFix", "btFixQuery", "btFixSet", "rbWAAS", "rbDisable", "btDGQuery",
    "rbsbenable", "rbsbdisable", "btDGPSSet", "Button2", "Button3", "Button4", "StartLog",
    "StopLog", "btVerQuery"};

// The last stop of the tool bar: the next one is the first control of the view shown.
constexpr const char* kLastTab = "bsSkinSpeedButton4";

template <class Widget = QWidget>
Widget* Find(QWidget& window, const char* name) {
  return window.findChild<Widget*>(QLatin1String(name));
}

// Whether a visible sibling stacked above the widget, or above one of its parents, hides it whole
// (at start the Status view lies over the Setup view, both shown).
bool Covered(const QWidget& window, const QWidget& widget) {
  for (const QWidget* part = &widget; part != &window && part->parentWidget() != nullptr;
       part = part->parentWidget()) {
    const QObjectList& siblings = part->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(part) + 1; i < siblings.size(); ++i) {
      const auto* above = qobject_cast<const QWidget*>(siblings[i]);
      if (above != nullptr && !above->isHidden() && above->geometry().contains(part->geometry()))
        return true;
    }
  }
  return false;
}

bool Reachable(QWidget& window, QWidget& widget) {
  return widget.window() == &window && widget.isVisibleTo(&window) && widget.isEnabled() &&
         (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.focusProxy() == nullptr &&
         !Covered(window, widget);
}

QWidget* NextFrom(QWidget& window, QWidget& start, bool forward) {
  QWidget* widget = &start;
  do {
    widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
    if (Reachable(window, *widget)) return widget;
  } while (widget != &start);
  return nullptr;
}

void FocusFirstOfView(QWidget& window) {
  if (auto* last = Find(window, kLastTab)) {
    if (QWidget* first = NextFrom(window, *last, true)) first->setFocus(Qt::OtherFocusReason);
  }
}

void ShowOtherView(QWidget& window) {
  auto* status = Find(window, "Panel2");
  auto* tab = Find<QAbstractButton>(window, status != nullptr && !status->isHidden()
                                                ? "bsSkinSpeedButton4"
                                                : "bsSkinSpeedButton3");
  if (tab == nullptr) return;
  tab->click();
  FocusFirstOfView(window);
}

void Shortcut(QWidget& window, const QKeySequence& keys, void (*act)(QWidget&)) {
  auto* shortcut = new QShortcut(keys, &window);
  QObject::connect(shortcut, &QShortcut::activated, &window, [&window, act] { act(window); });
}

}  // namespace

void SetUpKeyboard(QWidget& window) {
  QWidget* previous = nullptr;
  for (const char* name : kReadingOrder) {
    QWidget* control = Find(window, name);
    if (control == nullptr) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, control);
    previous = control;
  }
  // The echo holds no tabs of its own, so Tab leaves it as it leaves every other control.
  if (auto* memo = Find<QPlainTextEdit>(window, "Memo1")) memo->setTabChangesFocus(true);

  for (const auto keys : {QKeySequence::NextChild, QKeySequence::PreviousChild}) {
    for (const QKeySequence& binding : QKeySequence::keyBindings(keys))
      Shortcut(window, binding, ShowOtherView);
  }
  Shortcut(window, QKeySequence(Qt::ALT | Qt::Key_F4), [](QWidget& w) {
    if (auto* close = Find<QAbstractButton>(w, "bsSkinSpeedButton1")) close->click();
  });
  FocusFirstOfView(window);
}

QWidget* NextFocus(QWidget& window, bool forward) {
  QWidget* focus = window.focusWidget();
  return NextFrom(window, focus != nullptr ? *focus : window, forward);
}

}  // namespace quelmar::window
