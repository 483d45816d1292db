/*
 * Checks how a session knows who is online on the server and which sign-on sound it plays. User
 * lists replace the set of online ids, while notices add or remove single ids; an absent or empty
 * set means nothing is known, so non-zero ids count as online. A log-on also starts a wait, and
 * whether that user enters the room before it ends decides the sound. The last two tests send real
 * messages through a scripted server and run the loop until their effect shows.
 */
#include <gtest/gtest.h>

#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

// A user list of (id, name) records in big-endian order; count may claim more than given.
fw::MemoryBlock userList(const std::vector<std::pair<int32_t, std::string>>& users, int32_t count) {
  std::string body;
  for (const auto& [id, name] : users) body += UserListRecord(id, name);
  fw::MemoryBlock m = fw::MemoryBlock::FromString(Message(T("uLst"), body, count, false));
  m.SetLittleEndian(false);
  return m;
}

TEST_F(SessionTest, OnlineSetFollowsListsAndNotices) {
  TheRoom session;
  EXPECT_TRUE(session.IsUserOnlineGlobally(7)) << "nothing known: online";
  EXPECT_FALSE(session.IsUserOnlineGlobally(0));
  // The first id makes the set known: from here an id outside it, such as 7, is offline.
  session.MarkUserOnline(42);
  EXPECT_TRUE(session.IsUserOnlineGlobally(42));
  EXPECT_FALSE(session.IsUserOnlineGlobally(7));
  auto seven = std::make_shared<UserInfo>();
  seven->userid = 7;
  session.user.push_back(seven);
  EXPECT_TRUE(session.IsUserOnlineGlobally(7)) << "in the room";
  session.user.clear();

  // The list replaces the set, so 42 is gone. One name is empty and the others differ in length,
  // so finding 6 and 9 shows that the reader steps over names correctly.
  session.PopulateOnlineFromUserList(userList({{5, "abc"}, {6, "abcd"}, {9, ""}}, 3));
  EXPECT_EQ(*session.mOnlineUserIds, (std::set<int64_t>{5, 6, 9}));
  session.MarkUserOffline(6);
  session.MarkUserOffline(100);
  EXPECT_EQ(*session.mOnlineUserIds, (std::set<int64_t>{5, 9}));

  // A count past the end reads what is there and stops.
  session.PopulateOnlineFromUserList(userList({{11, "x"}}, 1000));
  EXPECT_EQ(*session.mOnlineUserIds, (std::set<int64_t>{11}));
  // An empty list leaves no ids, which reads as nothing known, so even 3 counts as online again.
  session.PopulateOnlineFromUserList(userList({}, 0));
  EXPECT_TRUE(session.IsUserOnlineGlobally(3));
}

TEST_F(SessionTest, OwnIdsOnOtherTabs) {
  TheRoom first, second;
  first.currentUserId = 12;
  second.currentUserId = 15;
  EXPECT_FALSE(first.IsMyOwnActiveConnection(15)) << "no main window";
  // A tab slot may be null and must be skipped. The session also finds itself here, and its own id
  // 12 must not count as another tab's.
  tabs->rooms = {&first, nullptr, &second};
  EXPECT_TRUE(first.IsMyOwnActiveConnection(15));
  EXPECT_FALSE(first.IsMyOwnActiveConnection(12));
  EXPECT_FALSE(first.IsMyOwnActiveConnection(0));
}

TEST_F(SessionTest, SignOnSoundsWantedForChosenServers) {
  struct Case {
    bool any, onlyChosen;
    std::string list;
    bool wanted;
    // The host is lower-cased before the search but the list is taken as stored, so CHAT.example
    // matches chat.example:9998 and not Chat.Example:9998. The tab and name after the address may
    // be missing.
    std::string host = "CHAT.example";
  } cases[] = {
      {false, false, "", false},
      {true, false, "", true},
      {true, true, "other:1\tOther\nchat.example:9998\tChat", true},
      {true, true, "Chat.Example:9998\tChat", false},
      {true, true, "chat.example:9998", true},
      {true, true, "", false},
      // Accented capitals lower-cased as the preferences have always stored them.
      {true, true, "\xC3\xA9" "cho.example:9998\t\xC3\x89" "cho", true, "\xC3\x89" "CHO.example"},
      {true, true, "\xC3\x89" "cho.example:9998\t\xC3\x89" "cho", false, "\xC3\x89" "CHO.example"},
  };
  for (const auto& c : cases) {
    Pref::signOnSoundAnyRoom = c.any;
    Pref::signOnSoundOnlyChosen = c.onlyChosen;
    Pref::signOnSoundKeldars = c.list;
    TheRoom session;
    session.Kaddy = c.host;
    EXPECT_EQ(session.SignOnAnyRoomHere(), c.wanted) << c.list;
  }
}

TEST_F(SessionTest, SignOnSoundInTheRoomOrElsewhere) {
  TheRoom session;
  // Two log-ons 50 ms apart, nobody arrives: one sound for both.
  session.SignOnSoundWait(1);
  fw::DoEvents(50);
  session.SignOnSoundWait(2);
  ASSERT_TRUE(RunLoopUntil([&] { return !sounds->played.empty(); }, 10000));
  fw::DoEvents(300);
  EXPECT_EQ(sounds->played, std::vector<std::string>{"SignOnOtherRoom"});

  // One arrives in the room within the wait.
  sounds->played.clear();
  sounds->otherRoomExists = false;
  session.SignOnSoundWait(3);
  // The arrival plays the sound itself, before the loop runs, and ends the wait, so the later
  // check and a second arrival stay silent.
  session.SignOnSoundArrived(3);
  EXPECT_EQ(sounds->played, std::vector<std::string>{"SignOn"});
  fw::DoEvents(2300);
  EXPECT_EQ(sounds->played.size(), 1u) << "the check finds nothing";
  session.SignOnSoundArrived(3);
  EXPECT_EQ(sounds->played.size(), 1u);
}

TEST_F(SessionTest, LogOnNoticesFromTheServer) {
  Pref::signOnSoundAnyRoom = true;
  ScriptedServer server;
  TheRoom session;
  connect(session, server, true);
  letIn(session, server, true, 50);
  // 51 logs on and then enters the room, which gives the room's sound. 52 was never in the set, so
  // its leaving changes nothing.
  server.Send(Message(T("log "), std::string(4, '\0'), 50, true) + Message(T("log "), std::string(4, '\0'), 51, true) +
              Message(T("nprs"), std::string(124, '\0'), 51, true) + Message(T("bye "), "", 52, true));
  ASSERT_TRUE(RunLoopUntil([&] { return !sounds->played.empty(); }, 20000));
  EXPECT_EQ(sounds->played, std::vector<std::string>{"SignOn"});
  EXPECT_EQ(*session.mOnlineUserIds, (std::set<int64_t>{50, 51}));
  EXPECT_FALSE(session.mSignOnWaiting->count(50)) << "our own log-on starts no wait";
}

// A server signing on more fresh ids than the set holds (in one write): the set stops
// growing and counts every id online, as a missing set does, until a user list replaces it.
TEST_F(SessionTest, LogOnsPastTheBoundCountEveryoneOnlineUntilTheNextList) {
  ScriptedServer server;
  TheRoom session;
  connect(session, server, false);
  letIn(session, server, false, 50);
  const int64_t bound = int64_t(TheRoomStatePresence::kMaxOnlineUserIds);
  const std::string body(4, '\0');
  std::string flood;
  flood.reserve(size_t(bound + 1) * 16);
  // Both ends are included, so this sends bound + 1 ids, one more than fits. Each message is 16
  // bytes: 12 of header and 4 of body.
  for (int64_t id = 1000; id <= 1000 + bound; ++id) flood += Message(T("log "), body, id, false);
  server.Send(flood);
  ASSERT_TRUE(RunLoopUntil([&] { return session.LastLogOnUserID == 1000 + bound; }, 120000));
  EXPECT_TRUE(session.mOnlineUserIds && session.mOnlineUserIds->empty()) << "the set was kept";
  for (int64_t id : {int64_t(7), int64_t(1000), 1000 + bound}) EXPECT_TRUE(session.IsUserOnlineGlobally(id)) << id;
  // Were 60 added to the emptied set, the set would hold just 60 and everybody else would turn
  // offline.
  server.Send(Message(T("log "), body, 60, false) + Message(T("bye "), "", 61, false));
  ASSERT_TRUE(RunLoopUntil([&] { return session.LastLogOnUserID == 60; }, 20000));
  EXPECT_TRUE(session.mOnlineUserIds->empty()) << "a log-on after the bound grows the set again";
  EXPECT_TRUE(session.IsUserOnlineGlobally(7));
  // The next user list replaces it.
  fw::MemoryBlock list = userList({{5, "abc"}, {6, "x"}}, 2);
  server.Send(list.ToString());
  ASSERT_TRUE(RunLoopUntil([&] { return session.mOnlineUserIds && session.mOnlineUserIds->size() == 2; }, 20000));
  EXPECT_EQ(*session.mOnlineUserIds, (std::set<int64_t> {5, 6}));
  EXPECT_FALSE(session.IsUserOnlineGlobally(7));
  // The list also lifts the stop, so a single log-on is added again.
  server.Send(Message(T("log "), body, 62, false));
  ASSERT_TRUE(RunLoopUntil([&] { return session.LastLogOnUserID == 62; }, 20000));
  EXPECT_EQ(*session.mOnlineUserIds, (std::set<int64_t> {5, 6, 62}));
  session.Destroy();
}

}  // namespace
}  // namespace kc_test
