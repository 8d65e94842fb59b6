#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "agps/EpoFile.h"
#include "agps/GpsTime.h"

namespace quelmar::agps {
namespace {

// The fill value runs from 1 to 250 and starts again, so it is never 0 and a written record cannot
// pass for a zero block.
std::filesystem::path MakeFile(const testing::TempDir& dir, std::int64_t size) {
  auto path = dir.path() / "MTK7d.EPO";
  std::ofstream out(path, std::ios::binary);
  for (std::int64_t i = 0; i < size; ++i)
    out.put(static_cast<char>(1 + i / 60 % 250));  // record r holds r+1
  return path;
}

TEST(EpoFile, SizeRuleAndPacketCounts) {
  const std::pair<std::int64_t, int> accepted[] = {
      {60, 1}, {53760, 299}, {107520, 598}, {268800, 1494}};
  for (const auto& [size, packets] : accepted) {
    testing::TempDir dir;
    const auto file = EpoFile::OpenEpoFile(MakeFile(dir, size));
    ASSERT_TRUE(file) << size;
    EXPECT_EQ((*file)->EpoPacketCount(), packets) << size;
  }
  for (const std::int64_t size : {0, 59, 61, 268860}) {
    testing::TempDir dir;
    EXPECT_FALSE(EpoFile::OpenEpoFile(MakeFile(dir, size))) << size;
  }
  EXPECT_FALSE(EpoFile::OpenEpoFile("/nonexistent/MTK7d.EPO"));
  testing::TempDir dir;
  const auto link = dir.path() / "link.EPO";
  std::filesystem::create_symlink(MakeFile(dir, 60), link);
  EXPECT_FALSE(EpoFile::OpenEpoFile(link)) << "opened through a link";
}

TEST(EpoFile, RecordsInOrderAndZeroBlocksAtTheEnd) {
  const std::pair<std::int64_t, int> cases[] = {{53760, 2},
                                                {107520, 1}};  // records in the last packet
  for (const auto& [size, lastRecords] : cases) {
    testing::TempDir dir;
    auto file = EpoFile::OpenEpoFile(MakeFile(dir, size));
    ASSERT_TRUE(file);
    EpoBlock a, b, c;
    int packets = 0;
    std::uint8_t firstOfLast[3] = {};
    while ((*file)->ReadEpoRecords(a, b, c)) {
      ++packets;
      firstOfLast[0] = a[0];
      firstOfLast[1] = b[0];
      firstOfLast[2] = c[0];
    }
    EXPECT_EQ(packets, (*file)->EpoPacketCount());
    const int records = static_cast<int>(size / 60);
    // For 53760 bytes the last packet starts at record 894, and 1 + 894 % 250 is 145.
    EXPECT_EQ(firstOfLast[0], 1 + (records - lastRecords) % 250);
    EXPECT_EQ(firstOfLast[1] != 0, lastRecords >= 2) << size;
    EXPECT_EQ(firstOfLast[2], 0) << "zero block";
    // This looks at c after the call that returned false, so that call must leave it zero too.
    EXPECT_EQ(c, EpoBlock{});
  }
}

TEST(GpsTime, DateTimesAndWeeks) {
  EXPECT_DOUBLE_EQ(GpsToDateTime(1507, 0), 39775.0);
  EXPECT_DOUBLE_EQ(GpsToDateTime(0, 43200), 29226.5);
  EXPECT_EQ(DayNumber(2008, 11, 23), 39775);
  const std::pair<LocalTime, std::int32_t> weeks[] = {
      {{2008, 11, 23, 0, 0, 0, 0}, 1507},  {{2008, 11, 29, 23, 59, 59, 999}, 1507},
      {{2008, 11, 30, 0, 0, 0, 0}, 1508},  {{2008, 11, 22, 12, 0, 0, 0}, 1507},
      {{2026, 12, 20, 12, 0, 0, 0}, 2450},
  };
  for (const auto& [when, week] : weeks) EXPECT_EQ(CurrentGpsWeek(when), week) << when.day;
}

TEST(GpsTime, RemainingValidity) {
  // 2008-11-23 is a Sunday of week 1507, 2008-11-24 a Monday, 2008-11-26 a Wednesday.
  const LocalTime sundayNoon{2008, 11, 23, 12, 0, 0, 0};
  const LocalTime mondaySix{2008, 11, 24, 6, 0, 0, 0};
  const LocalTime wednesday{2008, 11, 26, 0, 0, 0, 0};
  struct Case {
    const char* legend;
    decode::EpoStatus status;
    LocalTime now;
    float zone;
    Remaining expected;
  };
  // The time left runs to the last set's own time: 583200 seconds are 162 hours into the week,
  // less 12 at Sunday noon gives 150, or 6 days 6 hours. In zone 8 the same clock reading is 04:00
  // UTC, which leaves 158.
  const Case cases[] = {
      {"one week of data, Sunday noon", {"28", 1507, 0, 1507, 583200}, sundayNoon, 0, {6, 6}},
      {"first set in the week before", {"28", 1506, 518400, 1507, 496800}, mondaySix, 0, {4, 12}},
      {"last set in an earlier week", {"28", 1500, 0, 1506, 583200}, sundayNoon, 0, {0, 0}},
      {"already past the last set", {"28", 1507, 0, 1507, 86400}, wednesday, 0, {0, 0}},
      {"two weeks apart still adds one week",
       {"56", 1505, 518400, 1507, 496800},
       mondaySix,
       0,
       {4, 12}},
      {"zone east of UTC", {"28", 1507, 0, 1507, 583200}, sundayNoon, 8, {6, 14}},
  };
  for (const auto& c : cases) {
    const Remaining left = EpoRemaining(c.status, c.now, c.zone);
    EXPECT_EQ(left.days, c.expected.days) << c.legend;
    EXPECT_EQ(left.hours, c.expected.hours) << c.legend;
  }
}

}  // namespace
}  // namespace quelmar::agps
