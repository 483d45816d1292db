// The smiley window's colour grid and set listing without a display, and its faces with
// no own user in a real X display: grey on the buttons, in colour everywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "props/PropSmileys.h"
#include "tests/support/TestEnv.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/small/smileys.h"

namespace {

namespace fs = std::filesystem;

// The expected cells describe a grid of 8 columns by 2 rows inside a 1-pixel border: (138 - 2) / 8
// = 17 pixels per column and (48 - 2) / 2 = 23 per row. So x = 17 is still column 0 and x = 18
// starts column 1, while y = 24 starts the second row at cell 8. Points on the border or outside
// it give -1.
TEST(SmileyGrid, PointsFindTheirCell) {
  struct Case {
    int64_t x, y, cell;
  } cases[] = {{1, 1, 0},    {17, 1, 0},   {18, 1, 1},   {52, 10, 3}, {69, 10, 4},  {120, 23, 7},
               {1, 24, 8},   {136, 46, 15}, {0, 0, -1},  {137, 10, -1}, {10, 47, -1}, {-5, 10, -1},
               {200, 10, -1}};
  for (const auto& c : cases) EXPECT_EQ(smileys::CellAt(138, 48, c.x, c.y), c.cell) << c.x << "," << c.y;
}

// The colours are opaque ARGB. With 16 cells round the circle each is 22.5 degrees, so cell 4 is
// at 90 degrees and cell 8 at 180, which is cyan, opposite the red of cell 0.
TEST(SmileyGrid, CellsRunRoundTheHueCircle) {
  EXPECT_EQ(smileys::CellColour(0), 0xFFFF0000u);
  EXPECT_EQ(smileys::CellColour(4), 0xFF80FF00u) << "a quarter round: yellow-green";
  EXPECT_EQ(smileys::CellColour(8), 0xFF00FFFFu);
}

// Points the two global folders at a fresh temporary tree, so that a test decides which set
// folders exist. The globals are shared by the whole program and have to be put back after each
// test.
class SmileySets : public ::testing::Test {
protected:
  void SetUp() override {
    dir = kc_test::FreshFolder("smileysets");
    saved = Globals::App.ResourceFiles;
    savedSupport = Globals::App.UserSupport;
    fs::create_directories(dir / "Interface Graphics");
    fs::create_directories(dir / "data");
    Globals::App.ResourceFiles = fw::FolderItem((dir / "Interface Graphics").string());
    Globals::App.UserSupport = fw::FolderItem((dir / "data").string());
  }
  void TearDown() override {
    Globals::App.ResourceFiles = saved;
    Globals::App.UserSupport = savedSupport;
  }
  // The file holds one byte and is no picture, so a test built on it can check names and lookup
  // but not the drawing of a set.
  void Put(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    std::ofstream(folder / name) << "x";
  }
  // These four paths are in the order in which the folders are searched. Two of them lie below
  // "Interface Graphics", so removing that folder removes both.
  fs::path Beside() const { return dir / "Smiley Sets"; }
  fs::path Inside() const { return dir / "Interface Graphics" / "Smiley Sets"; }
  fs::path Resources() const { return dir / "Interface Graphics" / "Resources" / "Smiley Sets"; }
  fs::path Support() const { return dir / "data" / "Smiley Sets"; }
  fs::path dir;
  fw::FolderItem saved, savedSupport;
};

// Only the first "Smiley Sets" folder that exists is listed: beside the resources, inside
// them, under their "Resources", then the user's data folder. Each listed set is the one
// the loader reads.
TEST_F(SmileySets, TheFirstSetsFolderThatExistsIsListed) {
  struct Case {
    const char* what;
    bool beside, inside, resources, support;
    std::vector<std::string> listed;
  } cases[] = {
      {"beside and inside", true, true, true, true, {"Big.PNG", "beside.png"}},
      {"inside and under Resources", false, true, true, true, {"inside.png"}},
      {"under Resources alone", false, false, true, true, {"resources.png"}},
      {"the user's folder alone", false, false, false, true, {"support.png"}},
      {"none", false, false, false, false, {}},
  };
  // Each case starts from an empty tree, because a folder left by the case before would be found
  // first and hide the one under test. "Interface Graphics" is made again at once, as
  // ResourceFiles points to it.
  for (const auto& c : cases) {
    fs::remove_all(Beside());
    fs::remove_all(dir / "Interface Graphics");
    fs::remove_all(Support());
    fs::create_directories(dir / "Interface Graphics");
    // Of these four files two may be listed: the hidden file and the text file must drop out, and
    // the extension counts in capitals too.
    if (c.beside) {
      Put(Beside(), "beside.png");
      Put(Beside(), "Big.PNG");
      Put(Beside(), ".hidden.png");
      Put(Beside(), "notes.txt");
    }
    if (c.inside) Put(Inside(), "inside.png");
    if (c.resources) Put(Resources(), "resources.png");
    if (c.support) Put(Support(), "support.png");
    auto sets = smileys::ListSets();
    // The listing promises no order, so it is sorted by bytes before comparing. Capitals come
    // first, which is why the table has "Big.PNG" before "beside.png".
    std::sort(sets.begin(), sets.end());
    EXPECT_EQ(sets, c.listed) << c.what;
    for (const auto& name : sets) {
      // Starts as true, so the check below passes only if the lookup itself clears it.
      bool fellBack = true;
      auto f = PropM::FindSmileySet(name, &fellBack);
      EXPECT_FALSE(fellBack) << c.what << ": " << name;
      EXPECT_TRUE(fw::String::Equals(f.Name(), name)) << c.what << ": " << name;
    }
  }
}

// The window lists its sets when it opens.
TEST_F(SmileySets, TheOpenedWindowListsTheSetsBesideTheResourcesOnly) {
  fw::Application::StartForTests();
  Put(Beside(), "beside.png");
  Put(Inside(), "inside.png");
  auto w = smileys::Instance();
  // The window opens from the event loop, so its popup menu can be read only after open has been
  // set.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->open; }));
  std::vector<std::string> rows;
  for (int64_t r = 0; r < w->PopupMenu1->RowCount(); ++r) rows.push_back(w->PopupMenu1->RowValueAt(r));
  EXPECT_EQ(rows, std::vector<std::string>{"beside.png"});
  // One round of events after closing lets the window finish while the fixture's folders are still
  // in place.
  w->Close();
  fw::DoEvents(1);
}

// Takes the colours of a cached face before the window exists, lets the window build its grey
// buttons from the same face, then fetches the face again. Greying has to work on a copy, or every
// other user of the cached picture would see it grey.
TEST(SmileyWindow, WithNoOwnUserTheButtonsAreGreyAndTheCachedFacesKeepTheirColours) {
  fw::Application::StartForTests();
  auto saved = Globals::App.ResourceFiles;
  Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  const auto before = PropM::GetSmiley(0, 0);
  ASSERT_TRUE(before && before->RBPicture(true));
  auto shared = before->RBPicture(true);
  // The pixels are copied out because the pointer refers to the shared picture: comparing that
  // with itself later would hide a change made in place.
  const std::vector<uint32_t> colours(shared->Pixels(), shared->Pixels() + shared->Width() * shared->Height());
  auto w = smileys::Instance();
  fw::DoEvents(10);
  auto icon = w->BevelButton1(0)->Icon();
  ASSERT_TRUE(icon);
  int grey = 0, coloured = 0;
  for (int64_t i = 0; i < icon->Width() * icon->Height(); ++i) {
    const uint32_t p = icon->Pixels()[i];
    // Pixels with an alpha below 200 are left out, so only the nearly opaque part of the face is
    // judged and not its soft edge.
    if (p >> 24 < 200) continue;
    const bool g = ((p >> 16) & 255) == ((p >> 8) & 255) && ((p >> 8) & 255) == (p & 255);
    (g ? grey : coloured)++;
  }
  // The lower bound keeps an empty or fully transparent icon from passing, since that would have
  // no coloured pixels either.
  EXPECT_GT(grey, 100);
  EXPECT_EQ(coloured, 0);
  auto after = PropM::GetSmiley(0, 0)->RBPicture(true);
  EXPECT_EQ(std::vector<uint32_t>(after->Pixels(), after->Pixels() + after->Width() * after->Height()), colours)
      << "the picture rooms draw turned grey";
  w->Close();
  fw::DoEvents(1);
  Globals::App.ResourceFiles = saved;
}

}  // namespace
