// The picker on a real display over the real store in a temporary decorations folder:
// its size and place, what its grid draws, the hover preview on a fake clock, deleting and
// importing.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Slider.h"
#include "platform/loop/Loop.h"
#include "props/decorations/DecorationManager.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"
#include "ui/Theme.h"
#include "windows/decorations/DecorationWindow.h"

namespace {

namespace DM = DecorationManager;

struct PickerTest : testing::Test {
  decotest::Store store;
  Pref::Place savedPlace = Pref::decorationWindowXY;
  std::shared_ptr<DecorationWindow> w;
  double clock = 1e6;

  void SetUp() override {
    fw::Application::StartForTests();
    Pref::decorationWindowXY = Pref::Place(4, 0);
    DecorationWindow::Clock = [this] { return clock; };
  }
  void TearDown() override {
    if (w && !w->IsClosed()) w->Close();
    w.reset();
    kc_test::RunPendingCalls();
    DecorationWindow::Clock = nullptr;
    fw::FileDialog::TestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    fw::MessageBoxTestHook = nullptr;
    Pref::decorationWindowXY = savedPlace;
  }
  void Open() {
    w = DecorationWindow::Instance();
    w->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Visible(); }));
    w->refreshList();
  }
  // The grid as its paint draws it, on a picture of the canvas's size.
  std::shared_ptr<fw::Picture> Grid() {
    auto pic = fw::Picture::New(336, 438, 32);
    w->Canvas1_Paint(*pic->Graphics());
    return pic;
  }
  static uint32_t At(fw::Picture& p, int x, int y) { return p.Pixels()[y * p.Width() + x] & 0xFFFFFF; }
  static uint32_t Rgb(fw::Color c) { return c.ToInteger() & 0xFFFFFF; }
  int64_t Stored(const std::string& name, const std::string& bytes, int hoursOld) {
    const int64_t id = DM::ComputeIDFromPNG(bytes);
    store.Write(std::to_string(id) + name, bytes);
    std::filesystem::last_write_time(store.Folder() / (std::to_string(id) + name),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursOld));
    return id;
  }
};

TEST_F(PickerTest, OpensAt380By552AndComesBackWhereItWasClosed) {
  Stored(".png", decotest::Png(40, 10), 1);  // an empty grid opens wide enough for its line
  Open();
  EXPECT_EQ(w->Width(), 380);
  EXPECT_EQ(w->Height(), 552);
  w->Move(40, 60);
  w->Resize(420, 600);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == 420; }));
  w->Close();
  kc_test::RunPendingCalls();
  ASSERT_EQ(Pref::decorationWindowXY.size(), 4u);
  EXPECT_EQ(Pref::decorationWindowXY, (Pref::Place {60, 40, 600, 420}));
  Open();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == 420 && w->Height() == 600; }));
  EXPECT_EQ(w->Width(), 420);
  EXPECT_EQ(w->Height(), 600);
  EXPECT_EQ(w->Left(), 40);
  EXPECT_EQ(w->Top(), 60);
}

TEST_F(PickerTest, TheGridMarksTheWornCellAndAnimatedOnes) {
  const int64_t still = Stored(".png", decotest::Png(40, 10, 0xFF808080), 2);
  const int64_t anim = Stored(".webp", decotest::AnimatedWebP(40, 10, {0xFF00FF00, 0xFFFF0000}, {50, 50}), 1);
  Pref::currentDecorationID = anim;
  Pref::hideDecorations = true;  // the cells' own marks alone
  Open();
  ASSERT_EQ(w->mIDs, (std::vector<int64_t> {anim, still}));
  // The WebP's still picture decoded: now the store knows it is animated.
  DM::RequestPreviewDecode(anim);
  DM::decodeOnePending();
  auto g = Grid();
  const uint32_t accent = Rgb(Theme::GetColor("accent")), border = Rgb(Theme::GetColor("border"));
  const uint32_t cell = Rgb(Theme::GetColor("bg_input"));
  // The worn cell (left) has a 3-pixel outline, the other 1 pixel.
  int accentRun = 0;
  for (int x = 6; x < 14; ++x) accentRun += At(*g, x, 40) == accent;
  EXPECT_EQ(accentRun, 3);
  EXPECT_EQ(At(*g, 172, 40), border);
  EXPECT_EQ(At(*g, 173, 40), cell);
  // The play badge on the animated cell: rows 1, 3, 5, 7, 8, 7, 5, 3, 1 wide at (x + w - 15, y + 12 +- 4).
  const int bx = 8 + 156 - 15, by = 8 + 12;
  const int widths[] = {1, 3, 5, 7, 8, 7, 5, 3, 1};
  for (int k = -4; k <= 4; ++k) {
    int run = 0;
    while (At(*g, bx + run, by + k) == 0xFFFFFF) ++run;
    EXPECT_EQ(run, widths[k + 4]) << "row " << k;
  }
  EXPECT_NE(At(*g, bx - 3, by), cell) << "the badge's dark disc";
  EXPECT_EQ(At(*g, 172 + 156 - 18, by), cell) << "no badge on a still decoration";
}

TEST_F(PickerTest, AnEmptyStoreSaysSo) {
  Open();
  auto g = Grid();
  const uint32_t back = Rgb(Theme::GetColor("bg_panel"));
  int ink = 0;
  for (int y = 12; y < 28; ++y)
    for (int x = 12; x < 120; ++x) ink += At(*g, x, y) != back;
  EXPECT_GT(ink, 20) << "the empty-store text at (12, 24)";
  EXPECT_EQ(w->ScrollBar1()->Maximum(), 0);
  EXPECT_EQ(w->cellAt(20, 20), -1);
}

TEST_F(PickerTest, TheHoverPreviewPlaysOnItsClock) {
  const int64_t still = Stored(".png", decotest::Png(40, 10), 2);
  const int64_t anim =
      Stored(".webp", decotest::AnimatedWebP(40, 10, {0xFF00FF00, 0xFFFF0000, 0xFF0000FF, 0xFFFFFF00}, {40, 40, 40, 40}), 1);
  Open();
  DM::decodeOnePending();  // nothing queued yet: the paint asks for it
  Grid();
  DM::decodeOnePending();
  auto deco = DM::GetByID(anim);
  ASSERT_TRUE(deco && deco->isAnimated);
  w->Canvas1_MouseMove(20, 20);
  EXPECT_EQ(w->mHoverDecoID, anim);
  while (!deco->framesDecoded) DM::DecodeNextDecoFrame();
  // Moved within the cell: nothing changes; the frames arrived meanwhile, the preview starts at 0.
  w->Canvas1_MouseMove(30, 25);
  EXPECT_EQ(w->mBagAnimFrame, 0);
  deco->webpDelays = {0, 40, -3, 40};
  clock += 99000;
  w->bagAnimTick();
  EXPECT_EQ(w->mBagAnimFrame, 0) << "a delay of 0 is 100 ms";
  clock += 1000;
  w->bagAnimTick();
  EXPECT_EQ(w->mBagAnimFrame, 1);
  clock += 40000;
  w->bagAnimTick();
  clock += 100000;
  w->bagAnimTick();
  EXPECT_EQ(w->mBagAnimFrame, 3);
  clock += 40000;
  w->bagAnimTick();
  EXPECT_EQ(w->mBagAnimFrame, 0) << "wraps";
  // Back onto it with its frames decoded: the preview starts half way.
  w->Canvas1_MouseMove(180, 20);
  EXPECT_EQ(w->mHoverDecoID, 0) << "a still decoration plays nothing";
  EXPECT_TRUE(deco->webpFrames.empty()) << "the frames were released";
  DM::EnsureFullyDecoded(anim);
  while (!deco->framesDecoded) DM::DecodeNextDecoFrame();
  w->Canvas1_MouseMove(20, 20);
  EXPECT_EQ(w->mBagAnimFrame, 2);
  ASSERT_TRUE(w->mBagTimer);
  EXPECT_TRUE(w->mBagTimer->Enabled());
  w->Canvas1_MouseExit();
  EXPECT_FALSE(w->mBagTimer->Enabled());
  EXPECT_EQ(w->mHoverDecoID, 0);
  w->Canvas1_MouseMove(20, 20);
  w->Close();
  EXPECT_FALSE(w->mBagTimer) << "closing drops the timer";
  (void)still;
}

TEST_F(PickerTest, TheCellMenuCopiesTheIdAndDeletesAtOnce) {
  const int64_t id = Stored(".png", decotest::Png(40, 10), 1);
  Open();
  auto menu = fw::MenuItem::Create("m");
  ASSERT_TRUE(w->Canvas1_ConstructContextualMenu(*menu, 20, 20));
  ASSERT_EQ(menu->Count(), 4);
  EXPECT_EQ(menu->ItemAt(0)->Caption(), "decoID: " + std::to_string(id));
  EXPECT_EQ(menu->ItemAt(3)->Caption(), "Delete from my computer");
  {
    kc_test::DisplayLock clipboard("clipboard");
    EXPECT_TRUE(w->Canvas1_ContextualMenuAction(*menu->ItemAt(0)));
    EXPECT_EQ(fw::Clipboard::Text(), std::to_string(id));
  }
  EXPECT_FALSE(w->Canvas1_ContextualMenuAction(*menu->ItemAt(1))) << "the separator does nothing";
  std::string asked;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    asked = d.Message;
    return &d.CancelButton;
  };
  EXPECT_TRUE(w->Canvas1_ContextualMenuAction(*menu->ItemAt(3)));
  EXPECT_EQ(asked, "") << "the choice is the user's say: no question";
  EXPECT_FALSE(store.Has(std::to_string(id) + ".png"));
  EXPECT_TRUE(w->mIDs.empty());
  auto none = fw::MenuItem::Create("n");
  EXPECT_FALSE(w->Canvas1_ConstructContextualMenu(*none, 20, 20)) << "no cell, no menu";
}

// A picture dropped into the folder with its extension in capitals is listed; its cell's
// Delete removes the file, so the picker's next activation, which scans the folder again,
// does not bring it back.
TEST_F(PickerTest, DeleteRemovesAPictureWhateverTheCaseOfItsExtension) {
  for (const char* extension : {".PNG", ".WebP"}) {
    const std::string bytes = std::string(extension) == ".PNG"
                                  ? decotest::Png(40, 10)
                                  : decotest::AnimatedWebP(40, 10, {0xFF00FF00, 0xFFFF0000}, {40, 40});
    const int64_t id = Stored(extension, bytes, 1);
    store.Write(std::to_string(id) + ".dat", "c\npng\nCaps\n1\nme");
    Open();
    w->Event_Activate();  // the file came after the first scan
    ASSERT_EQ(w->mIDs, std::vector<int64_t> {id}) << extension;
    auto menu = fw::MenuItem::Create("m");
    ASSERT_TRUE(w->Canvas1_ConstructContextualMenu(*menu, 20, 20));
    ASSERT_EQ(menu->ItemAt(3)->Caption(), "Delete from my computer");
    EXPECT_TRUE(w->Canvas1_ContextualMenuAction(*menu->ItemAt(3)));
    EXPECT_FALSE(store.Has(std::to_string(id) + extension)) << extension;
    EXPECT_FALSE(store.Has(std::to_string(id) + ".dat")) << extension;
    w->Event_Activate();
    EXPECT_TRUE(w->mIDs.empty()) << extension << " came back with the next scan";
    EXPECT_FALSE(DM::GetByID(id)) << extension;
  }
}

TEST_F(PickerTest, ImportWearsTheNewDecorationAndAFailureSaysSo) {
  Open();
  const std::string png = decotest::Png(50, 12, 0xFF336699);
  store.Write("../sunset.png", png);
  std::vector<std::string> boxes;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    boxes.push_back(text);
    return true;
  };
  std::string chosen = (store.data / "sunset.png").string();
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    EXPECT_EQ(d.Title, "Select decoration image (PNG, WebP, GIF, JPG, MP4, etc)");
    return chosen;
  };
  w->btnImport_Action();
  const int64_t id = DM::ComputeIDFromPNG(png);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Pref::currentDecorationID, id);
  EXPECT_EQ(DM::GetByID(id)->Name, "sunset");
  EXPECT_EQ(w->mIDs, std::vector<int64_t> {id});
  // A directory that looks like a picture cannot be read: the failure box, no crash.
  std::filesystem::create_directories(store.data / "broken.png");
  chosen = (store.data / "broken.png").string();
  w->btnImport_Action();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Could not import this file.", 0), 0u);
  // A video past 1920 a side is refused before anything is imported.
  const auto video = store.data / "wide.webm";
  if (kc_test::MakeTestVideo(video, kc_test::VideoKind::WebM, 1921, 1080, 25, 2)) {
    chosen = video.string();
    w->btnImport_Action();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("resolution is too high"), std::string::npos);
  }
}

}  // namespace
