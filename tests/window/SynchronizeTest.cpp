// Calls from worker threads onto the user-interface thread: where they run, how a stop request
// drops one that has not started, and that they never nest inside one another.
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "WindowFixture.h"

using namespace quelmar;
using namespace std::chrono_literals;
using testing::Window;
using ui::Control;

namespace {

// The order calls ran in, written from the user-interface thread, read from the test.
class Log {
 public:
  void Add(const char* entry) {
    std::lock_guard lock(mutex_);
    entries_ << QString::fromLatin1(entry);
  }
  QStringList Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  QStringList entries_;
};

// Gives a worker time to queue its call while the test does not serve the event loop.
void LetTheWorkerQueue() {
  std::this_thread::sleep_for(50ms);
}

}  // namespace

class SynchronizeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void aWorkersCallRunsOnTheUserInterfaceThread() {
    Window w;
    std::atomic<QThread*> ranOn{nullptr};
    std::atomic<bool> returned{false};
    std::atomic<bool> result{false};
    std::jthread worker([&](std::stop_token stop) {
      result = w.form.Ui().Synchronize([&] { ranOn = QThread::currentThread(); }, stop);
      returned = true;
    });
    QTRY_VERIFY(returned.load());
    QVERIFY(result.load());
    QCOMPARE(ranOn.load(), QThread::currentThread());
  }

  void onTheUserInterfaceThreadItRunsAtOnce() {
    Window w;
    bool ran = false;
    QVERIFY(w.form.Ui().Synchronize([&] { ran = true; }, {}));
    QVERIFY(ran);
  }

  void aStopWhileQueuedDropsTheCall() {
    Window w;
    std::atomic<bool> ran{false};
    bool result = true;
    std::jthread worker(
        [&](std::stop_token stop) { result = w.form.Ui().Synchronize([&] { ran = true; }, stop); });
    LetTheWorkerQueue();
    worker.request_stop();
    worker.join();  // returns without the event loop having run
    QVERIFY(!result);
    QTest::qWait(50);
    QVERIFY(!ran.load());
  }

  void aFailureInTheCallReachesTheWorker() {
    Window w;
    std::atomic<bool> caught{false};
    std::jthread worker([&](std::stop_token stop) {
      try {
        w.form.Ui().Synchronize([] { throw std::runtime_error("decoder failed"); }, stop);
      } catch (const std::runtime_error&) {
        caught = true;
      }
    });
    QTRY_VERIFY(caught.load());
  }

  void closingTheWindowReleasesAWaitingWorker() {
    auto w = std::make_unique<Window>();
    std::atomic<bool> returned{false};
    bool result = true;
    std::jthread worker([&, &ui = w->form.Ui()](std::stop_token stop) {
      result = ui.Synchronize([] {}, stop);
      returned = true;
    });
    LetTheWorkerQueue();
    w.reset();
    worker.join();
    QVERIFY(!result);
  }

  // The first call shows an owner-less box and waits in its loop; the second worker's call must
  // wait for the first to return, not run inside that loop. The main window stays usable. The
  // test's own steps run from the event loop, since the box's loop holds the test function.
  void callsDoNotNestWhileAnOwnerlessBoxIsOpen() {
    Window w;
    Log log;
    bool modeless = false;
    bool windowUsable = false;
    QStringList whileOpen;
    std::jthread second;
    testing::WhenOpen<QMessageBox>([&](QMessageBox& box) {
      modeless = QGuiApplication::modalWindow() == nullptr;
      second = std::jthread(
          [&](std::stop_token stop) { w.form.Ui().Synchronize([&] { log.Add("second"); }, stop); });
      QTimer::singleShot(200, &box, [&] {
        whileOpen = log.Entries();
        QTest::mouseClick(&w.Get<window::FaceButton>(Control::SetupTab), Qt::LeftButton);
        windowUsable = w.Get<QWidget>(Control::StatusPanel).isHidden();
        box.button(QMessageBox::Ok)->click();
      });
    });
    ui::Message message;
    message.text = "first";
    message.title = "Warning";
    message.ownerless = true;
    std::jthread first([&](std::stop_token stop) {
      w.form.Ui().Synchronize(
          [&] {
            log.Add("first starts");
            w.form.Ui().ShowMessage(message);
            log.Add("first ends");
          },
          stop);
    });
    QTRY_COMPARE(log.Entries(), (QStringList{"first starts", "first ends", "second"}));
    QVERIFY(modeless);
    QCOMPARE(whileOpen, QStringList{"first starts"});
    QVERIFY(windowUsable);
  }
};

QTEST_MAIN(SynchronizeTest)
#include "SynchronizeTest.moc"
