// The room authoring window as the program reaches it from the real main window, with the
// installs the program makes, on a real session logged on to the scripted server: the spot
// page filled by the room and applied with real clicks, the room page with its lock canvas,
// apply and rank commands, the page sizes, the picture list's live state, and the entry
// password that never reaches the packet log.
#include <unistd.h>

#include <X11/keysym.h>

#include "app/AppMenuServices.h"
#include "app/AuthorSide.h"
#include "app/LogonSide.h"
#include "app/RoomInputSide.h"
#include "core/Pref.h"
#include "host/ScriptHostInstall.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "net/HTTP11Socket.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/draw/Picture.h"
#include "core/GlobalsHelpers.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PromptDialog.h"
#include "room/authoring/LayoutShared.h"
#include "room/chat/ChatHooks.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "services/logon/OperatorDialog.h"
#include "tests/support/TestEnv.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/WindowLaidOut.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/controls/SuperTextArea.h"
#include "platform/gui/Label.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/DropdownOwner.h"
#include "ui/controls/ThemedDropdownOverlay.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/author/author.h"

namespace kc_test {
namespace {

using kc_app_test::Big16;
using kc_app_test::Big32;

// The prompts of the sessions, answered with a given text.
struct Answers : SessionHooks::Dialogs {
  std::string answer;
  std::optional<std::string> Prompt(const std::string&, const std::string&, bool) override { return answer; }
};

class AuthorSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ChatBarServices::Current() = ChatBarServices {};
    InstallRoomInput();
    InstallAuthorSide();
    answers = std::make_shared<Answers>();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>(answers));
    MainMenuBar::InsertOperatorMenu(*w->MenuBar());
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles =
        fw::FolderItem((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Interface Graphics").string());
    ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  }
  void TearDown() override {
    UninstallAuthorSide();
    UninstallRoomInput();
    fw::MessageBoxTestHook = nullptr;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
    ChatBarServices::Current() = ChatBarServices {};
    Pref::authorScriptEditor = Pref::Place(4, 0);
    Globals::App.ResourceFiles = savedResources;
    MainWindowTest::TearDown();
  }

  // Logged on as user 5, with server flags, in room 5 with spots 7 and 9 and two pictures.
  // spotScript: the script of spot 7.
  void Enter(uint32_t serverFlags, int64_t roomFlags, const std::string& lockKey = "",
             const std::string& spotScript = "") {
    room = w->currentroom;
    DialShownTab(server, false);
    fw::MemoryBlock own(124);
    own.SetLittleEndian(false);
    own.SetInt32Value(0, 5);
    own.SetPString(92, "Me");
    RoomDescription d;
    d.id = 5;
    d.name = "Hall";
    d.flags = roomFlags;
    d.password = lockKey;
    for (int64_t id : {7, 9}) {
      RoomDescription::Spot s;
      s.id = id;
      s.x = 100 * id / 7;
      s.y = 100;
      s.name = id == 7 ? "Front" : "Back";
      s.dest = id == 7 ? 12 : 0;
      s.Points = {0, -20, -20, 20, -20, 20, 20, -20, 20};
      s.stateInfos = {{1, 0, 0}, {2, 0, 0}};
      if (id == 7) s.script = spotScript;
      d.spots.push_back(s);
    }
    d.pictures = {{1, "red.png", -1}, {2, "blue.png", 40}};
    fw::MemoryBlock m = fw::MemoryBlock::FromString(d.Write(false));
    m.SetLittleEndian(false);
    m.SetUInt32Value(0, T("room"));
    server.Send(Message(T("uSta"), Big16(0x2001), 5, false) +
                Message(T("sinf"), Big32(serverFlags) + char(4) + "Test", 0, false) + m.ToString() +
                Message(T("nprs"), own.ToString(), 5, false) + Message(T("endr"), "", 0, false));
    ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->ROOMINFOid == 5 && room->door.size() == 2; },
                             20000));
  }
  std::shared_ptr<author> Window() {
    auto a = author::IfOpen();
    if (a) RunLoopUntil([&] { return a->OnScreen(); }, 10000);
    return a;
  }
  // The spot page of the first spot, its window holding the display's keyboard focus.
  std::shared_ptr<author> SpotPageWithTheKeyboard() {
    room->opendoorinfo(0, false, false);
    auto a = Window();
    auto id = x.MappedWindowTitled(getpid(), "Author");
    return a && id && x.FocusSteadily(*id) ? a : nullptr;
  }
  // A real click on a control of the window, at its middle.
  void ClickOn(author& a, const fw::Control& c) {
    auto id = x.MappedWindowTitled(getpid(), "Author");
    ASSERT_TRUE(id) << "the window is not mapped";
    // The display has the window at the size it was last given, drawn.
    ASSERT_TRUE(RunLoopUntil([&] {
      auto img = x.Grab(*id);
      return img && img->width == a.W() && img->height == a.H() && a.Width() == a.W() && a.Height() == a.H() &&
             kc_test::LaidOutAtItsSize(a) && !img->Uniform(0, 0, img->width, img->height);
    }, 5000));
    // The page panel stands one pixel left of and above the content.
    pointer.Click(*id, int(c.Left() - 1 + c.Width() / 2), int(c.Top() - 1 + c.Height() / 2));
    fw::DoEvents(50);
  }
  // The lock canvas shows the icon file, as the display has it: a pixel of the icon's body,
  // drawn at the canvas's corner.
  bool LockShows(author& a, const std::string& file) {
    auto id = x.MappedWindowTitled(getpid(), "Author");
    auto icon = fw::Picture::Open(Globals::App.ResourceFiles.Child(file).NativePath());
    if (!id || !icon) return false;
    const auto c = a.Canvas1();
    const uint32_t want = icon->Pixels()[12 * icon->Width() + 8] & 0xFFFFFF;
    return RunLoopUntil([&] {
      auto img = x.Grab(*id);
      return img && img->At(int(c->Left() - 1 + 8), int(c->Top() - 1 + 12)) == want;
    }, 5000);
  }
  std::vector<Framed> Sent(size_t from, const std::string& type) {
    std::vector<Framed> out;
    for (auto& m : SplitMessages(server.Received(), false, from))
      if (m.type == type) out.push_back(m);
    return out;
  }
  std::vector<std::string> Talk(size_t from) {
    std::vector<std::string> out;
    for (auto& m : Sent(from, "talk")) out.push_back(m.body.substr(0, m.body.find('\0')));
    return out;
  }

  ScriptedServer server;
  fw::FolderItem savedResources;
  std::shared_ptr<TheRoom> room;
  std::shared_ptr<Answers> answers;
  XObserver x;
  XPointer pointer;
};

TEST_F(AuthorSideTest, TheSpotPageOpensFilledAndItsOkSendsTheEditedSpot) {
  Enter(0, 0);
  room->opendoorinfo(0, false, false);
  auto a = Window();
  ASSERT_TRUE(a) << "no authoring window";
  EXPECT_TRUE(RunLoopUntil([&] { return a->Width() == 300 && a->Height() == 413; }, 5000))
      << a->Width() << " x " << a->Height();
  // Its size limits are that size: the user can make it neither wider nor taller.
  EXPECT_EQ(std::vector<int64_t>({a->MinimumWidth(), a->MinimumHeight(), a->MaximumWidth(), a->MaximumHeight()}),
            std::vector<int64_t>({300, 413, 300, 413}));
  EXPECT_EQ(a->doorname()->Text(), "Front");
  EXPECT_EQ(a->doorid()->Text(), "7");
  EXPECT_EQ(a->points()->Text(), "4");
  EXPECT_EQ(a->picList()->RowCount(), 2);
  EXPECT_TRUE(RoomViewState::Shared().spotInfoOpen);
  EXPECT_TRUE(room->editModePaused);
  EXPECT_EQ(a->PushButton3()->Left(), 147) << "OK where Cancel was laid out";

  const size_t from = server.ReceivedSize();
  ClickOn(*a, *a->option(1));
  fw::DoEvents(500);
  ASSERT_TRUE(RunLoopUntil([&] { return a->option(1)->Value(); }, 5000)) << "the click did not tick Don't move here";
  a->doorname()->SetText("Front door");
  ClickOn(*a, *a->PushButton3());
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "sRom").empty(); }, 10000))
      << "no room save went out " << a->IsClosed() << " " << room->door[0]->name << " " << a->PushButton3()->Top() << " " << a->PushButton3()->Height() << " " << a->Height();
  EXPECT_TRUE(RunLoopUntil([&] { return !author::IfOpen(); }, 5000)) << "the window stays open";
  fw::DoEvents(100);
  auto saves = Sent(from, "sRom");
  ASSERT_EQ(saves.size(), 1u);
  const auto back = RoomDescription::Read(block(Message(T("sRom"), saves[0].body, 0, false), false));
  ASSERT_EQ(back.spots.size(), 2u);
  EXPECT_EQ(back.spots[0].name, "Front door");
  EXPECT_EQ(back.spots[0].flags & 2, 2);
  EXPECT_EQ(back.spots[0].stateInfos.size(), 2u);
  EXPECT_FALSE(RoomViewState::Shared().spotInfoOpen);
  EXPECT_FALSE(room->editModePaused);
}

// The spot page opens with the caret at the start of the name and nothing selected: what
// the operator types goes in front of the name instead of replacing it.
TEST_F(AuthorSideTest, TheSpotsNameTakesTypingAtItsStart) {
  Enter(0, 0);
  auto a = SpotPageWithTheKeyboard();
  ASSERT_TRUE(a);
  ASSERT_TRUE(RunLoopUntil([&] { return a->doorname()->HasFocus(); }, 5000)) << "the name field has no focus";
  pointer.TypeKey(XK_x);
  EXPECT_TRUE(RunLoopUntil([&] { return a->doorname()->Text() != "Front"; }, 5000));
  EXPECT_EQ(a->doorname()->Text(), "xFront");
  EXPECT_TRUE(a->Close());
}

// The Tab key walks each page's controls in their order, the popups and the picture list
// included; check boxes, buttons and the rank popups are passed by.
TEST_F(AuthorSideTest, TabWalksEachPageInItsOrder) {
  Enter(0, 0);
  auto a = SpotPageWithTheKeyboard();
  ASSERT_TRUE(a);
  const std::map<std::string, std::shared_ptr<fw::Control>> controls = {
      {"doorType", a->doorType()},     {"roomlist", a->roomlist()}, {"doorimagelayer", a->doorimagelayer()},
      {"doorname", a->doorname()},     {"doordest", a->doordest()}, {"points", a->points()},
      {"roomid", a->roomid()},         {"roomname", a->roomname()}, {"roomartist", a->roomartist()},
      {"picList", a->picList()}};
  // The focus starts on a control of fromPage, then page is shown.
  const struct {
    int64_t fromPage;
    const char* from;
    int64_t page;
    std::vector<std::string> walk;
  } cases[] = {
      {0, "points", 0, {"doorType", "roomlist", "doorimagelayer", "doorname", "doordest"}},
      {1, "roomartist", 1, {"roomid", "roomname"}},
      {0, "doorname", 2, {"picList"}},
  };
  for (const auto& c : cases) {
    a->PagePanel1()->SetValue(c.fromPage);
    controls.at(c.from)->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return controls.at(c.from)->HasFocus(); }, 5000)) << c.from;
    a->PagePanel1()->SetValue(c.page);
    std::string last = c.from;
    for (const auto& next : c.walk) {
      pointer.TypeKey(XK_Tab);
      EXPECT_TRUE(RunLoopUntil([&] { return controls.at(next)->HasFocus(); }, 5000))
          << "page " << c.page << ": Tab from " << last << " does not reach " << next;
      last = next;
    }
  }
  a->PagePanel1()->SetValue(0);
  EXPECT_TRUE(a->Close());
}

TEST_F(AuthorSideTest, TheApplyRefusesNumbersThatWouldWrapAndASpotThatWentAway) {
  Enter(0, 0);
  room->opendoorinfo(0, false, false);
  auto a = Window();
  ASSERT_TRUE(a);
  const size_t from = server.ReceivedSize();
  a->doorid()->SetText("70000");
  a->PushButton3_Action();
  EXPECT_TRUE(author::IfOpen()) << "refused: the window stays";
  EXPECT_EQ(room->door[0]->id, 7);
  // Another operator's save takes spot 7 away: the window writes nothing and closes.
  a->doorid()->SetText("8");
  RoomDescription d;
  d.id = 5;
  RoomDescription::Spot s;
  s.id = 9;
  s.Points = {0, 0, 0, 10, 0, 10, 10};
  d.spots = {s};
  server.Send(Message(T("sRom"), d.Write(false).substr(12), 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->door.size() == 1; }, 10000));
  a->PushButton3_Action();
  EXPECT_FALSE(author::IfOpen());
  EXPECT_EQ(room->door[0]->id, 9) << "the spot now at that index is untouched";
  fw::DoEvents(100);
  EXPECT_TRUE(Sent(from, "sRom").empty());
}

TEST_F(AuthorSideTest, ALockedRoomShowsTheLockAndRefusesItsApply) {
  Enter(0x10000, 1, "key");
  auto item = w->MenuBar()->Find("OperatorRoomInfo");
  ASSERT_TRUE(item);
  item->Choose();
  auto a = Window();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->PagePanel1()->Value(), 1);
  EXPECT_TRUE(a->lock);
  EXPECT_TRUE(RunLoopUntil([&] { return a->Width() == 335 && a->Height() == 413; }, 5000));
  EXPECT_TRUE(LockShows(*a, "locked.png")) << "the lock canvas does not show locked.png";

  std::vector<std::string> boxes;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    boxes.push_back(text);
    return true;
  };
  const size_t from = server.ReceivedSize();
  a->PushButton6_Action();
  EXPECT_EQ(boxes, std::vector<std::string> {"You must unlock the room first!"});
  EXPECT_TRUE(author::IfOpen());
  fw::DoEvents(100);
  EXPECT_TRUE(Sent(from, "sRom").empty());
}

// A click on the lock of a locked room opens the room key dialog over the authoring window,
// ready to unlock; the stored key unlocks it and the canvas shows the open lock.
TEST_F(AuthorSideTest, TheLockCanvasOpensTheRoomKeyOverTheWindowAndTheKeyUnlocks) {
  // The installs the program makes for the room key, undone afterwards.
  struct Logon {
    std::shared_ptr<AppMenuServices> menus = AppMenuServices::Slot();
    decltype(HTTP11Socket::PromptCredentials) prompt = HTTP11Socket::PromptCredentials;
    Logon() { InstallLogon(); }
    ~Logon() {
      if (auto d = OperatorDialog::IfOpen()) d->Close();
      RoomKeyHooks::Install(nullptr);
      AppMenuServices::Install(menus);
      HTTP11Socket::PromptCredentials = prompt;
    }
  } logon;
  Enter(0x10000, 1, "key");
  w->MenuBar()->Find("OperatorRoomInfo")->Choose();
  auto a = Window();
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->lock);
  ClickOn(*a, *a->Canvas1());
  std::shared_ptr<OperatorDialog> key;
  ASSERT_TRUE(RunLoopUntil([&] { return (key = OperatorDialog::IfOpen()) && key->OnScreen(); }, 10000))
      << "the lock opened no room key dialog";
  EXPECT_EQ(key->Title(), "Room Key");
  EXPECT_EQ(key->Owner(), a.get()) << "the room key dialog is not kept over the authoring window";
  EXPECT_TRUE(key->ISlocked);
  EXPECT_TRUE(key->authorlock);

  key->EditField1()->SetText("key");
  auto keyId = x.MappedWindowTitled(getpid(), "Room Key");
  ASSERT_TRUE(keyId);
  const auto ok = key->PushButton1();
  pointer.Click(*keyId, int(ok->Left() + ok->Width() / 2), int(ok->Top() + ok->Height() / 2));
  ASSERT_TRUE(RunLoopUntil([&] { return !a->lock; }, 10000)) << "the stored key did not unlock";
  EXPECT_TRUE(LockShows(*a, "lockable.png")) << "the lock canvas does not show lockable.png";
}

TEST_F(AuthorSideTest, TheRoomApplySavesThenSendsTheRanks) {
  Enter(0x10000, 0);
  w->MenuBar()->Find("OperatorRoomInfo")->Choose();
  auto a = Window();
  ASSERT_TRUE(a);
  // The page asks for the ranks as it is filled.
  ASSERT_TRUE(RunLoopUntil([&] { return Talk(0).size() >= 2; }, 10000));
  EXPECT_FALSE(a->lock);
  EXPECT_TRUE(a->lblLooseHdr()->Visible());
  a->roomname()->SetText("Great hall");
  a->popDropRank()->SetListIndex(2);
  const size_t from = server.ReceivedSize();
  ClickOn(*a, *a->PushButton6());
  ASSERT_TRUE(RunLoopUntil([&] { return Talk(from).size() >= 2; }, 10000)) << "no rank commands";
  EXPECT_EQ(Talk(from), (std::vector<std::string> {"'propdrop 2", "'propranks"}));
  auto all = SplitMessages(server.Received(), false, from);
  ASSERT_FALSE(Sent(from, "sRom").empty());
  size_t save = all.size(), drop = all.size();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].type == "sRom" && save == all.size()) save = i;
    if (all[i].type == "talk" && drop == all.size()) drop = i;
  }
  EXPECT_LT(save, drop) << "the room save goes first";
  const auto back = RoomDescription::Read(block(Message(T("sRom"), all[save].body, 0, false), false));
  EXPECT_EQ(back.name, "Great hall");
  EXPECT_FALSE(author::IfOpen());
}

// A room script's alarm has run; then the room page's Delete, clicked and answered Yes,
// sends the room delete command: the click is the user's, not the room script's.
TEST_F(AuthorSideTest, TheRoomDeleteAfterARoomAlarmReachesTheServer) {
  struct Host {
    Host() { InstallScriptHost(); }
    ~Host() { UninstallScriptHost(); }
  } host;
  Enter(0, 0, "", "ON ENTER { 1 7 SETALARM } ON ALARM { \"tick\" SAY }");
  ASSERT_TRUE(RunLoopUntil([&] {
    const auto said = Talk(0);
    return std::find(said.begin(), said.end(), "tick") != said.end();
  }, 20000)) << "the room's alarm did not run";
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) -> fw::MessageDialogButton* { return &d.ActionButton; };
  w->MenuBar()->Find("OperatorRoomInfo")->Choose();
  auto a = Window();
  ASSERT_TRUE(a);
  const size_t from = server.ReceivedSize();
  ClickOn(*a, *a->PushButton5());
  EXPECT_TRUE(RunLoopUntil([&] {
    const auto said = Talk(from);
    return std::find(said.begin(), said.end(), "`delete") != said.end();
  }, 10000)) << "the delete did not reach the server";
  EXPECT_TRUE(RingLines("blocked server command").empty());
  fw::MessageDialog::TestHook = nullptr;
}

// Ranks the server reports while the room page is open reach its controls, except a choice
// the operator made since the last report: the drop rank chosen here stays through both
// reports, the freeze controls follow each, the popup and its caption enabled to match.
TEST_F(AuthorSideTest, ReportedRanksKeepTheOperatorsChoice) {
  Enter(0x10000, 0);
  w->MenuBar()->Find("OperatorRoomInfo")->Choose();
  auto a = Window();
  ASSERT_TRUE(a);
  ASSERT_TRUE(RunLoopUntil([&] { return Talk(0).size() >= 2; }, 10000)) << "the page asked for no ranks";
  a->popDropRank()->SetListIndex(2);  // the operator's choice; the room's rank is 0
  struct Case {
    int drop, freeze;
    bool frozen;
    int64_t freezeRow;
  } cases[] = {{3, 2, true, 1}, {1, 0, false, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeze);
    server.Send(Message(T("rPrk"), Big32(0) + Big16(uint16_t(c.drop)) + Big16(uint16_t(c.freeze)), 0, false));
    ASSERT_TRUE(RunLoopUntil([&] { return room->roomPropDropRank == c.drop && room->roomPropFreezeRank == c.freeze; },
                             10000));
    EXPECT_EQ(a->popDropRank()->ListIndex(), 2);
    EXPECT_EQ(a->chkFrozen()->Value(), c.frozen);
    EXPECT_EQ(a->popFreezeRank()->ListIndex(), c.freezeRow);
    EXPECT_EQ(a->popFreezeRank()->Enabled(), c.frozen);
    EXPECT_EQ(a->lblFreezeRank()->TextColor(), Theme::GetColor(c.frozen ? "text_primary" : "text_secondary"));
  }
}

// Without rank support the room page is 311 high, its buttons moved up, and the apply sends
// the room save alone; a room id that does not fit in 16 bits is refused.
TEST_F(AuthorSideTest, TheRoomPageWithoutRanks) {
  Enter(0, 8);
  w->MenuBar()->Find("OperatorRoomInfo")->Choose();
  auto a = Window();
  ASSERT_TRUE(a);
  EXPECT_TRUE(RunLoopUntil([&] { return a->Width() == 335 && a->Height() == 311; }, 5000))
      << a->Width() << " x " << a->Height();
  EXPECT_FALSE(a->lblLooseHdr()->Visible());
  EXPECT_EQ(a->PushButton6()->Top(), 282);
  size_t from = server.ReceivedSize();
  for (const char* id : {"abc", "0", "-3", "70000"}) {
    a->roomid()->SetText(id);
    a->PushButton6_Action();
    EXPECT_TRUE(author::IfOpen()) << id;
  }
  EXPECT_EQ(room->ROOMINFOid, 5);
  a->roomid()->SetText("12.9");
  a->CheckBox(3)->SetValue(true);
  ClickOn(*a, *a->PushButton6());
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "sRom").empty(); }, 10000));
  const auto back = RoomDescription::Read(block(Message(T("sRom"), Sent(from, "sRom")[0].body, 0, false), false));
  EXPECT_EQ(back.id, 12);
  EXPECT_EQ(back.flags, 64 | 8) << "No Guests, and the 8 the room had";
  fw::DoEvents(200);
  EXPECT_TRUE(Talk(from).empty()) << "no rank commands";
}

TEST_F(AuthorSideTest, ThePagesSizeTheWindow) {
  Enter(0, 0);
  Pref::authorScriptEditor = Pref::Place(4, 0);
  Pref::authorScriptEditor[0] = 40, Pref::authorScriptEditor[1] = 50;
  Pref::authorScriptEditor[2] = 380, Pref::authorScriptEditor[3] = 610;
  room->opendoorinfo(0, false, false);
  auto a = Window();
  ASSERT_TRUE(a);
  ClickOn(*a, *a->BevelButton1());
  ASSERT_TRUE(RunLoopUntil([&] { return a->PagePanel1()->Value() == 2; }, 5000));
  EXPECT_TRUE(RunLoopUntil([&] { return a->Width() >= 460 && a->Height() >= 300; }, 5000));
  EXPECT_EQ(a->MinimumWidth(), 460);
  EXPECT_EQ(a->MinimumHeight(), 300);
  EXPECT_TRUE(RunLoopUntil([&] { return a->picPreview()->Width() == 192; }, 5000))
      << "the page laid out for 520 wide: " << a->picPreview()->Width();
  a->savebutton_Action();
  EXPECT_EQ(a->PagePanel1()->Value(), 0);
  a->BevelButton2_Action();
  EXPECT_EQ(a->PagePanel1()->Value(), 3);
  EXPECT_TRUE(RunLoopUntil([&] { return a->Width() == 610 && a->Height() == 380; }, 5000))
      << a->Width() << " x " << a->Height();
  // A close on the script page goes back to the spot page instead.
  EXPECT_FALSE(a->Close());
  EXPECT_EQ(a->PagePanel1()->Value(), 0);
  EXPECT_TRUE(a->Close());
}

// A spot's script opened from the room shows the script page at 700 x 500 and leaves the
// form's stored size as it was: the window was never the form.
TEST_F(AuthorSideTest, AScriptOpenedFromTheRoomKeepsTheFormsStoredSize) {
  Enter(0, 0);
  Pref::authorScriptEditor = Pref::Place(4, 0);
  Pref::authorWindow = Pref::Place(4, 0);
  Pref::authorWindow[0] = 60, Pref::authorWindow[1] = 70, Pref::authorWindow[2] = 413, Pref::authorWindow[3] = 300;
  room->opendoorinfo(0, true, false);
  auto a = Window();
  ASSERT_TRUE(a);
  ASSERT_EQ(a->PagePanel1()->Value(), 3);
  EXPECT_TRUE(RunLoopUntil([&] { return a->Width() == 700 && a->Height() == 500; }, 5000))
      << a->Width() << " x " << a->Height();
  EXPECT_EQ(Pref::authorWindow[2], 413);
  EXPECT_EQ(Pref::authorWindow[3], 300);
  a->PagePanel1()->SetValue(0);
  EXPECT_TRUE(a->Close());
}

// On the script page a long line scrolled sideways shows from its first character again
// once the window has been resized.
TEST_F(AuthorSideTest, AResizeOnTheScriptPageScrollsTheLinesBackToTheirStart) {
  Enter(0, 0);
  room->door[0]->script = "ON SELECT { \"" + std::string(600, 'x') + "\" LOCALMSG }";
  room->opendoorinfo(0, false, false);
  auto a = Window();
  ASSERT_TRUE(a);
  a->BevelButton2_Action();
  ASSERT_EQ(a->PagePanel1()->Value(), 3);
  auto editor = a->EditField1();
  ASSERT_TRUE(RunLoopUntil([&] { return editor->Text().find("xxxx") != std::string::npos; }, 5000));
  ASSERT_TRUE(RunLoopUntil([&] {
    editor->SetScrollPositionX(400);
    return editor->ScrollPositionX() > 0;
  }, 5000)) << "the line does not scroll sideways";
  const int64_t w = a->Width();
  a->SetWidth(w + 40);
  EXPECT_TRUE(RunLoopUntil([&] { return a->Width() == w + 40 && editor->ScrollPositionX() == 0; }, 5000))
      << "still " << editor->ScrollPositionX() << " px sideways, " << a->Width() << " vs " << w;
  a->PagePanel1()->SetValue(0);
  EXPECT_TRUE(a->Close());
}

// The script editor reached by its button draws no sunken border of its own: its last
// column and row show the editor's page colour right to its edges.
TEST_F(AuthorSideTest, TheScriptEditorHasNoBorderOfItsOwn) {
  Enter(0, 0);
  room->door[0]->script = "ON SELECT { }";
  room->opendoorinfo(0, false, false);
  auto a = Window();
  ASSERT_TRUE(a);
  ClickOn(*a, *a->BevelButton2());
  ASSERT_TRUE(RunLoopUntil([&] { return a->PagePanel1()->Value() == 3; }, 5000));
  auto editor = a->EditField1();
  auto id = x.MappedWindowTitled(getpid(), "Author");
  ASSERT_TRUE(id);
  // The editor stands at the content's top-left corner, below the page's menu bar.
  std::optional<XObserver::Image> img;
  int top = 0;
  const int ew = int(editor->Width()), eh = int(editor->Height());
  ASSERT_TRUE(RunLoopUntil([&] {
    img = x.Grab(*id);
    if (!img || a->Width() != a->W() || a->Height() != a->H() || img->width != a->Width()) return false;
    top = img->height - int(a->Height());
    return top > 0 && img->height >= top + eh && img->At(ew / 2, top + eh / 2) == 0xFFFFFF;
  }, 5000)) << "the script page is not drawn";
  for (int y = top + eh / 4; y < top + 3 * eh / 4; y += 8)
    EXPECT_EQ(img->At(ew - 1, y), 0xFFFFFFu) << "right edge, row " << y - top;
  for (int x0 = ew / 4; x0 < 3 * ew / 4; x0 += 8)
    EXPECT_EQ(img->At(x0, top + eh - 1), 0xFFFFFFu) << "bottom edge, column " << x0;
  a->PagePanel1()->SetValue(0);
  EXPECT_TRUE(a->Close());
}

TEST_F(AuthorSideTest, APictureRowShowsItsStateWithoutTheSpotsScript) {
  Enter(0, 0);
  room->door[0]->script = "ON STATECHANGE { \"changed\" LOCALMSG }";
  // The two pictures, red and blue, large enough to cover the spot's corner wherever they sit.
  for (auto [at, rgb] : {std::pair {0, 0xFF0000u}, std::pair {1, 0x0000FFu}}) {
    auto pic = fw::Picture::New(200, 200, 32);
    uint32_t* px = pic->PixelsForOverwrite();
    for (int k = 0; k < 200 * 200; ++k) px[k] = 0xFF000000u | rgb;
    room->PICTURES[size_t(at)]->image = pic;
    room->PICTURES[size_t(at)]->loaded = true;
  }
  room->door[1]->stateInfos.clear();  // the other spot shows nothing
  room->PAINTrects.resize(1);
  room->PAINTROOM();
  std::optional<XObserver::WindowId> main;
  for (auto id : x.WindowsOf(getpid()))
    if (x.IsMapped(id) && x.Title(id) != "Author")
      if (auto img = x.Grab(id); img && img->width == int(w->Width())) main = id;
  ASSERT_TRUE(main) << "the main window is not on the display";
  // How many pixels of the main window have the colour.
  const auto shown = [&](uint32_t rgb) {
    auto img = x.Grab(*main);
    return img ? std::count(img->pixels.begin(), img->pixels.end(), rgb) : 0;
  };
  // The first paint after the room's entry comes late in the sanitized build on a busy machine.
  ASSERT_TRUE(RunLoopUntil([&] { return shown(0xFF0000) > 1000; }, 40000)) << "the first state is not drawn";
  room->opendoorinfo(0, false, true);
  auto a = Window();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->PagePanel1()->Value(), 2);
  EXPECT_EQ(room->door[0]->state, 0);
  a->picList()->SelectOnly(1);
  a->picList()->SelChanged();
  EXPECT_EQ(room->door[0]->state, 1);
  EXPECT_EQ(a->state()->Text(), "1");
  EXPECT_TRUE(RunLoopUntil([&] { return shown(0x0000FF) > 1000 && shown(0xFF0000) < 1000; }, 40000))
      << "the room does not show the state";
  EXPECT_EQ(a->picList()->RowAt(1)->Cell(0), "blue.png");
  EXPECT_EQ(a->picList()->RowAt(1)->Cell(1), "40");
  for (const auto& l : recorder_->lines) EXPECT_EQ(l.text.find("changed"), std::string::npos) << l.text;
}

TEST_F(AuthorSideTest, TheEntryPasswordStaysOutOfThePacketLog) {
  Enter(0x10000, 0);
  room->serverHasEntryPasswords = true;
  w->MenuBar()->Find("OperatorRoomInfo")->Choose();
  auto a = Window();
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->entrypassBtn()->Visible());
  answers->answer = "off";
  const size_t from = server.ReceivedSize();
  ClickOn(*a, *a->entrypassBtn());
  ASSERT_TRUE(RunLoopUntil([&] {
    for (const auto& t : Talk(from))
      if (t == "'roompassword off") return true;
    return false;
  }, 10000)) << "no password line";
  for (auto& m : Sent(from, "talk")) {
    if (m.body.rfind("'roompassword", 0) != 0) continue;
    const auto entry = KeldarSocket::PacketLogEntry(Message(T("talk"), m.body, m.reference, false), false);
    EXPECT_EQ(entry.second.find("6F6666"), std::string::npos) << entry.second;
    EXPECT_EQ(entry.second.find("off"), std::string::npos) << entry.second;
  }
  EXPECT_TRUE(author::IfOpen()) << "the window stays open";
}

// The spot page's Delete asks first: No keeps the window on the spot, Yes asks the server
// to delete it and closes; a room entered while the question is up leaves nothing to do.
TEST_F(AuthorSideTest, TheSpotDeleteAsksAndActsOnlyOnTheSpotItShowed) {
  Enter(0, 0);
  room->opendoorinfo(1, false, false);
  auto a = Window();
  ASSERT_TRUE(a);
  std::function<void()> meanwhile;
  bool yes = false;
  std::vector<std::string> asked;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    asked.push_back(d.Message);
    if (meanwhile) std::exchange(meanwhile, nullptr)();
    return yes ? &d.ActionButton : &d.CancelButton;
  };
  size_t from = server.ReceivedSize();
  a->PushButton2_Action();
  EXPECT_EQ(asked, std::vector<std::string> {"Are you sure you want to delete this door?"});
  EXPECT_TRUE(author::IfOpen()) << "No keeps the window";
  yes = true;
  a->PushButton2_Action();
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "opSd").empty(); }, 10000)) << "no delete went out";
  EXPECT_EQ(Sent(from, "opSd")[0].body, Big16(9));
  EXPECT_FALSE(author::IfOpen());

  // The room is left while the question waits: the spot is gone, nothing is sent.
  room->opendoorinfo(0, false, false);
  a = Window();
  ASSERT_TRUE(a);
  meanwhile = [&] {
    server.Send(kc_app_test::BareRoomMessage(8, "Garden") + Message(T("endr"), "", 0, false));
    RunLoopUntil([&] { return room->ROOMINFOid == 8; }, 10000);
  };
  from = server.ReceivedSize();
  a->PushButton2_Action();
  fw::DoEvents(200);
  EXPECT_TRUE(Sent(from, "opSd").empty());
  EXPECT_FALSE(author::IfOpen());
  fw::MessageDialog::TestHook = nullptr;
}

// "New Door with Shape" from the Operator menu opens the shape window modally; Return in it
// creates, and the room asks the server for the new spot.
TEST_F(AuthorSideTest, TheShapeWindowFromTheOperatorMenuAsksForANewSpot) {
  Enter(0, 0);
  const size_t from = server.ReceivedSize();
  bool typed = false;
  std::function<void()> poll = [&] {
    auto id = x.MappedWindowTitled(getpid(), "New Door with Shape");
    if (!id || !x.Focus(*id)) {
      fw::CallLater(20, poll);
      return;
    }
    pointer.TypeKey(XK_Return);
    typed = true;
  };
  fw::CallLater(20, poll);
  ASSERT_TRUE(w->HandleMenu(*w->MenuBar()->Find("OperatorNewDoorShape")));
  EXPECT_TRUE(typed);
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "opSn").empty(); }, 10000)) << "no new spot was asked for";
  EXPECT_TRUE(room->pendingShapeArmed);
  EXPECT_EQ(room->pendingShapePts.size(), 8u) << "the rectangle's four corners";
}

// The picture list's edits (a row added by hand, a transparency ticked and one typed, a
// row deleted) become the spot's states and the room's pictures when the spot is applied.
TEST_F(AuthorSideTest, ThePictureListsEditsBecomeTheSpotsStates) {
  Enter(0, 0);
  room->opendoorinfo(0, false, true);
  auto a = Window();
  ASSERT_TRUE(a);
  auto list = a->picList();
  ASSERT_EQ(list->RowCount(), 2);
  fw::PromptTestHook = [](const fw::PromptRequest& r) -> std::optional<std::optional<std::string>> {
    if (r.Title == "Add Manually") return std::optional<std::string>(" green.png ");
    if (r.Title == "Transparency") return std::optional<std::string>("12.7");
    return std::optional<std::string>();
  };
  a->BevelButton7_BuildMenu();
  a->BevelButton7()->ChooseIndex(0);
  ASSERT_EQ(list->RowCount(), 3);
  EXPECT_EQ(list->RowAt(2)->Cell(0), "green.png");
  EXPECT_TRUE(list->RowAt(2)->Selected);
  EXPECT_EQ(room->door[0]->state, 0) << "a row the window selects itself leaves the room alone";
  EXPECT_TRUE(a->picList_CellClick(0, 1, 4, 10)) << "the transparency box";
  EXPECT_EQ(list->RowAt(0)->Number, 0);
  list->SelectOnly(1);
  list->SelChanged();
  a->BevelButton8_Action();
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->RowAt(1)->Cell(0), "green.png");
  EXPECT_TRUE(list->RowAt(1)->Selected) << "the row that took the deleted one's place";
  EXPECT_FALSE(a->picList_CellClick(1, 1, 40, 10));
  a->picList_RowAction(1);
  EXPECT_EQ(list->RowAt(1)->Number, 12);
  EXPECT_EQ(list->RowAt(1)->Cell(1), "12");
  fw::PromptTestHook = nullptr;

  a->savebutton_Action();
  const size_t from = server.ReceivedSize();
  a->PushButton3_Action();
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "sRom").empty(); }, 10000));
  const auto back = RoomDescription::Read(block(Message(T("sRom"), Sent(from, "sRom")[0].body, 0, false), false));
  ASSERT_EQ(back.spots[0].stateInfos.size(), 2u);
  EXPECT_EQ(back.spots[0].stateInfos[0].picId, 1);
  int64_t green = -1;
  for (const auto& p : back.pictures) {
    if (p.fullname == "red.png") { EXPECT_EQ(p.transparency, 0); }
    if (p.fullname == "green.png") {
      green = p.id;
      EXPECT_EQ(p.transparency, 12);
    }
  }
  EXPECT_EQ(green, 3) << "the smallest free id";
  EXPECT_EQ(back.spots[0].stateInfos[1].picId, 3);
  EXPECT_EQ(back.pictures.size(), 3u) << "blue stays: the other spot shows it";
}

// With pin mode on, a press on the room view drops a layout pin in the shown room.
TEST_F(AuthorSideTest, APressInPinModeDropsALayoutPin) {
  Enter(0, 0);
  Globals::LayoutClearPins();
  Globals::suppressBgClickUntil = 0;  // a question an earlier test answered holds room clicks back
  Globals::LayoutPinMode = true;
  EXPECT_TRUE(w->ChatEnvironment1()->bg_MouseDown(40, 50));
  Globals::LayoutPinMode = false;
  EXPECT_TRUE(Globals::LayoutPinsIn(*room));
  EXPECT_EQ(Globals::LayoutPinsX.size(), 1u);
  Globals::LayoutClearPins();
}

// The dispatcher's news while the window is open: the room list fills the destinations,
// reported ranks reach the room page, and entering another room ends a spot's editing.
TEST_F(AuthorSideTest, ServerNewsRefillsOrClosesTheWindow) {
  Enter(0x10000, 0);
  size_t from = server.ReceivedSize();
  room->opendoorinfo(0, false, false);
  auto a = Window();
  ASSERT_TRUE(a);
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "rLst").empty() && !Sent(from, "uLst").empty(); }, 10000))
      << "no room list was asked for";
  auto entry = [](int32_t id, const std::string& name) {
    std::string e = Big32(uint32_t(id)) + std::string(4, '\0') + char(name.size()) + name;
    while ((e.size() - 8) % 4) e.push_back('\0');
    return e;
  };
  // The count stands in the header's reference field.
  server.Send(Message(T("rLst"), entry(5, "Hall") + entry(12, "Garden"), 2, false));
  ASSERT_TRUE(RunLoopUntil([&] { return a->roomlist()->RowCount() == 2; }, 10000)) << "the list did not fill";
  EXPECT_EQ(a->roomlist()->ListIndex(), 1) << "the spot's destination, room 12";
  EXPECT_EQ(a->roomlist()->RowValueAt(1), "Garden");
  a->Close();

  w->MenuBar()->Find("OperatorRoomInfo")->Choose();
  a = Window();
  ASSERT_TRUE(a);
  a->chkFrozen()->SetValue(true);  // the operator's own choice stays
  a->popFreezeRank()->SetListIndex(1);
  server.Send(Message(T("rPrk"), std::string(4, '\0') + Big16(2) + Big16(3), 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return a->popDropRank()->ListIndex() == 2; }, 10000)) << "the drop rank did not follow";
  EXPECT_EQ(room->roomPropDropRank, 2);
  EXPECT_TRUE(a->chkFrozen()->Value());
  EXPECT_EQ(a->popFreezeRank()->ListIndex(), 1);
  a->Close();

  room->opendoorinfo(1, false, false);
  ASSERT_TRUE(Window());
  server.Send(kc_app_test::BareRoomMessage(8, "Garden") + Message(T("endr"), "", 0, false));
  EXPECT_TRUE(RunLoopUntil([&] { return !author::IfOpen(); }, 10000)) << "another room left the spot page open";
  EXPECT_FALSE(RoomViewState::Shared().spotInfoOpen);
}

// A room list that a background tab's server sends is that tab's alone: the window that
// edits the shown room's spot neither refills its destinations nor asks its server again.
TEST_F(AuthorSideTest, ABackgroundTabsRoomListLeavesTheWindowAlone) {
  auto background = AddTab();
  w->ROOMchange(0);
  ASSERT_NE(w->currentroom, background);
  Enter(0x10000, 0);
  const size_t from = server.ReceivedSize();
  room->opendoorinfo(0, false, false);
  auto a = Window();
  ASSERT_TRUE(a);
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "rLst").empty() && !Sent(from, "uLst").empty(); }, 10000));
  const size_t asked = server.ReceivedSize();

  fw::MemoryBlock list = fw::MemoryBlock::FromString(
      Message(T("rLst"), Big32(12) + std::string(4, '\0') + char(6) + "Garden" + std::string(2, '\0'), 1, false));
  list.SetLittleEndian(false);
  background->DispatchPacket(list.Int32Value(0), list);
  EXPECT_TRUE(background->RoomlistDATA);
  // The ping's answer comes after anything the list made the shown tab send.
  server.Send(Message(T("ping"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(asked, "pong").empty(); }, 10000));
  EXPECT_TRUE(Sent(asked, "rLst").empty());
  EXPECT_TRUE(Sent(asked, "uLst").empty());
  EXPECT_EQ(a->roomlist()->RowCount(), 0);
  a->Close();
}

// With the server reading nothing and more unsent than the connection keeps, a save of
// either page, or of a layer move or a turn, cannot go out: the room's log says so in red,
// and the window closes as ever.
TEST_F(AuthorSideTest, ASaveTheConnectionCannotTakeIsSaidInRed) {
  struct Heard : ChatHooks {
    std::vector<std::pair<std::string, uint32_t>> lines;
    fw::FolderItem ChatLogsFolder() override { return {}; }
    void AppendRealMessage(TheRoom&, const std::string& text, fw::Color c) override {
      lines.push_back({text, uint32_t(c.ToInteger() & 0xFFFFFF)});
    }
  };
  Enter(0, 0);
  auto heard = std::make_shared<Heard>();
  ChatHooks::Install(heard);
  server.SetReadChunk(0);
  room->Write(std::string(size_t(3 * KeldarSocket::kMaxUnsentBytes), '\0'));
  ASSERT_TRUE(RunLoopUntil([&] { return room->BytesLeftToSend() > KeldarSocket::kMaxUnsentBytes; }, 20000));
  const std::pair<std::string, uint32_t> red {"Not saved: the connection to the server could not take the room's save.",
                                              0xCC0000};
  for (const bool roomPage : {false, true}) {
    SCOPED_TRACE(roomPage ? "the room page" : "the spot page");
    if (roomPage) w->MenuBar()->Find("OperatorRoomInfo")->Choose();
    else room->opendoorinfo(0, false, false);
    auto a = Window();
    ASSERT_TRUE(a);
    heard->lines.clear();
    ClickOn(*a, roomPage ? static_cast<fw::Control&>(*a->PushButton6()) : static_cast<fw::Control&>(*a->PushButton3()));
    ASSERT_TRUE(RunLoopUntil([&] { return !author::IfOpen(); }, 10000)) << "the window stays open";
    EXPECT_EQ(heard->lines, (std::vector<std::pair<std::string, uint32_t>> {red}));
  }
  // The Operator menu's layer moves and turns save the same way; their change stays.
  for (const char* name : {"DoorLayersMovetoTop", "RotateDoorRight"}) {
    SCOPED_TRACE(name);
    MenuState::SetAuthoringSpot(0);
    const auto before = std::make_pair(room->door[0]->id, room->door[0]->Points);
    heard->lines.clear();
    auto item = w->MenuBar()->Find(name);
    ASSERT_TRUE(item);
    if (!w->HandleMenu(*item)) item->Choose();
    EXPECT_NE(std::make_pair(room->door[0]->id, room->door[0]->Points), before);
    EXPECT_EQ(heard->lines, (std::vector<std::pair<std::string, uint32_t>> {red}));
  }
  ChatHooks::Install(nullptr);
}

// The Edit button renames the selected row; a name that differs from the row's only in
// letter case is the same name, as the apply matches names, and an empty one is no picture.
TEST_F(AuthorSideTest, TheEditButtonRenamesTheSelectedRow) {
  Enter(0, 0);
  room->opendoorinfo(0, false, true);
  auto a = Window();
  ASSERT_TRUE(a);
  auto list = a->picList();
  ASSERT_EQ(list->RowAt(0)->Cell(0), "red.png");
  const struct {
    const char* typed;
    const char* after;
  } cases[] = {{"RED.PNG", "red.png"}, {" green.png ", "green.png"}, {"  ", "<none>"}};
  for (const auto& c : cases) {
    std::optional<fw::PromptRequest> asked;
    fw::PromptTestHook = [&](const fw::PromptRequest& r) -> std::optional<std::optional<std::string>> {
      asked = r;
      return std::optional<std::string>(c.typed);
    };
    list->SelectOnly(0);
    list->SelChanged();
    ASSERT_TRUE(a->BevelButton81()->Enabled()) << c.typed;
    ClickOn(*a, *a->BevelButton81());
    ASSERT_TRUE(RunLoopUntil([&] { return asked.has_value(); }, 5000)) << c.typed << ": no prompt";
    fw::PromptTestHook = nullptr;
    EXPECT_EQ(asked->Title, "Rename") << c.typed;
    EXPECT_EQ(asked->Message, "Name:") << c.typed;
    EXPECT_EQ(list->RowAt(0)->Cell(0), c.after) << c.typed;
  }
}

// "Add a Picture" from the Add button's menu offers the picture and video files as
// "Images" and adds the chosen file's name as a row.
TEST_F(AuthorSideTest, AddAPictureOffersTheImageFilesAndAddsTheChosenName) {
  Enter(0, 0);
  room->opendoorinfo(0, false, true);
  auto a = Window();
  ASSERT_TRUE(a);
  const auto folder = FreshFolder("spotpictures");
  const std::string file = (folder / "door1.ico").string();
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fclose(f);
  std::optional<fw::FileDialog> asked;
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    asked = d;
    return file;
  };
  std::optional<fw::PromptRequest> named;
  fw::PromptTestHook = [&](const fw::PromptRequest& r) -> std::optional<std::optional<std::string>> {
    named = r;
    return std::optional<std::string>(r.DefaultText);
  };
  // The menu the program's controls drop down.
  const auto presented = Dropdown::Present;
  Dropdown::Present = PresentThemedDropdown;
  ClickOn(*a, *a->BevelButton7());
  const bool opened = RunLoopUntil([] { return Globals::gActiveDropdown != nullptr; }, 5000);
  Dropdown::Present = presented;
  ASSERT_TRUE(opened) << "no menu opened";
  auto menu = Globals::gActiveDropdown;
  ASSERT_EQ(menu->mItems.size(), 4u);
  for (int i = 0; i < 8 && menu->mSelected != 2; ++i) ASSERT_TRUE(menu->listCanvas_KeyDown(std::string(1, char(31))));
  ASSERT_EQ(menu->mSelected, 2);
  menu->listCanvas_KeyDown("\r");
  ASSERT_TRUE(RunLoopUntil([&] { return a->picList()->RowCount() == 3; }, 5000)) << "no row was added";
  fw::FileDialog::TestHook = nullptr;
  fw::PromptTestHook = nullptr;
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->Title, "Select Picture File");
  ASSERT_EQ(asked->Filter.size(), 1u);
  EXPECT_EQ(asked->Filter[0].Name, "Images");
  EXPECT_EQ(asked->Filter[0].Extensions,
            (std::vector<std::string> {"png", "jpg", "jpeg", "gif", "bmp", "ico", "tif", "tiff", "wmf", "emf", "webp",
                                       "mp4", "avi", "mov", "wmv", "mkv", "m4v", "mpg", "mpeg", "webm"}));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Title, "Add a Picture");
  EXPECT_EQ(named->DefaultText, "door1.ico");
  EXPECT_EQ(a->picList()->RowAt(2)->Cell(0), "door1.ico");
}

}  // namespace
}  // namespace kc_test
