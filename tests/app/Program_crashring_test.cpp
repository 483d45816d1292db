// The running program's crash ring on disk, fed by a scripted server: a server text holding
// line breaks and other control bytes stays inside its own line of the log, written escaped,
// so a server cannot forge lines of the log a person reads after a crash.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramCrashRing : public LoggedOnProgram {
protected:
  ProgramCrashRing() : LoggedOnProgram("crashring") {}
  std::string Ring() { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
};

TEST_F(ProgramCrashRing, ServerTextWithLineBreaksStaysInOneEscapedLine) {
  // A media address the program refuses, and logs with the server's text in the line.
  const std::string forged = "[12:00:00.000] [USR] forged by the server";
  server.Send(Message(T("HTTP"), "ftp://media\r\n" + forged + "\n\x1b[2J\t" + std::string(1, '\0'), 0, false));
  std::string ring;
  ASSERT_TRUE(WaitFor([&] { return (ring = Ring()).find("media address refused") != std::string::npos; }, 20000))
      << "the refused address never reached the crash ring on disk";
  std::istringstream lines(ring);
  std::string line, refused;
  while (std::getline(lines, line)) {
    EXPECT_NE(line.rfind(forged, 0), 0u) << "a line of the server's making: " << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    if (line.find("media address refused") != std::string::npos) refused = line;
  }
  EXPECT_NE(refused.find("ftp://media\\r\\n" + forged + "\\n\\x1b[2J\\t/"), std::string::npos) << refused;
}

}  // namespace
