/*
 * Checks how the main window keeps its room history, routes typed keys, loads the user's script
 * and reports authoring. The history is filled both by direct HistoryAdd calls and by a scripted
 * server whose messages pass through the room's dispatch. Keys are offered to the macro and face
 * hooks before they may reach the chat field, and the hooks here stand in for those features. The
 * script parser is a hook too, so only the choice of its input and the keeping of its result are
 * tested.
 */
#include "room/dispatch/RoomDescription.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "tests/mainwindow/MainWindowFixture.h"

namespace kc_test {
namespace {

// The History menu's entries below the fixed four, top first: caption, tag and index.
std::vector<std::string> history(const class Main& w) {
  std::vector<std::string> out;
  auto menu = w.HistoryMenu();
  for (int64_t i = 4; i < menu->Count(); ++i) {
    auto item = menu->ItemAt(i);
    const std::any& tag = item->Tag();
    // The pointer form of any_cast gives null when the tag holds no string, so such an entry is
    // listed with an empty text instead of throwing.
    const auto* text = std::any_cast<std::string>(&tag);
    out.push_back(item->Caption() + "|" + (text ? *text : "") + "|" + std::to_string(item->ArrayIndex()));
  }
  return out;
}

TEST_F(MainWindowTest, TheHistoryListsRoomsNewestFirstWithoutRepeats) {
  w->HistoryAdd("Moon - A", "moon:9998/1");
  w->HistoryAdd("Moon - B", "moon:9998/2");
  // Addresses are compared without regard to case: the older entry goes, and the new caption and
  // spelling come out on top. Indices count up from the bottom, so Moon - B is 1 and the new top
  // is 2.
  w->HistoryAdd("Moon - A again", "MOON:9998/1");
  EXPECT_EQ(history(*w), (std::vector<std::string> {"Moon - A again|MOON:9998/1|2", "Moon - B|moon:9998/2|1", "||0"}));
  EXPECT_EQ(w->HistoryItem(2)->Caption(), "Moon - A again");
  for (int i = 0; i < 50; ++i) w->HistoryAdd("room " + std::to_string(i), "h:1/" + std::to_string(i + 10));
  // 50 new rooms, the two Moon rooms and the empty entry at the bottom.
  EXPECT_EQ(history(*w).size(), 53u);
}

TEST_F(MainWindowTest, AServerMovingTheUserOnWithoutEndLeavesTheLastRoomsListed) {
  ScriptedServer server;
  LogOnShownTab(server, false);
  // Each room the server sends and then the user's own arrival in it, as on a move.
  const int64_t rooms = TheRoomDispatch::kRoomHistoryLength + 5;
  std::string bytes;
  for (int64_t i = 0; i < rooms; ++i) {
    RoomDescription d;
    d.id = 1000 + i;
    d.name = "Room " + std::to_string(i);
    auto m = fw::MemoryBlock::FromString(d.Write(false));
    // The byte order has to be set before the message type is written over the first four bytes.
    m.SetLittleEndian(false);
    m.SetInt32Value(0, int64_t(T("room")));
    bytes += m.ToString() + Message(T("nprs"), UserRecord(5, "Me"), 5, false);
  }
  server.Send(bytes);
  // The closing bar is the separator that history() puts after the address, so the id matches only
  // as a whole.
  const std::string last = "/" + std::to_string(1000 + rooms - 1) + "|";
  ASSERT_TRUE(RunLoopUntil([&] {
    const auto listed = history(*w);
    return !listed.empty() && listed.front().find(last) != std::string::npos;
  }, 20000));
  const auto listed = history(*w);
  ASSERT_EQ(int64_t(listed.size()), TheRoomDispatch::kRoomHistoryLength + 1);  // and the bar's empty entry
  // The numbers in these checks are written out for a length of 200 and must change with
  // kRoomHistoryLength.
  EXPECT_NE(listed[0].find("Room 204|"), std::string::npos) << listed[0];
  EXPECT_NE(listed[199].find("/1005|"), std::string::npos) << listed[199];
  EXPECT_EQ(listed[200], "||0");
  // HistoryItem goes by the index, not by the place in the menu, so 200 is the newest room, listed
  // first.
  EXPECT_EQ(w->HistoryItem(200)->Caption(), listed[0].substr(0, listed[0].find('|')));
}

class KeysTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    HoldControl(false);
    auto& services = MainWindowServices::Current();
    services.MacroKeys = [this](TheRoom&, int64_t code, bool) {
      macroCodes.push_back(code);
      return code == '1';
    };
    // Read through this at each call, so a test can switch it after SetUp.
    services.FaceKeys = [this](TheRoom&, bool) { return faceKey; };
    w->TextField2()->SetText("hi ");
  }
  std::vector<int64_t> macroCodes;
  bool faceKey = false;
};

TEST_F(KeysTest, KeysTypedElsewhereGoToTheChatField) {
  EXPECT_TRUE(w->KeyDown("a", true));
  EXPECT_EQ(w->TextField2()->Text(), "hi a");
  EXPECT_EQ(w->Focus(), w->TextField2().get());
  EXPECT_EQ(w->TextField2()->SelectionStart(), 4);
  EXPECT_TRUE(w->KeyDown("\xC3\xA9", true));  // é, one character
  EXPECT_EQ(w->TextField2()->Text(), "hi a\xC3\xA9");
  // The chat field's own keys are not routed back into it.
  EXPECT_FALSE(w->KeyDown("b", false));
  EXPECT_EQ(w->TextField2()->Text(), "hi a\xC3\xA9");
}

TEST_F(KeysTest, ControlAndEditingKeysNeverReachTheChatField) {
  // Control is not held in this loop, so each refusal is due to the character code alone.
  for (int code : {3, 8, 9, 13, 27, 28, 29, 30, 31, 127}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(w->KeyDownChat(std::string(1, char(code))));
  }
  EXPECT_FALSE(w->KeyDownChat(""));
  HoldControl(true);
  EXPECT_FALSE(w->KeyDownChat("a"));
  EXPECT_EQ(w->TextField2()->Text(), "hi ");
}

TEST_F(KeysTest, MacroAndFaceKeysComeFirst) {
  EXPECT_TRUE(w->KeyDown("1", true));
  EXPECT_EQ(macroCodes, std::vector<int64_t> {'1'});
  faceKey = true;
  EXPECT_TRUE(w->KeyDown("x", true));   // a window that routes to the chat: taken
  EXPECT_FALSE(w->KeyDown("x", false));  // the chat field itself: not taken
  EXPECT_EQ(w->TextField2()->Text(), "hi ");
  w->currentroom.reset();
  EXPECT_THROW(w->KeyDown("a", true), fw::NilObjectException);
}

TEST_F(MainWindowTest, TheUsersScriptIsParsedFromTheFileOrTheGivenText) {
  std::vector<std::string> parsed;
  MainWindowServices::Current().ParseUserScript = [&](TheRoom&, const std::string& script) -> std::any {
    parsed.push_back(script);
    // The length serves as the parsed result and tells the scripts apart: 13 for the file's text,
    // 12 for the given one.
    return script.size();
  };
  EXPECT_FALSE(w->parseCYBORG(""));  // no file: nothing, nothing logged
  EXPECT_TRUE(parsed.empty());
  EXPECT_TRUE(RingLines("Cyborg.txt").empty());
  { std::ofstream(data_ / "Cyborg.txt", std::ios::binary) << "ON SIGNON { }"; }
  EXPECT_TRUE(w->parseCYBORG(""));
  EXPECT_TRUE(w->parseCYBORG("ON ENTER { }"));  // the given text; the file is not read
  EXPECT_EQ(parsed, (std::vector<std::string> {"ON SIGNON { }", "ON ENTER { }"}));
  EXPECT_EQ(std::any_cast<size_t>(w->CyborgZirn), 12u);
  std::filesystem::remove(data_ / "Cyborg.txt");
  EXPECT_FALSE(w->parseCYBORG(""));
  EXPECT_EQ(std::any_cast<size_t>(w->CyborgZirn), 12u);  // the old handlers stay
  // A directory of that name exists but cannot be read as a file, which is logged, whereas a
  // missing file is passed over silently.
  std::filesystem::create_directory(data_ / "Cyborg.txt");  // there but unreadable
  EXPECT_FALSE(w->parseCYBORG(""));
  EXPECT_EQ(RingLines("Cyborg.txt could not be read (").size(), 1u);
}

TEST_F(MainWindowTest, AuthoringFollowsTheOperatorMenusItem) {
  EXPECT_FALSE(w->isAuthoring());  // no Operator menu
  MainMenuBar::InsertOperatorMenu(*w->MenuBar());
  // The item can be checked only once the Operator menu has been inserted.
  w->OperatorAuthoring()->SetChecked(true);
  EXPECT_TRUE(w->isAuthoring());
  EXPECT_EQ(&w->CurrentController(), w->currentroom.get());
}

}  // namespace
}  // namespace kc_test
