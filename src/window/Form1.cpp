#include "window/Form1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "session/ErrorDisplay.h"
#include "session/Program.h"
#include "ui_Form1.h"
#include "window/AccessibleNames.h"
#include "window/ComboBoxes.h"
#include "window/KeyboardNavigation.h"
#include "window/Pictures.h"
#include "window/PopupWatcher.h"
#include "window/PressWatcher.h"
#include "window/SaveDialog.h"

// Resources of a static library are registered by hand, outside any namespace.
static void RegisterPictures() {
  Q_INIT_RESOURCE(quelmar);
}

namespace quelmar::window {
namespace {

constexpr int kTimer1Interval = 200;
constexpr int kTimer2Interval = 500;
constexpr int kTimer3Interval = 1000;

// The components without a place on screen are children of the window, so the control list
// finds them by name like the widgets.
QTimer& AddTimer(QObject& window, const char* name, int interval) {
  auto* timer = new QTimer(&window);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setInterval(interval);
  return *timer;
}

void AddSaveDialog(QObject& window) {
  auto* dialog = new SaveDialog(QStringLiteral("*.txt|*.txt"), &window);
  dialog->setObjectName(QStringLiteral("SaveDialog1"));
}

session::MouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return session::MouseButton::Left;
    case Qt::RightButton:
      return session::MouseButton::Right;
    case Qt::MiddleButton:
      return session::MouseButton::Middle;
    default:
      return session::MouseButton::Other;
  }
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), form_(std::make_unique<::Ui::TForm1>()) {
  RegisterPictures();
  form_->setupUi(this);
  PlacePictures(*this);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFixedSize(size());
  for (QComboBox* box : findChildren<QComboBox*>()) {
    KeepTypedText(*box);
    FitListToEntries(*box);
  }
  NameControls(*this);
  SetUpKeyboard(*this);
  QTimer& timer1 = AddTimer(*this, "Timer1", kTimer1Interval);
  AddTimer(*this, "Timer2", kTimer2Interval);
  AddTimer(*this, "Timer3", kTimer3Interval);
  AddSaveDialog(*this);
  ui_ = std::make_unique<QtUi>(*this);
  defaultButton_ = std::make_unique<DefaultButton>(*this, *form_->btConfirm);
  timer1.start();  // the one timer that runs from the start
}

TForm1::~TForm1() = default;

void TForm1::Attach(session::Program& program) {
  program_ = &program;
  ConnectHandlers();
  Run(&session::Program::FormCreate);
}

void TForm1::ShowCentred() {
  if (const QScreen* shown = screen()) {
    move(shown->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  show();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The link goes off before the window goes, so no sentence reaches a window that is gone.
  if (program_ != nullptr && !closed_) {
    closed_ = true;
    Run(&session::Program::FormClose);
    Run(&session::Program::FormDestroy);
    ui_->CloseQueuedMessages();
  }
  event->accept();
}

bool TForm1::focusNextPrevChild(bool next) {
  QWidget* target = NextFocus(*this, next);
  if (target == nullptr) return false;
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void TForm1::Run(void (session::Program::*handler)()) {
  session::RunHandler(*ui_, [this, handler] { std::invoke(handler, *program_); });
}

// Every widget event and its handler, in one place.
void TForm1::ConnectHandlers() {
  using P = session::Program;
  const auto bind = [this](auto* sender, auto signal, void (P::*handler)()) {
    connect(sender, signal, this, [this, handler] { Run(handler); });
  };
  const auto* f = form_.get();

  auto* dragArea = new PressWatcher(*f->Image6);
  connect(dragArea, &PressWatcher::pressed, this, [this](Qt::MouseButton button) {
    session::RunHandler(*ui_, [&] { program_->Image6MouseDown(ButtonOf(button)); });
  });

  bind(f->bsSkinSpeedButton1, &FaceButton::clicked, &P::bsSkinSpeedButton1Click);
  bind(f->bsSkinSpeedButton1, &FaceButton::mouseMoved, &P::bsSkinSpeedButton1MouseMove);
  bind(f->bsSkinSpeedButton1, &FaceButton::mousePressed, &P::bsSkinSpeedButton1MouseDown);
  bind(f->bsSkinSpeedButton1, &FaceButton::mouseLeft, &P::bsSkinSpeedButton1MouseLeave);
  bind(f->bsSkinSpeedButton2, &FaceButton::clicked, &P::bsSkinSpeedButton2Click);
  bind(f->bsSkinSpeedButton2, &FaceButton::mouseMoved, &P::bsSkinSpeedButton2MouseMove);
  bind(f->bsSkinSpeedButton2, &FaceButton::mousePressed, &P::bsSkinSpeedButton2MouseDown);
  bind(f->bsSkinSpeedButton2, &FaceButton::mouseLeft, &P::bsSkinSpeedButton2MouseLeave);

  bind(f->bsSkinSpeedButton3, &FaceButton::clicked, &P::bsSkinSpeedButton3Click);
  bind(f->bsSkinSpeedButton3, &FaceButton::mouseEntered, &P::bsSkinSpeedButton3MouseEnter);
  bind(f->bsSkinSpeedButton3, &FaceButton::mouseLeft, &P::bsSkinSpeedButton3MouseLeave);
  bind(f->bsSkinSpeedButton3, &FaceButton::mousePressed, &P::bsSkinSpeedButton3MouseDown);
  bind(f->bsSkinSpeedButton3, &FaceButton::mouseReleased, &P::bsSkinSpeedButton3MouseUp);
  bind(f->bsSkinSpeedButton4, &FaceButton::clicked, &P::bsSkinSpeedButton4Click);
  bind(f->bsSkinSpeedButton4, &FaceButton::mouseEntered, &P::bsSkinSpeedButton4MouseEnter);
  bind(f->bsSkinSpeedButton4, &FaceButton::mouseLeft, &P::bsSkinSpeedButton4MouseLeave);
  bind(f->bsSkinSpeedButton4, &FaceButton::mousePressed, &P::bsSkinSpeedButton4MouseDown);
  bind(f->bsSkinSpeedButton4, &FaceButton::mouseReleased, &P::bsSkinSpeedButton4MouseUp);

  bind(f->Button1, &QPushButton::clicked, &P::Button1Click);
  bind(new PopupWatcher(*f->ComboBox1), &PopupWatcher::aboutToShow, &P::ComboBox1DropDown);
  const std::pair<QPushButton*, void (P::*)()> buttons[] = {
      {f->hot, &P::hotClick},
      {f->warm, &P::warmClick},
      {f->cold, &P::coldClick},
      {f->btDefault, &P::btDefaultClick},
      {f->btNAQuery, &P::btNAQueryClick},
      {f->btConfirm, &P::btConfirmClick},
      {f->btFixQuery, &P::btFixQueryClick},
      {f->btFixSet, &P::btFixSetClick},
      {f->btDGQuery, &P::btDGQueryClick},
      {f->btDGPSSet, &P::btDGPSSetClick},
      {f->btVerQuery, &P::btVerQueryClick},
      {f->StartLog, &P::StartLogClick},
      {f->StopLog, &P::StopLogClick},
      {f->Button2, &P::Button2Click},
      {f->Button3, &P::Button3Click},
      {f->Button4, &P::Button4Click},
  };
  for (const auto& [button, handler] : buttons) bind(button, &QPushButton::clicked, handler);

  const std::pair<ui::Control, void (P::*)()> timers[] = {
      {ui::Control::Timer1, &P::Timer1Timer},
      {ui::Control::Timer2, &P::Timer2Timer},
      {ui::Control::Timer3, &P::Timer3Timer},
  };
  for (const auto& [timer, handler] : timers)
    bind(ui_->Controls().As<QTimer>(timer), &QTimer::timeout, handler);
}

}  // namespace quelmar::window
