#pragma once
// A stand-in for the desktop's speech command: a script that writes each run's arguments,
// one a line, followed by a line "--end--", into a file. Put in place for one scope.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/media/Speech.h"
#include "tests/support/TestEnv.h"

namespace kc_test {

struct SpeechStandIn {
  std::filesystem::path dir = FreshFolder("speech-standin");
  std::filesystem::path log = dir / "args.txt";
  std::filesystem::path command = dir / "spd-say";
  std::string saved = fw::Speech::Command;

  SpeechStandIn() {
    // One write per run, so that runs side by side do not mix their lines.
    std::ofstream(command) << "#!/bin/sh\nr=''\nfor a in \"$@\"; do r=\"$r$a\n\"; done\nprintf '%s--end--\\n' \"$r\" >> '"
                           << log.string() << "'\n";
    chmod(command.c_str(), 0755);
    fw::Speech::Command = command.string();
  }
  ~SpeechStandIn() { fw::Speech::Command = saved; }
  std::string Runs() const {
    std::ifstream f(log);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // Waits until this many runs have ended; what they were given.
  std::string WaitRuns(size_t count) const {
    RunLoopUntil([&] {
      const std::string s = Runs();
      size_t n = 0;
      for (size_t at = s.find("--end--"); at != std::string::npos; at = s.find("--end--", at + 1)) ++n;
      return n >= count;
    }, 10000);
    return Runs();
  }
};

}  // namespace kc_test
