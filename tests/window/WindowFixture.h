#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Nmea.h"
#include "session/Program.h"
#include "window/Application.h"
#include "window/FaceButton.h"
#include "window/MainWindow.h"

namespace quelmar::testing {

using namespace std::chrono_literals;

// The real window and program, shown, as main() builds them but with the test's platform (by
// default UTC and a decimal point).
struct Window {
  window::MainWindow form;
  session::Program program;

  explicit Window(session::Platform platform = {}) : program(form.Ui(), std::move(platform)) {
    form.Attach(program);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the window was never shown");
  }

  template <class Widget>
  Widget& Get(ui::Control c) {
    return Get<Widget>(ui::ObjectName(c));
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

  // A sentence, and what the next frame draws of it.
  void Feed(std::string_view sentence) {
    program.DispatchSentence(sentence);
    form.Ui().DrawPending();
  }

  // The settings of the largest link-load estimate the table gives (4800 baud, 5 Hz, every
  // sentence on), shown as the next timer tick shows them.
  void ChooseLargestLoad() {
    ui::Ui& ui = form.Ui();
    ui.SetText(ui::Control::BaudBox, "4800");
    ui.SetSelectedIndex(ui::Control::FixRateBox, 4);
    for (ui::Control box :
         {ui::Control::GllRateBox, ui::Control::RmcRateBox, ui::Control::VtgRateBox,
          ui::Control::GsaRateBox, ui::Control::GsvRateBox, ui::Control::GgaRateBox,
          ui::Control::ZdaRateBox, ui::Control::MchnRateBox})
      ui.SetSelectedIndex(box, 1);
    program.LoadTimerTick();
  }

  // One GSV cycle of `count` satellites for each talker given (GL numbered from 65, the others
  // from 1), signals from 20 to 49 dB-Hz, every third GPS satellite used in the fix.
  void FeedSky(std::initializer_list<std::pair<std::string_view, int>> systems) {
    std::string used = "GPGSA,A,3";
    for (int n = 1; n <= 36; n += 3) used += n <= 32 ? "," + Two(n) : ",";
    Feed(Sentence(used + ",1.2,0.7,1.0"));
    int seen = 0;
    for (const auto& [talker, count] : systems) {
      const int first = talker == "GL" ? 65 : 1;
      const int messages = (count + 3) / 4;
      for (int m = 0; m < messages; ++m) {
        std::string body = std::string(talker) + "GSV," + std::to_string(messages) + "," +
                           std::to_string(m + 1) + "," + Two(count);
        for (int k = 4 * m; k < std::min(count, 4 * m + 4); ++k, ++seen) {
          body += "," + Two(first + k) + "," + Two(seen * 13 % 90) + "," +
                  std::to_string(seen * 37 % 360) + "," + Two(20 + seen * 7 % 30);
        }
        Feed(Sentence(body));
      }
    }
  }

 private:
  static std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
};

// The control in the window, as a Widget; nothing when it is not one.
template <class Widget>
Widget* Find(const QWidget& form, ui::Control c) {
  const auto name = ui::ObjectName(c);
  return form.findChild<Widget*>(
      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// Whether the button shows the stored face of that name.
inline bool ShowsFace(const window::FaceButton& button, const char* face) {
  const auto argb = [](const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
  };
  return argb(button.face().toImage()) == argb(QImage(QStringLiteral(":/faces/%1.png").arg(face)));
}

// The dialog of that kind on screen, if any: a modal one or an owner-less one.
template <class Dialog>
Dialog* OpenDialog() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<Dialog*>(top); dialog != nullptr && dialog->isVisible()) {
      return dialog;
    }
  }
  return nullptr;
}

// Acts on the next dialog of that kind that opens, from the event loop, so it reaches dialogs
// that block the test in their own loop. One that never opens leaves the test to fail on what
// it expected; after `patience` any modal dialog is closed, so a wrong one cannot hang it.
template <class Dialog>
void WhenOpen(std::function<void(Dialog&)> act, std::chrono::milliseconds patience = 5s) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(10);
  auto polls = std::make_shared<long>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, polls, patience, act = std::move(act)] {
    Dialog* dialog = OpenDialog<Dialog>();
    if (dialog == nullptr && ++*polls < patience.count() / 10) return;
    poll->stop();
    poll->deleteLater();
    if (dialog != nullptr) {
      act(*dialog);
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
    }
  });
  poll->start();
}

// Answers the next message box: `inspect` sees it first, then `button` is clicked.
inline void AnswerNextBox(std::function<void(QMessageBox&)> inspect,
                          QMessageBox::StandardButton button = QMessageBox::Ok,
                          std::chrono::milliseconds patience = 5s) {
  WhenOpen<QMessageBox>(
      [inspect = std::move(inspect), button](QMessageBox& box) {
        if (inspect) inspect(box);
        box.button(button)->click();
      },
      patience);
}

}  // namespace quelmar::testing
