// The baud search's test of a sentence, on whatever a wrong rate makes of the bytes: never reads
// outside its text. The checksum and the split, which scan whole blocks at a time, must also give
// what a plain reading byte by byte gives, worked out here on every input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "decode/Checksum.h"
#include "decode/FieldTable.h"

namespace {

using quelmar::decode::FieldTable;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every character before the first "*" but "$", as a signed byte, against white space and one
// or two hexadecimal digits after it.
bool PlainChecksumOk(std::string_view sentence) {
  const std::size_t star = sentence.find('*');
  if (star == std::string_view::npos) return false;
  int sum = 0;
  for (const char c : sentence.substr(0, star)) {
    if (c != '$') sum ^= static_cast<signed char>(c);
  }
  std::size_t at = star + 1;
  while (at < sentence.size() &&
         (sentence[at] == ' ' || (sentence[at] >= '\t' && sentence[at] <= '\r')))
    ++at;
  if (at == sentence.size() || HexDigit(sentence[at]) < 0) return false;
  int given = HexDigit(sentence[at]);
  if (at + 1 < sentence.size() && HexDigit(sentence[at + 1]) >= 0)
    given = given * 16 + HexDigit(sentence[at + 1]);
  return given == sum;
}

// From just after the first byte, each "," ends a field, the last one ends at the first "*" after
// it; at most FieldTable::kSlots fields.
std::vector<std::string_view> PlainFields(std::string_view sentence) {
  std::vector<std::string_view> fields;
  std::size_t start = 1;
  for (std::size_t at = 1; at < sentence.size() && fields.size() < FieldTable::kSlots; ++at) {
    if (sentence[at] != ',') continue;
    fields.push_back(sentence.substr(start, at - start));
    start = at + 1;
  }
  if (fields.size() < FieldTable::kSlots) {
    if (const std::size_t star = sentence.find('*', start); star != std::string_view::npos)
      fields.push_back(sentence.substr(start, star - start));
  }
  return fields;
}

void CheckSplit(std::string_view sentence) {
  FieldTable table;
  table.Split(sentence);
  const std::vector<std::string_view> fields = PlainFields(sentence);
  for (std::size_t slot = 0; slot < FieldTable::kSlots; ++slot) {
    const std::string_view plain = slot < fields.size() ? fields[slot] : std::string_view();
    if (table[slot] != plain.substr(0, FieldTable::kMaxFieldLength)) std::abort();
  }
  const auto commas = sentence.empty() ? 0 : std::count(sentence.begin() + 1, sentence.end(), ',');
  if (table.LastField() != std::min<std::size_t>(commas, FieldTable::kSlots - 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sentence(reinterpret_cast<const char*>(data), size);
  (void)quelmar::decode::LooksLikeNmea(sentence);
  if (quelmar::decode::SentenceChecksumOk(sentence) != PlainChecksumOk(sentence)) std::abort();
  CheckSplit(sentence);
  return 0;
}
