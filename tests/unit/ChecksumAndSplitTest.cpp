#include <gtest/gtest.h>

#include <string>

#include "Nmea.h"
#include "decode/Checksum.h"
#include "decode/FieldTable.h"

namespace quelmar::decode {
namespace {

using testing::Sentence;

struct ChecksumCase {
  const char* legend;
  std::string sentence;
  bool ok;
};

TEST(SentenceChecksumOk, Cases) {
  const std::string gga =
      "$GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000*6C\r\n";
  const ChecksumCase cases[] = {
      {"recorded sentence", gga, true},
      {"wrong value",
       "$GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000*6D\r\n",
       false},
      {"lower-case digits",
       "$GPRMC,202643.000,A,4404.1305,N,12118.8515,W,0.02,171.47,130415,,,D*7d\r\n", true},
      {"no star", "$GPGGA,202640.000,4404.1306,N\r\n", false},
      {"star at the very end", "$GPGGA*", false},
      {"no hex digit after the star", "$GPGGA*zz\r\n", false},
      {"one digit is enough when it is the value", "$" + std::string("\x05", 1) + "*5", true},
      {"white space before the digits", "$GPZDA,202640.000,13,04,2015,,* 54\r\n", true},
      {"a third digit is not read", "$GPZDA,202640.000,13,04,2015,,*540\r\n", true},
      {"every $ is skipped", "$GP$ZDA,202640.000,13,04,2015,,*54\r\n", true},
      {"the first star ends the sum", "$GPZDA,202640.000,13,04,2015,,*54*00\r\n", true},
      {"empty text", "", false},
      {"no dollar: the first byte counts", "GPZDA,202640.000,13,04,2015,,*54\r\n", true},
      {"star first", "*00", true},
      {"a digit that is no hexadecimal one ends the value", "$" + std::string("\x05", 1) + "*5g",
       true},
      {"one digit at the very end", "$" + std::string("\x0C", 1) + "*c", true},
  };
  for (const auto& c : cases) EXPECT_EQ(SentenceChecksumOk(c.sentence), c.ok) << c.legend;
}

TEST(SentenceChecksumOk, OddCountOfHighBitCharactersFailsWhateverItCarries) {
  for (int value = 0; value < 256; ++value) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", value);
    EXPECT_FALSE(SentenceChecksumOk(std::string("$GP\xB0Z*") + hex)) << hex;
  }
  // Two of them cancel in the upper bits, so the low byte decides again.
  EXPECT_TRUE(SentenceChecksumOk(Sentence("GP\xB0\xB0Z")));
}

TEST(SentenceChecksumOk, StarAndDollarAtEveryPlaceOfTheScan) {
  // Every prefix of a body with "$" and high-bit characters in it, so the "*" and each "$" fall
  // on every byte of a sixteen-byte block; the sum is worked out here byte by byte.
  const std::string body = "GP$GSV,3,1,12,\xB0\xB1,09,88,089,$$,31";
  for (std::size_t n = 0; n <= body.size(); ++n) {
    const std::string text = body.substr(0, n);
    unsigned sum = 0;
    for (char c : text) {
      if (c != '$') sum ^= static_cast<unsigned char>(c);
    }
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    EXPECT_EQ(SentenceChecksumOk("$" + text + "*" + hex + "\r\n"), sum < 0x80) << n;
  }
}

TEST(SplitFields, FieldsEndAtStarAndEmptyFieldsStayEmpty) {
  FieldTable table;
  SplitFields(Sentence("GPGLL,,,,,,V"), table);
  EXPECT_EQ(table[0], "GPGLL");
  for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(table[slot], "") << slot;
  EXPECT_EQ(table[6], "V");
  EXPECT_EQ(table[7], "");
}

TEST(SplitFields, LastFieldWithoutStarStaysEmpty) {
  FieldTable table;
  SplitFields("$PMTK001,604,3\r\n", table);
  EXPECT_EQ(table[1], "604");
  EXPECT_EQ(table[2], "");
}

TEST(SplitFields, FieldsPastSlot49AreDropped) {
  std::string body = "GPXXX";
  for (int i = 1; i <= 60; ++i) body += "," + std::to_string(i);
  FieldTable table;
  SplitFields(Sentence(body), table);
  EXPECT_EQ(table[1], "1");
  EXPECT_EQ(table[49], "49");
  EXPECT_EQ(table[50], "");
  EXPECT_EQ(table[60], "");
}

TEST(SplitFields, TheTableEndsAtSlot49WhereverItsCommaFalls) {
  // Fields of one to seventeen characters put the 49th and 50th commas on every byte of a block.
  for (std::size_t width = 1; width <= 17; ++width) {
    for (int commas : {49, 50, 51}) {
      std::string body = "GPXXX";
      for (int i = 1; i <= commas; ++i)
        body += "," + std::string(width, static_cast<char>('a' + i % 26));
      FieldTable table;
      SplitFields(Sentence(body), table);
      EXPECT_EQ(table.LastField(), 49u) << width << " " << commas;
      EXPECT_EQ(table[49], std::string(width, static_cast<char>('a' + 49 % 26)))
          << width << " " << commas;
      EXPECT_EQ(table[48], std::string(width, static_cast<char>('a' + 48 % 26)))
          << width << " " << commas;
    }
  }
}

TEST(SplitFields, ReplacesTheWholeTable) {
  FieldTable table;
  SplitFields(Sentence("GPGSV,3,1,12,09,88,089,31"), table);
  SplitFields(Sentence("GPVTG"), table);
  EXPECT_EQ(table[0], "GPVTG");
  EXPECT_EQ(table[1], "");
}

TEST(SplitFields, FieldIsBoundedToItsCell) {
  FieldTable table;
  SplitFields("$GPTXT," + std::string(6000, 'x') + "*00", table);
  EXPECT_EQ(table[1].size(), FieldTable::kMaxFieldLength);
}

}  // namespace
}  // namespace quelmar::decode
