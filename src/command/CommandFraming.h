#pragma once

#include <string>
#include <string_view>

#include "link/PortWriter.h"
#include "protocol/StoredSentences.h"

namespace quelmar::command {

// Two upper-case hexadecimal digits of the exclusive-or of the body's characters after its
// first one (the "$").
std::string CommandChecksum(std::string_view body);

// body + "*" + CommandChecksum(body) + CR LF.
std::string FrameCommand(std::string_view body);

// Frames a command body and writes it in one write of exactly its length.
void SendCommand(link::PortWriter& port, std::string_view body);

// Writes a stored sentence exactly: its characters up to and including the final LF.
void SendSentence(link::PortWriter& port, std::string_view sentence);
void SendStored(link::PortWriter& port, protocol::Stored sentence);

}  // namespace quelmar::command
