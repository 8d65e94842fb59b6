// The window as it starts: every control of the list, the initial captions, lists and states,
// the frame and the pictures.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WindowFixture.h"
#include "window/ControlMap.h"

using namespace quelmar;
using testing::Window;

namespace {

QStringList Entries(const QComboBox& box) {
  QStringList entries;
  for (int i = 0; i < box.count(); ++i) entries << box.itemText(i);
  return entries;
}

QStringList Numbered(const QString& prefix, int from, int to) {
  QStringList entries;
  for (int i = from; i <= to; ++i) entries << prefix + QString::number(i);
  return entries;
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void everyControlOfTheListIsThereWithItsKind() {
    Window w;
    QCOMPARE(window::ControlProblems(w.form), std::vector<std::string>{});
  }

  void aMissingControlIsNamed() {
    Window w;
    delete &w.Get<QPushButton>("btConfirm");
    delete &w.Get<QLabel>("Label39");
    QCOMPARE(window::ControlProblems(w.form),
             (std::vector<std::string>{"btConfirm: missing", "Label39: missing"}));
  }

  void frameIsBorderlessFixedAndTitled() {
    Window w;
    QVERIFY(w.form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w.form.size(), QSize(648, 459));
    QCOMPARE(w.form.minimumSize(), w.form.maximumSize());
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Quelmar v2.0.17"));
    // The degree sign lies below the client area, never seen.
    const auto& degree = w.Get<QLabel>("TntLabel1");
    QCOMPARE(degree.text(), QStringLiteral("\u00B0"));
    QCOMPARE(degree.geometry().topLeft(), QPoint(104, 488));
  }

  void statusViewIsSeenWithItsTabSelected() {
    Window w;
    QVERIFY(!w.Get<QWidget>("Panel2").isHidden());
    QVERIFY(!w.Get<QWidget>("Panel3").isHidden());
    // Both views are there; the Status view lies on top.
    QWidget* seen = w.form.childAt(300, 300);
    QVERIFY(seen != nullptr);
    QVERIFY(w.Get<QWidget>("Panel2").isAncestorOf(seen));
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>("bsSkinSpeedButton3"), "SSS02"));
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>("bsSkinSpeedButton4"), "SSS03"));
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>("bsSkinSpeedButton1"), "START"));
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>("bsSkinSpeedButton2"), "MINI"));
  }

  void linkIsOffWithItsControls() {
    Window w;
    QCOMPARE(w.Get<QPlainTextEdit>("Memo1").toPlainText(), QString());
    QCOMPARE(w.Get<QLineEdit>("Edit1").text(), QStringLiteral("0"));
    QCOMPARE(w.Get<QPushButton>("Button1").text(), QStringLiteral("On"));
    QVERIFY(w.Get<QPushButton>("Button1").isEnabled());
    for (const char* name : {"hot", "warm", "cold", "btDefault", "btNAQuery", "btConfirm",
                             "btFixQuery", "btFixSet", "btDGQuery", "btDGPSSet", "Button2",
                             "Button3", "Button4", "StartLog", "StopLog", "btVerQuery"}) {
      QVERIFY2(!w.Get<QPushButton>(name).isEnabled(), name);
    }
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                             "CheckBox6", "CheckBox7", "CheckBox9"}) {
      QVERIFY2(!w.Get<QCheckBox>(name).isEnabled() && !w.Get<QCheckBox>(name).isChecked(), name);
    }
    QVERIFY(w.Get<QPushButton>("btConfirm").isDefault());
    QVERIFY(w.Get<QTimer>("Timer1").isActive());
    QVERIFY(!w.Get<QTimer>("Timer2").isActive());
    QVERIFY(!w.Get<QTimer>("Timer3").isActive());
    QCOMPARE(w.Get<QTimer>("Timer1").interval(), 200);
    QCOMPARE(w.Get<QTimer>("Timer2").interval(), 500);
    QCOMPARE(w.Get<QTimer>("Timer3").interval(), 1000);
  }

  void portAndBaudBoxesListTheirEntriesAndTakeTypedText() {
    Window w;
    const auto& port = w.Get<QComboBox>("ComboBox1");
    const auto& baud = w.Get<QComboBox>("ComboBox2");
    QCOMPARE(Entries(port), Numbered("Com", 1, 99));
    QCOMPARE(port.currentText(), QStringLiteral("Com1"));
    QCOMPARE(Entries(baud), QStringList({"4800", "9600", "14400", "19200", "38400", "115200"}));
    QCOMPARE(baud.currentText(), QStringLiteral("115200"));
    for (const QComboBox* box : {&port, &baud}) {
      QVERIFY(box->isEditable() && box->isEnabled());
      QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
    }
  }

  // Every entry of every list shows whole ("Com10" to "Com99" too); the closed boxes keep their
  // widths.
  void listsAreAsWideAsTheirEntries() {
    Window w;
    for (QComboBox* box : w.form.findChildren<QComboBox*>()) {
      const int closedWidth = box->width();
      box->showPopup();
      const QAbstractItemView& list = *box->view();
      QTRY_VERIFY(list.isVisible());
      QVERIFY2(list.viewport()->width() >= list.sizeHintForColumn(0),
               qPrintable(box->objectName()));
      box->hidePopup();
      QCOMPARE(box->width(), closedWidth);
    }
    QCOMPARE(w.Get<QComboBox>("ComboBox1").width(), 57);
  }

  void setupViewStartsAtItsDefaults() {
    Window w;
    for (const char* name :
         {"cbGLL", "cbRMC", "cbVTG", "cbGGA", "cbGSA", "cbGSV", "cbZDA", "cbMCHN"}) {
      const auto& box = w.Get<QComboBox>(name);
      QCOMPARE(Entries(box), Numbered("", 0, 5));
      QCOMPARE(box.currentText(), QStringLiteral("0"));
      QVERIFY2(box.isEnabled(), name);
    }
    QCOMPARE(Entries(w.Get<QComboBox>("cbFix")), Numbered("", 1, 5));
    QCOMPARE(w.Get<QComboBox>("cbFix").currentText(), QStringLiteral("1"));
    QVERIFY(w.Get<QRadioButton>("rbDisable").isChecked());
    QVERIFY(!w.Get<QRadioButton>("rbWAAS").isChecked());
    QVERIFY(!w.Get<QRadioButton>("rbWAAS").isEnabled() &&
            !w.Get<QRadioButton>("rbDisable").isEnabled());
    QVERIFY(w.Get<QRadioButton>("rbsbdisable").isChecked());
    QVERIFY(!w.Get<QRadioButton>("rbsbenable").isChecked());
    QVERIFY(w.Get<QRadioButton>("rbsbenable").isEnabled() &&
            w.Get<QRadioButton>("rbsbdisable").isEnabled());
    QCOMPARE(w.Get<QLabel>("lbFix").text(), QStringLiteral("1"));
    QCOMPARE(w.Get<QLabel>("lbRS").text(), QStringLiteral("0.0"));
    QCOMPARE(w.Get<QLabel>("Label24").text(), QStringLiteral("Version 2.0.17  Spet. 6th 2010"));
    QCOMPARE(w.Get<QLabel>("Label2").text(), QStringLiteral("Please choose\uFF1A"));
  }

  // Each picture has the size its place in the window asks for.
  void picturesHaveTheirSizes() {
    const std::pair<const char*, QSize> pictures[] = {
        {":/faces/START.png", {42, 15}},
        {":/faces/START1.png", {42, 15}},
        {":/faces/MINI.png", {25, 15}},
        {":/faces/MINI1.png", {25, 15}},
        {":/pictures/title.png", {648, 30}},
        {":/pictures/toolbar.png", {648, 26}},
        {":/pictures/status.png", {648, 405}},
        {":/pictures/setup.png", {648, 405}},
        {":/pictures/dgps-status.png", {272, 34}},
        {":/pictures/dgps-setting.png", {272, 34}},
        {":/pictures/sky.png", {208, 208}},
    };
    for (const auto& [path, size] : pictures) QCOMPARE(QImage(path).size(), size);
    for (int i = 1; i <= 8; ++i) {
      QCOMPARE(QImage(QStringLiteral(":/faces/SSS0%1.png").arg(i)).size(), QSize(150, 30));
    }
  }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
