#include "window/KeyboardNavigation.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QWidget>

#include "window/ControlMap.h"

namespace quelmar::window {
namespace {

using ui::Control;

// The last stop of the tool bar: the next one is the first control of the view shown.
constexpr Control kLastTab = Control::SetupTab;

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

bool InAView(QWidget& window, const QWidget& widget) {
  for (Control view : {Control::StatusPanel, Control::SetupPanel}) {
    const QWidget* panel = FindControl(window, view);
    if (panel != nullptr && panel->isAncestorOf(&widget)) return true;
  }
  return false;
}

// The first control of the view shown; null while none is (between hiding one view and showing
// the other).
QWidget* FirstOfView(QWidget& window) {
  auto* last = FindControl(window, kLastTab);
  QWidget* first = last != nullptr ? NextFrom(window, *last, true) : nullptr;
  return first != nullptr && InAView(window, *first) ? first : nullptr;
}

void FocusFirstOfView(QWidget& window) {
  if (QWidget* first = FirstOfView(window)) first->setFocus(Qt::OtherFocusReason);
}

void ShowOtherView(QWidget& window) {
  auto* status = FindControl(window, Control::StatusPanel);
  auto* tab = FindControl<QAbstractButton>(
      window, status != nullptr && !status->isHidden() ? Control::SetupTab : Control::StatusTab);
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
  // The controls that take the focus come in reading order in the list of controls.
  QWidget* previous = nullptr;
  for (const ui::ControlInfo& info : ui::kControls) {
    if (info.use == ui::ControlUse::Shown) continue;
    QWidget* control = FindControl(window, info.control);
    if (control == nullptr) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, control);
    previous = control;
  }
  // The echo holds no tabs of its own, so Tab leaves it as it leaves every other control.
  if (auto* memo = FindControl<QPlainTextEdit>(window, Control::SentenceEcho))
    memo->setTabChangesFocus(true);

  for (const auto keys : {QKeySequence::NextChild, QKeySequence::PreviousChild}) {
    for (const QKeySequence& binding : QKeySequence::keyBindings(keys))
      Shortcut(window, binding, ShowOtherView);
  }
  Shortcut(window, QKeySequence(Qt::ALT | Qt::Key_F4), [](QWidget& w) {
    if (auto* close = FindControl<QAbstractButton>(w, Control::CloseButton)) close->click();
  });
  // After the tab's own handler has switched the views, whichever was connected first.
  for (Control tab : {Control::StatusTab, Control::SetupTab}) {
    if (auto* button = FindControl<QAbstractButton>(window, tab))
      QObject::connect(
          button, &QAbstractButton::clicked, &window, [&window] { FocusFirstOfView(window); },
          Qt::QueuedConnection);
  }
  FocusFirstOfView(window);
}

QWidget* NextFocus(QWidget& window, bool forward) {
  QWidget* focus = window.focusWidget();
  // The view of the focused control is being hidden: the focus stays in the views instead of
  // going round the chain to the title bar, where Space would minimise the window.
  if (focus != nullptr && !focus->isVisible() && InAView(window, *focus))
    return FirstOfView(window);
  return NextFrom(window, focus != nullptr ? *focus : window, forward);
}

}  // namespace quelmar::window
