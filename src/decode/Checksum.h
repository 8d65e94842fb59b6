#pragma once

#include <string_view>

#include "text/ByteWords.h"

namespace quelmar::decode {

// The received sentence's checksum test: the exclusive-or of every character before the first
// "*" except "$", each taken as a signed 8-bit value, against the one or two hexadecimal digits
// after the "*" (white space before them allowed, either case).
bool SentenceChecksumOk(std::string_view sentence);
// The same test on a sentence that already has the zeros after it.
bool SentenceChecksumOk(text::PaddedText sentence);

// A sentence as a receiver sends it: printable text whose checksum is right. Line noise read at
// a wrong rate may hold a "$" and a matching checksum digit by chance, rarely printable text too;
// the baud search counts only these.
bool LooksLikeNmea(std::string_view sentence);

}  // namespace quelmar::decode
