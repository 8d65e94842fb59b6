/*
 * Checks the way from raw NMEA field text to the texts on display: numbers first, then
 * coordinates, speed, date and time, and last the GGA, RMC, GLL and VTG decoders that bring them
 * together. Most tests are tables run through one loop, so a new case is a new row, and the
 * streamed text names the row that failed. The decoder tests split a sentence into a field table,
 * then let the decoder write into a set of display texts. Several keep that set from row to row,
 * because older texts must be either kept or replaced, so the order of their rows is part of the
 * test.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>

#include <locale.h>

#include "FakeUi.h"
#include "Nmea.h"
#include "decode/Coordinates.h"
#include "decode/DateTime.h"
#include "decode/PositionDecoders.h"
#include "decode/Speed.h"
#include "text/NumberText.h"

namespace quelmar::decode {
namespace {

using namespace std::chrono_literals;
using testing::Sentence;

// The text must begin with a digit and may hold one point after it, even as its last character:
// "1." passes, ".5" does not. Signs, commas and blanks fail it. The empty text passes, and
// ParseDecimal below reads it as 0.
TEST(NumberText, DecimalNumberRule) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},       {"2447.0894", true}, {"12", true},   {"1.", true},  {".5", false},
      {"1.2.3", false}, {"-1.5", false},     {"1,5", false}, {" 1", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(text::IsDecimalNumber(text), ok) << text;
}

// An empty optional means the text was refused, which differs from a reading of 0. The whole part
// may be at most 2147483647. The limit is on the value and not on the digit count, so twenty
// leading zeros before 12.5 do no harm.
TEST(NumberText, ParseDecimalWalksDigitsByPlaceValue) {
  EXPECT_DOUBLE_EQ(*text::ParseDecimal("12.25"), 12.25);
  EXPECT_DOUBLE_EQ(*text::ParseDecimal("0.5"), 0.5);
  EXPECT_EQ(*text::ParseDecimal("1234"), 0.0) << "a text without a point gives 0";
  EXPECT_EQ(*text::ParseDecimal(""), 0.0);
  EXPECT_FALSE(text::ParseDecimal("99999999999.5")) << "whole part beyond 32 bits";
  EXPECT_DOUBLE_EQ(*text::ParseDecimal("2147483647.5"), 2147483647.5) << "the largest whole part";
  EXPECT_FALSE(text::ParseDecimal("2147483648.5"));
  EXPECT_DOUBLE_EQ(*text::ParseDecimal("0000000000000000000012.5"), 12.5);
  // "12x" has no point and would otherwise fall under the rule that gives 0, so the check for
  // stray characters must come before that rule.
  for (const char* rejected : {".5", "1.2.3", "12x4.5", "-1.5", "1.5 ", "12x"})
    EXPECT_FALSE(text::ParseDecimal(rejected)) << rejected;
}

// Blanks and one sign may lead, and the digits end at the first other character; without digits
// the result is 0. Eighteen digits always fit in 64 bits, but nineteen may not:
// 9223372036854775807 fits and 9223372036854775808 saturates. Negative overflow stops at
// -9223372036854775807, one above the type's minimum, so the result can be negated without
// overflow.
TEST(NumberText, LeadingIntegerReadsAsAtolDoes) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"", 0},
      {"abc", 0},
      {"42", 42},
      {"  -7x", -7},
      {"+5", 5},
      {"007", 7},
      {"- 1", 0},
      {"99999999999999999999999", INT64_MAX},
      // Around the 64-bit limit, where the scan must start testing for saturation.
      {"999999999999999999", 999999999999999999},
      {"1234567890123456789", 1234567890123456789},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},
      {"-9223372036854775809", -INT64_MAX},
      {"00000000000000000000000012", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(text::LeadingInteger(text), value) << text;
  // Blanks between the prefix and the number are skipped. The prefix is matched with its case, and
  // a prefix with no number after it gives an empty result, not 0.
  EXPECT_EQ(text::ScanIntegerAfter("Com 12", "Com"), 12);
  EXPECT_FALSE(text::ScanIntegerAfter("COM3", "Com"));
  EXPECT_FALSE(text::ScanIntegerAfter("Com", "Com"));
}

// strtod in the C locale, the reading LeadingDouble must give bit for bit.
std::uint64_t StrtodBits(const std::string& text) {
  // The locale is created once and kept for the whole run, since the loops below ask for it more
  // than 200000 times. Passing it to strtod_l makes the result independent of the process locale,
  // under which a decimal comma could end "1.5" after the 1.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return std::bit_cast<std::uint64_t>(strtod_l(text.c_str(), nullptr, cLocale));
}

// The comparison is on bits, because == would take -0 for 0 and would find a NaN unequal to
// itself. A digit string up to 2^53 and a power of ten up to 10^22 are both exact doubles, so a
// single division rounds only once; the rows around those limits show where that shortcut must
// give way.
TEST(NumberText, LeadingDoubleIsStrtodBitForBit) {
  const char* const cases[] = {
      "0.03", "225.97", "1.852", "0.1", "0.3", "10.3", "-12.0", "", "abc", " \t1.5", "+.5", ".",
      "5.", "-0", "-0.000", "1.2.3", "1,5", "1.5\r\n", "1e5", "1E-3", "2.5e", "0x1p3", "0X10", "1x",
      "inf", "-Infinity", "nan", "NAN(123)",
      // Around the limits of the exact reading: 2^53 as digits, 16 and 17 digits, 22 places.
      "9007199254740992", "9007199254740993", "9007199254.740993", "1234567890123456",
      "0.1234567890123456", "12345678901234567", "0.0000000000000000000001",
      "0.0000000000000000000009", "1.0000000000000000000000001", "00000000000000001.5",
      "123456789012345678901234567890", "4.9406564584124654e-324", "1.7976931348623157e308",
      "2.2250738585072014e-308", "1e400", "-1e-400"};
  for (const char* text : cases) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(text::LeadingDouble(text)), StrtodBits(text)) << text;
  }
  // Plain decimals of every length and point place, as receivers and worse send them.
  std::mt19937_64 random(14);
  // The generator has a fixed seed and a sequence set by the C++ standard, so a failing text turns
  // up again on the next run.
  for (int i = 0; i < 200000; ++i) {
    // The shift by 0 to 63 bits spreads the numbers over 1 to 20 digits. Without it nearly every
    // text would have 19 or 20, and short ones would hardly be tried.
    std::string text = std::to_string(random() >> (random() % 64));
    // The remainder runs up to text.size() itself, so the point can also land before the first
    // digit or after the last.
    text.insert(random() % (text.size() + 1), ".");
    if (random() % 4 == 0) text.insert(0, random() % 2 ? "-" : "0");
    // ASSERT ends the test at the first mismatch, where EXPECT could report thousands.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(text::LeadingDouble(text)), StrtodBits(text)) << text;
  }
}

// The reading the survey and quelmar-ctl give a fix's numbers: a whole decimal field or nothing.
TEST(NumberText, FieldNumberTakesWholeDecimalFieldsOnly) {
  // Unlike ParseDecimal, this reading takes a minus sign, a leading point and a number without a
  // point, and it refuses the empty field. 9007199254740993 is 2^53 + 1, which no double holds; it
  // lies halfway between two and goes to the even one, 9007199254740992.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"408", 408},
      {"-19.6", -19.6},
      {"0.98", 0.98},
      {"", std::nullopt},
      {"+5", std::nullopt},
      {"1e3", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"12a", std::nullopt},
      {" 5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-", std::nullopt},
      {"1.", 1},
      {".5", 0.5},
      {"12345678901234567890", 1.2345678901234567e19},
      // The one-pass reading's edges: a sign before the point, 16 digits, one past 2^53, and
      // what it must leave to the general reading.
      {"-.5", -0.5},
      {"-0", -0.0},
      {"1234567890123456", 1234567890123456.0},
      {"0.1234567890123456", 0.1234567890123456},
      {"9007199254740993", 9007199254740992.0},
      {"--5", std::nullopt},
      {"-+5", std::nullopt},
      {".", std::nullopt},
      {"5-", std::nullopt},
  };
  // Comparing optionals tells "no number" from 0. The numbers are compared by value, for which -0
  // equals 0, and not by bits as above.
  for (const auto& [field, number] : cases) EXPECT_EQ(text::FieldNumber(field), number) << field;
}

// The last two digits before the point are minutes and those ahead of them degrees: 4722.6140 is
// 47 + 22.6140 / 60 = 47.3769. S and W make the result negative. Minutes of 60 or more, a letter
// of the other axis, a sign or a result past 90 or 180 give no value, while exactly 90 and 180 are
// still accepted.
TEST(SignedDegrees, EachAxisItsLettersAndRange) {
  struct Case {
    const char* value;
    const char* hemisphere;
    bool latitude;
    std::optional<double> degrees;
  };
  const Case cases[] = {
      {"4722.6140", "N", true, 47.3769},
      {"3354.0000", "S", true, -33.9},
      {"9000.0000", "N", true, 90},
      {"9000.0001", "N", true, std::nullopt},
      {"4799.0000", "N", true, std::nullopt},
      {"4722.6140", "E", true, std::nullopt},
      {"", "N", true, std::nullopt},
      {"-4722.6140", "N", true, std::nullopt},
      {"00832.5020", "E", false, 8.5417},
      {"07042.0000", "W", false, -70.7},
      {"18000.0000", "W", false, -180},
      {"18000.0060", "E", false, std::nullopt},
      {"12000.0000", "", false, std::nullopt},
      {"12000.0000", "N", false, std::nullopt},
      {"47.22.6140", "N", true, std::nullopt},
      {"4722.6140 ", "N", true, std::nullopt},
      {"+4722.6140", "N", true, std::nullopt},
      {".", "N", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.hemisphere);
    // The flag picks one of two functions with the same signature, so one table serves both axes.
    const auto degrees = (c.latitude ? LatitudeDegrees : LongitudeDegrees)(c.value, c.hemisphere);
    // Whether a value exists is settled before either optional is dereferenced. A mismatch ends
    // the test here.
    ASSERT_EQ(degrees.has_value(), c.degrees.has_value());
    if (degrees) {
      EXPECT_NEAR(*degrees, *c.degrees, 1e-9);
    }
  }
}

// Digits with a point are read in one pass, anything else by the general reading: either way the
// degrees are those of the correctly rounded number, here strtod's, also at the one-pass reading's
// edges (no point, a point at either end, 15, 16 and 18 digits).
TEST(SignedDegrees, ExactAsTheCorrectlyRoundedNumber) {
  const char* const values[] = {"4722.6140",
                                "4722",
                                "4722.",
                                ".5",
                                "0",
                                "01234.5678901234",
                                "01234.56789012345",
                                "1234.99999999999",
                                "1234.999999999999",
                                "1234.56789012345678"};
  for (const char* value : values) {
    const double number = std::strtod(value, nullptr);
    const double degrees = std::floor(number / 100);
    // EXPECT_EQ asks for the same double and not a near one, so the expected value repeats the
    // arithmetic in one fixed order: "4722" gives 47 + (4722 - 4700) / 60. The same sum grouped
    // otherwise could differ in the last bit.
    EXPECT_EQ(LongitudeDegrees(value, "E"), degrees + (number - degrees * 100) / 60) << value;
  }
}

struct CoordinateCase {
  const char* value;
  const char* hemisphere;
  bool latitude;
  const char* text;
};

// Seconds are cut to two places and not rounded: 0.1306 minutes are 7.836 seconds, shown as 07.83.
// A binary error just below the true value therefore shows, as in 512.5 minutes-and-degrees, whose
// 30 seconds read 29.99. An unreadable number gives zeros but keeps its letter, and a missing
// letter leaves the leading blank.
TEST(FormatCoordinate, WorkedExamplesAndEdges) {
  const CoordinateCase cases[] = {
      {"2447.0894", "N", true, "N 24°47'05.36\""},
      {"12118.7777", "E", false, "E 121°18'46.66\""},
      {"0512.5000", "S", true, "S 5°12'29.99\""},
      {"4404.1306", "N", true, "N 44°04'07.83\""},
      {"12118.8515", "W", false, "W 121°18'51.08\""},  // 51.09 less the truncated error
      {"00512.5000", "E", false, "E 5°12'29.99\""},
      {"", "", true, " 0°00'00.00\""},
      {"", "", false, " 0°00'00.00\""},
      {"12x4.5", "N", true, "N 0°00'00.00\""},
      {"99999999999.5", "N", true, "N 0°00'00.00\""},
      {"9000.0000", "S", true, "S 90°00'00.00\""},
  };
  for (const auto& c : cases) {
    // The text starts out filled, to prove that formatting replaces what was there and does not
    // append to it.
    std::string text = "the text before";
    (c.latitude ? FormatLatitude : FormatLongitude)(c.value, c.hemisphere, text);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

// Knots are multiplied by 1.852 and the result is cut to five characters, sign and point included:
// 10.3 gives 19.0756 and shows as 19.07, and -0.02 gives -0.03704 and shows as -0.03. With unit K
// the field is shown as received, even when it is no number. The separator replaces the point in
// converted values.
TEST(FormatSpeed, KnotsAndKilometres) {
  const std::tuple<const char*, char, char, const char*> cases[] = {
      {"10.3", 'N', '.', "19.07 km/h"},
      {"0", 'N', '.', "0 km/h"},
      {"100", 'N', '.', "185.2 km/h"},
      {"0.02", 'N', '.', "0.037 km/h"},
      {"", 'N', '.', "0 km/h"},
      {"abc", 'N', '.', "0 km/h"},
      {"10.3", 'N', ',', "19,07 km/h"},
      {"1.5", 'K', '.', "1.5 km/h"},
      {"abc", 'K', '.', "abc km/h"},
      {"", 'K', '.', " km/h"},
      // The digits' rounding carries into the kept characters, and moves the exponent.
      {"0.05399568034557233", 'N', '.', "0.1 km/h"},
      {"0.5399568034557233", 'N', '.', "1 km/h"},
      {"53995.68034557233", 'N', '.', "10000 km/h"},
      {"0.0001", 'N', '.', "0.000 km/h"},
      {"-0.02", 'N', '.', "-0.03 km/h"},
      {"-0", 'N', '.', "-0 km/h"},
      {"0.00001", 'N', '.', "1.852 km/h"},
      {"0.00004", 'N', '.', "7.408 km/h"},
      {"1e300", 'N', '.', "1.852 km/h"},
      {"inf", 'N', '.', "inf km/h"},
  };
  for (const auto& [value, unit, separator, text] : cases) {
    EXPECT_EQ(FormatSpeed(value, unit, separator), text) << value << ' ' << unit;
  }
}

// A tie needs a double that ends exactly in a 5 at the sixteenth digit. 12345/65536 is exactly
// 0.1883697509765625 and keeps its even 2, while 12347/65536 is 0.1884002685546875, where the odd
// 7 goes up to 8.
TEST(GeneralFifteen, AsPrintfWritesFifteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.1883697509765625, "0.188369750976562"},  // a tie: to the even digit
      {0.1884002685546875, "0.188400268554688"},  // a tie after an odd digit
      {0.00012345678901234567, "0.000123456789012346"},
      {99999.99999999999, "100000"},  // rounds up past the last power of ten
      {0.0001, "0.0001"},
      {1e-5, "1e-05"},
      {1234.5, "1234.5"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
  };
  for (const auto& [value, text] : cases) {
    char out[text::kGeneralFifteenSize];
    // The returned length marks the end of the text, so the string is built from pointer and
    // length and needs no terminator in the buffer.
    EXPECT_EQ(std::string(out, text::GeneralFifteen(value, out)), text) << value;
  }
}

struct DateTimeCase {
  const char* legend;
  std::chrono::seconds offset;
  const char* time;
  const char* date;
  const char* dateText;
  const char* timeText;
};

// The offset is added to the whole moment, so it can move day, month and year: 23:59:59 on 31
// December 2010 plus 8 hours is 07:59:59 on 1 January 2011. Day and month values outside the
// calendar carry over instead of being refused.
TEST(UpdateDateTime, UtcPlusStandardOffset) {
  const DateTimeCase cases[] = {
      {"UTC+8 across the year end", 8h, "235959.000", "311210", "2011/01/01", "07:59:59"},
      {"UTC, year 40 read as 2030", 0h, "120000.000", "010140", "2030/01/01", "12:00:00"},
      {"year 38 stays 2038", 0h, "120000", "010138", "2038/01/01", "12:00:00"},
      {"UTC-5 back across a month", -5h, "020000.000", "010315", "2015/02/28", "21:00:00"},
      {"leap day", 0h, "000000", "290216", "2016/02/29", "00:00:00"},
      {"day 32 carries into the next month", 0h, "000000", "320115", "2015/02/01", "00:00:00"},
      {"month 13 carries into the next year", 0h, "000000", "011315", "2016/01/01", "00:00:00"},
      {"month 00 is December of the year before", 0h, "000000", "010015", "2014/12/01", "00:00:00"},
  };
  for (const auto& c : cases) {
    // Each case starts from fresh texts, so no date left by the row before can hide a wrong one.
    DisplayTexts info;
    UpdateDateTime(c.time, c.date, info, HostSettings{c.offset});
    EXPECT_EQ(info.date, c.dateText) << c.legend;
    EXPECT_EQ(info.time, c.timeText) << c.legend;
  }
}

// One set of texts through a run of RMCs: the date text follows every change of the local day,
// forward, across the offset's midnight and back, and only then.
TEST(UpdateDateTime, TheDateFollowsEachLocalDayInTurn) {
  const DateTimeCase steps[] = {
      {"first", 2h, "120000", "130415", "2015/04/13", "14:00:00"},
      {"same day", 2h, "120001", "130415", "2015/04/13", "14:00:01"},
      {"local midnight before UTC's", 2h, "220000", "130415", "2015/04/14", "00:00:00"},
      {"UTC's next day, same local day", 2h, "010000", "140415", "2015/04/14", "03:00:00"},
      {"back a year", 2h, "010000", "140414", "2014/04/14", "03:00:00"},
      {"unreadable keeps both", 2h, "01000", "150415", "2014/04/14", "03:00:00"},
      {"the day after the last", 2h, "010000", "150414", "2014/04/15", "03:00:00"},
  };
  // Declared outside the loop on purpose: each step is judged against the texts the step before
  // left. At 22:00 UTC plus 2 hours the local date moves on, and at 01:00 UTC of the next day it
  // must stay.
  DisplayTexts info;
  for (const auto& c : steps) {
    UpdateDateTime(c.time, c.date, info, HostSettings{c.offset});
    EXPECT_EQ(info.date, c.dateText) << c.legend;
    EXPECT_EQ(info.time, c.timeText) << c.legend;
  }
}

TEST(UpdateDateTime, UnreadableFieldsKeepThePreviousTexts) {
  // Only the first entry spells out std::pair, since the loop's element type is deduced from it;
  // the braced entries after it take that type. Each row spoils one of the two fields, by length
  // or by a letter among the digits, and both texts must stay.
  for (const auto& [time, date] : {std::pair{"", "130415"},
                                   {"202640.000", ""},
                                   {"2026", "130415"},
                                   {"202640.000", "1304"},
                                   {"20a640.000", "130415"},
                                   {"202640.000", "13O415"}}) {
    DisplayTexts info;
    info.date = "2015/04/13";
    info.time = "20:26:39";
    UpdateDateTime(time, date, info, HostSettings{});
    EXPECT_EQ(info.date, "2015/04/13") << time << ' ' << date;
    EXPECT_EQ(info.time, "20:26:39") << time << ' ' << date;
  }
}

// TZ belongs to the whole process, so a zone set by one test would reach the tests after it.
// GoogleTest runs TearDown even when the test body failed.
class HostZone : public ::testing::Test {
 protected:
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Changing the environment does not change the zone data the C library already holds; tzset
    // makes it read TZ again.
    tzset();
  }
  void Use(const char* zone) {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    // The 1 overwrites a TZ that is already set; with 0 the old zone would stay.
    setenv("TZ", zone, 1);
  }
  std::optional<std::string> saved_;
};

TEST_F(HostZone, StandardOffsetLeavesDaylightSavingOut) {
  // POSIX zone strings count hours west of Greenwich, so "CST-8" is UTC+8 and "EST5EDT" is UTC-5.
  // The changeover rules are written into the strings, which keeps the test independent of the
  // zone files installed.
  const std::pair<const char*, std::chrono::seconds> zones[] = {{"UTC0", 0h},
                                                                {"CST-8", 8h},
                                                                {"CET-1CEST,M3.5.0,M10.5.0/3", 1h},
                                                                {"EST5EDT,M3.2.0,M11.1.0", -5h}};
  for (const auto& [zone, offset] : zones) {
    Use(zone);
    EXPECT_EQ(HostStandardOffset(), offset) << zone;
  }
  // A July fix in central Europe shows UTC+1, not the summer UTC+2.
  Use("CET-1CEST,M3.5.0,M10.5.0/3");
  DisplayTexts info;
  UpdateDateTime("120000.000", "150715", info, HostSettings{HostStandardOffset()});
  EXPECT_EQ(info.time, "13:00:00");
}

// Table and texts live together so that a test can send several sentences through the same pair.
// Most sentences passed to Split are temporaries that are gone before the decoder runs, so the
// fields must outlive them.
struct Decoded {
  DisplayTexts info;
  FieldTable fields;
  void Split(std::string_view sentence) { SplitFields(sentence, fields); }
};

// The quality field is compared as text: only "2" gives SBAS, and "02" does not, though its number
// is the same. The altitude is shown as received.
TEST(PositionDecoders, GgaTextsAndSbasIndication) {
  const std::pair<const char*, const char*> qualities[] = {{"2", "SBAS"},   {"1", "NO Fix"},
                                                           {"0", "NO Fix"}, {"6", "NO Fix"},
                                                           {"", "NO Fix"},  {"02", "NO Fix"}};
  for (const auto& [quality, shown] : qualities) {
    Decoded d;
    d.Split(Sentence(std::string("GPGGA,202640.000,4404.1306,N,12118.8515,W,") + quality +
                     ",10,0.98,-12.0,M,-19.6,M,0000,0000"));
    DecodeGGA(d.fields, d.info);
    EXPECT_EQ(d.info.sbas, shown) << quality;
    EXPECT_EQ(d.info.latitude, "N 44°04'07.83\"");
    EXPECT_EQ(d.info.longitude, "W 121°18'51.08\"");
    EXPECT_EQ(d.info.altitude, "-12.0");
  }
}

// The texts follow the fields from sentence to sentence, whichever sentence made them last.
TEST(PositionDecoders, CoordinateTextsFollowEachSentencesFields) {
  const std::pair<const char*, const char*> heard[] = {
      {"GPGGA,1,2447.0894,N,12118.7777,E,1,8,1,1,M,0,M,,", "N 24°47'05.36\""},
      {"GPRMC,1,A,2447.0894,N,12118.7777,E,0,0,311210,,", "N 24°47'05.36\""},
      {"GPRMC,1,A,2447.0894,S,12118.7777,E,0,0,311210,,", "S 24°47'05.36\""},
      {"GPGLL,,,12118.7777,E,1,V", " 0°00'00.00\""},
      {"GPGLL,2447.0894,,12118.7777,E,1,V", " 24°47'05.36\""},
      {"GPGGA,1,2447.0894,N,12118.7777,E,1,8,1,1,M,0,M,,", "N 24°47'05.36\""},
  };
  // One pair for the whole run. The same latitude comes from a different field in GGA, RMC and
  // GLL, and one row changes only the hemisphere letter, so a text kept from before must be
  // matched on both value and letter.
  Decoded d;
  for (const auto& [body, latitude] : heard) {
    d.Split(Sentence(body));
    const std::string_view address = d.fields[0];
    if (address.ends_with("GGA")) DecodeGGA(d.fields, d.info);
    if (address.ends_with("RMC")) DecodeRMC(d.fields, d.info, HostSettings{});
    if (address.ends_with("GLL")) DecodeGLL(d.fields, d.info);
    EXPECT_EQ(d.info.latitude, latitude) << body;
    EXPECT_EQ(d.info.longitude, "E 121°18'46.66\"") << body;
  }
}

// Fields past a sentence's end read as empty, and so do empty fields inside one: either way the
// texts follow them, from a key the sentence does not hold itself and from one it does.
TEST(PositionDecoders, CoordinateTextsOfFieldsPastTheSentencesEnd) {
  const std::tuple<const char*, const char*, const char*> heard[] = {
      {"GPGLL,2447.0894,N,12118.7777,E,1,V", "N 24°47'05.36\"", "E 121°18'46.66\""},
      {"GPGLL,2447.0894", " 24°47'05.36\"", " 0°00'00.00\""},
      {"GPGLL,2447.0894,,,,1,V", " 24°47'05.36\"", " 0°00'00.00\""},
      {"GPGLL,2447.0894,N,12118.7777", "N 24°47'05.36\"", " 121°18'46.66\""},
      {"GPGLL,2447.0894,N,12118.7777,,1,V", "N 24°47'05.36\"", " 121°18'46.66\""},
      {"GPGLL", " 0°00'00.00\"", " 0°00'00.00\""},
  };
  // The short sentences follow a full one through the same table, so a field left over from the
  // longer sentence would show up as an old coordinate.
  Decoded d;
  for (const auto& [body, latitude, longitude] : heard) {
    d.Split(Sentence(body));
    DecodeGLL(d.fields, d.info);
    EXPECT_EQ(d.info.latitude, latitude) << body;
    EXPECT_EQ(d.info.longitude, longitude) << body;
  }
}

// Keys of 8 to 17 bytes, each followed by one of the same length that differs in its last byte
// (the hemisphere) or its first (the tens of degrees): the text is the one made afresh.
TEST(PositionDecoders, CoordinateTextsFollowTheFirstAndLastBytesOfTheirFields) {
  Decoded d;
  for (const std::string value : {"2447.1", "2447.0894", "2447.089400", "2447.0894000000"}) {
    // Three texts follow each other for each value: N, then S, then S with 24 degrees turned into
    // 34. The two characters of ",N" bring the lengths to 8, 11, 13 and 17.
    for (const std::string& latitude : {value + ",N", value + ",S", "3" + value.substr(1) + ",S"}) {
      const std::string body = "GPGLL," + latitude + ",12118.7777,E,1,V";
      const std::string before = d.info.latitude;
      d.Split(Sentence(body));
      DecodeGLL(d.fields, d.info);
      Decoded fresh;
      fresh.Split(Sentence(body));
      DecodeGLL(fresh.fields, fresh.info);
      EXPECT_EQ(d.info.latitude, fresh.info.latitude) << body;
      // Guards the test itself: if two texts in a row were equal, one wrongly kept from before
      // would pass unnoticed.
      EXPECT_NE(d.info.latitude, before) << body;
    }
  }
}

TEST(PositionDecoders, EmptyCoordinatesBeforeTheFirstFix) {
  const std::string noFix = " 0°00'00.00\"";
  Decoded gga, gll, rmc;
  gga.Split(Sentence("GPGGA,235947.000,,,,,0,00,,,M,0.0,M,,0000"));
  DecodeGGA(gga.fields, gga.info);
  gll.Split(Sentence("GPGLL,,,,,,V"));
  DecodeGLL(gll.fields, gll.info);
  rmc.Split(Sentence("GPRMC,235947.000,V,,,,,0.00,0.00,050180,,,N"));
  DecodeRMC(rmc.fields, rmc.info, HostSettings{});
  for (const auto* info : {&gga.info, &gll.info, &rmc.info}) {
    EXPECT_EQ(info->latitude, noFix);
    EXPECT_EQ(info->longitude, noFix);
  }
  EXPECT_EQ(rmc.info.speed, "0 km/h");
  // The date field is day, month, year, so 050180 is 5 January of year 80.
  EXPECT_EQ(rmc.info.date, "2030/01/05") << "two-digit years above 38 read as 2030";
}

TEST(PositionDecoders, RmcAndVtg) {
  Decoded d;
  // At UTC+8, 20:26:43 on 13 April becomes 04:26:43 on the 14th, so time and date must come from
  // the same sum.
  d.Split("$GPRMC,202643.000,A,4404.1305,N,12118.8515,W,0.02,171.47,130415,,,D*7D\r\n");
  DecodeRMC(d.fields, d.info, HostSettings{8h});
  EXPECT_EQ(d.info.latitude, "N 44°04'07.83\"");
  EXPECT_EQ(d.info.speed, "0.037 km/h");
  EXPECT_EQ(d.info.date, "2015/04/14");
  EXPECT_EQ(d.info.time, "04:26:43");
  d.Split(Sentence("GPVTG,89.68,T,,M,0.00,N,0.0,K"));
  DecodeVTG(d.fields, d.info);
  // The sentence carries 0.00 knots and 0.0 km/h. The zero keeps its decimal, which shows that the
  // km/h field was taken as received; converted knots would read "0 km/h", as in the test before.
  EXPECT_EQ(d.info.speed, "0.0 km/h");
}

}  // namespace
}  // namespace quelmar::decode
