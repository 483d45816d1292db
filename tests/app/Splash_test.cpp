// The splash picture: which file, where the notice goes, and fresh pictures every call.
#include "tests/app/AppFixture.h"

#include "app/Splash.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"
#include "platform/files/SpecialFolder.h"

namespace kc_app_test {
namespace {

class SplashTest : public AppTest {
public:
  void SetUp() override {
    AppTest::SetUp();
    resources = program / "Interface Graphics";
    Globals::App.ResourceFiles = fw::FolderItem(resources.string());
    fs::create_directories(root / "data");
    Globals::SetDataFolder(fw::FolderItem((root / "data").string()));
  }
  // A plain black picture file of the given size.
  void MakePicture(const std::string& name, int64_t w, int64_t h) {
    auto pic = fw::Picture::New(w, h, 24);
    auto g = pic->Graphics();
    g->SetForeColor(fw::Color::RGB(0, 0, 0));
    g->FillRect(0, 0, double(w), double(h));
    std::string bytes = pic->ToData(fw::Picture::FormatPNG).ToString();
    WriteText(resources / name, bytes);
  }
  std::string Ring() {
    Globals::CrashRingFlush();
    return ReadText(root / "data" / "logs" / "crashring.log");
  }
  fs::path resources;
};

TEST(SplashPlace, TheTextEndsAtTheRightEdgeTwoPixelsAboveTheBottom) {
  const auto at = Pref::SplashTextOrigin(1000, 600, 300, 18);
  EXPECT_EQ(at.x, 700);
  EXPECT_EQ(at.y, 580);
  EXPECT_LT(Pref::SplashTextOrigin(100, 600, 300, 18).x, 0);  // cut off on the left, not wrapped
  EXPECT_NE(Pref::SplashText().find(" [Linux x64]"), std::string::npos);
  // The line names the year and the rights holder between the two texts.
  EXPECT_EQ(Pref::SplashText().rfind("Copyright \xC2\xA9 20", 0), 0u) << Pref::SplashText();
  EXPECT_NE(Pref::SplashText().find(". All rights reserved. [Linux"), std::string::npos) << Pref::SplashText();
}

TEST_F(SplashTest, TheReplacerWinsAndTheNoticeIsDrawnBottomRight) {
  MakePicture("startupwinsplash.png", 400, 300);
  MakePicture("startupwinsplash-replacer.png", 1000, 600);
  auto pic = Pref::getSplash(false);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 1000);
  EXPECT_EQ(pic->Height(), 600);
  const std::string ring = Ring();
  EXPECT_NE(ring.find("[getSplash] found startupwinsplash-replacer.png path=" + (resources / "startupwinsplash-replacer.png").string()),
            std::string::npos);
  EXPECT_NE(ring.find("on an image of 1000x600"), std::string::npos);
  // White text lies in the bottom-right band and nowhere near the top left.
  auto* s = pic->RGBSurface();
  int lit = 0, litTopLeft = 0;
  for (int64_t y = 0; y < 600; ++y)
    for (int64_t x = 0; x < 1000; ++x) {
      const bool white = s->Pixel(x, y).red > 128;
      if (white && x >= 600 && y >= 560) ++lit;
      if (white && (x < 500 || y < 500)) ++litTopLeft;
    }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(litTopLeft, 0);
  // Two calls, two pictures.
  auto again = Pref::getSplash(true);
  ASSERT_TRUE(again);
  EXPECT_NE(again.get(), pic.get());
}

TEST_F(SplashTest, FallsBackToThePlainFileAndGivesNoneWithoutEither) {
  MakePicture("startupwinsplash.png", 320, 200);
  auto pic = Pref::getSplash(false);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 320);
  EXPECT_NE(Ring().find("[getSplash] found startupwinsplash.png"), std::string::npos);
  fs::remove(resources / "startupwinsplash.png");
  EXPECT_FALSE(Pref::getSplash(false));
  EXPECT_NE(Ring().find("[getSplash] neither startupwinsplash-replacer.png nor startupwinsplash.png exist under "
                        "ResourceFiles=" + resources.string()),
            std::string::npos);
}

// An empty or damaged splash file is logged and gives no picture: a plain background.
TEST_F(SplashTest, ADamagedFileGivesNoPictureAndALogLine) {
  for (const std::string& bytes : {std::string(), std::string("\x89PNG\r\n\x1a\n not really")}) {
    WriteText(resources / "startupwinsplash.png", bytes);
    EXPECT_FALSE(Pref::getSplash(false)) << bytes.size();
  }
  EXPECT_NE(Ring().find("[getSplash] MyPicture(f) failed: p.mNativePic is nil after load"), std::string::npos);
}

TEST(SplashShipped, TheProgramShipsItsOwnSplash) {
  const fw::FolderItem shipped =
      fw::SpecialFolder::ProgramFolder().Child("Interface Graphics").Child("startupwinsplash.png");
  ASSERT_TRUE(shipped.Exists());
  auto pic = fw::Picture::Open(shipped.NativePath());
  EXPECT_EQ(pic->Width(), 900);
}

}  // namespace
}  // namespace kc_app_test
