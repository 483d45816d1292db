// The animated prop editor as app/main.cpp installs it: the bag windows' edit of an
// animated prop and their blank animation, the file import's "Manual" choice for an
// animated WebP and for a video, and the in-use guard that brings the open editor forward.
#include <gtest/gtest.h>

#include <fstream>

#include "app/PropEditorAdvancedSide.h"
#include "app/PropImportSide.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "graphics/libmf.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "tests/app/AppFixture.h"
#include "tests/support/VideoFixture.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/bag/BagPanel.h"
#include "windows/propwindow/PropWindow.h"

namespace kc_app_test {
namespace {

std::vector<std::shared_ptr<MyPicture>> Frames(size_t n) {
  std::vector<std::shared_ptr<MyPicture>> out;
  for (size_t i = 0; i < n; ++i) {
    auto p = MyPicture::New(60, 40, GdiPlus::Format32bppARGB);
    uint32_t* px = p->mNativePic->PixelsForWriting();
    std::fill(px, px + 60 * 40, 0xFF102030u + uint32_t(i) * 0x00200000u);
    out.push_back(p);
  }
  return out;
}

class AnimEditorSide : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenFreshDiskBag();
    PropM::CurrentCatagoryIndex = 1;
    InstallPropEditorAdvanced();
    // "Manual Trim" in the import's question.
    fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.AlternateActionButton; };
  }
  void TearDown() override {
    if (auto w = PropEditorAdvanced::IfOpen()) w->Close();
    kc_test::RunLoopUntil([] { return !PropM::propEditorOpen; }, 5000);
    fw::MessageDialog::TestHook = nullptr;
    BagPanel::Editors().Animated = nullptr;
    BagPanel::Editors().Blank = nullptr;
    PropWindowServices::Install(nullptr);
    PropM::SetImportServices(nullptr);
    PropM::ResetBagStore();
    AppTest::TearDown();
  }
};

TEST_F(AnimEditorSide, TheBagWindowsOpenTheEditorOnAPropOrABlankCanvas) {
  const auto frames = Frames(3);
  const auto webp = WebPCodec::EncodeAnimated(frames, {100, 100, 100}, 90, 0);
  const auto made = PropM::makepasteLARGEprops(frames[0], PropM::PropFormatWebP, true, webp, 100, 0, 0, "Anim");
  ASSERT_TRUE(made.filed);
  const int64_t index = int64_t(PropM::PBid.size()) - 1;
  ASSERT_TRUE(BagPanel::Editors().Animated);
  BagPanel::Editors().Animated(index, int32_t(made.id));
  auto w = PropEditorAdvanced::IfOpen();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Title(), "Animated Prop Editor - Prop ID " + std::to_string(made.id));
  EXPECT_EQ(w->allFrames.size(), 3u);
  EXPECT_TRUE(PropM::propEditorOpen);
  // The in-use guard finds it without making one.
  EXPECT_TRUE(PropM::PropEditorInUse());
  w->Close();
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return !PropM::propEditorOpen; }, 5000));

  // "Animated prop (paint from scratch)" of either bag window.
  for (const auto& blank : std::vector<std::function<void()>> {
           [] { PropWindowServices::Current().StartBlankAnimation(1); }, [] { BagPanel::Editors().Blank(1); }}) {
    blank();
    w = PropEditorAdvanced::IfOpen();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->allFrames.size(), 1u);
    EXPECT_TRUE(w->paintMode) << "a blank canvas opens in paint mode";
    EXPECT_EQ(w->editPindex, -1);
    w->Close();
    ASSERT_TRUE(kc_test::RunLoopUntil([] { return !PropM::propEditorOpen; }, 5000));
  }
}

TEST_F(AnimEditorSide, ManualImportOfAnAnimatedWebPAndOfAVideo) {
  const fs::path folder = root / "files";
  fs::create_directories(folder);
  const auto webp = WebPCodec::EncodeAnimated(Frames(4), {80, 80, 80, 80}, 90, 0);
  { std::ofstream(folder / "anim.webp", std::ios::binary) << webp; }
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, fw::FolderItem((folder / "anim.webp").string()), false, false));
  auto w = PropEditorAdvanced::IfOpen();
  ASSERT_TRUE(w) << "Manual opens the editor";
  EXPECT_FALSE(w->videoMode);
  EXPECT_EQ(w->allFrames.size(), 4u);
  EXPECT_TRUE(w->savetobag);
  EXPECT_EQ(w->ctl.sldSpeed, 100);
  w->Close();
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return !PropM::propEditorOpen; }, 5000));

  // The video bridge's part of the import services, as the import windows' side gives it.
  struct WithVideo : ProgramImportServices {
    bool VideoAvailable() override { return libmf::IsAvailable(); }
    VideoOpen OpenVideo(const fw::FolderItem& f) override {
      VideoOpen v;
      int64_t w = 0, h = 0;
      double fps = 0;
      if (void* m = libmf::MFOpen(f.NativePath(), w, h, v.seconds, fps)) {
        v.opened = true;
        v.durationMs = libmf::MFGetDuration(m);
        libmf::MFClose(m);
      }
      return v;
    }
  };
  PropM::SetImportServices(std::make_shared<WithVideo>());
  ASSERT_TRUE(kc_test::MakeTestVideo(folder / "clip.webm", kc_test::VideoKind::WebM, 64, 48, 5, 25));
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, fw::FolderItem((folder / "clip.webm").string()), false, false));
  w = PropEditorAdvanced::IfOpen();
  ASSERT_TRUE(w) << "Manual opens the editor on the video";
  EXPECT_TRUE(w->videoMode);
  EXPECT_EQ(w->Title(), "Step 1: Select Video Segment");
}

}  // namespace
}  // namespace kc_app_test
