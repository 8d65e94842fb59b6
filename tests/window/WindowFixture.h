#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string_view>

#include "session/Program.h"
#include "window/Application.h"
#include "window/FaceButton.h"
#include "window/Form1.h"

namespace quelmar::testing {

// The real window and program, shown, as main() builds them but with the test's platform: UTC
// and a decimal point.
struct Window {
  window::TForm1 form;
  session::Program program{form.Ui(), session::Platform{}};

  Window() {
    form.Attach(program);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the window was never shown");
  }

  template <class Widget>
  Widget& Get(std::string_view name) {
    auto* widget = form.findChild<Widget*>(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    if (widget == nullptr)
      qFatal("no %s named %.*s", Widget::staticMetaObject.className(),
             static_cast<int>(name.size()), name.data());
    return *widget;
  }

  void Feed(std::string_view sentence) { program.Dispatcher().DispatchSentence(sentence); }
};

// The message box on screen, if any: the modal one or an owner-less one.
inline QMessageBox* OpenMessageBox() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

// Answers the next message box that opens: `inspect` sees it first, then `button` is clicked.
// Runs from the event loop, so it reaches boxes that block the test in their own loop.
inline void AnswerNextBox(std::function<void(QMessageBox&)> inspect,
                          QMessageBox::StandardButton button = QMessageBox::Ok) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect = std::move(inspect), button] {
    QMessageBox* box = OpenMessageBox();
    if (box == nullptr) return;
    poll->stop();
    poll->deleteLater();
    if (inspect) inspect(*box);
    box->button(button)->click();
  });
  poll->start();
}

}  // namespace quelmar::testing
