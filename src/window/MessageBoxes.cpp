#include "window/MessageBoxes.h"

#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <algorithm>
#include <memory>

namespace quelmar::window {
namespace {

QMessageBox::Icon IconOf(ui::Icon icon) {
  switch (icon) {
    case ui::Icon::None:
      return QMessageBox::NoIcon;
    case ui::Icon::Information:
      return QMessageBox::Information;
    case ui::Icon::Warning:
      return QMessageBox::Warning;
    case ui::Icon::Error:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// Room a window manager's frame takes beside the title: an icon and three buttons (minimise,
// maximise, close) with their gaps, as openbox, xfwm4 and the common themes draw them.
constexpr int kTitleBarButtons = 4 * 26;
constexpr int kTitleMargins = 2 * 16;
// No box narrower, whatever its title: a short title alone would leave the buttons crowded.
constexpr int kNarrowestBox = 220;

// The width the box needs for the window manager to show its whole title: the title in the
// system's title font, bold as managers draw it, and their buttons.
int TitleBarWidth(const QString& title) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const int text = QFontMetrics(font).horizontalAdvance(title);
  return std::max(kNarrowestBox, text + kTitleBarButtons + kTitleMargins);
}

// The box sizes itself to its layout's minimum when shown (a minimum width of its own is
// overridden then), so the room goes into the layout, as a row of its own below the rest.
void MakeRoomForTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// When the box closes, the keyboard focus goes back to the main window's control that had it,
// whatever the window manager activates then.
void ReturnFocusWhenClosed(QMessageBox& box, QWidget* owner) {
  if (owner == nullptr) return;
  QPointer<QWidget> had = owner->window()->focusWidget();
  if (had == nullptr) return;
  QObject::connect(&box, &QMessageBox::finished, had, [had] {
    if (!had->isVisible() || !had->isEnabled()) return;
    had->window()->activateWindow();
    had->setFocus(Qt::OtherFocusReason);
  });
}

std::unique_ptr<QMessageBox> Build(const ui::Message& message, QWidget* parent) {
  const QMessageBox::StandardButtons buttons = message.buttons == ui::Buttons::YesNo
                                                   ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::StandardButtons(QMessageBox::Ok);
  auto box =
      std::make_unique<QMessageBox>(IconOf(message.icon), QString::fromStdString(message.title),
                                    QString::fromStdString(message.text), buttons, parent);
  if (!message.detail.empty()) box->setDetailedText(QString::fromStdString(message.detail));
  MakeRoomForTitle(*box);
  ReturnFocusWhenClosed(*box, parent);
  return box;
}

// A box closed without a button (Escape, the window's close button) answers as its escape
// button would: No when it asks, Ok otherwise.
ui::Answer AnswerOf(const QMessageBox& box, const ui::Message& message) {
  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  if (pressed == QMessageBox::Yes) return ui::Answer::Yes;
  if (pressed == QMessageBox::No) return ui::Answer::No;
  return message.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
}

}  // namespace

ui::Answer ShowMessageBox(const ui::Message& message, QWidget* owner) {
  const auto box = Build(message, owner);
  if (!message.ownerless) {
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    return AnswerOf(*box, message);
  }
  box->setWindowModality(Qt::NonModal);
  QEventLoop wait;
  QObject::connect(box.get(), &QMessageBox::finished, &wait, &QEventLoop::quit);
  box->show();
  wait.exec();
  return AnswerOf(*box, message);
}

void QueuedBoxes::Queue(const ui::Message& message) {
  waiting_.Push(message);
  if (open_ == nullptr) ShowNext();
}

void QueuedBoxes::Clear() {
  waiting_.Clear();
  if (open_ != nullptr) open_->deleteLater();
  open_ = nullptr;
}

void QueuedBoxes::ShowNext() {
  const auto next = waiting_.Pop();
  if (!next) return;
  QMessageBox* box = Build(*next, &owner_).release();
  box->setWindowModality(Qt::NonModal);
  QObject::connect(box, &QMessageBox::finished, this, [this, box] {
    box->deleteLater();
    if (open_ != box) return;  // closed by Clear
    open_ = nullptr;
    ShowNext();
  });
  open_ = box;
  box->show();
}

}  // namespace quelmar::window
