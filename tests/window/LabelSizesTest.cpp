// The labels of the two views against the longest texts they are given, measured with the fonts
// the window draws them in on a 96 dpi display; and the controls that must keep clear of their
// neighbours and of their pane's border.
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <cmath>

#include "Nmea.h"
#include "WindowFixture.h"
#include "command/BandwidthEstimate.h"
#include "view/LinkView.h"
#include "window/ElidedLabel.h"

using namespace quelmar;
using testing::Sentence;
using testing::Window;
using ui::Control;

namespace {

int TextWidth(const QWidget& widget, const QString& text) {
  return widget.fontMetrics().horizontalAdvance(text);
}

// The column of the first pixel of the pane border's colour in a row of the view's picture,
// searched from `from` towards `to`.
int BorderColumn(const QImage& picture, int row, int from, int to) {
  const QColor border(62, 66, 73);
  for (int x = from; x != to; x += from < to ? 1 : -1) {
    if (picture.pixelColor(x, row) == border) return x;
  }
  return -1;
}

}  // namespace

class LabelSizesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  // Every text of the download, the upload and the status query shows whole, above the buttons,
  // in a size read at arm's length.
  void assistedDataStatusShowsItsLongestTextsWhole() {
    Window w;
    auto& status = w.Get<QLabel>(Control::EpoStatusLabel);
    QStringList texts = {
        QStringLiteral("Downloading EPO File...\r\n"),
        QStringLiteral("Updating now... 100 %\nDO NOT remove the mini USB cable (connection) "
                       "\nwhen updating EPO data"),
        QStringLiteral("Update Success"),
        QStringLiteral("Update Failed!"),
        QStringLiteral("NO EPO Data!"),
        QStringLiteral("Cleaned EPO Data "),
        // The incomplete status with the longest date and time forms of common locales and a
        // remaining time far in the past.
        QStringLiteral("11/26/2023 12:00:00 AM to 12/23/2023 06:00:00 PM\n Remained -16800 Days "
                       "-23 Hours.\n(EPO data update is not completely. Please update again.)"),
    };
    for (const char* reply : {"PMTK707,27,2290,0,2293,583200", "PMTK707,56,2290,0,2293,583200"}) {
      w.Feed(Sentence(reply));
      texts << status.text();
    }
    for (const QString& text : texts) {
      status.setText(text);
      QVERIFY2(status.heightForWidth(status.width()) <= status.height(), qPrintable(text));
      const QRect needed = status.fontMetrics().boundingRect(
          status.contentsRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
      QVERIFY2(needed.width() <= status.width(), qPrintable(text));
    }
    QVERIFY(status.geometry().bottom() <
            w.Get<QPushButton>(Control::QueryEpoButton).geometry().top());
    QVERIFY(status.font().pointSizeF() >= 8);
  }

  // The largest estimate any setting gives, and "999.9", fit before the "%".
  void estimateHasRoomBeforeItsPercentSign() {
    Window w;
    w.ChooseLargestLoad();
    const auto& estimate = w.Get<QLabel>(Control::LoadPercent);
    QCOMPARE(estimate.text(), QStringLiteral("862.0"));
    const bool allOn[8] = {true, true, true, true, true, true, true, true};
    for (long long baud : {4800, 9600, 14400, 19200, 38400, 57600, 115200})
      QVERIFY(*command::LinkLoadPercent(baud, allOn, 5.0f) < 999.95f);
    for (const QString& text : {estimate.text(), QStringLiteral("999.9")})
      QVERIFY2(TextWidth(estimate, text) <= estimate.width(), qPrintable(text));
    QVERIFY(estimate.geometry().right() <
            w.Get<QLabel>(Control::LoadPercentUnit).geometry().left());
  }

  // The longest rate a search tries shows whole in the estimate's place, still in a size read at
  // arm's length, and the next figure has the label's own font back.
  void searchedRateShowsWholeInTheEstimatesPlace() {
    Window w;
    auto& estimate = w.Get<QLabel>(Control::LoadPercent);
    const QFont own = estimate.font();
    view::LinkView link(w.form.Ui());
    link.ShowSearchingAt(115200);
    QCOMPARE(estimate.text(), QStringLiteral("115200..."));
    QVERIFY2(TextWidth(estimate, estimate.text()) <= estimate.contentsRect().width(),
             qPrintable(QString::number(TextWidth(estimate, estimate.text()))));
    QVERIFY(estimate.font().pointSizeF() >= 7);
    QCOMPARE(estimate.toolTip(), QStringLiteral("Searching 115200..."));
    QVERIFY(estimate.geometry().right() <
            w.Get<QLabel>(Control::LoadPercentUnit).geometry().left());
    link.ShowFoundBaud(115200);
    w.program.LoadTimerTick();
    QCOMPARE(estimate.font(), own);
    QVERIFY(w.Get<QLabel>(Control::LoadPercentUnit).isVisible());
  }

  // The virtual receiver's release shows whole; a longer one ends in "…" and its tooltip holds
  // all of it.
  void firmwareTextShowsWholeOrInItsTooltip() {
    Window w;
    auto& version = w.Get<window::ElidedLabel>(Control::FirmwareLabel);
    w.Feed(Sentence("PMTK705,AXN_2.31_3339_13101700,5632,VR3339,1.0"));
    QCOMPARE(version.ShownText(), QStringLiteral("AXN_2.31_3339_13101700,5632,VR3339,1.0"));
    QVERIFY(TextWidth(version, version.text()) <= version.width());

    const QString longest = QStringLiteral("AXN_5.1.7_3333_18041800,0005,GP-3906TLP-B3,1.0.3");
    w.Feed(Sentence(longest.toStdString().insert(0, "PMTK705,")));
    QCOMPARE(version.text(), longest);
    QVERIFY2(version.ShownText().endsWith(QChar(0x2026)), qPrintable(version.ShownText()));
    QVERIFY(TextWidth(version, version.ShownText()) <= version.width());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), version.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&version, &help);
    QTRY_COMPARE(QToolTip::text(), longest);
    QToolTip::hideText();
  }

  // Each caption of the DGPS rows ends clear of the radio button that follows it.
  void dgpsCaptionsKeepClearOfTheNextButton() {
    Window w;
    const std::pair<const char*, Control> rows[] = {
        {"captionCurrentStatus", Control::DgpsStatusOn},
        {"captionStatusEnable", Control::DgpsStatusOff},
        {"captionSetting", Control::DgpsChoiceOn},
        {"captionSettingEnable", Control::DgpsChoiceOff},
    };
    for (const auto& [captionName, button] : rows) {
      const auto& caption = w.Get<QLabel>(captionName);
      const int textEnd = caption.x() + TextWidth(caption, caption.text());
      QVERIFY2(TextWidth(caption, caption.text()) <= caption.width(), captionName);
      QVERIFY2(textEnd + 6 <= w.Get<QRadioButton>(button).x(), captionName);
    }
    for (const char* name : {"captionStatusDisable", "captionSettingDisable"}) {
      const auto& caption = w.Get<QLabel>(name);
      QVERIFY2(caption.geometry().right() < w.Get<QWidget>(Control::DgpsStatusPanel).width() - 6,
               name);
    }
  }

  // The edit boxes of the Status view's lower pane keep the same distance from its right border
  // as from its left one.
  void statusBoxesSitEvenlyInTheirPane() {
    Window w;
    const QImage picture(QStringLiteral(":/pictures/status.png"));
    const auto& date = w.Get<QLineEdit>(Control::DateBox);
    const int row = date.y() + date.height() / 2;
    const int left = BorderColumn(picture, row, 0, date.x());
    const int right = BorderColumn(picture, row, picture.width() / 2 + 40, picture.width() / 2);
    QVERIFY(left >= 0 && right > left);
    const int leftGap = date.x() - left - 1;
    QVERIFY(leftGap > 0);
    for (Control c :
         {Control::SbasBox, Control::SpeedBox, Control::AltitudeBox, Control::FixTimeBox}) {
      const auto& box = w.Get<QLineEdit>(c);
      QCOMPARE(BorderColumn(picture, box.y() + box.height() / 2, picture.width() / 2 + 40,
                            picture.width() / 2),
               right);
      QCOMPARE(right - (box.x() + box.width()), leftGap);
    }
  }

  // Each heading of the Setup view sits in the middle of its band of the picture: from the
  // pane's top border to the band's lower edge.
  void setupHeadingsAreCentredInTheirBands() {
    Window w;
    const QImage picture(QStringLiteral(":/pictures/setup.png"));
    const QColor border(62, 66, 73), edge(150, 157, 167);
    for (const char* name : {"captionNmeaOutput", "captionFixRate", "captionDgps", "captionAgps",
                             "captionLog", "captionFirmware"}) {
      const auto& heading = w.Get<QLabel>(name);
      const int column = heading.x() + 2;
      int top = heading.geometry().center().y();
      while (top > 0 && picture.pixelColor(column, top) != border) --top;
      int bottom = heading.geometry().center().y();
      while (bottom < picture.height() && picture.pixelColor(column, bottom) != edge) ++bottom;
      QVERIFY2(top > 0 && bottom < picture.height(), name);
      const double band = (top + bottom) / 2.0;
      const double middle = heading.y() + heading.height() / 2.0;
      QVERIFY2(
          std::abs(middle - band) <= 1.0,
          qPrintable(QStringLiteral("%1: band %2, heading %3").arg(name).arg(band).arg(middle)));
    }
  }
};

QTEST_MAIN(LabelSizesTest)
#include "LabelSizesTest.moc"
