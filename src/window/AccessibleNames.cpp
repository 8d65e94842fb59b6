#include "window/AccessibleNames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <utility>

#include "window/ControlMap.h"
#include "window/SignalBars.h"
#include "window/SkyPlot.h"

namespace quelmar::window {
namespace {

using ui::Control;

struct Naming {
  ui::Control control;
  // "%1" stands for the caption's text; without a name the control's own text names it.
  const char* name;
  const char* caption;      // the label that captions the control on screen, if any
  const char* description;  // "%1" as in the name
};

constexpr const char* kRateHelp = "0 turns the sentence off, n sends it every n-th fix";
constexpr const char* kIndicatorHelp = "Ticked while the receiver outputs %1";

constexpr Naming kNamings[] = {
    // Title bar and tool bar
    {Control::TitleBar, "Title bar", nullptr, nullptr},
    {Control::DragArea, "Title", nullptr, "Drag to move the window"},
    {Control::MinimiseButton, "Minimise", nullptr, "Minimises the window"},
    {Control::CloseButton, "Close", nullptr, "Closes the window and ends the program"},
    {Control::ToolBar, "Views", nullptr, nullptr},
    {Control::StatusTab, "Status view", nullptr, "Shows the receiver's live state (Ctrl+Tab)"},
    {Control::SetupTab, "Setup view", nullptr,
     "Shows the receiver's settings, its assisted-GPS data, the log and the firmware version "
     "(Ctrl+Tab)"},

    // Status view
    {Control::StatusPanel, "Status", nullptr, nullptr},
    {Control::BaudBox, "Baud rate", "Label2",
     "Baud rate: the link's speed; any other rate can be typed, Auto finds the receiver's"},
    {Control::PortBox, "Port", nullptr,
     "Port: ComN is the N-th serial device; each entry names its device beside it"},
    {Control::LinkButton, nullptr, nullptr, "Switches the link to the receiver on or off"},
    {Control::SentenceEcho, "Received sentences", nullptr,
     "Every sentence with a valid checksum, as received"},
    {Control::SkyChart, "Sky plot", nullptr,
     "The satellites in view by azimuth and elevation, north up, the zenith in the middle; blue "
     "when used in the fix"},
    {Control::SignalChart, "Signal bars", nullptr,
     "The signal-to-noise ratio of each satellite in view"},
    {Control::HotRestartButton, "hot restart", nullptr,
     "Restarts the receiver with all its data kept"},
    {Control::WarmRestartButton, "warm restart", nullptr,
     "Restarts the receiver without its ephemeris"},
    {Control::ColdRestartButton, "cold restart", nullptr,
     "Restarts the receiver with nothing kept"},
    {Control::DateBox, "%1", "captionDate", "The receiver's date in local standard time"},
    {Control::TimeBox, "%1", "captionTime", "The receiver's time in local standard time"},
    {Control::LatitudeBox, "%1", "captionLatitude", "Degrees, minutes and seconds"},
    {Control::LongitudeBox, "%1", "captionLongitude", "Degrees, minutes and seconds"},
    {Control::FixModeBox, "Fix Mode", "captionFixSbas", "No Fix, 2D or 3D"},
    {Control::SbasBox, "SBAS Mode", "captionFixSbas", nullptr},
    {Control::SpeedBox, "%1", "captionSpeed", "In km/h"},
    {Control::PdopBox, "%1", "captionPdop", "Position dilution of precision"},
    {Control::AltitudeBox, "%1", "captionAltitude", "Above mean sea level, in metres"},
    {Control::FixTimeBox, "%1", "TheTime", "Seconds without a 3D fix"},
    {Control::GgaIndicator, "%1 output", "captionCheckGga", kIndicatorHelp},
    {Control::GsaIndicator, "%1 output", "captionCheckGsa", kIndicatorHelp},
    {Control::GsvIndicator, "%1 output", "captionCheckGsv", kIndicatorHelp},
    {Control::RmcIndicator, "%1 output", "captionCheckRmc", kIndicatorHelp},
    {Control::GllIndicator, "%1 output", "captionCheckGll", kIndicatorHelp},
    {Control::VtgIndicator, "%1 output", "captionCheckVtg", kIndicatorHelp},
    {Control::ZdaIndicator, "%1 output", "captionCheckZda", kIndicatorHelp},
    {Control::MchnIndicator, "%1 output", "captionCheckMchn", kIndicatorHelp},

    // Setup view
    {Control::SetupPanel, "Setup", nullptr, nullptr},
    {Control::GllRateBox, "%1 output rate", "captionRateGll", kRateHelp},
    {Control::RmcRateBox, "%1 output rate", "captionRateRmc", kRateHelp},
    {Control::VtgRateBox, "%1 output rate", "captionRateVtg", kRateHelp},
    {Control::GgaRateBox, "%1 output rate", "captionRateGga", kRateHelp},
    {Control::GsaRateBox, "%1 output rate", "captionRateGsa", kRateHelp},
    {Control::GsvRateBox, "%1 output rate", "captionRateGsv", kRateHelp},
    {Control::ZdaRateBox, "%1 output rate", "captionRateZda", kRateHelp},
    {Control::MchnRateBox, "%1 output rate", "captionRateMchn", kRateHelp},
    {Control::DefaultOutputButton, "Default output rates", nullptr,
     "Sets the receiver's factory output"},
    {Control::QueryOutputButton, "Query output rates", nullptr,
     "Asks the receiver for its output rates"},
    {Control::ConfirmOutputButton, "Confirm output rates", nullptr,
     "Sends the output rates to the receiver (Enter)"},
    {Control::LoadFixRate, nullptr, nullptr, "Fix rate in Hz"},
    {Control::LoadPercent, nullptr, nullptr,
     "Share of the link's capacity the chosen output takes, in percent"},
    {Control::FixRateBox, "%1", "captionFixRate", "Fixes a second, 1 to 5"},
    {Control::QueryFixRateButton, "Query fix rate", nullptr, "Asks the receiver for its fix rate"},
    {Control::SetFixRateButton, "Set fix rate", nullptr, "Sends the fix rate to the receiver"},
    {Control::DgpsStatusPanel, "DGPS current status", nullptr, nullptr},
    {Control::DgpsStatusOn, "DGPS current status: %1", "captionStatusEnable", nullptr},
    {Control::DgpsStatusOff, "DGPS current status: %1", "captionStatusDisable", nullptr},
    {Control::QueryDgpsButton, "Query DGPS mode", nullptr, "Asks the receiver for its DGPS mode"},
    {Control::DgpsChoicePanel, "DGPS setting", nullptr, nullptr},
    {Control::DgpsChoiceOn, "DGPS setting: %1", "captionSettingEnable", nullptr},
    {Control::DgpsChoiceOff, "DGPS setting: %1", "captionSettingDisable", nullptr},
    {Control::SetDgpsButton, "Set DGPS mode", nullptr, "Sends the DGPS setting to the receiver"},
    {Control::EpoStatusLabel, nullptr, nullptr, "The receiver's assisted-GPS data"},
    {Control::QueryEpoButton, "Query EPO data", nullptr,
     "Asks how long the receiver's assisted-GPS data lasts"},
    {Control::UpdateEpoButton, "Update EPO data", nullptr,
     "Downloads assisted-GPS data and uploads it to the receiver"},
    {Control::EraseEpoButton, "Reset EPO data", nullptr, "Erases the receiver's assisted-GPS data"},
    {Control::StartLogButton, nullptr, nullptr, "Records the sentences to a file"},
    {Control::StopLogButton, nullptr, nullptr, "Ends the recording"},
    {Control::FirmwareLabel, nullptr, nullptr, "The receiver's firmware release"},
    {Control::QueryFirmwareButton, "Query firmware version", nullptr,
     "Asks the receiver for its firmware release"},
};

QString Latin1(const char* text) {
  return QString::fromLatin1(text);
}

// The parts of a combo box a screen reader also visits: its text field and its pop-up list.
void NameParts(QWidget& control, const QString& name) {
  if (auto* box = qobject_cast<QComboBox*>(&control)) {
    if (QLineEdit* edit = box->lineEdit()) edit->setAccessibleName(name);
    box->view()->setAccessibleName(name);
  }
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
    memo->verticalScrollBar()->setAccessibleName(name + QLatin1String(", vertical scroll"));
    memo->horizontalScrollBar()->setAccessibleName(name + QLatin1String(", horizontal scroll"));
  }
}

void Name(QWidget& window, const Naming& naming) {
  auto* control = FindControl(window, naming.control);
  if (control == nullptr) return;
  auto* caption =
      naming.caption != nullptr ? window.findChild<QLabel*>(Latin1(naming.caption)) : nullptr;
  if (caption != nullptr && caption->buddy() == nullptr) caption->setBuddy(control);
  const auto withCaption = [caption](const char* text) {
    QString filled = Latin1(text);
    if (caption != nullptr && filled.contains(QLatin1String("%1")))
      filled = filled.arg(caption->text());
    return filled;
  };
  if (naming.name != nullptr) control->setAccessibleName(withCaption(naming.name));
  if (naming.description != nullptr)
    control->setAccessibleDescription(withCaption(naming.description));
  NameParts(*control, control->accessibleName());
}

// A chart is a chart to assistive technology, not an anonymous pane.
QAccessibleInterface* ChartInterface(const QString& className, QObject* object) {
  const bool chart = className == QLatin1String(SkyPlot::staticMetaObject.className()) ||
                     className == QLatin1String(SignalBars::staticMetaObject.className());
  if (!chart || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
}

}  // namespace

void NameControls(QWidget& window) {
  static bool chartsKnown = false;
  if (!std::exchange(chartsKnown, true)) QAccessible::installFactory(ChartInterface);
  for (const Naming& naming : kNamings) Name(window, naming);
}

}  // namespace quelmar::window
