// The real program facing a server that sends moderation notes ('punish' and 'rejpriv')
// for user ids that are nowhere, one fresh id a note: what the program keeps of them stays
// within a bound, and it goes on answering.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "windows/users/UsersLists.h"

namespace {

using namespace kc_app_test;

class ProgramModerationFlood : public HostileRoomProgram {
protected:
  ProgramModerationFlood() : HostileRoomProgram("moderationflood") {}
  // Everything sent before has been handled once a ping behind it is answered.
  bool Drained() {
    const size_t before = Pongs(server.Received());
    server.Send(Message(T("ping"), "", 0, false));
    return WaitFor([&] { return Pongs(server.Received()) > before; }, 300000);
  }
  static std::string Json(const std::string& name, const std::string& body) {
    return Message(T("json"), "{\"name\":\"" + name + "\",\"body\":" + body + "}", 0, false);
  }
};

TEST_F(ProgramModerationFlood, NotesForIdsThatAreNowhereKeepMemoryWithinABound) {
  const std::string gags(256, 'g');
  struct Case {
    const char* name;
    int notes;
    std::function<std::string(int)> note;
  } cases[] = {
      {"punish", 150000, [&](int id) { return Json("punish", "{\"uid\":" + std::to_string(id) + ",\"g\":\"" + gags + "\"}"); }},
      {"rejpriv", 300000, [](int id) { return Json("rejpriv", "{\"uid\":" + std::to_string(id) + ",\"on\":1,\"left\":0}"); }},
  };
  ASSERT_TRUE(Drained());
  int next = 100000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t before = ResidentKiB(run.pid, "VmRSS");
    // In sends of a few megabytes, so that the server's own copy stays small.
    for (int sent = 0; sent < c.notes;) {
      std::string batch;
      for (int i = 0; i < 10000 && sent < c.notes; ++i, ++sent) batch += c.note(next++);
      server.Send(std::move(batch));
    }
    ASSERT_TRUE(Drained()) << "the program stopped answering";
    // Before the bound: about 40 MiB for the first, 19 MiB for the second.
    if (kc_test::kResidentSizeMeaningful) {
      EXPECT_LT(ResidentKiB(run.pid, "VmRSS") - before, 12 << 10);
    }
  }
  ASSERT_TRUE(PingAnswered());
}

// On a server listing tens of thousands of users, the notes go on at the pace of a small
// one: the list is read when a map sweeps, not for each note. A ping sent behind them is
// answered within the program's processor time a hostile room may take (it waited over a
// minute while every note read the whole list again).
TEST_F(ProgramModerationFlood, NotesOnAServerOfManyUsersLeaveAPingBehindThemAnswered) {
  std::vector<UsersLists::Entry> users;
  for (int id = 1000; id < 51000; ++id) users.push_back({id, 0, 1, "u" + std::to_string(id)});
  server.Send(UsersLists::Build("uLst", users, false).ToString());
  ASSERT_TRUE(Drained());
  struct Case {
    const char* name;
    std::function<std::string(int)> note;
  } cases[] = {
      {"punish", [](int id) { return Json("punish", "{\"uid\":" + std::to_string(id) + ",\"g\":\"gag\"}"); }},
      {"rejpriv", [](int id) { return Json("rejpriv", "{\"uid\":" + std::to_string(id) + ",\"on\":1,\"left\":0}"); }},
  };
  int next = 100000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string notes;
    // Ids nowhere, so that each map sweeps again and again; and some listed, which it keeps.
    for (int i = 0; i < 20000; ++i) notes += c.note(i % 4 ? next++ : 1000 + i);
    const size_t before = Pongs(server.Received());
    const double bound = kHostilePingSeconds * kc_test::Slowdown();
    const double spent = ProcessorSeconds(run.pid);
    server.Send(std::move(notes) + Message(T("ping"), "", 0, false));
    ASSERT_TRUE(WaitFor([&] {
      return Pongs(server.Received()) > before || ProcessorSeconds(run.pid) - spent > bound;
    }, 300000));
    EXPECT_GT(Pongs(server.Received()), before);
    EXPECT_LE(ProcessorSeconds(run.pid) - spent, bound);
  }
  ASSERT_TRUE(PingAnswered());
}

}  // namespace
