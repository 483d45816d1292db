// The real program taken by the scripted server into rooms whose entry scripts search "x"
// for a pattern of 8 KiB ("x*" repeated, then "y") again and again, with REGEXP and with
// GREPSTR: each search compiles the pattern afresh and is charged for it, so the step limit
// ends the loop after no more passes than a run's steps buy compiles (about 23,800 passes
// uncharged), and the ping behind each room is answered in time.
#include <gtest/gtest.h>

#include "script/engine/ZirnManager.h"
#include "tests/app/ProgramHostileRoom.h"

namespace {

using namespace kc_app_test;

class ProgramHostileCompiles : public HostileRoomProgram {
protected:
  ProgramHostileCompiles() : HostileRoomProgram("hostilecompiles") {}
};

TEST_F(ProgramHostileCompiles, ALoopOfSearchesIsChargedEachCompileOfItsPattern) {
  constexpr int64_t kPattern = 8193;  // bytes
  const struct {
    const char* command;
    int16_t room;
  } searches[] = {{"REGEXP", 4}, {"GREPSTR", 5}};
  for (const auto& s : searches) {
    SCOPED_TRACE(s.command);
    const std::string loop = std::string("ON ENTER { I GLOBAL 0 I = \"x*\" P = { P P &= } { P STRLEN 8192 < } WHILE "
                                         "\"y\" P &= { \"x\" P ") +
                             s.command + " POP I ++ } { 1 } WHILE }";
    const std::string said = std::string(s.command) + " passes ";
    EnterRoom(s.room, s.command, {loop, "ON ENTER { I GLOBAL \"" + said + "\" I ITOA & SAY }"});
    EXPECT_TRUE(PingAnswered()) << "a ping behind the searches waited too long";
    std::string line;
    ASSERT_TRUE(WaitFor([&] {
      for (const auto& t : Said(server.Received()))
        if (t.rfind(said, 0) == 0) line = t;
      return !line.empty();
    }, 20000)) << ReadText(run.SessionLog());
    const int64_t passes = std::stoll(line.substr(said.size()));
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, ZirnManager::kMaxSteps / kPattern);
  }
  EnterRoom(6, "Lawn", {"ON ENTER { \"arrived\" SAY }"});
  EXPECT_TRUE(SaidLine("arrived"));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

}  // namespace
