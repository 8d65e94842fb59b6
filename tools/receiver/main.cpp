// quelmar-receiver: the virtual receiver as a command.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

#include "CommandLine.h"
#include "EpoMaker.h"
#include "PortRegistration.h"
#include "Receiver.h"

namespace {

using namespace quelmar::receiver;

// Cleared once the loop has ended: a signal then finds the receiver already stopping.
std::atomic<Receiver*> gReceiver{nullptr};

extern "C" void StopReceiver(int) {
  if (Receiver* receiver = gReceiver.load()) receiver->Stop();
}

// From here on a stop signal ends the loop, even one that comes before it starts, so the port
// link is always removed. A reader of our output that goes away must not kill us either.
void StopOnSignals(Receiver& receiver) {
  gReceiver = &receiver;
  struct sigaction action {};
  action.sa_handler = StopReceiver;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

int MakeEpo(const CommandLine& line) {
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string error = WriteEpoFile(*line.makeEpo, line.days, now);
  if (!error.empty()) {
    std::cerr << "quelmar-receiver: " << error << "\n";
    return 1;
  }
  std::cout << "wrote " << line.makeEpo->string() << " (" << line.days << " days)" << std::endl;
  return 0;
}

int RunReceiver(const CommandLine& line) {
  Receiver receiver(line.receiver);
  StopOnSignals(receiver);
  const PortRegistration registration(line.port, receiver.DevicePath());
  if (line.printDevice) {
    std::cout << receiver.DevicePath() << "\n" << registration.PortName() << std::endl;
  } else {
    std::cout << "quelmar-receiver: device " << receiver.DevicePath() << "\n"
              << "quelmar-receiver: port " << registration.PortName() << " ("
              << registration.Link().string() << ")" << std::endl;
  }
  receiver.Run();
  gReceiver.store(nullptr);
  if (receiver.Unplugged()) std::cerr << "quelmar-receiver: unplugged" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseCommandLine(argc, argv);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "quelmar-receiver: " << *error << " (see --help)\n";
    return 2;
  }
  const CommandLine& line = std::get<CommandLine>(parsed);
  if (line.help) {
    std::cout << HelpText();
    return 0;
  }
  if (line.makeEpo) return MakeEpo(line);
  try {
    return RunReceiver(line);
  } catch (const std::exception& failure) {
    std::cerr << "quelmar-receiver: " << failure.what() << "\n";
    return 1;
  }
}
