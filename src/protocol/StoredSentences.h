#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quelmar::protocol {

// The fixed commands, each stored whole with its checksum and line end and written exactly as
// it is here by whoever sends it.
enum class Stored {
  HotRestart,
  WarmRestart,
  ColdRestart,
  DefaultOutput,     // the receiver's own default output rates
  QueryOutputRates,  // answered by PMTK514
  QueryFixRate,      // answered by PMTK500
  QueryDgpsMode,     // answered by PMTK501
  QueryRelease,      // answered by PMTK705
  QueryEpoStatus,    // answered by PMTK707
  EraseEpo,
  SwitchToBinary,  // binary protocol at 115200 baud, for the assisted-GPS upload
};

struct StoredSentence {
  Stored id;
  std::string_view text;
};

inline constexpr std::array kStoredSentences = {
    StoredSentence{Stored::HotRestart, "$PMTK101*32\r\n"},
    StoredSentence{Stored::WarmRestart, "$PMTK102*31\r\n"},
    StoredSentence{Stored::ColdRestart, "$PMTK103*30\r\n"},
    StoredSentence{Stored::DefaultOutput, "$PMTK314,-1*04\r\n"},
    StoredSentence{Stored::QueryOutputRates, "$PMTK414*33\r\n"},
    StoredSentence{Stored::QueryFixRate, "$PMTK400*36\r\n"},
    StoredSentence{Stored::QueryDgpsMode, "$PMTK401*37\r\n"},
    StoredSentence{Stored::QueryRelease, "$PMTK605*31\r\n"},
    StoredSentence{Stored::QueryEpoStatus, "$PMTK607*33\r\n"},
    StoredSentence{Stored::EraseEpo, "$PMTK127*36\r\n"},
    StoredSentence{Stored::SwitchToBinary, "$PMTK253,1,115200*00\r\n"},
};

constexpr std::string_view Sentence(Stored id) {
  return kStoredSentences[static_cast<std::size_t>(id)].text;
}

// The queries that follow the link's start and every restart, one per tick, in this order.
inline constexpr std::array kStartQueries = {Stored::QueryOutputRates, Stored::QueryRelease,
                                             Stored::QueryFixRate, Stored::QueryDgpsMode};

}  // namespace quelmar::protocol
