#include "window/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "session/Bindings.h"
#include "session/ErrorDisplay.h"
#include "session/Program.h"
#include "ui/Version.h"
#include "ui_Form1.h"
#include "window/AccessibleNames.h"
#include "window/ComboBoxes.h"
#include "window/FaceButton.h"
#include "window/KeyboardNavigation.h"
#include "window/OpaquePictures.h"
#include "window/PaintPacer.h"
#include "window/Pictures.h"
#include "window/PopupWatcher.h"
#include "window/PortListDelegate.h"
#include "window/PressWatcher.h"
#include "window/SaveDialog.h"
#include "window/SurveyWindow.h"

// Resources of a static library are registered by hand, outside any namespace.
static void RegisterPictures() {
  Q_INIT_RESOURCE(quelmar);
}

namespace quelmar::window {
namespace {

using ui::Control;

constexpr int kLoadTimerInterval = 200;
constexpr int kQueryTimerInterval = 500;
constexpr int kFixTimeTimerInterval = 1000;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void Name(QObject& object, Control c) {
  const auto name = ui::ObjectName(c);
  object.setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// The components without a place on screen are children of the window, so the control list
// finds them by name like the widgets.
QTimer& AddTimer(QObject& window, Control c, int interval, Qt::TimerType type = Qt::CoarseTimer) {
  auto* timer = new QTimer(&window);
  Name(*timer, c);
  timer->setInterval(interval);
  timer->setTimerType(type);
  return *timer;
}

void AddSaveDialog(QObject& window) {
  Name(*new SaveDialog(QStringLiteral("*.txt|*.txt"), &window), Control::LogFileDialog);
}

view::MouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return view::MouseButton::Left;
    case Qt::RightButton:
      return view::MouseButton::Right;
    case Qt::MiddleButton:
      return view::MouseButton::Middle;
    default:
      return view::MouseButton::Other;
  }
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), form_(std::make_unique<::Ui::TForm1>()) {
  RegisterPictures();
  form_->setupUi(this);
  PlacePictures(*this);
  MarkOpaquePictures(*this);
  // The Setup view lies under the Status view until the user first chooses it; its background
  // (1 MB) is read then. Its opacity was marked from the picture itself.
  HoldPictureUntilPainted(*this, Control::SetupPanelPicture);
  // The memo paints its own background under its frame and scroll bars, so a new line does not
  // repaint the view's picture beneath them.
  form_->Memo1->setAutoFillBackground(true);
  frames_ = new PaintPacer(*this);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFixedSize(size());
  const auto portName = ui::ObjectName(Control::PortBox);
  if (auto* portBox = findChild<QComboBox*>(
          QString::fromLatin1(portName.data(), static_cast<qsizetype>(portName.size()))))
    portBox->setItemDelegate(new PortListDelegate(portBox));
  for (QComboBox* box : findChildren<QComboBox*>()) {
    KeepTypedText(*box);
    FitListToEntries(*box);
  }
  NameControls(*this);
  SetUpKeyboard(*this);
  QTimer& loadTimer = AddTimer(*this, Control::LoadTimer, kLoadTimerInterval);
  AddTimer(*this, Control::QueryTimer, kQueryTimerInterval);
  // Ticks on the whole second, where a tick of the load timer falls too: one wake-up for both
  // while the link is on and the line is silent. A counter of seconds needs no finer phase.
  AddTimer(*this, Control::FixTimeTimer, kFixTimeTimerInterval, Qt::VeryCoarseTimer);
  AddSaveDialog(*this);
  ui_ = std::make_unique<QtUi>(*this, *frames_);
  defaultButton_ = std::make_unique<DefaultButton>(
      *this, *ui_->Controls().As<QPushButton>(Control::ConfirmOutputButton));
  // The version texts come from the build, not from the layout.
  setWindowTitle(FromUtf8(ui::kApplicationTitle));
  ui_->Controls().As<QLabel>(Control::ProductVersion)->setText(FromUtf8(ui::kVersionCaption));
  loadTimer.start();  // the one timer that runs from the start
}

MainWindow::~MainWindow() = default;

void MainWindow::Attach(session::Program& program) {
  program_ = &program;
  ConnectHandlers();
  const ControlMap& controls = ui_->Controls();
  AddSurvey(*this, program, *controls.As<QWidget>(Control::SkyChart),
            *controls.As<QWidget>(Control::SignalChart));
  Run(&session::Program::WindowCreated);
}

void MainWindow::ShowCentred() {
  if (const QScreen* shown = screen()) {
    move(shown->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The link goes off before the window goes, so no sentence reaches a window that is gone.
  if (program_ != nullptr && !closed_) {
    closed_ = true;
    Run(&session::Program::WindowClosing);
    Run(&session::Program::WindowDestroyed);
    ui_->CloseQueuedMessages();
  }
  event->accept();
}

bool MainWindow::focusNextPrevChild(bool next) {
  QWidget* target = NextFocus(*this, next);
  if (target == nullptr) return false;
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void MainWindow::Run(void (session::Program::*handler)()) {
  session::RunHandler(*ui_, [this, handler] { std::invoke(handler, *program_); });
}

template <class Sender, class Signal>
void MainWindow::Bind(Sender* sender, Signal signal, void (session::Program::*handler)()) {
  connect(sender, signal, this, [this, handler] { Run(handler); });
}

// Every widget event and its handler: the drag area's press, and the session's binding table.
void MainWindow::ConnectHandlers() {
  ConnectFrame();
  ConnectCommands();
}

void MainWindow::ConnectFrame() {
  auto* dragArea = new PressWatcher(*ui_->Controls().As<QWidget>(Control::DragArea));
  connect(dragArea, &PressWatcher::pressed, this, [this](Qt::MouseButton button) {
    session::RunHandler(*ui_, [&] { program_->DragAreaMouseDown(ButtonOf(button)); });
  });
}

// Each row of the session's binding table, on the signal its event is.
void MainWindow::ConnectCommands() {
  using session::Event;
  const ControlMap& controls = ui_->Controls();
  for (const session::Binding& binding : session::kBindings) {
    const Control control = binding.control;
    const auto handler = binding.handler;
    const auto face = [&] { return controls.As<FaceButton>(control); };
    switch (binding.event) {
      case Event::Click:
        if (ui::KindOf(control) == ui::ControlKind::FaceButton) {
          Bind(face(), &FaceButton::clicked, handler);
        } else {
          Bind(controls.As<QPushButton>(control), &QPushButton::clicked, handler);
        }
        break;
      case Event::MouseEnter:
        Bind(face(), &FaceButton::mouseEntered, handler);
        break;
      case Event::MouseMove:
        Bind(face(), &FaceButton::mouseMoved, handler);
        break;
      case Event::MouseDown:
        Bind(face(), &FaceButton::mousePressed, handler);
        break;
      case Event::MouseUp:
        Bind(face(), &FaceButton::mouseReleased, handler);
        break;
      case Event::MouseLeave:
        Bind(face(), &FaceButton::mouseLeft, handler);
        break;
      case Event::Tick:
        connect(controls.As<QTimer>(control), &QTimer::timeout, this,
                [this, handler] { frames_->PaintAtOnce([&] { Run(handler); }); });
        break;
      case Event::ContextAction:
        Bind(&ui_->ContextAction(control), &QAction::triggered, handler);
        break;
      case Event::DropDown: {
        QComboBox& box = *controls.As<QComboBox>(control);
        connect(new PopupWatcher(box), &PopupWatcher::aboutToShow, this, [this, &box, handler] {
          Run(handler);
          FitListToEntries(box);  // to the devices just looked up
        });
        break;
      }
    }
  }
}

}  // namespace quelmar::window
