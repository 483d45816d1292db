/*
 * Sends server messages as packets through the room's dispatcher and checks what comes out: the
 * recorded hook calls, the chat lines and the room's own state. The messages carry refusals of
 * private messages, gags, jail and script gags. Calls pile up in one shared list, so a test clears
 * it before the step it wants to judge. Gags and refusals are kept per user id and joined into
 * badges, while the list gag and the jail both feed one answer about closed lists. The last tests
 * take the marks away again by log-off, by disconnect or by a flood of ids.
 */
#include "tests/room/chat/ChatTestSupport.h"

#include "platform/data/Codec.h"
#include "platform/gui/MenuItem.h"
#include "room/chat/ModerationBound.h"
#include "room/dispatch/TheRoomDispatch.h"

using namespace kc_test;

namespace {

class ModerationTest : public ChatTest {
protected:
  // One 'json' message from the server through the room's real dispatcher.
  void json(const std::string& name, const std::string& body) {
    // Name and body are pasted in unescaped, so the body must already be valid JSON and a quote
    // inside a value would break the message.
    const std::string text = "{\"name\":\"" + name + "\",\"body\":" + body + "}";
    // Twelve header bytes come before the text: the type goes into the first four and the other
    // eight stay zero.
    std::string m(12, '\0');
    m.replace(0, 4, "json");
    m += text;
    room->DispatchPacket(TheRoomDispatch::Type("json"), fw::MemoryBlock::FromString(m));
  }
  // Names travel as the hex of their bytes, so "Bo" is sent as 426F.
  static std::string hex(const std::string& s) { return fw::Codec::EncodeHex(s); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    // Twelve characters go: the five of "html|" in front and the seven of a colour such as
    // "|2E7D32" behind. A colour of another length would cut the text wrongly.
    for (const auto& c : only({"html|"})) out.push_back(c.substr(5, c.size() - 12));
    return out;
  }
};

}  // namespace

// The report kind is read in any letter case, and a missing or zero "min" means no time limit. The
// count in a list heading is the array's length plus "more": two people and "more" 3 give 5. A
// null entry is counted there but gets no line of its own, and a missing "all" reads as not
// refusing everybody.
TEST_F(ModerationTest, ReportsBecomeChatLines) {
  const std::string ann = hex("Ann"), bo = hex("Bo");
  struct Case {
    std::string body;
    std::vector<std::string> expected;
  } cases[] = {
      {R"({"say":"added","who":")" + ann + R"(","min":15})",
       {"You are rejecting the private messages of Ann for 15 minutes."}},
      {R"({"say":"ADDED","who":")" + ann + R"("})", {"You are rejecting the private messages of Ann until you take it back."}},
      {R"({"say":"accepted","who":")" + ann + R"("})", {"You accept the private messages of Ann again."}},
      {R"({"say":"notrejecting","who":""})", {"You were not rejecting the private messages of ."}},
      {R"({"say":"all","on":1})", {"You are rejecting everybody's private messages (wizards get through)."}},
      {R"({"say":"list","all":0})",
       {"You are not rejecting everybody's private messages.",
        "You are not rejecting the private messages of anybody in particular."}},
      {R"({"say":"list","all":1,"people":[{"who":")" + ann + R"(","min":0},{"who":")" + bo + R"(","min":7}],"more":3})",
       {"You are rejecting everybody's private messages (wizards get through).",
        "People whose private messages you reject: 5", "    Ann (until you take it back)", "    Bo (7 min left)",
        "    ...and 3 more"}},
      {R"({"say":"list","people":[],"more":4})",
       {"You are not rejecting everybody's private messages.", "People whose private messages you reject: 4",
        "    ...and 4 more"}},
      {R"({"say":"list","people":[null,{"who":")" + bo + R"(","min":2}]})",
       {"You are not rejecting everybody's private messages.", "People whose private messages you reject: 2",
        "    Bo (2 min left)"}},
      // A "%2" inside a name stays, since the minutes go in first.
      {R"({"say":"added","who":")" + hex("%2x") + R"(","min":5})",
       {"You are rejecting the private messages of %2x for 5 minutes."}},
      // A broken name keeps the pairs before the damage.
      {R"({"say":"accepted","who":"416E6Ezz41"})", {"You accept the private messages of Ann again."}},
      {R"({"say":"whatever"})", {}},
      // The wrong kind of "people" ends the report where it stands; the dispatcher catches it.
      {R"({"say":"list","people":"nope"})", {"You are not rejecting everybody's private messages."}},
      {R"({"say":"list","people":[5]})",
       {"You are not rejecting everybody's private messages.", "People whose private messages you reject: 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    calls.clear();
    // Bad input must not escape from the dispatcher, and lines written before the failure stay in
    // the chat.
    EXPECT_NO_THROW(json("rejpriv", c.body));
    EXPECT_EQ(lines(), c.expected);
    // lines() cuts the colour off unseen, so it is checked here on the raw calls.
    for (const auto& l : only({"html|"})) EXPECT_NE(l.find("|2E7D32"), std::string::npos);
  }
}

// The same hex means different letters by encoding: E9 alone is the accented letter in
// windows-1252, while UTF-8 needs C3 A9. Both come back as the same UTF-8 text.
TEST_F(ModerationTest, NamesAreReadInTheServersEncoding) {
  room->serverTextEncoding = "windows-1252";
  EXPECT_EQ(room->RejPrivName("436166E9"), "Caf\xC3\xA9");
  room->serverTextEncoding = "UTF-8";
  EXPECT_EQ(room->RejPrivName("436166C3A9"), "Caf\xC3\xA9");
}

// "left" is in seconds and the test clock in microseconds. After 89.9 of 90 seconds the refusal
// holds; at exactly 90 it is over, so the end itself no longer counts.
TEST_F(ModerationTest, StateExpiresOnTheMonotonicClock) {
  json("rejpriv", R"({"uid":9,"on":1,"left":90})");
  json("rejpriv", R"({"uid":10,"on":1,"left":0})");
  // The largest 64-bit number of seconds would overflow if it were multiplied into microseconds as
  // an integer. It must act as a very distant end, not as one already past.
  json("rejpriv", R"({"uid":11,"on":1,"left":9223372036854775807})");
  EXPECT_EQ(only({"PunishChanged"}).size(), 3u);
  EXPECT_TRUE(room->RejectsPrivately(9));
  chat->microseconds += 89.9e6;
  EXPECT_TRUE(room->RejectsPrivately(9));
  chat->microseconds += 0.1e6;
  EXPECT_FALSE(room->RejectsPrivately(9));
  // An expired entry is gone from the map once the question has been answered, not merely reported
  // as false.
  EXPECT_FALSE(room->mRejPriv->count(9));
  chat->microseconds += 1e12;
  EXPECT_TRUE(room->RejectsPrivately(10)) << "until taken back";
  EXPECT_TRUE(room->RejectsPrivately(11));
  calls.clear();
  json("rejpriv", R"({"uid":12,"on":0})");
  EXPECT_EQ(calls, std::vector<std::string>{"PunishChanged"}) << "told even when nothing changed";
  calls.clear();
  // User id 0 stands for nobody: no mark is kept and no hook is told.
  json("rejpriv", R"({"uid":0,"on":1})");
  EXPECT_TRUE(calls.empty());
}

TEST_F(ModerationTest, TheReadyFormAnnouncesTheCapability) {
  json("rejpriv", R"({"ready":1})");
  EXPECT_TRUE(room->mRejPrivReady);
  EXPECT_EQ(only({"talk"}), std::vector<std::string>{"talk 5 `clientcaps rejpriv"});
}

TEST_F(ModerationTest, TheSubmenuTicksWhileRefusingAndSendsAsAWhisper) {
  // The refusal runs for 900 seconds, yet the tick checked below sits on the first item, not on
  // the 15 minute one: it shows that a refusal is on, not how long it lasts.
  room->SetRejPriv(9, true, 15 * 60);
  for (int64_t id : {9, 10}) {
    const bool refused = id == 9;
    auto menu = room->RejPrivMenu(id);
    EXPECT_EQ(menu->Caption(), "Private messages");
    ASSERT_EQ(menu->Count(), 6);
    // The null entry is the separator at index 4. It is skipped before its tag is read, because
    // any_cast throws when the tag holds no string.
    const char* tags[] = {"rejpriv|0", "rejpriv|15", "rejpriv|60", "rejpriv|1440", nullptr, "rejpriv|off"};
    for (int64_t i = 0; i < 6; ++i) {
      auto item = menu->ItemAt(i);
      if (!tags[i]) {
        EXPECT_TRUE(item->IsSeparator());
        continue;
      }
      EXPECT_EQ(std::any_cast<std::string>(item->Tag()), tags[i]);
    }
    EXPECT_EQ(menu->ItemAt(0)->Checked(), refused);
    EXPECT_EQ(menu->ItemAt(5)->Enabled(), refused);
    EXPECT_EQ(menu->ItemAt(5)->Caption(), "Accept their private messages again");
  }
  calls.clear();
  // "0" and an empty choice both send the bare command; other choices are added after a space.
  room->RejPrivSend(9, "0");
  room->RejPrivSend(9, "");
  room->RejPrivSend(9, "off");
  room->RejPrivSend(9, "60");
  EXPECT_EQ(calls, (std::vector<std::string>{"whisper 5>9 `rejectprivate", "whisper 5>9 `rejectprivate",
                                             "whisper 5>9 `rejectprivate off", "whisper 5>9 `rejectprivate 60"}));
  EXPECT_FALSE(room->RejectsPrivately(10)) << "nothing changes before the server answers";
}

// ListGagChanged comes only when the user's own closed state flips, and before PunishChanged.
// Kinds are compared whole and in any letter case, so "notlistgag" lifts the gag that "listgag"
// had set.
TEST_F(ModerationTest, GagListsAndTheUsersOwnListGag) {
  struct Step {
    const char* name;
    int64_t uid;
    std::string g;
    std::vector<std::string> told;
    bool listGagged;
  } steps[] = {
      {"own list gag", 5, "  paintgag,listgag ", {"ListGagChanged", "PunishChanged"}, true},
      {"another user's listgag", 7, "listgag", {"PunishChanged"}, true},
      {"same again", 5, "listgag", {"PunishChanged"}, true},
      {"not a whole kind", 5, "notlistgag", {"ListGagChanged", "PunishChanged"}, false},
      {"letter case", 5, "LISTGAG", {"ListGagChanged", "PunishChanged"}, true},
      {"blank clears", 5, "   ", {"ListGagChanged", "PunishChanged"}, false},
      {"user 0", 0, "namegag", {}, false},
  };
  // The steps share one room and their order matters: user 7's step still expects closed lists
  // only because user 5 was gagged in the step before.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    calls.clear();
    json("punish", R"({"uid":)" + std::to_string(s.uid) + R"(,"g":")" + s.g + R"("})");
    EXPECT_EQ(calls, s.told);
    EXPECT_EQ(room->IsListGagged(), s.listGagged);
  }
  // Gags are kept per user, so blanking user 5 leaves those of user 7 in place.
  EXPECT_EQ(room->PunishGagsFor(7), "listgag");
  EXPECT_EQ(room->PunishGagsFor(5), "");
}

// Lists are closed by the jail or by the own list gag, and the hook is told only when the joint
// answer changes. Under a list gag, going to jail and leaving it are therefore both silent.
TEST_F(ModerationTest, JailClosesTheListsUnlessTheyAreClosedAlready) {
  json("jail", R"({"on":1})");
  EXPECT_EQ(calls, std::vector<std::string>{"ListGagChanged"});
  json("jail", R"({"on":1})");
  EXPECT_EQ(calls.size(), 1u) << "no change, nothing at all";
  json("jail", R"({"on":0})");
  json("punish", R"({"uid":5,"g":"listgag"})");
  calls.clear();
  json("jail", R"({"on":1})");
  json("jail", R"({"on":0})");
  EXPECT_TRUE(calls.empty()) << "the list gag keeps them closed";
  EXPECT_TRUE(room->IsListGagged());
}

TEST_F(ModerationTest, TheScriptGagStopsTheUsersScriptAndSaysSo) {
  // Server flag 2 lets the user's script run, so the gag has something to switch off.
  room->serverflags = 2;
  EXPECT_TRUE(room->cyborgsAREon());
  json("zirngag", R"({"on":1})");
  // The repeat must add no second chat line; the check below expects exactly one.
  json("zirngag", R"({"on":1})");
  EXPECT_FALSE(room->cyborgsAREon());
  EXPECT_EQ(only({"html"}), std::vector<std::string>{
                                "html|An operator zirngagged you in this keldar: your cyborg and / commands are off.|FF0000"});
  calls.clear();
  std::string line = "hi";
  // While gagged, the room's script still gets the line and the user's script is passed over.
  room->runscriptINCHAT(line, 7, false);
  EXPECT_EQ(calls, std::vector<std::string>{"room INCHAT 7 [hi]"});
  calls.clear();
  json("zirngag", R"({"on":0})");
  EXPECT_EQ(only({"html"}),
            std::vector<std::string>{"html|Your zirngag was lifted: your cyborg and / commands are back on.|008000"});
}

// Gags come first and the refusal mark last. The comma appears only between two parts, so user 8,
// with no gags, gets no leading comma.
TEST_F(ModerationTest, BadgesJoinGagsAndTheRefusalMark) {
  room->SetPunishGags(7, "namegag");
  room->SetRejPriv(7, true, 0);
  room->SetRejPriv(8, true, 0);
  EXPECT_EQ(room->UserBadgesFor(7), "namegag,rejectprivate");
  EXPECT_EQ(room->UserBadgesFor(8), "rejectprivate");
  EXPECT_EQ(room->UserBadgesFor(9), "");
}

TEST_F(ModerationTest, ALogOffDropsTheUsersMarksAndTellsTheList) {
  room->SetPunishGags(7, "namegag");
  room->SetRejPriv(7, true, 0);
  calls.clear();
  std::string m(16, '\0');
  m.replace(0, 4, "bye ");
  // Read high byte first, the four bytes ending here give 7, the user who leaves. Read low byte
  // first they would give 117440512, hence the byte order set below.
  m[11] = 7;
  auto block = fw::MemoryBlock::FromString(m);
  block.SetLittleEndian(false);
  room->DispatchPacket(TheRoomDispatch::Type("bye "), block);
  // Two notices, one for the dropped gags and one for the dropped refusal.
  EXPECT_EQ(only({"PunishChanged"}).size(), 2u);
  EXPECT_EQ(room->UserBadgesFor(7), "");
}

// The own list gag and the jail are both set, so the lists open only if both are forgotten. The
// marks go without a hook call, unlike at a log-off.
TEST_F(ModerationTest, ADisconnectForgetsEveryMark) {
  room->SetPunishGags(5, "listgag");
  room->SetJailed(true);
  room->SetRejPriv(7, true, 0);
  room->mRejPrivReady = true;
  calls.clear();
  room->disconnect();
  EXPECT_FALSE(room->IsListGagged());
  EXPECT_EQ(room->PunishGagsFor(5), "");
  EXPECT_FALSE(room->RejectsPrivately(7));
  EXPECT_FALSE(room->mRejPrivReady);
  EXPECT_TRUE(only({"ListGagChanged", "PunishChanged"}).empty());
}

// Floods of notes for ids that are nowhere: each map stays within twice its bound of
// entries, and keeps the user's own, a user in the room, one on the server's user list and
// one in the online set; a gag list past its length keeps its whole kinds.
TEST_F(ModerationTest, FloodsForIdsThatAreNowhereKeepThePresentOnes) {
  addUser(7, "Bob");
  room->MarkUserOnline(8);
  // A user list naming user 9 (a record: id, flags, room, name length, name).
  std::string list(12, '\0');
  list[11] = 1;
  // The id is four bytes, high byte first, flags and room are the four zeros, and a length byte of
  // 3 precedes the name. The explicit length 4 is needed because a plain literal would end at its
  // first zero byte.
  list += std::string("\0\0\0\x09", 4) + std::string(4, '\0') + char(3) + "Ann";
  room->UserlistDATA = fw::MemoryBlock::FromString(list);
  room->UserlistDATA->SetLittleEndian(false);
  // These four are marked before the flood and so are the oldest entries; dropping simply by age
  // would lose them.
  for (const int64_t id : {5, 7, 8, 9}) {
    json("punish", R"({"uid":)" + std::to_string(id) + R"(,"g":"paintgag"})");
    json("rejpriv", R"({"uid":)" + std::to_string(id) + R"(,"on":1,"left":0})");
  }
  const size_t flood = 5 * ModerationBound::kEntries;
  for (size_t i = 0; i < flood; ++i) {
    const std::string id = std::to_string(1000 + i);
    // 256 letters without a comma form a single kind, so there is no whole kind to keep and the
    // text is cut at the byte limit.
    json("punish", R"({"uid":)" + id + R"(,"g":")" + std::string(256, 'g') + R"("})");
    json("rejpriv", R"({"uid":)" + id + R"(,"on":1,"left":0})");
  }
  EXPECT_LE(room->mPunishGags->size(), 2 * ModerationBound::kEntries);
  EXPECT_LE(room->mRejPriv->size(), 2 * ModerationBound::kEntries);
  for (const int64_t id : {5, 7, 8, 9}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(room->PunishGagsFor(id), "paintgag");
    EXPECT_TRUE(room->RejectsPrivately(id));
  }
  EXPECT_EQ(room->PunishGagsFor(1000 + flood - 1).size(), ModerationBound::kGagTextBytes) << "one long kind: its head";
  std::string kinds;
  while (kinds.size() < 200) kinds += "paintgag,listgag,";
  json("punish", R"({"uid":5,"g":")" + kinds + R"("})");
  EXPECT_TRUE(room->IsListGagged()) << "the own list gag is read from the whole list";
  const std::string kept = room->PunishGagsFor(5);
  EXPECT_LE(kept.size(), ModerationBound::kGagTextBytes);
  // The comma after the kept text proves that the cut fell between two kinds. A text ending in
  // "list" would be followed by "g" and fail.
  EXPECT_TRUE(kinds.starts_with(kept + ",")) << kept;
}
