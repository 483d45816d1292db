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
#include "windows/small/smileys.h"

namespace {

namespace fs = std::filesystem;

TEST(SmileyGrid, PointsFindTheirCell) {
  struct Case {
    int64_t x, y, cell;
  } cases[] = {{1, 1, 0},    {17, 1, 0},   {18, 1, 1},   {52, 10, 3}, {69, 10, 4},  {120, 23, 7},
               {1, 24, 8},   {136, 46, 15}, {0, 0, -1},  {137, 10, -1}, {10, 47, -1}, {-5, 10, -1},
               {200, 10, -1}};
  for (const auto& c : cases) EXPECT_EQ(smileys::CellAt(138, 48, c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(SmileyGrid, CellsRunRoundTheHueCircle) {
  EXPECT_EQ(smileys::CellColour(0), 0xFFFF0000u);
  EXPECT_EQ(smileys::CellColour(4), 0xFF80FF00u) << "a quarter round: yellow-green";
  EXPECT_EQ(smileys::CellColour(8), 0xFF00FFFFu);
}

class SmileySets : public ::testing::Test {
protected:
  void SetUp() override {
    dir = kc_test::FreshFolder("smileysets");
    saved = Globals::App.ResourceFiles;
    fs::create_directories(dir / "Interface Graphics");
    Globals::App.ResourceFiles = fw::FolderItem((dir / "Interface Graphics").string());
  }
  void TearDown() override { Globals::App.ResourceFiles = saved; }
  void Put(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    std::ofstream(folder / name) << "x";
  }
  fs::path dir;
  fw::FolderItem saved;
};

TEST_F(SmileySets, EveryListedSetIsTheOneTheLoaderFinds) {
  const fs::path inside = dir / "Interface Graphics" / "Smiley Sets", beside = dir / "Smiley Sets";
  Put(inside, "defaultsmileys.png");
  Put(beside, "DefaultSmileys.png");  // the loader reads the one inside first
  Put(beside, "Big.PNG");
  Put(beside, ".hidden.png");
  Put(beside, "notes.txt");
  Put(dir / "Interface Graphics" / "Resources" / "Smiley Sets", "extra.png");
  auto sets = smileys::ListSets();
  std::sort(sets.begin(), sets.end());
  EXPECT_EQ(sets, (std::vector<std::string>{"Big.PNG", "defaultsmileys.png", "extra.png"}));
  for (const auto& name : sets) {
    bool fellBack = true;
    auto f = PropM::FindSmileySet(name, &fellBack);
    EXPECT_FALSE(fellBack) << name;
    EXPECT_TRUE(fw::String::Equals(f.Name(), name)) << name;
  }
  EXPECT_EQ(PropM::FindSmileySet("defaultsmileys.png").NativePath(), (inside / "defaultsmileys.png").string());
}

TEST(SmileyWindow, WithNoOwnUserTheButtonsAreGreyAndTheCachedFacesKeepTheirColours) {
  fw::Application::StartForTests();
  auto saved = Globals::App.ResourceFiles;
  Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  const auto before = PropM::GetSmiley(0, 0);
  ASSERT_TRUE(before && before->RBPicture(true));
  auto shared = before->RBPicture(true);
  const std::vector<uint32_t> colours(shared->Pixels(), shared->Pixels() + shared->Width() * shared->Height());
  auto w = smileys::Instance();
  fw::DoEvents(10);
  auto icon = w->BevelButton1(0)->Icon();
  ASSERT_TRUE(icon);
  int grey = 0, coloured = 0;
  for (int64_t i = 0; i < icon->Width() * icon->Height(); ++i) {
    const uint32_t p = icon->Pixels()[i];
    if (p >> 24 < 200) continue;
    const bool g = ((p >> 16) & 255) == ((p >> 8) & 255) && ((p >> 8) & 255) == (p & 255);
    (g ? grey : coloured)++;
  }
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
