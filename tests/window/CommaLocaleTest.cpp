// The window in a locale whose decimal separator is a comma, as a German user runs it: the speed
// takes the user's separator, the link-load estimate is written with a point all the same.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <clocale>
#include <cstring>

#include "Nmea.h"
#include "WindowFixture.h"

using namespace quelmar;
using testing::Find;
using ui::Control;

class CommaLocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window::PrepareApplication();
    // QApplication has set the C library's locale from the environment.
    QVERIFY2(std::strcmp(std::localeconv()->decimal_point, ",") == 0,
             "the de_DE.UTF-8 locale is missing: scripts/setup generates it");
    QCOMPARE(window::UserDecimalSeparator(), ',');
  }

  void estimateHasAPointWhileTheSpeedHasTheComma() {
    window::MainWindow form;
    session::Platform platform;
    platform.host.decimalSeparator = window::UserDecimalSeparator();
    session::Program program(form.Ui(), platform);
    form.Attach(program);
    ui::Ui& ui = form.Ui();
    ui.SetText(Control::BaudBox, "4800");
    for (Control box :
         {Control::RmcRateBox, Control::GsaRateBox, Control::GsvRateBox, Control::GgaRateBox})
      ui.SetSelectedIndex(box, 1);
    program.LoadTimerTick();
    QCOMPARE(Find<QLabel>(form, Control::LoadPercent)->text(), QStringLiteral("98.7"));

    program.DispatchSentence(
        testing::Sentence("GPRMC,081836,A,3751.65,S,14507.36,E,10.3,360.0,130998,011.3,E"));
    QCOMPARE(Find<QLineEdit>(form, Control::SpeedBox)->text(), QStringLiteral("19,07 km/h"));
  }
};

QTEST_MAIN(CommaLocaleTest)
#include "CommaLocaleTest.moc"
