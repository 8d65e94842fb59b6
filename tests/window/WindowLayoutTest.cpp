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
using ui::Control;

namespace {

// The texts of the box in list order, so a comparison checks order and count as well as content.
QStringList Entries(const QComboBox& box) {
  QStringList entries;
  for (int i = 0; i < box.count(); ++i) entries << box.itemText(i);
  return entries;
}

// Both ends are included and numbers are not padded: ("Com", 1, 99) gives Com1 to Com99, and ("",
// 0, 5) gives the six entries 0 to 5. With from above to, the list is empty.
QStringList Numbered(const QString& prefix, int from, int to) {
  QStringList entries;
  for (int i = from; i <= to; ++i) entries << prefix + QString::number(i);
  return entries;
}

}  // namespace

// These cases check the start state, so each looks at a fresh Window before any key or click
// reaches it.
class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  // ControlProblems returns one text per problem, so an empty list is the pass. Comparing the
  // whole list makes a failure show what was found.
  void everyControlOfTheListIsThereWithItsKind() {
    Window w;
    QCOMPARE(window::ControlProblems(w.form), std::vector<std::string>{});
  }

  void aMissingControlIsNamed() {
    Window w;
    // Deleting a child widget takes it out of its parent, so the form does not delete it a second
    // time when the Window goes.
    delete &w.Get<QPushButton>(Control::ConfirmOutputButton);
    delete &w.Get<QLabel>(Control::EpoStatusLabel);
    // The comparison is exact: only these two are reported, by object name and in this order.
    QCOMPARE(window::ControlProblems(w.form),
             (std::vector<std::string>{"btConfirm: missing", "Label39: missing"}));
  }

  void frameIsBorderlessFixedAndTitled() {
    Window w;
    QVERIFY(w.form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w.form.size(), QSize(648, 459));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(w.form.minimumSize(), w.form.maximumSize());
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Quelmar v2.0.17"));
    // The degree sign lies below the client area, never seen.
    const auto& degree = w.Get<QLabel>(Control::DegreeSign);
    QCOMPARE(degree.text(), QStringLiteral("\u00B0"));
    // y = 488 is below the window's height of 459, so the label exists without showing.
    QCOMPARE(degree.geometry().topLeft(), QPoint(104, 488));
  }

  void statusViewIsSeenWithItsTabSelected() {
    Window w;
    QVERIFY(!w.Get<QWidget>(Control::StatusPanel).isHidden());
    QVERIFY(!w.Get<QWidget>(Control::SetupPanel).isHidden());
    // Both views are there; the Status view lies on top.
    QWidget* seen = w.form.childAt(300, 300);
    QVERIFY(seen != nullptr);
    QVERIFY(w.Get<QWidget>(Control::StatusPanel).isAncestorOf(seen));
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>(Control::StatusTab), "SSS02"));
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>(Control::SetupTab), "SSS03"));
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>(Control::CloseButton), "START"));
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>(Control::MinimiseButton), "MINI"));
  }

  void linkIsOffWithItsControls() {
    Window w;
    QCOMPARE(w.Get<QPlainTextEdit>(Control::SentenceEcho).toPlainText(), QString());
    QCOMPARE(w.Get<QLineEdit>(Control::FixTimeBox).text(), QStringLiteral("0"));
    QCOMPARE(w.Get<QPushButton>(Control::LinkButton).text(), QStringLiteral("On"));
    QVERIFY(w.Get<QPushButton>(Control::LinkButton).isEnabled());
    // The message carries the object name, because a bare failure in the loop would not tell which
    // button was enabled.
    for (Control c :
         {Control::HotRestartButton, Control::WarmRestartButton, Control::ColdRestartButton,
          Control::DefaultOutputButton, Control::QueryOutputButton, Control::ConfirmOutputButton,
          Control::QueryFixRateButton, Control::SetFixRateButton, Control::QueryDgpsButton,
          Control::SetDgpsButton, Control::QueryEpoButton, Control::UpdateEpoButton,
          Control::EraseEpoButton, Control::StartLogButton, Control::StopLogButton,
          Control::QueryFirmwareButton}) {
      QVERIFY2(!w.Get<QPushButton>(c).isEnabled(), ui::ObjectName(c).data());
    }
    for (Control c : {Control::GgaIndicator, Control::GsaIndicator, Control::GsvIndicator,
                      Control::RmcIndicator, Control::GllIndicator, Control::VtgIndicator,
                      Control::ZdaIndicator, Control::MchnIndicator}) {
      QVERIFY2(!w.Get<QCheckBox>(c).isEnabled() && !w.Get<QCheckBox>(c).isChecked(),
               ui::ObjectName(c).data());
    }
    // Confirm is the default button even while disabled; the Enter tests depend on that.
    QVERIFY(w.Get<QPushButton>(Control::ConfirmOutputButton).isDefault());
    // Only the load timer runs from the start. The other two are stopped but already have their
    // intervals, which are in milliseconds.
    QVERIFY(w.Get<QTimer>(Control::LoadTimer).isActive());
    QVERIFY(!w.Get<QTimer>(Control::QueryTimer).isActive());
    QVERIFY(!w.Get<QTimer>(Control::FixTimeTimer).isActive());
    QCOMPARE(w.Get<QTimer>(Control::LoadTimer).interval(), 200);
    QCOMPARE(w.Get<QTimer>(Control::QueryTimer).interval(), 500);
    QCOMPARE(w.Get<QTimer>(Control::FixTimeTimer).interval(), 1000);
  }

  void portAndBaudBoxesListTheirEntriesAndTakeTypedText() {
    Window w;
    const auto& port = w.Get<QComboBox>(Control::PortBox);
    const auto& baud = w.Get<QComboBox>(Control::BaudBox);
    QCOMPARE(Entries(port), Numbered("Com", 1, 99));
    QCOMPARE(port.currentText(), QStringLiteral("Com1"));
    QCOMPARE(Entries(baud),
             QStringList({"4800", "9600", "14400", "19200", "38400", "115200", "Auto"}));
    QCOMPARE(baud.currentText(), QStringLiteral("115200"));
    for (const QComboBox* box : {&port, &baud}) {
      QVERIFY(box->isEditable() && box->isEnabled());
      // NoInsert keeps typed text out of the list. Under the usual policy of an editable box,
      // Enter would add it as a new entry.
      QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
    }
  }

  // Every entry of every list shows whole ("Com10" to "Com99" too); the closed boxes keep their
  // widths.
  void listsAreAsWideAsTheirEntries() {
    Window w;
    // Goes through the combo boxes found in the form, so one added later is covered without a
    // change here.
    for (QComboBox* box : w.form.findChildren<QComboBox*>()) {
      // Taken before the list opens, to show afterwards that a wide list did not stretch the
      // closed box.
      const int closedWidth = box->width();
      box->showPopup();
      const QAbstractItemView& list = *box->view();
      // The popup may become visible only after some events, and its sizes mean little before
      // that.
      QTRY_VERIFY(list.isVisible());
      // sizeHintForColumn is the width the widest entry asks for. The viewport leaves out frame
      // and scroll bar, so it is the room the text really has.
      QVERIFY2(list.viewport()->width() >= list.sizeHintForColumn(0),
               qPrintable(box->objectName()));
      box->hidePopup();
      QCOMPARE(box->width(), closedWidth);
    }
    // Pins the width itself, since the loop only shows that it does not change.
    QCOMPARE(w.Get<QComboBox>(Control::PortBox).width(), 57);
  }

  void setupViewStartsAtItsDefaults() {
    Window w;
    for (Control c :
         {Control::GllRateBox, Control::RmcRateBox, Control::VtgRateBox, Control::GgaRateBox,
          Control::GsaRateBox, Control::GsvRateBox, Control::ZdaRateBox, Control::MchnRateBox}) {
      const auto& box = w.Get<QComboBox>(c);
      // The sentence rates offer 0 to 5 and start at 0; the fix rate further down has no 0 and
      // runs from 1 to 5.
      QCOMPARE(Entries(box), Numbered("", 0, 5));
      QCOMPARE(box.currentText(), QStringLiteral("0"));
      QVERIFY2(box.isEnabled(), ui::ObjectName(c).data());
    }
    QCOMPARE(Entries(w.Get<QComboBox>(Control::FixRateBox)), Numbered("", 1, 5));
    QCOMPARE(w.Get<QComboBox>(Control::FixRateBox).currentText(), QStringLiteral("1"));
    // Two separate pairs, both starting at Off. The status pair is disabled, so the user cannot
    // change it; the choice pair is enabled and takes clicks.
    QVERIFY(w.Get<QRadioButton>(Control::DgpsStatusOff).isChecked());
    QVERIFY(!w.Get<QRadioButton>(Control::DgpsStatusOn).isChecked());
    QVERIFY(!w.Get<QRadioButton>(Control::DgpsStatusOn).isEnabled() &&
            !w.Get<QRadioButton>(Control::DgpsStatusOff).isEnabled());
    QVERIFY(w.Get<QRadioButton>(Control::DgpsChoiceOff).isChecked());
    QVERIFY(!w.Get<QRadioButton>(Control::DgpsChoiceOn).isChecked());
    QVERIFY(w.Get<QRadioButton>(Control::DgpsChoiceOn).isEnabled() &&
            w.Get<QRadioButton>(Control::DgpsChoiceOff).isEnabled());
    QCOMPARE(w.Get<QLabel>(Control::LoadFixRate).text(), QStringLiteral("1"));
    QCOMPARE(w.Get<QLabel>(Control::LoadPercent).text(), QStringLiteral("0.0"));
    QCOMPARE(w.Get<QLabel>(Control::ProductVersion).text(),
             QStringLiteral("Version 2.0.17  Spet. 6th 2010"));
    // The prompt ends in the full-width colon U+FF1A; an ASCII colon would fail here.
    QCOMPARE(w.Get<QLabel>(Control::PortPrompt).text(), QStringLiteral("Please choose\uFF1A"));
  }

  // Each picture has the size its place in the window asks for.
  void picturesHaveTheirSizes() {
    // The sizes are in pixels of the pictures themselves. The two tab-row backgrounds, status and
    // setup, share one size because the views cover the same area.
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
    // A picture missing from the resources loads as a null image of size 0 by 0, so this also
    // catches a wrong path.
    for (const auto& [path, size] : pictures) QCOMPARE(QImage(path).size(), size);
    // Covers SSS01 to SSS08, the tab faces, which must match in size because a tab swaps them in
    // place.
    for (int i = 1; i <= 8; ++i) {
      QCOMPARE(QImage(QStringLiteral(":/faces/SSS0%1.png").arg(i)).size(), QSize(150, 30));
    }
  }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
