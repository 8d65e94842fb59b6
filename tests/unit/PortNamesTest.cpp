#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <unistd.h>

#include "FakeUi.h"
#include "TempDir.h"
#include "link/PortHolders.h"
#include "link/PortNames.h"
#include "view/LinkView.h"

namespace quelmar::link {
namespace {

namespace fs = std::filesystem;

TEST(PortNames, NumberAsComPercentDReadsIt) {
  // The rules are those of scanf: the prefix must match exactly, case included, while "%d" skips
  // spaces, takes a sign and stops at the first other character. So "Com +5" gives 5 and "Com7x"
  // gives 7, but " Com5" gives nothing.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"Com3", 3},   {"Com10", 10},           {"COM3", std::nullopt},
      {"Com0", 0},   {" Com5", std::nullopt}, {"Com +5", 5},
      {"Com-2", -2}, {"Com", std::nullopt},   {"", std::nullopt},
      {"Com7x", 7},  {"Comx", std::nullopt},
  };
  for (const auto& [text, number] : cases)
    EXPECT_EQ(PortNumber(text), number) << '"' << text << '"';
}

// A name counts only if printing its number gives the same text back. "Com01" reads as 1, which
// prints as "Com1", so it is refused.
TEST(PortNames, OnlyTheNameAsPercentDPrintsItIsAPort) {
  for (const char* name : {"Com1", "Com10", "Com99", "Com0", "Com-2"})
    EXPECT_TRUE(IsPortName(name)) << name;
  for (const char* text : {"Com 1", "Com+1", "Com01", "Com1abc", "Com1 ", "COM1", "Com"})
    EXPECT_FALSE(IsPortName(text)) << '"' << text << '"';
}

// Windows opens ports from Com10 on only through the "\\.\" device prefix; the lower names work as
// they are.
TEST(PortNames, LongNamesFromTenOn) {
  EXPECT_EQ(DeviceName("Com9", 9), "Com9");
  EXPECT_EQ(DeviceName("Com10", 10), "\\\\.\\Com10");
}

// A computer as /sys and the port directory show it: one USB adapter, one ACM device, a real
// UART, a UART with nothing behind it, a virtual console, and the virtual receiver's link.
class Catalogue : public ::testing::Test {
 protected:
  Catalogue() {
    AddTty("ttyUSB0", "usb/1-1/1-1:1.0/ttyUSB0");
    AddTty("ttyACM0", "usb/1-2/1-2:1.0");
    AddTty("ttyACM1", "usb/1-3/1-3:1.0");
    // The streams do not create directories, so these files must be written after AddTty has made
    // the paths. ttyUSB0's device directory lies two levels below its product file and ttyACM0's
    // one level, so the lookup has to climb through the parents.
    std::ofstream(dir_.path() / "devices/usb/1-1/product") << "FT232R USB UART\n";
    std::ofstream(dir_.path() / "devices/usb/1-1/idVendor") << "0403\n";
    std::ofstream(dir_.path() / "devices/usb/1-2/product") << "u-blox GNSS receiver\n";
    std::ofstream(dir_.path() / "devices/usb/1-2/idVendor") << "1546\n";
    std::ofstream(dir_.path() / "devices/usb/1-3/idVendor") << "2341\n";  // no product name
    AddTty("ttyS0", "serial8250/ttyS0", "4");
    AddTty("ttyS1", "serial8250/ttyS1", "0");
    // This entry has no device link, which is what keeps it out of the list.
    fs::create_directories(dir_.path() / "sys" / "tty1");
    fs::create_directories(dir_.path() / "ports");
    // The target does not exist; the link can still be created, and it still claims number 1.
    fs::create_symlink("/nonexistent/quelmar-receiver", dir_.path() / "ports" / "com1");
  }
  // Builds one entry as sysfs lays it out: the hardware directory lies elsewhere and the tty entry
  // points to it through a "device" link. An empty type writes no type file, as for the USB
  // devices here.
  void AddTty(const std::string& name, const std::string& device, const std::string& type = "") {
    const fs::path hardware = dir_.path() / "devices" / device;
    fs::create_directories(hardware);
    const fs::path entry = dir_.path() / "sys" / name;
    fs::create_directories(entry);
    fs::create_directory_symlink(hardware, entry / "device");
    if (!type.empty()) std::ofstream(entry / "type") << type << "\n";
  }
  // Each call builds a new catalogue, so a test can add links to the tree first. Detected devices
  // are named under the real /dev, but the tests using this compare only paths and open nothing.
  PortCatalogue Make() const {
    return PortCatalogue({dir_.path() / "ports", dir_.path() / "sys", "/dev"});
  }
  testing::TempDir dir_;
};

TEST_F(Catalogue, LinksFirstThenUsbThenOtherHardwareWithTakenNumbersSkipped) {
  // USB devices come in name order, ACM before USB, and the UART follows them although "ttyS0"
  // sorts before "ttyUSB0". Number 1 is taken by the link, so detection starts at 2.
  const PortCatalogue catalogue = Make();
  EXPECT_EQ(catalogue.Resolve("Com1"), dir_.path() / "ports" / "com1")
      << "a link whose device has gone";
  EXPECT_EQ(catalogue.Resolve("Com2"), fs::path("/dev/ttyACM0"));
  EXPECT_EQ(catalogue.Resolve("Com3"), fs::path("/dev/ttyACM1"));
  EXPECT_EQ(catalogue.Resolve("Com4"), fs::path("/dev/ttyUSB0"));
  EXPECT_EQ(catalogue.Resolve("Com5"), fs::path("/dev/ttyS0"));
  EXPECT_EQ(catalogue.Resolve("Com6"), std::nullopt)
      << "a UART of unknown type has nothing behind it";
  EXPECT_EQ(catalogue.Resolve("\\\\.\\Com10"), std::nullopt);
  EXPECT_EQ(catalogue.Resolve("Com0"), std::nullopt);
  EXPECT_EQ(catalogue.Resolve("COM2"), std::nullopt);
  for (const char* text : {"Com 2", "Com+2", "Com02", "Com2abc", "\\\\.\\Com010"})
    EXPECT_EQ(catalogue.Resolve(text), std::nullopt) << text << " names no device";
}

TEST_F(Catalogue, PinnedNumberTakesItsPlace) {
  // The link points to a directory, which is enough here because the target only has to exist. It
  // takes 3, so ttyACM1 moves on to 4.
  fs::create_symlink(dir_.path() / "devices", dir_.path() / "ports" / "com3");
  const PortCatalogue catalogue = Make();
  EXPECT_EQ(catalogue.Resolve("Com2"), fs::path("/dev/ttyACM0"));
  // The canonical form is needed because the path of the temporary directory may itself contain
  // links.
  EXPECT_EQ(catalogue.Resolve("Com3"), fs::canonical(dir_.path() / "devices"))
      << "named by the link's target";
  EXPECT_EQ(catalogue.Resolve("Com4"), fs::path("/dev/ttyACM1"));
}

// Within one run a number keeps the device it named first: a device that goes leaves its number
// free, shown as not present, and a device that comes gets a number nothing had before. So does
// a link that goes: Com1 never falls to this computer's own ttyS0.
TEST_F(Catalogue, NumbersKeepTheirDevicesWhileTheyComeAndGo) {
  const fs::path receiver = dir_.path() / "receiver";
  { std::ofstream device(receiver); }
  fs::remove(dir_.path() / "ports" / "com1");
  fs::create_symlink(receiver, dir_.path() / "ports" / "com1");
  const PortCatalogue catalogue = Make();
  ASSERT_EQ(catalogue.Resolve("Com1"), receiver);
  ASSERT_EQ(catalogue.Resolve("Com2"), fs::path("/dev/ttyACM0"));
  ASSERT_EQ(catalogue.Resolve("Com5"), fs::path("/dev/ttyS0"));

  fs::remove(dir_.path() / "ports" / "com1");
  fs::remove_all(dir_.path() / "sys" / "ttyACM0");
  AddTty("ttyUSB1", "usb/1-4/1-4:1.0");
  // A copy, as the link holds one beside the port list's.
  auto resolve = [copy = catalogue](std::string_view name) { return copy.Resolve(name); };
  EXPECT_EQ(resolve("Com1"), dir_.path() / "ports" / "com1") << "the link's, not ttyS0";
  EXPECT_EQ(resolve("Com2"), fs::path("/dev/ttyACM0")) << "gone, and still Com2";
  EXPECT_EQ(resolve("Com3"), fs::path("/dev/ttyACM1"));
  EXPECT_EQ(resolve("Com5"), fs::path("/dev/ttyS0"));
  EXPECT_EQ(resolve("Com6"), fs::path("/dev/ttyUSB1")) << "a new number for a new device";
  const auto entries = catalogue.Describe(6);
  EXPECT_FALSE(entries[0].present);
  EXPECT_FALSE(entries[1].present);
  EXPECT_EQ(entries[1].device, fs::path("/dev/ttyACM0"));
  EXPECT_TRUE(entries[5].present);

  AddTty("ttyACM0", "usb/1-2/1-2:1.0");
  EXPECT_TRUE(catalogue.Describe(2)[1].present) << "back under its own number";
  EXPECT_EQ(catalogue.Resolve("Com2"), fs::path("/dev/ttyACM0"));
}

// A built-in ttyS without a UART: the kernel gives its port type as unknown (0), through sysfs
// or, where sysfs has no "type", through the device itself.
TEST_F(Catalogue, PortsOfUnknownTypeAreNotListed) {
  AddTty("ttyS2", "serial8250/ttyS2");  // no "type" in sysfs
  auto rootsWith = [&](std::optional<int> type) {
    PortCatalogue::Roots roots{dir_.path() / "ports", dir_.path() / "sys", "/dev"};
    roots.portType = [type](const fs::path& entry, const fs::path& device) {
      return device.filename() == "ttyS2" ? type : SerialPortType(entry, device);
    };
    return PortCatalogue(roots);
  };
  EXPECT_EQ(rootsWith(0).Resolve("Com6"), std::nullopt);
  EXPECT_EQ(rootsWith(4).Resolve("Com6"), fs::path("/dev/ttyS2")) << "a 16550A";
  EXPECT_EQ(rootsWith(std::nullopt).Resolve("Com6"), fs::path("/dev/ttyS2"))
      << "a port that cannot tell is listed";

  EXPECT_EQ(SerialPortType(dir_.path() / "sys" / "ttyS1", "/dev/null"), 0) << "from sysfs";
  EXPECT_EQ(SerialPortType(dir_.path() / "sys" / "ttyS2", "/dev/null"), std::nullopt)
      << "asked of a device that is no serial port";
}

TEST_F(Catalogue, EntriesNameDeviceProductAndVendor) {
  const auto entries = Make().Describe(7);
  // A wrong size must stop the test, since the loop below indexes expected with the same counter.
  ASSERT_EQ(entries.size(), 7u);
  // Entry i belongs to the port numbered i + 1, and numbers without a device give an empty entry.
  // The product texts have lost the newline that ends their files, and a device without a product
  // file still reports its vendor.
  const PortCatalogue::Entry expected[] = {
      {dir_.path() / "ports" / "com1", false, "", ""},
      {"/dev/ttyACM0", true, "u-blox GNSS receiver", "1546"},
      {"/dev/ttyACM1", true, "", "2341"},
      {"/dev/ttyUSB0", true, "FT232R USB UART", "0403"},
      {"/dev/ttyS0", true, "", ""},
      {},
      {},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].device, expected[i].device) << "Com" << i + 1;
    EXPECT_EQ(entries[i].present, expected[i].present) << "Com" << i + 1;
    EXPECT_EQ(entries[i].product, expected[i].product) << "Com" << i + 1;
    EXPECT_EQ(entries[i].vendorId, expected[i].vendorId) << "Com" << i + 1;
  }
}

TEST_F(Catalogue, PortListShowsDevicesBesideTheirNamesAndMarksLikelyReceivers) {
  testing::FakeUi ui;
  view::LinkView(ui).ShowPortEntries(Make().Describe(99));
  using Detail = testing::FakeUi::ItemDetail;
  const std::string pinned = (dir_.path() / "ports" / "com1").string();
  // Each pair holds the detail shown beside the name, with its likely-receiver flag, and the tool
  // tip. The flag follows the vendor: 1546 and 0403 are on the known list, 2341 is not, so ttyACM1
  // shows its path alone.
  const std::pair<Detail, std::string> expected[] = {
      {{pinned + "  not present", false}, pinned + " (not present)"},
      {{"/dev/ttyACM0  u-blox GNSS receiver  likely GPS", true},
       "/dev/ttyACM0 (u-blox GNSS receiver) (likely a GPS receiver)"},
      {{"/dev/ttyACM1", false}, "/dev/ttyACM1"},
      {{"/dev/ttyUSB0  FT232R USB UART  likely GPS", true},
       "/dev/ttyUSB0 (FT232R USB UART) (likely a GPS receiver)"},
      {{"/dev/ttyS0", false}, "/dev/ttyS0"},
      {{"", false}, "no device"},
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(ui.ItemDetailOf(ui::Control::PortBox, i), expected[i].first) << "Com" << i + 1;
    EXPECT_EQ(ui.ItemToolTip(ui::Control::PortBox, i), expected[i].second) << "Com" << i + 1;
  }
  // Item 98 is the last of the 99 entries, as items count from 0.
  EXPECT_EQ(ui.ItemToolTip(ui::Control::PortBox, 98), "no device");
}

TEST_F(Catalogue, APinnedUsbDeviceIsNamedByItsProduct) {
  fs::create_directories(dir_.path() / "dev");
  { std::ofstream device(dir_.path() / "dev" / "ttyUSB0"); }
  // The link's target lies in the device directory given to the catalogue below, so its file name,
  // ttyUSB0, leads to the matching tty entry and from there to the product and vendor.
  fs::create_symlink(dir_.path() / "dev" / "ttyUSB0", dir_.path() / "ports" / "com9");
  const auto entries =
      PortCatalogue({dir_.path() / "ports", dir_.path() / "sys", dir_.path() / "dev"}).Describe(9);
  EXPECT_EQ(entries[8].product, "FT232R USB UART");
  EXPECT_EQ(entries[8].vendorId, "0403");
}

// Processes as /proc shows them: who holds a device open, but for this process and for the
// process at the other end of a pseudo-terminal (which holds its master).
TEST(PortHolders, OtherProcessesThatHoldTheDevice) {
  testing::TempDir proc;
  auto process = [&](int pid, const std::string& name,
                     std::initializer_list<std::pair<int, std::string>> fds) {
    const fs::path dir = proc.path() / std::to_string(pid);
    fs::create_directories(dir / "fd");
    fs::create_directories(dir / "fdinfo");
    std::ofstream(dir / "comm") << name << "\n";
    for (const auto& [fd, target] : fds) {
      fs::create_symlink(target, dir / "fd" / std::to_string(fd));
      std::ofstream(dir / "fdinfo" / std::to_string(fd)) << "pos:\t0\ntty-index:\t77\n";
    }
  };
  process(812, "ModemManager", {{7, "/dev/ttyUSB0"}, {8, "/dev/null"}});
  process(::getpid(), "quelmar", {{5, "/dev/ttyUSB0"}});
  process(900, "quelmar-receiver", {{3, "/dev/ptmx"}, {4, "/dev/pts/77"}});
  process(901, "cat", {{0, "/dev/pts/77"}});
  fs::create_directory_symlink(proc.path() / "812", proc.path() / "self");

  const auto holders = OtherHolders("/dev/ttyUSB0", proc.path());
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(HoldersText("/dev/ttyUSB0", holders), "/dev/ttyUSB0 is open in ModemManager (pid 812)");
  const auto onPty = OtherHolders("/dev/pts/77", proc.path());
  ASSERT_EQ(onPty.size(), 1u);
  EXPECT_EQ(onPty[0].name, "cat");
  EXPECT_TRUE(OtherHolders("/dev/ttyUSB1", proc.path()).empty());
}

TEST(PortNames, KnownAdapterVendorsInEitherCase) {
  for (const char* id : {"1546", "0e8d", "0E8D", "067b", "10c4", "0403", "1a86"})
    EXPECT_TRUE(IsGnssAdapterVendor(id)) << id;
  // The whole text must match: a trailing space or a missing leading zero is enough to refuse it.
  for (const char* id : {"", "2341", "0403 ", "403", "1d6b"})
    EXPECT_FALSE(IsGnssAdapterVendor(id)) << '"' << id << '"';
}

}  // namespace
}  // namespace quelmar::link
