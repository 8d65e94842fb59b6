#pragma once

#include <QWidget>
#include <memory>

#include "window/DefaultButton.h"
#include "window/QtUi.h"

namespace Ui {
class TForm1;
}

namespace quelmar::session {
class Program;
}

namespace quelmar::window {

// The main window: the borderless frame built from Form1.ui, its components without a place on
// screen, and the binding of every widget event to its handler in the program.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The operations of the logic over this window's controls.
  QtUi& Ui() { return *ui_; }

  // Binds the program's handlers to the widgets' events, then runs WindowCreated. The program must
  // outlive the window's last event.
  void Attach(session::Program& program);

  // Shows the window in the middle of its screen.
  void ShowCentred();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void ConnectHandlers();
  void ConnectFrame();
  void ConnectCommands();
  template <class Sender, class Signal>
  void Bind(Sender* sender, Signal signal, void (session::Program::*handler)());
  // Runs a handler of the program the way every event does: an escaping error goes to the box.
  void Run(void (session::Program::*handler)());

  std::unique_ptr<::Ui::TForm1> form_;
  PaintPacer* frames_ = nullptr;  // a child of the window
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<DefaultButton> defaultButton_;
  session::Program* program_ = nullptr;
  bool closed_ = false;
};

}  // namespace quelmar::window
