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

#include "window/SignalBars.h"
#include "window/SkyPlot.h"

namespace quelmar::window {
namespace {

struct Naming {
  const char* control;
  // "%1" stands for the caption's text; without a name the control's own text names it.
  const char* name;
  const char* caption;      // the label that captions the control on screen, if any
  const char* description;  // "%1" as in the name
};

constexpr const char* kRateHelp = "0 turns the sentence off, n sends it every n-th fix";
constexpr const char* kIndicatorHelp = "Ticked while the receiver outputs %1";

constexpr Naming kNamings[] = {
    // Title bar and tool bar
    {"Panel4", "Title bar", nullptr, nullptr},
    {"Image6", "Title", nullptr, "Drag to move the window"},
    {"bsSkinSpeedButton2", "Minimise", nullptr, "Minimises the window"},
    {"bsSkinSpeedButton1", "Close", nullptr, "Closes the window and ends the program"},
    {"Panel1", "Views", nullptr, nullptr},
    {"bsSkinSpeedButton3", "Status view", nullptr, "Shows the receiver's live state (Ctrl+Tab)"},
    {"bsSkinSpeedButton4", "Setup view", nullptr,
     "Shows the receiver's settings, its assisted-GPS data, the log and the firmware version "
     "(Ctrl+Tab)"},

    // Status view
    {"Panel2", "Status", nullptr, nullptr},
    {"ComboBox2", "Baud rate", "Label2",
     "Baud rate: the link's speed; any other rate can be typed"},
    {"ComboBox1", "Port", nullptr,
     "Port: ComN is the N-th serial device; each entry's tooltip names its device"},
    {"Button1", nullptr, nullptr, "Switches the link to the receiver on or off"},
    {"Memo1", "Received sentences", nullptr, "Every sentence with a valid checksum, as received"},
    {"Chart1", "Sky plot", nullptr,
     "The satellites in view by azimuth and elevation, north up, the zenith in the middle; blue "
     "when used in the fix"},
    {"Chart2", "Signal bars", nullptr, "The signal-to-noise ratio of each satellite in view"},
    {"hot", "hot restart", nullptr, "Restarts the receiver with all its data kept"},
    {"warm", "warm restart", nullptr, "Restarts the receiver without its ephemeris"},
    {"cold", "cold restart", nullptr, "Restarts the receiver with nothing kept"},
    {"EdDate", "%1", "captionDate", "The receiver's date in local standard time"},
    {"EdTime", "%1", "captionTime", "The receiver's time in local standard time"},
    {"EdLat", "%1", "captionLatitude", "Degrees, minutes and seconds"},
    {"EdLon", "%1", "captionLongitude", "Degrees, minutes and seconds"},
    {"EdMode", "Fix Mode", "captionFixSbas", "No Fix, 2D or 3D"},
    {"EdSBAS", "SBAS Mode", "captionFixSbas", nullptr},
    {"EdSpeed", "%1", "captionSpeed", "In km/h"},
    {"EdPDOP", "%1", "captionPdop", "Position dilution of precision"},
    {"EdHeight", "%1", "captionAltitude", "Above mean sea level, in metres"},
    {"Edit1", "%1", "TheTime", "Seconds without a 3D fix"},
    {"CheckBox1", "%1 output", "captionCheckGga", kIndicatorHelp},
    {"CheckBox2", "%1 output", "captionCheckGsa", kIndicatorHelp},
    {"CheckBox3", "%1 output", "captionCheckGsv", kIndicatorHelp},
    {"CheckBox4", "%1 output", "captionCheckRmc", kIndicatorHelp},
    {"CheckBox5", "%1 output", "captionCheckGll", kIndicatorHelp},
    {"CheckBox6", "%1 output", "captionCheckVtg", kIndicatorHelp},
    {"CheckBox7", "%1 output", "captionCheckZda", kIndicatorHelp},
    {"CheckBox9", "%1 output", "captionCheckMchn", kIndicatorHelp},

    // Setup view
    {"Panel3", "Setup", nullptr, nullptr},
    {"cbGLL", "%1 output rate", "captionRateGll", kRateHelp},
    {"cbRMC", "%1 output rate", "captionRateRmc", kRateHelp},
    {"cbVTG", "%1 output rate", "captionRateVtg", kRateHelp},
    {"cbGGA", "%1 output rate", "captionRateGga", kRateHelp},
    {"cbGSA", "%1 output rate", "captionRateGsa", kRateHelp},
    {"cbGSV", "%1 output rate", "captionRateGsv", kRateHelp},
    {"cbZDA", "%1 output rate", "captionRateZda", kRateHelp},
    {"cbMCHN", "%1 output rate", "captionRateMchn", kRateHelp},
    {"btDefault", "Default output rates", nullptr, "Sets the receiver's factory output"},
    {"btNAQuery", "Query output rates", nullptr, "Asks the receiver for its output rates"},
    {"btConfirm", "Confirm output rates", nullptr,
     "Sends the output rates to the receiver (Enter)"},
    {"lbFix", nullptr, nullptr, "Fix rate in Hz"},
    {"lbRS", nullptr, nullptr, "Share of the link's capacity the chosen output takes, in percent"},
    {"cbFix", "%1", "captionFixRate", "Fixes a second, 1 to 5"},
    {"btFixQuery", "Query fix rate", nullptr, "Asks the receiver for its fix rate"},
    {"btFixSet", "Set fix rate", nullptr, "Sends the fix rate to the receiver"},
    {"Panel5", "DGPS current status", nullptr, nullptr},
    {"rbWAAS", "DGPS current status: %1", "captionStatusEnable", nullptr},
    {"rbDisable", "DGPS current status: %1", "captionStatusDisable", nullptr},
    {"btDGQuery", "Query DGPS mode", nullptr, "Asks the receiver for its DGPS mode"},
    {"Panel6", "DGPS setting", nullptr, nullptr},
    {"rbsbenable", "DGPS setting: %1", "captionSettingEnable", nullptr},
    {"rbsbdisable", "DGPS setting: %1", "captionSettingDisable", nullptr},
    {"btDGPSSet", "Set DGPS mode", nullptr, "Sends the DGPS setting to the receiver"},
    {"Label39", nullptr, nullptr, "The receiver's assisted-GPS data"},
    {"Button2", "Query EPO data", nullptr, "Asks how long the receiver's assisted-GPS data lasts"},
    {"Button3", "Update EPO data", nullptr,
     "Downloads assisted-GPS data and uploads it to the receiver"},
    {"Button4", "Reset EPO data", nullptr, "Erases the receiver's assisted-GPS data"},
    {"StartLog", nullptr, nullptr, "Records the sentences to a file"},
    {"StopLog", nullptr, nullptr, "Ends the recording"},
    {"Label27", nullptr, nullptr, "The receiver's firmware release"},
    {"btVerQuery", "Query firmware version", nullptr, "Asks the receiver for its firmware release"},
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
  auto* control = window.findChild<QWidget*>(Latin1(naming.control));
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
