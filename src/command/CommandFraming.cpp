#include "command/CommandFraming.h"

namespace quelmar::command {

std::string CommandChecksum(std::string_view body) {
  unsigned char sum = 0;
  for (std::size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
  constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[sum >> 4], kHex[sum & 0xF]};
}

std::string FrameCommand(std::string_view body) {
  std::string sentence(body);
  sentence += '*';
  sentence += CommandChecksum(body);
  sentence += "\r\n";
  return sentence;
}

void SendCommand(link::PortWriter& port, std::string_view body) {
  port.WritePort(FrameCommand(body));
}

void SendSentence(link::PortWriter& port, std::string_view sentence) {
  const auto lineFeed = sentence.rfind('\n');
  port.WritePort(lineFeed == std::string_view::npos ? sentence : sentence.substr(0, lineFeed + 1));
}

void SendStored(link::PortWriter& port, protocol::Stored sentence) {
  SendSentence(port, protocol::Sentence(sentence));
}

}  // namespace quelmar::command
