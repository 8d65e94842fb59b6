#include "decode/Checksum.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "text/ByteWords.h"

namespace quelmar::decode {
namespace {

// Each character's hexadecimal value, -1 for the others: the digits after every sentence's "*"
// are read with one look-up each.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int c = 0; c < 10; ++c) values['0' + c] = static_cast<std::int8_t>(c);
  for (int c = 0; c < 6; ++c) {
    values['a' + c] = static_cast<std::int8_t>(10 + c);
    values['A' + c] = static_cast<std::int8_t>(10 + c);
  }
  return values;
}();

int HexValue(char c) {
  return kHexValues[static_cast<unsigned char>(c)];
}

// "%2x": white space skipped, then at most two hexadecimal digits.
std::optional<int> ReadTwoHexDigits(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i == text.size() || HexValue(text[i]) < 0) return std::nullopt;
  const int high = HexValue(text[i]);
  if (i + 1 == text.size() || HexValue(text[i + 1]) < 0) return high;
  return high * 16 + HexValue(text[i + 1]);
}

// The exclusive-or of the bytes before the first "*", "$" left out, and where that "*" is.
struct Sum {
  std::uint8_t bytes = 0;
  std::size_t star = std::string_view::npos;
};

// Whole blocks are folded together up to the first that holds a "*" or a "$"; from there on byte
// by byte. The framer's sentences hold one "$", their first byte.
Sum SumUpToStar(text::PaddedText sentence) {
  const char* text = sentence.data;
  const std::size_t size = sentence.size;
  std::size_t at = size != 0 && text[0] == '$' ? 1 : 0;
  text::ByteBlock folded = text::ZeroBlock();
  for (; at < size; at += text::kBlockBytes) {
    const text::ByteBlock block = text::LoadBlock(text + at);
    const unsigned stars = text::BlockMatches(block, '*');
    const unsigned dollars = text::BlockMatches(block, '$');
    if ((stars | dollars) == 0) {
      folded = text::XorBlocks(folded, block);
      continue;
    }
    // The block that holds the "*" is folded up to it at once, unless a "$" comes first.
    if (stars != 0 && (dollars & (stars ^ (stars - 1))) == 0) {
      const std::size_t star = text::FirstInBlock(stars);
      return Sum{text::FoldBlock(text::XorBlocks(folded, text::BlockPrefix(block, star))),
                 at + star};
    }
    break;
  }
  Sum sum{text::FoldBlock(folded)};
  for (; at < size; ++at) {
    if (text[at] == '*') {
      sum.star = at;
      break;
    }
    if (text[at] != '$') sum.bytes ^= static_cast<std::uint8_t>(text[at]);
  }
  return sum;
}

}  // namespace

bool SentenceChecksumOk(text::PaddedText sentence) {
  const Sum sum = SumUpToStar(sentence);
  if (sum.star == std::string_view::npos) return false;
  // Each character from 0x80 up, taken as a signed value, sets every upper bit of the running
  // value: an odd count of them (the low byte's top bit) leaves them set, a negative value that
  // no two hexadecimal digits can match.
  const int value = sum.bytes < 0x80 ? sum.bytes : sum.bytes - 0x100;
  const auto given =
      ReadTwoHexDigits(std::string_view(sentence.data, sentence.size).substr(sum.star + 1));
  return given && *given == value;
}

bool SentenceChecksumOk(std::string_view sentence) {
  std::string padded;
  return SentenceChecksumOk(text::Padded(sentence, padded));
}

bool LooksLikeNmea(std::string_view sentence) {
  const std::string_view body = sentence.substr(0, sentence.find('*'));
  return SentenceChecksumOk(sentence) &&
         std::all_of(body.begin(), body.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace quelmar::decode
