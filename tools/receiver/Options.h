#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Epoch.h"
#include "FixLogic.h"
#include "Motion.h"

namespace quelmar::receiver {

// Misbehaviour on demand, for tests and demonstrations. Packet numbers are EPO sequence numbers
// (the first data packet is 0).
struct Faults {
  bool refuseBinary = false;          // answer PMTK253 with flag 2 and stay in NMEA
  bool ignoreBinary = false;          // never answer PMTK253, stay in NMEA
  std::optional<int> silentAfter;     // from packet n on: no answer, no output at all
  std::optional<int> nackAt;          // packet n: result 0, not stored
  std::optional<int> wrongSeqAt;      // packet n: acknowledged with sequence n + 1
  int interleave = 0;                 // binary packets of another length before each EPO ack
  double corrupt = 0;                 // share (0 to 1) of sentences sent with a wrong checksum
  std::map<int, int> answers;         // command number -> PMTK001 flag, instead of acting
  std::optional<double> unplugAfter;  // seconds: the device vanishes
};

struct ReceiverOptions {
  unsigned baud = 115200;  // the receiver's own line rate
  bool pace = false;       // bytes leave at the line's speed
  Talker talker = Talker::GP;
  bool galileo = false;  // with GN: Galileo satellites too
  bool beidou = false;   // with GN: BeiDou satellites too
  bool nmea410 = false;  // GSA's system id and GSV's signal id, as NMEA 4.10 has them
  Course course{{47.3769, 8.5417, 408.0}, 18.0, 60.0};
  std::string release = "AXN_2.31_3339_13101700";
  FixTimes fixTimes;
  StartType powerUp = StartType::Hot;
  double timeScale = 1.0;        // simulated seconds per real second
  double noiseMetres = 0;        // standard deviation of each fix's error east and north
  std::optional<unsigned> seed;  // of the noise; a random one without
  std::optional<std::filesystem::path> epoState;
  Faults faults;
  // Replay of a recorded log instead of the simulation.
  std::optional<std::filesystem::path> replay;
  double replayRate = 0;  // groups per second; 0 keeps the recorded pacing
  bool loop = false;
};

}  // namespace quelmar::receiver
