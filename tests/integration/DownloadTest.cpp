/*
 * Drives the Update button from the click to the file on disk, against real servers on the
 * loopback addresses. A test serves a file from one folder, writes agps.conf into the program's
 * working folder, turns the link on and clicks Update; it then checks the file, the message boxes,
 * the button, the status label and the bytes on the link. The download's outcome waits in the fake
 * user interface's queue until the test drains it. Serve has to come before Settings, which asks
 * the server to write the file. The Credentials fixture builds on the same steps with HTTP servers
 * that log what they receive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AssistanceServer.h"
#include "ProgramFixture.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using ui::Control;
namespace fs = std::filesystem;

// Login, connection and transfer failures share this text; what went wrong is told in the box's
// detail, so the tests check both.
constexpr const char* kServerFailed =
    "Failed to connect to AGPS server. \r\nPlease check your network connection.";

// The Update button against a real FTP server on 127.0.0.1.
class Download : public ::testing::Test, protected testing::ProgramFixture {
 public:
  // Queued mode holds the download's synchronised call until the test drains it. The limits are a
  // few seconds so that a stalled transfer ends within the time the tests allow, and the restart
  // comes last so that the program starts with them in place.
  Download() {
    fs::create_directories(served_.path());
    ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
    platform.update.handOverWait = 20ms;
    platform.update.ftp = {2s, 2s, 1024, 4s};
    RestartProgram();
  }
  // A loop that calls this again resets server_ first; otherwise the new server would be built
  // while the old one still exists.
  void Serve(const std::vector<std::string>& options = {}) {
    server_ = std::make_unique<testing::AssistanceServer>(served_.path(), options);
  }
  // Needs a server from Serve, since server_ is null until then. The default mode lets the owner
  // alone read the file; the program refuses a wider one.
  void Settings(const std::string& password, mode_t mode = 0600) {
    server_->WriteSettings(dir.path() / "agps.conf", password, mode);
  }
  // The inner braces close the stream, so the text is written out before the mode is changed and
  // the program reads the file.
  void SettingsText(const std::string& text) {
    { std::ofstream(dir / "agps.conf") << text; }
    ::chmod((dir / "agps.conf").c_str(), 0600);
  }
  // Byte i holds the low eight bits of i * 7, so byte 37 is 259 - 256 = 3. The tests check the
  // size that arrives, not the content: 53760 bytes are accepted as an EPO file, 53761 are not.
  void ServedFile(std::size_t size) {
    std::ofstream out(served_.path() / "MTK7d.EPO", std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
  }
  // A click toggles the link: the first call turns it on, the next one turns it off, and with it
  // stops a download or an upload.
  void On() {
    Handle([&] { program->LinkButtonClick(); });
  }
  // Returns when the click handler does. A refusal made by the handler is in Boxes() right away,
  // with nothing to drain; a download that started is still running.
  void Update() {
    Handle([&] { program->UpdateEpoClick(); });
  }
  // Update, and the download's outcome taken on this thread, the window's, as its event loop
  // would: the one synchronised call the download makes.
  void UpdateAndTakeTheOutcome() {
    // A failed assertion here leaves this helper, not the test that called it, so the caller's own
    // checks still run.
    Update();
    ASSERT_TRUE(ui.WaitForQueued(1, 10s)) << "the download never ended";
    ui.DrainSynchronized(1);
  }
  // The download's temporary file, while it arrives: empty when there is none.
  fs::path Partial() const {
    // Matched by its beginning, so a temporary name that goes on after ".part" is found too.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("MTK7d.EPO.part")) return entry.path();
    return {};
  }
  bool NothingDownloadedLeft() const { return !fs::exists(dir / "MTK7d.EPO") && Partial().empty(); }
  std::vector<ui::Message> Boxes() const { return ui.Messages(); }

  // Kept apart from the program's working folder, as both hold a file named MTK7d.EPO. Declared
  // before server_, so the server is destroyed first and its folder after it.
  testing::TempDir served_;
  std::unique_ptr<testing::AssistanceServer> server_;
};

TEST_F(Download, FileArrivesAndTheUploadBegins) {
  Serve();
  ServedFile(53760);
  Settings("s3cret");
  { std::ofstream(dir / "MTK7d.EPO") << "an older file"; }
  On();
  // Takes away what turning the link on has sent, so that the next read begins with the switch to
  // binary.
  pty->ReadFor(20ms);
  UpdateAndTakeTheOutcome();
  // The streamed text is evaluated only when the assertion fails, and then there is a first box to
  // read.
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text << " / " << Boxes()[0].detail;
  // The checksum 00 is a computed one: the XOR of the characters between $ and * cancels out to
  // zero.
  EXPECT_EQ(pty->ReadFor(500ms, 22), "$PMTK253,1,115200*00\r\n") << "the switch to binary";
  EXPECT_EQ(fs::file_size(dir / "MTK7d.EPO"), 53760u) << "the older file is replaced";
  EXPECT_TRUE(Partial().empty());
  EXPECT_FALSE(ui.Enabled(Control::UpdateEpoButton));
  EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Downloading EPO File...\r\n")
      << "until the first packet goes out";
  On();  // Off: the receiver here never switches, so the upload is stopped
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
}

TEST_F(Download, ServerFailuresShowOneMessageThatNamesTheStep) {
  struct Case {
    const char* legend;
    std::function<void(Download&)> arrange;
    std::vector<std::string> detail;  // parts of the detail, the server's address before each
  };
  // The codes are FTP replies: 530 for a refused login, 550 for a file that is not available. The
  // missing file expects both a refused listing and a failed transfer, because a refused listing
  // does not end the attempt.
  const Case cases[] = {
      {"wrong password",
       [](Download& t) {
         t.Serve();
         t.ServedFile(600);
         t.Settings("wrong");
       },
       {": login refused (530 "}},
      {"missing file",
       [](Download& t) {
         t.Serve();
         t.Settings("s3cret");
       },
       {": listing refused (550 ", "then transfer: 550 "}},
      {"server down",
       [](Download& t) {
         t.Serve();
         t.Settings("s3cret");
         // Stopped after the settings are written, so they name a port where nothing listens any
         // more.
         t.server_->Stop();
       },
       {"cannot connect to ", " (Connection refused)"}},
      {"listener that never greets",
       [](Download& t) {
         t.Serve({"--silent"});
         t.Settings("s3cret");
       },
       {"cannot connect to "}},
  };
  On();
  for (const auto& c : cases) {
    ui.ClearMessages();
    // Removes the file the first case served; with it still there, the missing-file case would
    // find one.
    fs::remove(served_.path() / "MTK7d.EPO");
    c.arrange(*this);
    const auto started = std::chrono::steady_clock::now();
    UpdateAndTakeTheOutcome();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s) << c.legend;
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.legend;
    EXPECT_EQ(boxes[0].text, kServerFailed) << c.legend;
    EXPECT_EQ(boxes[0].detail.find("s3cret"), std::string::npos) << "the password is never shown";
    // The port is read from the server object, so the reset at the end of the loop has to come
    // after this.
    const std::string where = "127.0.0.1:" + std::to_string(server_->port());
    EXPECT_NE(boxes[0].detail.find(where), std::string::npos) << boxes[0].detail;
    for (const auto& part : c.detail)
      EXPECT_NE(boxes[0].detail.find(part), std::string::npos)
          << c.legend << ": " << boxes[0].detail;
    EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "") << c.legend;
    EXPECT_TRUE(ui.Enabled(Control::UpdateEpoButton)) << c.legend;
    EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO")) << c.legend;
    server_.reset();
  }
}

TEST_F(Download, FileOfTheWrongSizeCannotBeOpened) {
  Serve();
  // One byte more than the accepted 53760, yet below the transfer's limit of 268800: the download
  // itself succeeds and the refusal comes when the file is opened.
  ServedFile(53761);
  Settings("s3cret");
  On();
  UpdateAndTakeTheOutcome();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Cannot open EPO file.");
  EXPECT_TRUE(ui.Enabled(Control::UpdateEpoButton));
  EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "");
  EXPECT_TRUE(fs::exists(dir / "MTK7d.EPO")) << "the file stays on disk";
}

TEST_F(Download, LinkOffContactsNothing) {
  Serve();
  ServedFile(600);
  Settings("s3cret");
  // Enabled by hand, so that the refusal below comes from the click handler and not from the state
  // of the button.
  ui.SetEnabled(Control::UpdateEpoButton, true);
  Update();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Warning");
  EXPECT_EQ(Boxes()[0].title, "No connected.");
  EXPECT_EQ(Boxes()[0].icon, ui::Icon::Warning);
  EXPECT_TRUE(ui.Enabled(Control::UpdateEpoButton));
  EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO"));
}

TEST_F(Download, SettingsOthersCanReadAreRefused) {
  Serve();
  ServedFile(600);
  Settings("s3cret", 0644);
  On();
  // Plain Update, because the handler refuses the settings itself: no download starts, and waiting
  // for a queued outcome would run into the time limit.
  Update();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].detail.find("chmod 600"), std::string::npos) << Boxes()[0].detail;
  EXPECT_TRUE(ui.Enabled(Control::UpdateEpoButton));
  EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO"));
}

TEST_F(Download, WindowStaysFreeAndOffCancelsTheTransfer) {
  // The slow rate keeps the transfer going long enough to look at the window and to cancel
  // halfway.
  Serve({"--rate", "2000"});
  ServedFile(53760);
  Settings("s3cret");
  On();
  pty->ReadFor(20ms);
  const auto started = std::chrono::steady_clock::now();
  Update();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms) << "the click returns at once";
  EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Downloading EPO File...\r\n");
  EXPECT_FALSE(ui.Enabled(Control::UpdateEpoButton));
  EXPECT_TRUE(Boxes().empty());
  // The partial file can vanish between the listing and the size query. file_size then returns the
  // largest value, which is above zero, so the error code has to be checked as well.
  const auto arriving = [&] {
    std::error_code none;
    const fs::path partial = Partial();
    return !partial.empty() && fs::file_size(partial, none) > 0 && !none;
  };
  for (auto until = started + 3s; !arriving() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(arriving()) << "the transfer is under way";

  On();  // Off
  // Polled, because the download may still be removing its file after the click that cancelled it
  // has returned.
  for (auto until = std::chrono::steady_clock::now() + 3s;
       !NothingDownloadedLeft() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(NothingDownloadedLeft());
  EXPECT_EQ(ui.DrainSynchronized(), 0) << "the outcome of a cancelled download is dropped";
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "");
  EXPECT_EQ(pty->ReadFor(50ms), "") << "no switch to binary";
  // Turning the link on again shows that the cancelled download has not left it stuck.
  On();
  EXPECT_EQ(ui.Text(Control::LinkButton), "Off");
}

TEST_F(Download, SlowOrOversizedTransfersEndWithTheirMessage) {
  struct Case {
    const char* legend;
    std::vector<std::string> server;
    std::uintmax_t size;
    const char* text;
    const char* detail;  // a part of the reason
  };
  // The last two cases differ in when the size is known: told beforehand, the whole 50000000 bytes
  // appear in the message; not told, the transfer ends once more than 268800 bytes have come.
  const Case cases[] = {
      {"trickling below the rate floor", {"--rate", "300"}, 53760, kServerFailed, "transfer: "},
      {"above the floor, too slow for the total limit",
       {"--rate", "4000"},
       53760,
       kServerFailed,
       "transfer: "},
      {"larger than any EPO file, size told",
       {},
       50'000'000,
       "Cannot open EPO file.",
       "MTK7d.EPO is 50000000 bytes, larger than any EPO file (268800 bytes)"},
      {"larger than any EPO file, size not told",
       {"--no-size"},
       50'000'000,
       "Cannot open EPO file.",
       "MTK7d.EPO: more than 268800 bytes came"},
  };
  On();
  for (const auto& c : cases) {
    ui.ClearMessages();
    Serve(c.server);
    Settings("s3cret");
    // Creates or empties the file, then extends it to the wanted size without writing 50 MB byte
    // by byte.
    ServedFile(0);
    fs::resize_file(served_.path() / "MTK7d.EPO", c.size);
    const auto started = std::chrono::steady_clock::now();
    UpdateAndTakeTheOutcome();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s) << c.legend;
    ASSERT_EQ(Boxes().size(), 1u) << c.legend;
    EXPECT_EQ(Boxes()[0].text, c.text) << c.legend;
    EXPECT_NE(Boxes()[0].detail.find(c.detail), std::string::npos) << Boxes()[0].detail;
    EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "") << c.legend;
    EXPECT_TRUE(ui.Enabled(Control::UpdateEpoButton)) << c.legend;
    // Unlike a file that arrived whole with a wrong size, a transfer that was broken off leaves
    // neither the final nor the temporary file.
    EXPECT_TRUE(NothingDownloadedLeft()) << c.legend;
    server_.reset();
  }
}

TEST_F(Download, SettingsFileThatIsNoPlainSmallFileIsRefusedAtOnce) {
  const fs::path file = dir.path() / "agps.conf";
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"not a regular file", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"larger than 64 KB",
       [&] {
         { std::ofstream(file) << "server=127.0.0.1\n"; }
         ::chmod(file.c_str(), 0600);
         // 512 MB by length alone, far above the 64 KB limit: reading it through before refusing
         // it would count against the one-second bound below.
         fs::resize_file(file, 512ull << 20);
       }},
  };
  On();
  for (const auto& [reason, make] : cases) {
    ui.ClearMessages();
    // mkfifo fails on a name that exists, so the previous file has to go first.
    fs::remove(file);
    make();
    // Were the FIFO opened blocking, this lets the open return, so the test cannot hang.
    std::jthread writer([&](std::stop_token stop) {
      // Waits up to 300 * 10 ms = 3 s, longer than the one second allowed below, so a blocked open
      // is released but still fails the time check. Leaving the loop body requests the stop and
      // joins the thread. With no reader on the FIFO, the non-blocking open fails at once and
      // there is nothing to close.
      for (int i = 0; i < 300 && !stop.stop_requested(); ++i) std::this_thread::sleep_for(10ms);
      if (const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    });
    const auto started = std::chrono::steady_clock::now();
    Update();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << reason;
    ASSERT_EQ(Boxes().size(), 1u) << reason;
    EXPECT_EQ(Boxes()[0].text, "The assistance-server settings cannot be used.") << reason;
    EXPECT_NE(Boxes()[0].detail.find(reason), std::string::npos) << Boxes()[0].detail;
    EXPECT_TRUE(ui.Enabled(Control::UpdateEpoButton)) << reason;
  }
}

// The server lists "*" as a directory of that name, which does not hold the file: the file
// itself is still asked for. (A refused listing is the stock server's answer in every other test.)
TEST_F(Download, AListingThatDoesNotNameTheFileStillRetrievesIt) {
  fs::create_directory(served_.path() / "*");
  Serve();
  ServedFile(53760);
  Settings("s3cret");
  On();
  UpdateAndTakeTheOutcome();
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0].detail;
  EXPECT_EQ(fs::file_size(dir / "MTK7d.EPO"), 53760u);
  // Off, which ends the upload that began when the file arrived.
  On();
}

TEST_F(Download, IPv6Servers) {
  Serve({"--host", "::1"});
  ServedFile(53760);
  const std::string port = std::to_string(server_->port());
  // The brackets keep the colons of the address apart from the one before the port. The second
  // form carries account and path in the URL, so it needs no user or password line.
  const std::pair<const char*, std::string> cases[] = {
      {"server=[::1]:port", "server=[::1]:" + port + "\nuser=demo\npassword=s3cret\n"},
      {"url= with a bracketed address", "url=ftp://demo:s3cret@[::1]:" + port + "/MTK7d.EPO\n"},
  };
  On();
  for (const auto& [legend, settings] : cases) {
    ui.ClearMessages();
    // Removed so that the size check cannot pass on the file of the previous case.
    fs::remove(dir / "MTK7d.EPO");
    SettingsText(settings);
    UpdateAndTakeTheOutcome();
    ASSERT_TRUE(Boxes().empty()) << legend << ": " << Boxes()[0].detail;
    EXPECT_EQ(fs::file_size(dir / "MTK7d.EPO"), 53760u) << legend;
    On();  // Off stops the upload that began, and On again for the next case
    On();
  }
}

// A link planted under the temporary name or the final one is replaced, never written through.
TEST_F(Download, LinksInTheWorkingFolderAreNotFollowed) {
  Serve();
  ServedFile(53760);
  Settings("s3cret");
  testing::TempDir elsewhere;
  // Both links point to files outside the working folder that hold 19 bytes of text; a write
  // through a link would change that size.
  for (const char* name : {"MTK7d.EPO", "MTK7d.EPO.part"}) {
    std::ofstream(elsewhere / name) << "the user's own file";
    fs::create_symlink(elsewhere / name, dir / name);
  }
  On();
  UpdateAndTakeTheOutcome();
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0].detail;
  EXPECT_FALSE(fs::is_symlink(dir / "MTK7d.EPO"));
  EXPECT_EQ(fs::file_size(dir / "MTK7d.EPO"), 53760u);
  for (const char* name : {"MTK7d.EPO", "MTK7d.EPO.part"})
    EXPECT_EQ(fs::file_size(elsewhere / name), 19u) << name << " was written through its link";
  On();
}

// HTTP servers that record the Authorization header of every request: a second host
// (127.0.0.2) stands for another server a redirect may lead to.
class Credentials : public Download {
 public:
  Credentials() {
    ServedFile(53760);
    // Built before the program's own server, whose redirect for /away has to name this one's port.
    other_ = std::make_unique<testing::AssistanceServer>(
        served_.path(),
        std::vector<std::string>{"--http", "--host", "127.0.0.2", "--record", otherLog_.string()});
    const std::string away =
        "/away=http://127.0.0.2:" + std::to_string(other_->port()) + "/MTK7d.EPO";
    server_ = std::make_unique<testing::AssistanceServer>(
        served_.path(),
        std::vector<std::string>{"--http", "--record", ownLog_.string(), "--redirect",
                                 "/moved=/MTK7d.EPO", "--redirect", away});
    On();
  }
  // The account is either empty or ends with its own "@", as it is put straight in front of the
  // address.
  std::string Url(const std::string& account, const std::string& path) const {
    return "http://" + account + "127.0.0.1:" + std::to_string(server_->port()) + path;
  }
  // Holds one line for each request: the path, then the header's value, or "-" when none came. A
  // log that does not exist reads as empty.
  static std::string Received(const fs::path& log) {
    std::ifstream in(log);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Update with these settings; whether the file arrived.
  bool Fetch(const std::string& settings) {
    ui.ClearMessages();
    fs::remove(ownLog_);
    fs::remove(otherLog_);
    SettingsText(settings);
    UpdateAndTakeTheOutcome();
    // With an error code, a missing file gives a value unequal to 53760 instead of an exception.
    std::error_code none;
    const bool arrived = fs::file_size(dir / "MTK7d.EPO", none) == 53760u;
    On();  // Off ends the upload; On for the next fetch
    On();
    return arrived;
  }

  testing::TempDir logs_;
  fs::path ownLog_ = logs_.path() / "own";
  fs::path otherLog_ = logs_.path() / "other";
  std::unique_ptr<testing::AssistanceServer> other_;
};

TEST_F(Credentials, GoOnlyToTheirOwnServer) {
  const std::string settingsAccount = "user=demo\npassword=s3cret\n";
  // Begins with a space and ends with a line feed, so that a path put before it makes a whole log
  // line.
  const std::string alice = " Basic YWxpY2U6cHcxMjM=\n";  // "alice:pw123" in base64
  EXPECT_TRUE(Fetch("url=" + Url("", "/MTK7d.EPO") + "\n" + settingsAccount));
  EXPECT_EQ(Received(ownLog_), "/MTK7d.EPO -\n") << "the settings' account stays at home";

  EXPECT_TRUE(Fetch("url=" + Url("alice:pw123@", "/moved") + "\n"));
  EXPECT_EQ(Received(ownLog_), "/moved" + alice + "/MTK7d.EPO" + alice)
      << "a redirect on the same host keeps the URL's own account";

  // The URL's account goes to the first server, while the second one, reached through the
  // redirect, logs "-" although both accounts were at hand.
  EXPECT_TRUE(Fetch("url=" + Url("alice:pw123@", "/away") + "\n" + settingsAccount));
  EXPECT_EQ(Received(ownLog_), "/away" + alice);
  EXPECT_EQ(Received(otherLog_), "/MTK7d.EPO -\n") << "no credentials to another host";
}

TEST_F(Credentials, NoFailureShowsTheAccount) {
  // The path is neither served nor redirected, so the request itself reaches the server and the
  // transfer fails.
  EXPECT_FALSE(Fetch("url=" + Url("alice:pw123@", "/nothing") + "\n"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, kServerFailed);
  // The address is still shown for diagnosis, with the account in it replaced by three asterisks;
  // the loop then looks for the name and the password separately.
  EXPECT_NE(Boxes()[0].detail.find(Url("***@", "/nothing") + ": transfer: "), std::string::npos)
      << Boxes()[0].detail;
  for (const char* secret : {"alice", "pw123"})
    EXPECT_EQ(Boxes()[0].detail.find(secret), std::string::npos) << Boxes()[0].detail;
}

}  // namespace
}  // namespace quelmar
