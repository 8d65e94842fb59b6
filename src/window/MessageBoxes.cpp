#include "window/MessageBoxes.h"

#include <QEventLoop>
#include <QMessageBox>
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

std::unique_ptr<QMessageBox> Build(const ui::Message& message, QWidget* parent) {
  const QMessageBox::StandardButtons buttons = message.buttons == ui::Buttons::YesNo
                                                   ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::StandardButtons(QMessageBox::Ok);
  auto box =
      std::make_unique<QMessageBox>(IconOf(message.icon), QString::fromStdString(message.title),
                                    QString::fromStdString(message.text), buttons, parent);
  if (!message.detail.empty()) box->setDetailedText(QString::fromStdString(message.detail));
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
