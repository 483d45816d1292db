// The real program asked by its server to approve a prop: the prompt maps by itself, and
// Allow (its default button, pressed by Return) brings the answer to the server. And the
// macros of the bag's macro file put on with Alt+1, F5, Shift+F5 and Shift+F11: the outfit of
// each slot reaches the server, while Alt+F5, no macro key, types nothing into the chat; the
// keypad's 5 and 0 change the face, typing their digits into the chat field with Num Lock
// only. The
// avatar macros window from the Window menu: its rows show the saved outfits, and Save
// writes the worn props into the clicked slot of the bag's macro file. A picture on the
// clipboard pasted with Ctrl+V opens "Import as Avatar", and Return makes the props; so
// does a picture file dropped on the room, and a dropped GIF becomes one animated prop. On a
// desktop of two screens both import windows open in the middle of the main window's.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Screen.h"
#include "platform/loop/Loop.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XFileDrop.h"

#include "tests/app/ProgramBagNew.h"
#include "tests/app/ProgramFileChooser.h"
#include "tests/app/ProgramImportDrop.h"
#include "tests/app/ProgramLogon.h"
#include "tests/graphics/GifFixture.h"
#include "tests/support/BagFiles.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;

class ProgramAvatar : public LoggedOnProgram {
protected:
  ProgramAvatar() : LoggedOnProgram("avatar") {
    KeldarCrypt::InitializeEncryption();
    run.stderrFile = run.profile / "stderr.log";
  }
  // A still picture of 80 x 50 in one colour, written as a file to import.
  static bool WriteStill(const std::filesystem::path& file, uint32_t argb) {
    auto picture = fw::Picture::New(80, 50);
    uint32_t* px = picture->PixelsForWriting();
    std::fill(px, px + 80 * 50, argb);
    return MyPicture::New(picture, GdiPlus::Format32bppARGB)->SaveToFile(fw::FolderItem(file.string()));
  }
  // "Import as Avatar" once it is up, and Return there: OK makes the props and closes it.
  void OkInTheImportWindow() {
    std::optional<kc_test::XObserver::WindowId> dialog;
    ASSERT_TRUE(WaitFor([&] { return (dialog = x.MappedWindowTitled(run.pid, "Import as Avatar")).has_value(); }, 20000))
        << "no import window";
    ASSERT_TRUE(x.FocusSteadily(*dialog));
    ASSERT_TRUE(x.PressKey("Return"));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*dialog); }, 20000)) << "OK did not close the window";
  }
  // An import leaves no toolkit complaint behind it (a key handed on to a window it closed).
  void ExpectNoToolkitCriticals() {
    const std::string said = ReadText(run.stderrFile);
    EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
  }
  void SetUp() override {
    WriteEarlierBag();
    LoggedOnProgram::SetUp();
  }
  void WriteEarlierBag() {
    // The bag as an earlier run left it, no prop filed: each slot of the macro file named holds props 404 and
    // 505, the face given, colour 3, no decoration (slot 0: face 2).
    const auto bag = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
    std::filesystem::create_directories(bag);
    std::string file;
    for (const auto& [slot, face] : slotFaces) {
      file.resize(size_t(slot + 1) * 42, '\0');
      char* record = file.data() + slot * 42;
      record[2] = char(404 >> 8), record[3] = char(404 & 255);
      record[6] = char(505 >> 8), record[7] = char(505 & 255);
      record[36] = char(face), record[37] = 3;
    }
    std::ofstream(bag / "macro", std::ios::binary) << file;
    for (const char* file : {"KeldarChat.pids", "KeldarChat.props"})
      if (!std::filesystem::exists(bag / file)) std::ofstream(bag / file, std::ios::binary);
  }
  // Starts the program with one of the test libraries preloaded, told how by its setting;
  // the sanitizers' run-time, when the program has one, then stands after it.
  void SetUpPreloaded(const char* library, const std::string& setting) {
    run.extraEnv.push_back("LD_PRELOAD=" + fw::SpecialFolder::ProgramFolder().Child(library).NativePath());
    run.extraEnv.push_back(setting);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const auto kept = asan ? std::optional<std::string>(asan) : std::nullopt;
    setenv("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0").c_str(), 1);
    LoggedOnProgram::SetUp();
    if (kept) setenv("ASAN_OPTIONS", kept->c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
  }
  std::map<int, int> slotFaces { { 0, 2 } };
  std::vector<std::string> Talk() const {
    std::vector<std::string> out;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "xtlk") out.push_back(kc_test::ChatText(m, false));
    return out;
  }
};

TEST_F(ProgramAvatar, ThePropApprovalPromptAnswersTheServer) {
  WaitForStartUpToSettle();
  server.Send(Message(T("json"), R"({"name":"propauth","body":{"ids":[404],"open":1}})", 0, false));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitled(run.pid, "Props waiting for your approval")).has_value(); },
                      20000))
      << "no prompt";
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] {
    for (const auto& line : Talk())
      if (line == "`propauth yes #404") return true;
    return false;
  }, 20000)) << "the answer did not reach the server";
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*window); }, 10000)) << "the prompt stayed up";
  CloseAndExpectCleanEnd();
}

class ProgramAvatarKeys : public ProgramAvatar {
protected:
  ProgramAvatarKeys() { slotFaces = { { 0, 2 }, { 4, 4 }, { 16, 6 }, { 22, 8 } }; }
};

// Each key on the main window as a person presses it: a macro key sends the outfit of its
// slot (told by its face); Alt+F5 sends none, and a line typed after it reaches the server
// as typed, nothing of the function key before it.
TEST_F(ProgramAvatarKeys, MacroAndFaceKeysPutOnWhatTheyNameAndAltWithAFunctionKeyTypesNothing) {
  constexpr unsigned long kAlt = 0xffe9, kShift = 0xffe1, kF5 = 0xffc2, kF11 = 0xffc8;
  const struct {
    const char* what;
    std::vector<unsigned long> chord;
    int face;  // of the slot put on; 0: none
  } keysPressed[] = {
    { "Alt+1, slot 0", { kAlt, 0x31 }, 2 },
    { "F5, slot 4", { kF5 }, 4 },
    { "Shift+F5, slot 16", { kShift, kF5 }, 6 },
    { "Alt+F5, no macro key", { kAlt, kF5 }, 0 },
    { "Shift+F11, slot 22 (F11 alone is full screen)", { kShift, kF11 }, 8 },
  };
  ASSERT_TRUE(FocusMainWindow());
  kc_test::XPointer keys;
  ASSERT_TRUE(keys.Ok());
  int line = 0;
  // A line typed after a key: what reaches the server is what the chat field held before it
  // (held), then the line.
  const auto lineAfterKey = [&](const std::string& held) {
    const std::string typed = "line" + std::to_string(++line);
    ASSERT_TRUE(x.TypeText(typed) && x.PressKey("Return"));
    ASSERT_TRUE(WaitFor([&] {
      const auto said = Talk();
      return std::find_if(said.begin(), said.end(), [&](const std::string& s) { return s.find(typed) != std::string::npos; }) !=
             said.end();
    }, 20000)) << "the line typed after the key did not reach the server";
    const auto said = Talk();
    EXPECT_EQ(std::count(said.begin(), said.end(), held + typed), 1)
        << "the chat field did not hold \"" << held << "\" and the line typed alone";
  };
  for (const auto& k : keysPressed) {
    SCOPED_TRACE(k.what);
    const size_t before = server.ReceivedSize();
    const auto faces = [&] {
      std::vector<int> sent;
      for (const auto& m : kc_test::SplitMessages(server.Received(), false, before))
        if (m.type == "usrD" && m.body.size() >= 24 && uint8_t(m.body[3]) == 3 && uint8_t(m.body[7]) == 2 &&
            uint8_t(m.body[10]) == (404 >> 8) && uint8_t(m.body[11]) == (404 & 255))
          sent.push_back(uint8_t(m.body[1]));
      return sent;
    };
    ASSERT_TRUE(x.FocusSteadily(*window));
    keys.TypeChord(k.chord);
    lineAfterKey("");
    if (HasFatalFailure()) return;
    if (k.face) EXPECT_TRUE(WaitFor([&] { return faces() == std::vector<int> { k.face }; }, 20000)) << "not that slot's outfit";
    else EXPECT_TRUE(faces().empty()) << "an outfit was sent";
  }
  // The keypad's 5 and 0 in the chat field change the face: without Num Lock (the display's
  // default) they type nothing, as its other keys then, and with Num Lock the digit goes on
  // to the field. Num Lock is let go of whatever happens, for the tests after this one.
  constexpr unsigned long kNumLock = 0xff7f;
  struct NumLock {
    kc_test::XPointer& keys;
    bool on = false;
    void Set(bool to) {
      if (on != to) keys.TypeChord({ kNumLock });
      on = to;
    }
    ~NumLock() { Set(false); }
  } numLock { keys };
  const struct {
    const char* what;
    unsigned long keysym;
    bool numLockOn;
    int face;
    const char* typed;  // what the field holds before the line typed after the key
  } keypad[] = {
    { "keypad 5 without Num Lock", 0xff9d, false, 5, "" },
    { "keypad 0 without Num Lock", 0xff9e, false, 0, "" },
    { "keypad 5 with Num Lock", 0xffb5, true, 5, "5" },
  };
  for (const auto& k : keypad) {
    SCOPED_TRACE(k.what);
    numLock.Set(k.numLockOn);
    const size_t before = server.ReceivedSize();
    ASSERT_TRUE(x.FocusSteadily(*window));
    keys.TypeChord({ k.keysym });
    EXPECT_TRUE(WaitFor([&] {
      for (const auto& m : kc_test::SplitMessages(server.Received(), false, before))
        if (m.type == "usrF" && m.body.size() >= 2 && uint8_t(m.body[1]) == k.face) return true;
      return false;
    }, 20000)) << "the face was not changed";
    numLock.Set(false);
    lineAfterKey(k.typed);
    if (HasFatalFailure()) return;
  }
  CloseAndExpectCleanEnd();
}

// The bag holds a red prop 404 and a blue one 505, 44 × 44, both offset 10 to the right;
// slot 0 of the macro file wears them.
class ProgramAvatarMacros : public ProgramAvatar {
protected:
  void SetUp() override {
    namespace bf = kc_test::bagfiles;
    const auto bag = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
    bf::Prop red("red", 404, 0, 220, 20, 20), blue("blue", 505, 0, 20, 20, 220);
    red.dx = blue.dx = 10;
    bf::WriteBag(bag, {red, blue}, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1}}});
    ProgramAvatar::SetUp();  // writes slot 0
  }
  std::string MacroFile() const {
    return kc_test::bagfiles::Read(run.profile / "data" / "KeldarChat" / "PropBag.bundle" / "macro");
  }
};

TEST_F(ProgramAvatarMacros, TheWindowMenuOpensTheMacrosAndSaveStoresTheWornOutfit) {
  ASSERT_TRUE(FocusMainWindow());
  // Put slot 0 on, so that the user wears 404 and 505 with face 2 and colour 3.
  const size_t before = server.ReceivedSize();
  kc_test::XPointer keys;
  ASSERT_TRUE(keys.Ok());
  keys.TypeChord({0xffe9, 0x31});  // Alt_L, 1
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, before))
      if (m.type == "usrD") return true;
    return false;
  }, 20000)) << "the macro was not put on";

  const auto list = OpenMacros();
  ASSERT_TRUE(list) << "no macros window";
  // Row 0 (below the 20-pixel header) shows the outfit: the blue prop over the red one,
  // both at (87 + 10, 87) in the cell.
  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] {
    if (!(shot = x.Grab(*list)) || shot->width < 200 || shot->height < 200) return false;
    const int top = shot->height - 442 + 20;
    return top >= 0 && shot->At(87 + 10 + 22, top + 87 + 22) == 0x1414DCu;
  }, 20000)) << "row 0 does not show the saved outfit";
  const int top = shot->height - 442 + 20;
  // Thin dotted grid lines: along row 0's last pixel line and down the first column's last
  // pixel column, clear of the outfit, one pixel on and one off.
  const auto dotted = [&](int x0, int y0, int dx, int dy) {
    int changes = 0;
    for (int i = 0; i < 40; ++i)
      changes += shot->At(x0 + i * dx, y0 + i * dy) != shot->At(x0 + (i + 1) * dx, y0 + (i + 1) * dy);
    return changes;
  };
  EXPECT_GE(dotted(4, top + 219, 1, 0), 36) << "no dotted line under the row";
  EXPECT_GE(dotted(219, top + 4, 0, 1), 36) << "no dotted line between the columns";

  // A click on the "Key" heading leaves the rows in slot order. Row 1 clicked enables Save;
  // Save writes the worn props, face and colour into slot 1.
  ASSERT_TRUE(x.Click(*list, 250, top - 10));
  ASSERT_TRUE(x.Click(*list, 100, top + 220 + 100));
  ASSERT_TRUE(WaitFor([&] { return x.Click(*list, 20 + 33, shot->height - 442 + 412 + 11) && MacroFile().size() >= 84; },
                      20000))
      << "Save wrote nothing";
  // Row 0's key text is where it was: the heading's click sorted nothing.
  auto after = x.Grab(*list);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Differences(*shot, 222, top, 50, 200), 0) << "the rows moved";
  const std::string slot1 = MacroFile().substr(42, 42);
  EXPECT_EQ(slot1.substr(0, 8), kc_test::bagfiles::BE32(404) + kc_test::bagfiles::BE32(505));
  EXPECT_EQ(slot1.substr(8, 28), std::string(28, '\0'));
  EXPECT_EQ(uint8_t(slot1[36]), 2);
  EXPECT_EQ(uint8_t(slot1[37]), 3);

  // Return in the list puts the selected slot on: the outfit goes to the server again.
  const size_t beforeWear = server.ReceivedSize();
  ASSERT_TRUE(x.Click(*list, 100, top + 220 + 100));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] {
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, beforeWear))
      if (m.type == "usrD") return true;
    return false;
  }, 20000)) << "Return did not put the macro on";
  CloseAndExpectCleanEnd();
}

// Two slots over one bag, all props at the same place. Slot 0 wears a red prop, then one
// whose record crosses a stretch of the props file that fails on read (a worn disk's bad
// block, made by a library preloaded into the program), then a green one: the row shows the
// red one and stops at the failed read, the green one is not drawn over it, and the failure
// is in the crash ring. Slot 1 wears the red prop, then one whose record the props file
// comes to end inside while the program runs, then the green one: the cut prop is skipped,
// the green one is drawn, and nothing is logged.
class ProgramAvatarBrokenBag : public ProgramAvatar {
protected:
  void SetUp() override {
    namespace bf = kc_test::bagfiles;
    bf::Prop red("red", 404, 0, 220, 20, 20), bad("bad", 505, 0, 20, 20, 220), green("green", 606, 0, 20, 200, 20),
        cut("cut", 707, 0, 20, 20, 220);
    red.dx = bad.dx = green.dx = cut.dx = 10;
    // Longer than the stream's 64 KiB window, so that its last bytes are read only for the
    // record itself.
    bad.data = bf::Solid32(20, 20, 220) + std::string(80000, '\0');
    const auto starts = bf::WriteBag(Bag(), {red, bad, green, cut}, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3}}});
    badAt = starts[2] - 100;  // inside the bad prop's picture data, before the green record
    cutAt = starts[3] + 100;  // inside the cut prop's picture
    std::string slots(84, '\0');
    slots.replace(0, 12, bf::BE32(404) + bf::BE32(505) + bf::BE32(606));
    slots.replace(42, 12, bf::BE32(404) + bf::BE32(707) + bf::BE32(606));
    slots[36] = slots[42 + 36] = 2, slots[37] = slots[42 + 37] = 3;
    bf::Put(Bag() / "macro", slots);
    SetUpPreloaded("kc_failing_reads.so", "KC_FAILING_READS=" + (Bag() / "KeldarChat.props").string() + ":" +
                                              std::to_string(badAt) + ":" + BadBlock().string());
  }
  std::filesystem::path Bag() const { return run.profile / "data" / "KeldarChat" / "PropBag.bundle"; }
  // While this file exists, the props file's bad stretch fails on read.
  std::filesystem::path BadBlock() const { return run.profile / "bad-block"; }
  // Whether the props file holds every record its index lists and the start-up has filed
  // its own (its writes have reached the disk).
  bool BagOnDisk() const {
    const std::string index = kc_test::bagfiles::Read(Bag() / "KeldarChat.pids");
    uint64_t end = 0;
    const auto be32 = [&](size_t at) {
      uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v = v << 8 | uint8_t(index[at + size_t(i)]);
      return v;
    };
    for (size_t at = 0; at + 16 <= index.size(); at += 16) end = std::max<uint64_t>(end, uint64_t(be32(at + 8)) + be32(at + 12));
    return index.size() > 4 * 16 && std::filesystem::file_size(Bag() / "KeldarChat.props") == end;
  }
  uint32_t badAt = 0, cutAt = 0;
};

TEST_F(ProgramAvatarBrokenBag, AMacroRowStopsWhereThePropsFileFailsOnRead) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(WaitFor([&] { return BagOnDisk(); }, 20000)) << "the bag's records never reached the disk";
  kc_test::bagfiles::Put(BadBlock(), "");
  std::filesystem::resize_file(Bag() / "KeldarChat.props", cutAt);
  const auto list = OpenMacros();
  ASSERT_TRUE(list) << "no macros window";
  const auto ring = [&] { return ReadText(run.SessionLog().parent_path() / "crashring.log"); };
  EXPECT_TRUE(WaitFor([&] { return ring().find("[BAG] macros CellTextPaint IO 131 row=0") != std::string::npos; }, 20000))
      << "the failed read is not in the crash ring";
  // The prop drawn last at the rows' common place, once either prop shows there.
  const auto shown = [&](int row) {
    uint32_t colour = 0;
    WaitFor([&] {
      const auto shot = x.Grab(*list);
      if (!shot || shot->width < 200 || shot->height < 200) return false;
      const int top = shot->height - 442 + 20 + 220 * row;
      return top >= 0 && ((colour = shot->At(87 + 10 + 22, top + 87 + 22)) == 0xDC1414u || colour == 0x14C814u);
    }, 20000);
    return colour;
  };
  EXPECT_EQ(shown(0), 0xDC1414u) << "the prop after the failed read is drawn, or row 0 shows neither";
  EXPECT_EQ(shown(1), 0x14C814u) << "the prop after the cut one is not drawn, or row 1 shows neither";
  EXPECT_EQ(ring().find("row=1"), std::string::npos) << "the cut prop was logged";
  CloseAndExpectCleanEnd();
}

// The macros window closed with its close box opens again from the menu where it was.
TEST_F(ProgramAvatarMacros, TheMacrosWindowReopensWhereItWasClosed) {
  ASSERT_TRUE(FocusMainWindow());
  auto list = OpenMacros();
  ASSERT_TRUE(list) << "no macros window";
  int mx = 0, my = 0, mw = 0, mh = 0;
  ASSERT_TRUE(x.ScreenRect(*list, mx, my, mw, mh));
  const int nx = mx + 37, ny = my + 23;
  ASSERT_TRUE(x.Move(*list, nx, ny));
  ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*list, mx, my, mw, mh) && mx == nx && my == ny; }, 10000));
  ASSERT_TRUE(x.SendDelete(*list));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Avatar Macros").has_value(); }, 10000));
  list = OpenMacros();
  ASSERT_TRUE(list) << "the macros window does not open again";
  EXPECT_TRUE(WaitFor([&] { return x.ScreenRect(*list, mx, my, mw, mh) && mx == nx && my == ny; }, 10000))
      << "opened at " << mx << "," << my << ", closed at " << nx << "," << ny;
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramAvatarMacros, APastedPictureBecomesPropsThroughTheImportWindow) {
  kc_test::DisplayClipboardLock lock;
  const auto bag = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
  const size_t entriesBefore = kc_test::bagfiles::Read(bag / "KeldarChat.pids").size();
  const size_t recordsBefore = kc_test::bagfiles::Read(bag / "KeldarChat.props").size();
  auto picture = fw::Picture::New(60, 40);
  uint32_t* px = picture->PixelsForWriting();
  std::fill(px, px + 60 * 40, 0xFF20B040u);
  fw::Clipboard::SetPicture(picture);
  ASSERT_TRUE(FocusMainWindow());
  // This process serves the clipboard while the program reads it. The program learns that
  // the clipboard holds a picture only once it has asked this process for its kinds, so
  // Ctrl+V is pressed again until the window comes.
  std::optional<kc_test::XObserver::WindowId> dialog;
  auto pressed = std::chrono::steady_clock::now() - std::chrono::seconds(10);
  ASSERT_TRUE(fw::RunLoopUntil([&] {
    if ((dialog = x.MappedWindowTitled(run.pid, "Import as Avatar"))) return true;
    if (std::chrono::steady_clock::now() - pressed > std::chrono::seconds(2)) {
      x.PressKey("v", true);
      pressed = std::chrono::steady_clock::now();
    }
    return false;
  }, 40000)) << "no import window";
  ASSERT_TRUE(x.FocusSteadily(*dialog));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(fw::RunLoopUntil([&] { return !x.IsMapped(*dialog); }, 20000)) << "OK did not close the window";
  CloseAndExpectCleanEnd();
  ExpectNoToolkitCriticals();
  // The custom format (the default) makes one prop of the whole picture.
  EXPECT_EQ(kc_test::bagfiles::Read(bag / "KeldarChat.pids").size(), entriesBefore + 16);
  EXPECT_GT(kc_test::bagfiles::Read(bag / "KeldarChat.props").size(), recordsBefore + 4900u);
}

// The bag's New > Import file: the picture file typed into the chooser, Return there and in
// "Import as Avatar" makes the props.
TEST_F(ProgramAvatarMacros, APictureFileChosenFromTheBagsNewBecomesProps) {
  const auto bag = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
  const size_t entriesBefore = kc_test::bagfiles::Read(bag / "KeldarChat.pids").size();
  const auto file = run.profile / "chosen.png";
  ASSERT_TRUE(WriteStill(file, 0xFF4020B0u));
  ASSERT_TRUE(FocusMainWindow());
  std::optional<kc_test::XObserver::WindowId> propBag;
  ASSERT_TRUE(WaitFor([&] {
    if (!x.FocusSteadily(*window, 15000, 150) || !x.PressKey("p", true)) return false;
    return WaitFor([&] { return (propBag = x.MappedWindowTitled(run.pid, "Prop Bag")).has_value(); }, 8000);
  }, 40000)) << "Ctrl+P opened no Prop Bag";
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  const auto chooser = ChooseBagNewRow(x, pointer, run.pid, *propBag, kBagNewImportFile, "Select Picture File");
  ASSERT_TRUE(chooser) << "New > Import file opened no chooser";
  std::string why;
  ASSERT_TRUE(OpenInChooser(x, run.pid, *chooser, "Select Picture File", file.string(), why)) << why;
  ASSERT_NO_FATAL_FAILURE(OkInTheImportWindow());
  CloseAndExpectCleanEnd();
  ExpectNoToolkitCriticals();
  EXPECT_EQ(kc_test::bagfiles::Read(bag / "KeldarChat.pids").size(), entriesBefore + 16);
}

// Offered as a list of files alone, and as the desktop's file managers offer it, as text too.
TEST_F(ProgramAvatarMacros, APictureFileDroppedOnTheRoomBecomesProps) {
  const auto bag = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
  const size_t entriesBefore = kc_test::bagfiles::Read(bag / "KeldarChat.pids").size();
  const auto file = run.profile / "dropped.png";
  ASSERT_TRUE(WriteStill(file, 0xFFB04020u));
  ASSERT_TRUE(FocusMainWindow());
  for (const bool asText : {false, true}) {
    SCOPED_TRACE(asText ? "files offered as text too" : "files only");
    kc_test::XFileDrop drop;
    drop.alsoAsText = asText;
    ASSERT_TRUE(drop.Ok());
    // The middle of the room, below the window's bars.
    auto shot = x.Grab(*window);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(drop.Drop(*window, shot->width / 3, shot->height / 3, {file.string()})) << "the room took no drop";
    ASSERT_NO_FATAL_FAILURE(OkInTheImportWindow());
  }
  CloseAndExpectCleanEnd();
  ExpectNoToolkitCriticals();
  EXPECT_EQ(kc_test::bagfiles::Read(bag / "KeldarChat.pids").size(), entriesBefore + 32);
}

TEST_F(ProgramAvatarMacros, ADroppedGifBecomesOneAnimatedProp) {
  const auto bag = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
  const std::string entriesBefore = kc_test::bagfiles::Read(bag / "KeldarChat.pids");
  const auto file = run.profile / "dropped.gif";
  giftest::Write(file, giftest::Bytes(40, 30, {{0, 10}, {1, 20}, {2, 30}}));
  ASSERT_TRUE(FocusMainWindow());
  std::set<kc_test::XObserver::WindowId> shown;
  ASSERT_TRUE(DropOnMainWindow(x, run.pid, *window, file, shown)) << "the room took no drop";
  // First the choice between the automatic import and trimming by hand: Return takes the first.
  std::optional<kc_test::XObserver::WindowId> chooser;
  ASSERT_TRUE(WaitFor([&] {
    for (auto w : x.WindowsOf(run.pid))
      if (!shown.count(w) && x.IsMapped(w)) chooser = w;
    return chooser.has_value();
  }, 20000)) << "no choice came up";
  ASSERT_TRUE(x.FocusSteadily(*chooser));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_NO_FATAL_FAILURE(OkInTheImportWindow());
  CloseAndExpectCleanEnd();
  ExpectNoToolkitCriticals();
  const std::string entries = kc_test::bagfiles::Read(bag / "KeldarChat.pids");
  ASSERT_EQ(entries.size(), entriesBefore.size() + 16);
  const auto be32 = [](const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
  };
  const std::string records = kc_test::bagfiles::Read(bag / "KeldarChat.props");
  const uint32_t start = be32(entries, entries.size() - 8);
  ASSERT_GT(records.size(), size_t(start) + 4904);
  EXPECT_EQ(uint8_t(records[start + 42]) << 8 | uint8_t(records[start + 43]), 2048 | 2) << "one WebP head prop";
  EXPECT_EQ(records.substr(start + 4900, 4), "RIFF");
}

// A video dropped on the room whose first frame's picture memory cannot hold (its pixels,
// once the bridge's bytes of the same size are copied): the import ends with the log's
// out-of-memory line and the not-enough-memory message, and no import window opens.
class ProgramAvatarVideoOutOfMemory : public ProgramAvatar {
protected:
  static constexpr int kWidth = 50, kHeight = 30;
  void SetUp() override {
    WriteEarlierBag();
    SetUpPreloaded("kc_failing_allocation.so",
                   "KC_FAILING_ALLOCATION=" + std::to_string(kWidth * kHeight * 4) + ":1:" + Switch().string());
  }
  // While this file exists, the allocation fails.
  std::filesystem::path Switch() const { return run.profile / "no-memory"; }
};

TEST_F(ProgramAvatarVideoOutOfMemory, ADroppedVideoThatMemoryCannotHoldIsToldAsSuch) {
  if (!kc_test::MakeTestVideo(run.profile / "clip.webm", kc_test::VideoKind::WebM, kWidth, kHeight))
    GTEST_SKIP() << "no video encoder here";
  ASSERT_TRUE(FocusMainWindow());
  std::set<kc_test::XObserver::WindowId> shown;
  ASSERT_TRUE(DropOnMainWindow(x, run.pid, *window, run.profile / "clip.webm", shown)) << "the room took no drop";
  // The choice between the automatic import and trimming by hand; Return takes the first.
  const auto newWindow = [&] {
    std::optional<kc_test::XObserver::WindowId> found;
    WaitFor([&] {
      for (auto w : x.WindowsOf(run.pid))
        if (!shown.count(w) && x.IsMapped(w)) found = w;
      return found.has_value();
    }, 20000);
    if (found) shown.insert(*found);
    return found;
  };
  const auto chooser = newWindow();
  ASSERT_TRUE(chooser) << "no choice came up";
  kc_test::bagfiles::Put(Switch(), "");
  ASSERT_TRUE(x.FocusSteadily(*chooser));
  ASSERT_TRUE(x.PressKey("Return"));
  const auto ring = [&] { return ReadText(run.SessionLog().parent_path() / "crashring.log"); };
  const std::string cancelled = " (" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                ") from clip.webm, import cancelled";
  EXPECT_TRUE(WaitFor([&] {
    const std::string text = ring();
    const size_t at = text.find("[video] out of memory at frame 1 of ");
    return at != std::string::npos && text.find(cancelled, at) < text.find('\n', at);
  }, 20000)) << ring();
  const auto message = newWindow();
  ASSERT_TRUE(message) << "no message came up";
  EXPECT_FALSE(x.MappedWindowTitled(run.pid, "Import as Avatar")) << "the import went on";
  ASSERT_TRUE(x.FocusSteadily(*message));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*message); }, 20000));
  EXPECT_FALSE(x.MappedWindowTitled(run.pid, "Import as Avatar")) << "the import went on";
  CloseAndExpectCleanEnd();
}

// Two screens side by side, 0..480 and 480..1280, both 1024 high; the main window's saved
// place puts it on the second, off that screen's middle.
class ProgramAvatarTwoScreens : public ProgramAvatarMacros {
protected:
  static constexpr const char* kScreens = "0,0,480,1024;480,0,800,1024";
  ProgramAvatarTwoScreens() {
    run.extraEnv.push_back(std::string("KC_SCREENS=") + kScreens);
    WithProfilePrefs(run, [] {
      Pref::KelwinXY = {90, 500, 480, 600};
      Pref::LoadSavePrefs(false);
    });
  }
  std::optional<kc_test::XObserver::WindowId> DropAndWaitForImport(const std::filesystem::path& file, bool chooser) {
    return DropForImport(x, run.pid, *window, file, chooser);
  }
  void ExpectInTheSecondScreensMiddleThenCancel(kc_test::XObserver::WindowId dialog) {
    int dx = 0, dy = 0, dw = 0, dh = 0;
    EXPECT_TRUE(WaitFor([&] {
      return x.ScreenRect(dialog, dx, dy, dw, dh) && std::abs(dx + dw / 2 - 880) <= 2 && std::abs(dy + dh / 2 - 512) <= 2;
    }, 10000)) << "at " << dx << "," << dy << " " << dw << "x" << dh;
    ASSERT_TRUE(x.FocusSteadily(dialog));
    ASSERT_TRUE(x.PressKey("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(dialog); }, 20000)) << "Escape did not close it";
  }
};

TEST_F(ProgramAvatarTwoScreens, BothImportWindowsOpenInTheMiddleOfTheMainWindowsScreen) {
  const auto screens = fw::ScreensListed(kScreens);
  ASSERT_EQ(screens.size(), 2u);
  ASSERT_NE(screens[0].Left, screens[1].Left) << "the two screens stand side by side";
  ASSERT_TRUE(FocusMainWindow());
  int mx = 0, my = 0, mw = 0, mh = 0;
  ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*window, mx, my, mw, mh); }, 10000));
  ASSERT_GE(mx + mw / 2, 480) << "the main window is not on the second screen";
  ASSERT_NE(mx + mw / 2, 880) << "the main window stands in the second screen's middle";

  const auto still = run.profile / "dropped.png";
  ASSERT_TRUE(WriteStill(still, 0xFFB04020u));
  {
    SCOPED_TRACE("the still import");
    auto dialog = DropAndWaitForImport(still, false);
    ASSERT_TRUE(dialog) << "no import window";
    ExpectInTheSecondScreensMiddleThenCancel(*dialog);
  }
  const auto animated = run.profile / "dropped.gif";
  giftest::Write(animated, giftest::Bytes(40, 30, {{0, 10}, {1, 20}, {2, 30}}));
  {
    SCOPED_TRACE("the animated import");
    ASSERT_TRUE(FocusMainWindow());
    auto dialog = DropAndWaitForImport(animated, true);
    ASSERT_TRUE(dialog) << "no animated import window";
    ExpectInTheSecondScreensMiddleThenCancel(*dialog);
  }
  CloseAndExpectCleanEnd();
  ExpectNoToolkitCriticals();
}

}  // namespace
