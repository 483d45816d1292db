// The prop bag on disk as the program reaches it from the real main window, with the
// installs the program makes: Props > Purge asks with the standard alert and purges (Ctrl
// held keeps the smiley faces out), File > Export > Current Prop Category writes one PNG
// per prop of the bag's category, and props dragged onto the toolbar's Prop Bag and Prop
// Trash are filed or leave the room, the buttons lit while a drag is over them.
#include <X11/keysym.h>

#include <filesystem>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/ProgramHooks.h"
#include "app/PropBagSide.h"
#include "app/StartupServices.h"
#include "app/TabSessionSide.h"
#include "core/Strings.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "net/TransferHooks.h"
#include "platform/draw/Picture.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropCache.h"
#include "props/PropRooms.h"
#include "room/PropCacheInstall.h"
#include "room/model/PropDragRecord.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/app/SmallWindowsInstalled.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/XPointer.h"
#include "ui/toolbar/tBarItem.h"
#include "windows/small/progresswindow.h"

namespace kc_test {
namespace {

namespace fs = std::filesystem;
using bagtest::BE16;
using bagtest::BE32;

constexpr int32_t kFace = -2147483647 - 1;

// A prop whose picture is a PNG file of its own, kept as it is in the bag.
std::string PngProp(uint32_t rgb) {
  auto picture = fw::Picture::New(8, 8, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  for (int i = 0; i < 64; ++i) px[i] = 0xFF000000u | rgb;
  const std::string png = picture->ToData(fw::Picture::FormatPNG).ToString();
  std::string r = bagtest::Record("png", 0x400, std::string(4840, '\x11'));
  r += BE32(uint32_t(png.size())) + BE16(8) + BE16(8) + BE16(0) + BE16(0) + BE16(0) + BE16(0x400);
  return r + png;
}

class PropBagSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();  // the program's own, current for this test
    MainWindowTest::SetUp();
    savedCommand_ = Globals::AsyncCommandKey;
    PropM::ResetBagStore();
    PropM::ResetPropCache();
    ChatBarServices::Current() = ChatBarServices {};
    AppMenuServices::Install(nullptr);
    InstallProgramHooks();
    InstallTabSession();
    auto bag = std::make_shared<PropBagSide>();
    StartupServices::Install(std::shared_ptr<StartupServices::PropBag>(bag));
    InstallPropBagServices();
    RegisterAppMenuHandlers(*app);
    bag->PropBagInitialize();
    ASSERT_TRUE(PropM::BagIsOpen());
  }
  void TearDown() override {
    fw::MessageDialog::TestHook = nullptr;
    fw::FileDialog::TestHook = nullptr;
    PropDragRecord::Current().reset();
    AppMenuServices::Install(nullptr);
    MainTabsHooks::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    StartupServices::ResetAll();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
    TransferHooks::RoomLogMsg = nullptr;
    TransferHooks::RoomLocalChat = nullptr;
    Globals::AsyncCommandKey = savedCommand_;
    fw::Keyboard::ForgetHeldKeys();  // a release the window missed leaves no key held for later tests
    PropM::ResetBagStore();
    PropM::ResetPropCache();
    MainWindowTest::TearDown();
    app.reset();
  }
  void write(int32_t id, uint32_t crc, const std::string& record) {
    ASSERT_TRUE(PropM::PropBagWrite(record, id, crc, 0)) << id;
  }
  void writeFace() {
    write(kFace, 1, bagtest::Record("face", 256, std::string(7788 - 44, 'f')));
  }
  bool chooseAppItem(const std::string& name) {
    auto item = MainMenuBar::Menu()->Find(name);
    EXPECT_TRUE(item) << name;
    return item && app->HandleMenu(*item);
  }
  // The shown tab logged on to the server as user 5.
  void LogOn(ScriptedServer& server) {
    auto room = w->currentroom;
    DialShownTab(server, false);
    fw::MemoryBlock own(124);
    own.SetLittleEndian(false);
    own.SetInt32Value(0, 5);
    own.SetPString(92, "Me");
    server.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) + Message(T("nprs"), own.ToString(), 5, false));
    ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin; }, 20000));
  }
  // The loose props the server was asked to delete, in order.
  static std::vector<int64_t> Deletes(const ScriptedServer& server) {
    std::vector<int64_t> out;
    const std::string got = server.Received();
    for (size_t at = got.find("dPrp"); at != std::string::npos && at + 16 <= got.size(); at = got.find("dPrp", at + 4)) {
      const auto b = [&](size_t k) { return uint32_t(uint8_t(got[at + 12 + k])); };
      out.push_back(int32_t(b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)));
    }
    return out;
  }
  std::unique_ptr<AppClass> app;
  std::function<bool()> savedCommand_;
};

TEST_F(PropBagSideTest, PurgeAsksWithTheStandardAlertAndCtrlKeepsTheFacesOut) {
  std::vector<std::string> asked;
  bool answerOk = false;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    asked.push_back(d.Message + " | " + d.ActionButton.Caption + " / " + d.CancelButton.Caption);
    return answerOk ? &d.ActionButton : &d.CancelButton;
  };
  write(10, 1, bagtest::Record("kept", 0x40, std::string(200, 'k')));
  write(11, 1, bagtest::Record("cached", 0x40, std::string(200, 'c')));
  writeFace();
  PropM::PropBagSaveFav(10, 1, true);

  chooseAppItem("PropsPurge");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], Strings::wouldlikepurgeprops() + " | " + Strings::okay() + " / " + Strings::cancel());
  EXPECT_EQ(PropM::PBid.size(), 3u) << "Cancel purges nothing";

  answerOk = true;
  chooseAppItem("PropsPurge");
  EXPECT_EQ(PropM::PBid, (std::vector<int32_t> {10, kFace})) << "the prop no category keeps is gone";

  // With Ctrl held on the keyboard, the new bag takes no smiley faces.
  XPointer keys;
  ASSERT_TRUE(keys.Ok());
  struct Release {
    XPointer& k;
    ~Release() { k.HoldKey(XK_Control_L, false); }
  } release {keys};
  keys.HoldKey(XK_Control_L, true);
  ASSERT_TRUE(RunLoopUntil([] { return Globals::AsyncControlKey && Globals::AsyncControlKey(); }, 10000))
      << "the program does not see Ctrl held";
  chooseAppItem("PropsPurge");
  EXPECT_EQ(PropM::PBid, (std::vector<int32_t> {10}));
  keys.HoldKey(XK_Control_L, false);
  EXPECT_TRUE(RunLoopUntil([] { return !Globals::AsyncControlKey(); }, 10000));
}

// A ".favs" file no category was loaded from goes with the new bag as it was; the bar stands
// full while the faces are written.
TEST_F(PropBagSideTest, APurgeKeepsAFavsFileItDoesNotKnowAndFillsTheBarForTheFaces) {
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) -> fw::MessageDialogButton* { return &d.ActionButton; };
  write(10, 1, bagtest::Record("kept", 0x40, std::string(200, 'k')));
  write(11, 1, bagtest::Record("kept too", 0x40, std::string(200, 'q')));
  writeFace();
  PropM::PropBagSaveFav(10, 1, true);
  PropM::PropBagSaveFav(11, 1, true);
  const fs::path notes = fs::path(PropM::TheBag.NativePath()) / "Notes.favs";
  const std::string kept = bagtest::BE32(77) + bagtest::BE32(1) + bagtest::BE32(0) + bagtest::BE32(300);
  bagtest::Put(notes, kept);
  // The progress window as the program installs it, and what it shows once the faces are
  // written, seen as the next line comes.
  kc_app_test::SmallWindowsInstalled installed;
  int64_t valueAtFlush = -1, maximumAtFlush = -1;
  auto shown = PropM::StoreHooks().ProgressMessage;
  ASSERT_TRUE(shown);
  PropM::StoreHooks().ProgressMessage = [&](const std::string& title, const std::string& detail) {
    if (detail == "Flushing prop bag..." && progresswindow::IfOpen())
      valueAtFlush = progresswindow::IfOpen()->value, maximumAtFlush = progresswindow::IfOpen()->maximum;
    shown(title, detail);
  };

  chooseAppItem("PropsPurge");
  ASSERT_EQ(PropM::PBid, (std::vector<int32_t> {10, 11, kFace}));
  EXPECT_EQ(bagtest::Bytes(notes), kept);
  EXPECT_EQ(maximumAtFlush, 2);
  EXPECT_EQ(valueAtFlush, 2);
}

// A prop that comes while the bag is being rebuilt joins it afterwards; the shown room is
// told how many entries the purge dropped, not that count less the newcomer.
TEST_F(PropBagSideTest, APurgeTellsTheEntriesItDroppedWhateverArrivedMeanwhile) {
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) -> fw::MessageDialogButton* { return &d.ActionButton; };
  write(10, 1, bagtest::Record("kept", 0x40, std::string(200, 'k')));
  write(11, 1, bagtest::Record("cached", 0x40, std::string(200, 'c')));
  write(12, 1, bagtest::Record("cached too", 0x40, std::string(200, 'd')));
  PropM::PropBagSaveFav(10, 1, true);
  PropCacheInstall();  // the shown tab's room is the prop store's current room, as main() sets up
  struct Uninstall {
    ~Uninstall() { PropM::SetPropRooms(nullptr); }
  } uninstall;
  kc_app_test::SmallWindowsInstalled installed;
  auto shown = PropM::StoreHooks().ProgressMessage;
  ASSERT_TRUE(shown);
  bool arrived = false;
  PropM::StoreHooks().ProgressMessage = [&](const std::string& title, const std::string& detail) {
    // What the prop cache does with a prop from a server while the purge lets events run.
    if (detail == "Writing macro props..." && !arrived)
      arrived = !PropM::PropBagWrite(bagtest::Record("new", 0x40, std::string(200, 'n')), 40, 1, 1000);
    shown(title, detail);
  };

  chooseAppItem("PropsPurge");
  ASSERT_TRUE(arrived) << "the bag took the prop while it was being rebuilt";
  EXPECT_EQ(PropM::PBid, (std::vector<int32_t> {10, 40}));
  std::vector<std::string> told;
  for (const auto& line : recorder_->lines)
    if (line.colour == 0x0000E0) told.push_back(line.text);
  EXPECT_EQ(told, (std::vector<std::string> {"2 props were purged."}));
}

TEST_F(PropBagSideTest, TheCurrentCategoryIsExportedAsOnePngPerProp) {
  const uint32_t colours[] = {0xC03030, 0x30C030, 0x3030C0};
  for (int i = 0; i < 3; ++i) {
    write(100 + i, 7, PngProp(colours[i]));
    PropM::PropBagSaveFav(100 + i, 7, true);
  }
  write(200, 7, PngProp(0x808080));  // in no category: not exported
  const fs::path folder = FreshFolder("export") / "Mine";
  std::string suggested;
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    suggested = d.SuggestedFileName;
    return folder.string();
  };
  fw::FolderItem opened;
  ChatBarServices::Current().OpenFolder = [&](const fw::FolderItem& f) { opened = f; };
  auto item = w->ExportCurrentPropCategory();
  ASSERT_TRUE(item);
  EXPECT_TRUE(w->HandleMenu(*item));
  EXPECT_EQ(suggested, PropM::PropCatagories[size_t(PropM::CurrentCatagoryIndex)]->name);
  std::vector<uint32_t> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().extension(), ".png");
    auto picture = fw::Picture::FromData(bagtest::Bytes(entry.path()));
    ASSERT_TRUE(picture) << entry.path();
    found.push_back(picture->Pixels()[3 * picture->Width() + 3] & 0xFFFFFF);
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<uint32_t> {0x3030C0, 0x30C030, 0xC03030}));
  EXPECT_EQ(opened.NativePath(), folder.string());
}

TEST_F(PropBagSideTest, PropsDroppedOnTheToolbarAreFiledOrLeaveTheRoomOnce) {
  ScriptedServer server;
  LogOn(server);
  write(300, 9, bagtest::Record("hat", 0x40, std::string(200, 'h')));
  auto bar = w->MainToolbar1();
  bar->RemoveAllItems();
  bar->AppendItem(Strings::propwindow(), "propbag");
  bar->AppendItem(Strings::sounds(), "sounds");
  bar->AppendItem(Strings::proptrash(), "trash");
  // A grey icon, which a lit button draws brighter (the program's own come from its folder).
  auto icon = MyPicture::New(int64_t(32), int64_t(32), GdiPlus::Format32bppPARGB);
  if (auto g = icon->Graphics()) {
    g->FillColor(0xFF606060u);
    g->FillRect(0, 0, 32, 32);
  }
  bar->GetButtonByName(Strings::propwindow())->icon = icon;
  bar->reDraw();
  // The middle of each button, found as the toolbar finds buttons under the pointer.
  const int64_t y = bar->Height() / 2;
  auto at = [&](const std::string& name) {
    int64_t first = -1, last = -1;
    for (int64_t x = 0; x < bar->Width(); ++x)
      if (auto b = bar->ButtonMouse(x, y); b && b->name == name) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_GE(first, 0) << name;
    return (first + last) / 2;
  };
  const int64_t bagX = at(Strings::propwindow()), soundsX = at(Strings::sounds()), trashX = at(Strings::proptrash());
  auto lit = [&](const std::string& name) { return bar->GetButtonByName(name)->highLightOpacity > 0; };
  auto loose = [](int64_t number) {
    PropDragRecord r;
    r.source = PropDragRecord::Source::Loose;
    r.looseNumber = number;
    r.props = {{300, 9}};
    return r;
  };
  // The toolbar's drawn face, across the Prop Bag button.
  auto face = [&] {
    std::vector<uint32_t> row;
    auto buffer = bar->Buffer();
    if (!buffer) return row;
    const uint32_t* px = buffer->Pixels();
    for (int64_t x = 0; x < buffer->Width(); ++x) row.push_back(px[y * buffer->Width() + x]);
    return row;
  };
  const auto unlit = face();
  ASSERT_FALSE(unlit.empty());
  fw::DragItem item;
  {
    PropDragScope drag(loose(4));
    bar->Event_DragOver(bagX, y, item, 0);
    EXPECT_TRUE(lit(Strings::propwindow()));
    EXPECT_NE(face(), unlit) << "the lit button is drawn lit";
    bar->Event_DragOver(soundsX, y, item, 0);
    EXPECT_FALSE(lit(Strings::propwindow())) << "put out when the drag moves on";
    EXPECT_EQ(face(), unlit);
    EXPECT_FALSE(lit(Strings::sounds())) << "not a drop target";
    bar->Event_DragOver(trashX, y, item, 0);
    EXPECT_TRUE(lit(Strings::proptrash()));
    bar->Event_DropObject(item, 0);
    bar->Event_DragExit(item, 0);
    EXPECT_FALSE(lit(Strings::proptrash()));
    // A second drop of the same drag finds the record taken: no second delete.
    bar->Event_DragOver(bagX, y, item, 0);
    bar->Event_DropObject(item, 0);
    bar->Event_DragExit(item, 0);
  }
  auto& category = *PropM::PropCatagories[size_t(PropM::CurrentCatagoryIndex)];
  EXPECT_LT(category.FindProp(300), 0);
  {
    PropDragScope drag(loose(5));
    bar->Event_DragOver(bagX, y, item, 0);
    bar->Event_DropObject(item, 0);
    bar->Event_DragExit(item, 0);
  }
  EXPECT_GE(category.FindProp(300), 0) << "filed in the bag's category";
  EXPECT_TRUE(RunLoopUntil([&] { return Deletes(server).size() >= 2; }, 20000));
  EXPECT_EQ(Deletes(server), (std::vector<int64_t> {4, 5})) << "each prop leaves the room once";
}

}  // namespace
}  // namespace kc_test
