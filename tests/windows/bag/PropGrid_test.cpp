// The grid over a real bag in a temporary folder: view order, filter and reload, read
// failures, thumbnails from the disk cache or decoded and saved, and what a paint draws.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "props/BagThumbCache.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/BagFiles.h"
#include "tests/windows/bag/BagFailureLines.h"
#include "ui/Theme.h"
#include "windows/bag/PropGrid.h"

namespace {

namespace bf = kc_test::bagfiles;

struct GridOnBag : bagtest::BagFixture {
  std::vector<bf::Prop> props;
  std::shared_ptr<PropGrid> grid;
  double clock = 1e6;
  int readFailedEvents = 0, selectionEvents = 0;

  void SetUp() override {
    fw::Application::StartForTests();
    BagFixture::SetUp();
    BagThumbCache::Reset();
    grid = std::make_shared<PropGrid>();
    grid->SetBounds(0, 0, 300, 200);
    grid->Clock = [this] { return clock += 10; };
    grid->BagReadFailed = [this] { ++readFailedEvents; };
    grid->SelectionChanged = [this] { ++selectionEvents; };
  }
  void TearDown() override {
    grid.reset();
    BagThumbCache::Reset();
    BagFixture::TearDown();
  }
  // Props "p0".."pN-1" in the main category, each its own colour.
  void makeBag(int n, std::vector<std::string> names = {}) {
    std::vector<size_t> all;
    for (int i = 0; i < n; ++i) {
      bf::Prop p;
      p.name = i < int(names.size()) ? names[size_t(i)] : "p" + std::to_string(i);
      p.id = 500 + i;
      p.crc = 0x1000u + uint32_t(i);
      p.r = uint8_t(40 + i * 3), p.g = uint8_t(200 - i), p.b = uint8_t(i * 5);
      props.push_back(p);
      all.push_back(size_t(i));
    }
    bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", all}});
    reopen();
    grid->SetCategory(1);
  }
  std::shared_ptr<fw::Picture> paint() {
    auto pic = fw::Picture::New(grid->Width(), grid->Height(), 32);
    grid->PaintAll(*pic->Graphics());
    return pic;
  }
  void loadAll() {
    for (int i = 0; i < 100 && !grid->Wanted().empty(); ++i) grid->LoadTick();
  }
  static uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }
};

TEST_F(GridOnBag, ViewIsNewestFirstAndFiltersByName) {
  makeBag(5, {"Red Hat", "blue hat", "scarf", "", "HATBOX"});
  EXPECT_EQ(grid->ItemCount(), 5);
  EXPECT_EQ(grid->CatIndexAt(0), 4);
  EXPECT_EQ(grid->CatIndexAt(5), -1);
  grid->SetFilterText("HAT");
  EXPECT_EQ(grid->ItemCount(), 3);
  EXPECT_EQ(grid->mView, (std::vector<int64_t> {4, 1, 0})) << "case is ignored, the empty name never matches";
  grid->ScrollTo(0);
  grid->SetFilterText("hat");
  EXPECT_EQ(grid->ItemCount(), 3);
  grid->SetCategory(0);
  EXPECT_EQ(grid->ItemCount(), 0) << "the trash is empty";
  grid->SetCategory(1);
  EXPECT_EQ(grid->ItemCount(), 3) << "the filter stays across categories";
  grid->SetFilterText("");

  // A reload keeps the selection while the count is unchanged, drops it when a prop came.
  grid->SelectCats({3, 2});
  const int before = selectionEvents;
  grid->Reload(true);
  EXPECT_EQ(grid->SelectedIndexes(), (std::vector<int64_t> {3, 2}));
  EXPECT_EQ(selectionEvents, before);
  PropM::PropCatagories[1]->SaveProp(props[2].id, props[2].crc, true);  // a second entry
  grid->Reload(true);
  EXPECT_TRUE(grid->SelectedIndexes().empty());
  EXPECT_EQ(selectionEvents, before + 1);
  EXPECT_EQ(grid->ItemCount(), 6);
}

TEST_F(GridOnBag, UnreadablePropsAreLoggedEachAndReportedOnce) {
  makeBag(2);
  auto& cat = *PropM::PropCatagories[1];
  for (int i = 0; i < 50; ++i) {
    cat.catID.push_back(9000 + i);
    cat.catCRC.push_back(1);
    cat.catStart.push_back(int64_t(1) << 30);  // far past the data file's end
    cat.catLen.push_back(7788);
  }
  grid->Reload(false);
  grid->SetShowTags(true);
  paint();  // the badges read every visible prop's flags
  grid->SetFilterText("x");  // the filter reads every name
  EXPECT_EQ(grid->ItemCount(), 0);
  EXPECT_EQ(logged("could not read the name of prop"), 50);
  EXPECT_EQ(readFailedEvents, 1);
  EXPECT_EQ(grid->PropName(51), "");
  EXPECT_EQ(grid->PropName(-1), "");
}

// A failure its handler catches is logged once, with the frames where it was raised joined
// by " < " (1500 characters at most), which a bug report sends on in the crash log.
TEST_F(GridOnBag, AFailureIsLoggedOnceWithTheFramesWhereItWasRaised) {
  makeBag(3);
  paint();  // asks for the visible cells' thumbnails
  ASSERT_FALSE(grid->Wanted().empty());
  const fw::IOException raised("the clock broke");
  ASSERT_FALSE(raised.Stack().empty());
  grid->Clock = [&]() -> double { throw raised; };
  grid->LoadTick();
  grid->LoadTick();
  EXPECT_EQ(logged("[PROPGRID] "), 1) << "only the first failure";
  EXPECT_EQ(kc_test::CrashLineAfter("[PROPGRID] " + grid->Name() + " failed in LoadTick: IOException the clock broke | "),
            kc_test::FramesAsLogged(raised))
      << Globals::DumpCrashLog();
}

TEST_F(GridOnBag, ThumbnailsComeFromTheDiskCacheElseAreDecodedAndSaved) {
  makeBag(3);
  // Prop 2 has a thumbnail of another colour on disk already.
  auto cached = std::make_shared<MyPicture>(44, 44);
  {
    auto g = cached->mNativePic->Graphics();
    g->SetForeColor(fw::Color::RGB(250, 250, 0));
    g->FillRect(0, 0, 44, 44);
  }
  BagThumbCache::Save(props[2].id, int32_t(props[2].crc), cached);
  auto first = paint();
  EXPECT_EQ(grid->Wanted(), (std::vector<int64_t> {2, 1, 0}));
  EXPECT_TRUE(grid->LoaderOn());
  const uint32_t placeholder = rgb(first->Pixels()[30 * 300 + 18 + 30]);
  EXPECT_NE(placeholder, rgb(first->Pixels()[2 * 300 + 2])) << "a missing thumbnail shows the placeholder";
  loadAll();
  EXPECT_FALSE(grid->LoaderOn());
  EXPECT_TRUE(BagThumbCache::HasOnDisk(props[0].id, int32_t(props[0].crc))) << "a decoded thumbnail is saved";
  auto drawn = paint();
  auto px = [&](int64_t pos) { return rgb(drawn->Pixels()[30 * 300 + 18 + pos * 66 + 30]); };
  EXPECT_EQ(px(0), 0xFAFA00u) << "the cached picture, not the decoded one";
  EXPECT_EQ(px(2), (uint32_t(props[0].r) << 16) | (uint32_t(props[0].g) << 8) | props[0].b);

  grid->ForgetAllThumbs();
  EXPECT_EQ(grid->HeldThumbs(), 0);
  for (int i = 0; i < 1501; ++i) grid->mThumbs["x" + std::to_string(i)] = nullptr;
  paint();
  EXPECT_EQ(grid->HeldThumbs(), 0) << "more than 1500 held thumbnails are dropped at the next paint";
}

TEST_F(GridOnBag, PaintShowsFramesBadgesPicksDropMarkEmptyTextAndBar) {
  makeBag(12);
  grid->SetBounds(0, 0, 300, 150);  // 12 props in 4 columns need a bar
  paint();
  loadAll();
  const fw::Color accent = Theme::GetColor("accent");
  const uint32_t accentRGB = (uint32_t(accent.red) << 16) | (uint32_t(accent.green) << 8) | accent.blue;
  grid->mFocused = true;
  grid->SelectOnlyCat(11);
  grid->mDropPos = 2;
  auto pic = paint();
  auto at = [&](int64_t x, int64_t y) { return rgb(pic->Pixels()[y * pic->Width() + x]); };
  const int64_t left = grid->mLeft;
  EXPECT_EQ(grid->mCols, 4);
  EXPECT_EQ(at(left + 20, 66 - 3), accentRGB) << "the selected cell's bar";
  EXPECT_EQ(at(left + 2 * 66, 30), accentRGB) << "the drop mark before position 2";
  EXPECT_EQ(at(300 - 14, 75), [] {
    const fw::Color b = Theme::GetColor("border");
    return (uint32_t(b.red) << 16) | (uint32_t(b.green) << 8) | b.blue;
  }()) << "the scroll bar's edge line";

  // Ordered picks draw their number in an accent pill at the cell's top left.
  grid->SetOrderedPick(true);
  grid->TogglePick(1);
  pic = paint();
  EXPECT_EQ(at(left + 66 + 5, 5 + 5), accentRGB);

  // Badges: a dark pill at the bottom right of a cell whose prop carries the bits.
  grid->mFlags[11] = 0x4 | 0x10 | 0x800 | 0x20;
  grid->SetShowTags(true);
  grid->SetOrderedPick(false);
  pic = paint();
  EXPECT_EQ(at(left + 66 - 8, 66 - 6), 0x333333u);

  grid->SetCategory(0);
  grid->SetEmptyText("No props here.");
  pic = paint();
  int64_t textPixels = 0;
  for (int64_t y = 10; y < 30; ++y)
    for (int64_t x = 0; x < 300; ++x) textPixels += at(x, y) != at(1, 1);
  EXPECT_GT(textPixels, 20) << "the empty text";
}

TEST(PropGridBlend, MixesChannelsTowardTheSecond) {
  const fw::Color black = fw::Color::RGB(0, 0, 0), white = fw::Color::RGB(255, 255, 255);
  EXPECT_EQ(PropGrid::Blend(black, white, 0.55), fw::Color::RGB(0x8C, 0x8C, 0x8C));
  EXPECT_EQ(PropGrid::Blend(black, white, 0.6), fw::Color::RGB(0x99, 0x99, 0x99));
  EXPECT_EQ(PropGrid::Blend(black, white, 0), black);
}

}  // namespace
