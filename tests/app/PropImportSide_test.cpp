// Picture and animation files into props with the program's import services installed:
// a GIF keeps its delays, an APNG and a video clip reach the animated import window, a still
// picture the still one; their OK paths write the props into a real bag in a temporary
// folder (one WebP prop, classic props last frame first, an animation trimmed to fit).
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <fstream>

#include "app/PropImportSide.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Slider.h"
#include "props/PropImport.h"
#include "props/PropPaste.h"
#include "tests/graphics/ApngFixture.h"
#include "graphics/AnimatedPictures.h"
#include "tests/graphics/GifFixture.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/avatar/animavatarimport.h"
#include "windows/avatar/avatarimport.h"

namespace bagtest {
namespace {

struct Imports : BagFixture {
  fs::path folder;
  std::vector<std::string> said;
  void SetUp() override {
    fw::Application::StartForTests();
    BagFixture::SetUp();
    PropM::PropBagInitialize();
    folder = kc_test::FreshFolder("importside");
    InstallPropImport();
    AnimatedPictures::Install();  // as the program starts: pictures from files learn their frames
    PropM::ResetWebPEncoders();
    Pref::propformat = 0;
    Pref::importavatarsize = 0;
    Pref::lockpropcreation = false;
    fw::MessageBoxTestHook = [this](const std::string& t) {
      said.push_back(t);
      return true;
    };
    // The chooser of an animation: Auto, the animated import window.
    fw::MessageDialog::TestHook = [](fw::MessageDialog& d) -> fw::MessageDialogButton* { return &d.ActionButton; };
  }
  void TearDown() override {
    for (auto w : {std::shared_ptr<fw::Window>(animavatarimport::IfOpen()), std::shared_ptr<fw::Window>(avatarimport::IfOpen())})
      if (w) w->Close();
    fw::MessageDialog::TestHook = nullptr;
    PropM::SetImportServices(nullptr);
    AnimatedPictures::Uninstall();
    PropM::ResetWebPEncoders();
    Pref::propformat = 0;
    Pref::importavatarsize = 0;
    BagFixture::TearDown();
  }
  fw::FolderItem file(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return fw::FolderItem((folder / name).string());
  }
  // The flags of every record the bag holds, oldest first.
  static std::vector<int64_t> flags() {
    std::vector<int64_t> out;
    for (size_t i = 0; i < PropM::PBid.size(); ++i)
      if (auto r = PropM::ReadBagRecord(int64_t(i)); r && r->size() >= 44)
        out.push_back(int64_t(uint8_t((*r)[42])) << 8 | uint8_t((*r)[43]));
    return out;
  }
  static std::shared_ptr<MyPicture> solid(int64_t w, int64_t h, uint32_t argb) {
    auto p = MyPicture::New(w, h);
    uint32_t* px = p->mNativePic->PixelsForWriting();
    std::fill(px, px + w * h, argb);
    return p;
  }
};

TEST_F(Imports, AnimationFilesReachTheAnimatedWindowWithTheirDelays) {
  // A GIF: its own delays in hundredths; 5 hundredths is 50 ms.
  const auto gif = file("three.gif", giftest::Bytes(30, 20, {{0, 10}, {1, 20}, {2, 5}}));
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, gif, false, false));
  auto w = animavatarimport::IfOpen();
  ASSERT_TRUE(w) << "no animated import window";
  EXPECT_EQ(w->allFrames.size(), 3u);
  EXPECT_EQ(w->allDelays, (std::vector<int64_t> {100, 200, 50}));
  EXPECT_EQ(w->lblFrames()->Text(), "Your selected image includes 3 frames");
  EXPECT_EQ(w->lblSize()->Text(), "30x20") << "never enlarged";
  EXPECT_TRUE(w->tmrAnim().Enabled());
  w->Close();

  using apngtest::Frame;
  const auto apng = file("two.png", apngtest::Apng(20, 20, {Frame {20, 20, 0, 0, 0xFF0000FFu, 1, 4},
                                                            Frame {20, 20, 0, 0, 0x00FF00FFu, 3, 10}}));
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, apng, false, false));
  ASSERT_TRUE(w = animavatarimport::IfOpen());
  EXPECT_EQ(w->allDelays, (std::vector<int64_t> {250, 300}));
  EXPECT_EQ(w->lblSize()->Text(), "20x20") << "never enlarged";
  w->Close();

  if (!PropM::ImportServices().VideoAvailable()) GTEST_SKIP() << "no video bridge beside the tests";
  ASSERT_TRUE(kc_test::MakeTestVideo(folder / "clip.webm", kc_test::VideoKind::WebM));
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, fw::FolderItem((folder / "clip.webm").string()), false, false));
  ASSERT_TRUE(w = animavatarimport::IfOpen());
  EXPECT_GE(w->allFrames.size(), 2u);
  EXPECT_EQ(w->allFrames.size(), w->allDelays.size());
}

// A video is told by its extension in any letter case: "CLIP.WEBM" takes the video road (the
// animated window with the bridge, the bridge's message without it), not the picture road,
// where it would be dropped unread.
TEST_F(Imports, AVideoNamedInCapitalsIsImportedAsAVideo) {
  const fs::path clip = folder / "CLIP.WEBM";
  const bool bridge = PropM::ImportServices().VideoAvailable();
  if (bridge) ASSERT_TRUE(kc_test::MakeTestVideo(clip, kc_test::VideoKind::WebM));
  else std::ofstream(clip, std::ios::binary) << "not read: the bridge is missing";
  const bool refused = PropM::CreateAvatarFromFile(true, fw::FolderItem(clip.string()), false, false);
  if (bridge) {
    EXPECT_FALSE(refused);
    auto w = animavatarimport::IfOpen();
    ASSERT_TRUE(w) << "no animated import window";
    EXPECT_GE(w->allFrames.size(), 2u);
  } else {
    EXPECT_TRUE(refused);
    EXPECT_EQ(said, (std::vector<std::string> {
                        "Importing video requires the media bridge (Reelhost), which is not available here."}));
  }
}

// An animated PNG that yields no frames goes on to the video test: one named like a video
// takes the video road (its bridge's message, or the failed extraction's), not the picture
// road, where it is dropped unread without a word.
TEST_F(Imports, AnApngWithoutFramesNamedLikeAVideoIsImportedAsAVideo) {
  using apngtest::Frame;
  std::string bytes = apngtest::Apng(20, 20, {Frame {20, 20, 0, 0, 0xFF0000FFu, 1, 4},
                                              Frame {20, 20, 0, 0, 0x00FF00FFu, 3, 10}});
  const size_t actl = bytes.find("acTL");
  ASSERT_NE(actl, std::string::npos);
  bytes.resize(actl + 4 + 8 + 4);  // the animation chunk, then nothing: no frame to decode
  const auto clip = file("clip.mp4", bytes);
  ASSERT_TRUE(PropM::ImportServices().IsAPNGFile(clip));
  EXPECT_TRUE(PropM::CreateAvatarFromFile(true, clip, false, false));
  const std::vector<std::string> bridgeMissing {
    "Importing video requires the media bridge (Reelhost), which is not available here."};
  const std::vector<std::string> notAVideo {
    "This video could not be turned into an avatar. Try another video, or a smaller one."};
  EXPECT_EQ(said, PropM::ImportServices().VideoAvailable() ? notAVideo : bridgeMissing);
}

// An animated PNG keeps every frame it carries: 200 of 10 x 10, past the 180 that a WebP
// decode keeps, reach the animated import window.
TEST_F(Imports, AnApngKeepsEveryFrameItCarries) {
  using apngtest::Frame;
  std::vector<Frame> frames;
  for (int i = 0; i < 200; ++i) frames.push_back(Frame {10, 10, 0, 0, i % 2 ? 0x00FF00FFu : 0xFF0000FFu, 1, 20});
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, file("many.png", apngtest::Apng(10, 10, frames)), false, false));
  auto w = animavatarimport::IfOpen();
  ASSERT_TRUE(w) << "no animated import window";
  EXPECT_EQ(w->allFrames.size(), 200u);
  EXPECT_EQ(w->allDelays, std::vector<int64_t>(200, 50));
}

// An animated GIF keeps every frame: 300 of 100 x 100 (12 MB), through the animated import
// window and as the frames the still window makes props of. A streamed one (2048 x 2048,
// 16 MiB a frame) keeps what the export's 256 MiB hold.
TEST_F(Imports, AGifKeepsEveryFrameWithinTheExportBudget) {
  struct Case {
    int side, count;
    size_t kept;
  };
  for (const Case c : {Case {100, 300, 300}, Case {2048, 17, 16}}) {
    SCOPED_TRACE(std::to_string(c.side) + " x " + std::to_string(c.count));
    std::vector<giftest::Frame> frames;
    for (int i = 0; i < c.count; ++i) frames.push_back({i % 4, 5});
    const auto gif = file("many" + std::to_string(c.side) + ".gif", giftest::Bytes(c.side, c.side, frames));
    EXPECT_FALSE(PropM::CreateAvatarFromFile(true, gif, false, false));
    {
      auto w = animavatarimport::IfOpen();
      ASSERT_TRUE(w) << "no animated import window";
      ASSERT_EQ(w->allFrames.size(), c.kept);
      EXPECT_EQ(w->allDelays, std::vector<int64_t>(c.kept, 50));
      auto& lastFrame = *w->allFrames.back()->mNativePic;
      EXPECT_EQ(lastFrame.Pixels()[(c.side / 2) * c.side + c.side / 2], giftest::kColours[(c.kept - 1) % 4]);
      w->Close();
    }
    auto picture = PropM::ImportServices().OpenPicture(gif);
    ASSERT_TRUE(picture);
    EXPECT_EQ(PropM::ImportServices().OpenMultipleFrames(picture).size(), c.kept);
  }
}

TEST_F(Imports, TheAnimatedWindowsOKPaths) {
  auto w = animavatarimport::Instance();
  // One frame: a lossless WebP head prop at the import size, the popup hidden.
  w->loadAnimatedFrames({solid(1000, 500, 0xFF2080C0u)}, {0}, true, true, false);
  EXPECT_FALSE(w->popMode()->Visible());
  EXPECT_FALSE(w->tmrAnim().Enabled());
  EXPECT_EQ(w->previewW, 44);
  EXPECT_EQ(w->previewH, 22);
  w->btnOK_Action();
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(flags(), (std::vector<int64_t> {2050}));

  // Classic: every frame in the chosen format, last frame first, each with the animated flag.
  Pref::propformat = 2;
  w = animavatarimport::Instance();
  const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  std::vector<std::shared_ptr<MyPicture>> three;
  for (uint32_t c : colours) three.push_back(solid(44, 44, c));
  w->loadAnimatedFrames(three, {}, true, true, false);
  w->popMode()->SetSelectedRowIndex(1);
  w->btnOK_Action();
  const auto f = flags();
  ASSERT_EQ(f.size(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(f[i], PropM::PropFormat20Bit | PropM::PropFlagHead | PropM::PropFlagAnimated);
  const size_t firstClassic = 1;
  auto last = PropM::ReadBagRecord(int64_t(firstClassic));
  ASSERT_TRUE(last);
  auto picture = PropM::DecodePropData(int64_t(last->size() - 44), f[1], std::string_view(*last).substr(44), false);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->mNativePic->Pixels()[22 * 44 + 22] & 0xF0F0F0u, 0x0000F0u) << "the last frame comes first";
}

TEST_F(Imports, AnAnimationIsTrimmedUnderTheBagsLimitOrTheWindowSaysSo) {
  struct Encoded {
    size_t frames;
    float quality;
  };
  std::vector<Encoded> encodes;
  std::vector<int64_t> lastDelays;
  int64_t perFrame = 0;
  PropM::EncodeAnimatedWebP = [&](const std::vector<std::shared_ptr<MyPicture>>& f, const std::vector<int64_t>& d,
                                  float q, int64_t) {
    encodes.push_back({f.size(), q});
    lastDelays = d;
    std::string data = "RIFF....WEBPVP8X";
    data.resize(size_t(perFrame) * f.size(), 'w');
    return data;
  };
  std::vector<std::shared_ptr<MyPicture>> nine;
  for (int i = 0; i < 9; ++i) nine.push_back(solid(60, 60, 0xFF808080u));

  struct Case {
    int64_t perFrame;     // bytes of encoded data a frame
    size_t frames;        // given
    std::vector<size_t> encoded;  // the frame counts encoded, in order
    bool stored;
  } cases[] = {
      {PropM::kAnimatedBudget * 3 / 2 / 9, 9, {9, 6}, true},  // 1.5 × the budget: one pass keeps six
      {3143000 / 9, 9, {9, 8}, true},               // under the bag's limit but over the data's room
      {3145728 / 9 - 100, 9, {9, 8}, true},
      {2000000, 2, {2}, false},                     // two frames are never dropped: over, not stored
  };
  for (const auto& c : cases) {
    encodes.clear();
    said.clear();
    perFrame = c.perFrame;
    const size_t before = PropM::PBid.size();
    auto w = animavatarimport::Instance();
    // Each frame's delay tells it apart: frame i shows for 10 × (i + 1) ms.
    w->loadAnimatedFrames(std::vector<std::shared_ptr<MyPicture>>(nine.begin(), nine.begin() + long(c.frames)),
                          {10, 20, 30, 40, 50, 60, 70, 80, 90}, true, true, false);
    w->btnOK_Action();
    std::vector<size_t> counts;
    for (const auto& e : encodes) {
      counts.push_back(e.frames);
      EXPECT_EQ(e.quality, 85) << "chosen once, for the frames given";
    }
    EXPECT_EQ(counts, c.encoded) << c.perFrame;
    if (c.encoded == std::vector<size_t> {9, 6}) {
      EXPECT_EQ(lastDelays, (std::vector<int64_t> {10, 30, 40, 60, 70, 90})) << "frames 0, 2, 3, 5, 6 and 8 kept";
    }
    EXPECT_EQ(PropM::PBid.size(), before + (c.stored ? 1 : 0)) << c.perFrame;
    EXPECT_EQ(w->IsClosed(), c.stored) << "the window stays open when nothing was stored";
    EXPECT_EQ(said.size(), c.stored ? 0u : 1u);
    if (!c.stored) { EXPECT_TRUE(w->tmrAnim().Enabled()) << "the preview stands still after the refusal"; }
    if (!w->IsClosed()) w->Close();
  }
  // The silent import counts the same outcome as failed.
  perFrame = 2000000;
  EXPECT_FALSE(PropM::SaveAnimatedPropSilent({nine[0], nine[1]}, {}, true, true, false));
}

TEST_F(Imports, TheStillWindowFitsThePictureAndOKMakesTheProps) {
  struct Fit {
    int64_t w, h;
    uint16_t size;
    const char* label;
  } fits[] = {{1000, 500, 0, "44x22"}, {1000, 500, 176, "220x110"}, {500, 1000, 88, "66x132"},
              {30, 30, 0, "30x30"},   {30, 30, 176, "30x30"}};
  for (const auto& c : fits) {
    Pref::importavatarsize = c.size;
    auto w = avatarimport::Instance();
    w->loadimage(solid(c.w, c.h, 0xFF2080C0u));
    EXPECT_EQ(w->StaticText1()->Text(), c.label) << c.w << "x" << c.h << " at " << c.size;
    if (c.w == 1000 && c.size == 0) { EXPECT_EQ(w->image->Width, 440); }
    w->Close();
  }
  const std::tuple<int64_t, int64_t, int64_t, int64_t> extra[] = {
      {3, 0, 2, 16}, {3, 10, 0, 16}, {3, 10, 2, 0}, {1, 0, 0, 0}};
  for (auto [frames, size, format, want] : extra) EXPECT_EQ(avatarimport::ExtraFlags(frames, size, format), want);

  // A file through the installed import: the window, the slider moved, OK.
  Pref::importavatarsize = 0;
  ASSERT_TRUE(solid(300, 200, 0xFF2080C0u)->SaveToFile(fw::FolderItem((folder / "still.png").string())));
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, fw::FolderItem((folder / "still.png").string()), false, false));
  auto w = avatarimport::IfOpen();
  ASSERT_TRUE(w) << "no still import window";
  EXPECT_EQ(w->StaticText1()->Text(), "44x29");
  w->Slider1()->SetValue(88);
  EXPECT_EQ(Pref::importavatarsize, 88);
  EXPECT_EQ(w->StaticText1()->Text(), "132x88");
  // A second picture leaves the first as the source.
  w->loadimage(solid(10, 10, 0));
  EXPECT_EQ(w->StaticText1()->Text(), "132x88");
  w->PushButton1_Action();
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(flags(), (std::vector<int64_t> {PropM::PropFormatPNG | PropM::PropFlagHead}));
  EXPECT_FALSE(Pref::lockpropcreation) << "a plain OK turned the dialog off";
  // The next import asks again; "Always ask" ticked keeps asking too.
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, fw::FolderItem((folder / "still.png").string()), false, false));
  ASSERT_TRUE(w = avatarimport::IfOpen()) << "the second import did not ask";
  EXPECT_EQ(w->CheckBox1()->Caption(), "Always ask");
  EXPECT_FALSE(w->CheckBox1()->Value()) << "unticked each time";
  w->CheckBox1()->SetValue(true);
  w->PushButton1_Action();
  EXPECT_FALSE(Pref::lockpropcreation);
  EXPECT_EQ(flags().size(), 2u);
}

// The frames the importer makes props of: every frame of an animation (all built first),
// a copy of a still picture (never the picture itself), nothing for an empty one.
TEST_F(Imports, OpenMultipleFramesGivesEveryFrameOrACopy) {
  auto& services = PropM::ImportServices();
  EXPECT_TRUE(services.OpenMultipleFrames(MyPicture::New(0, 10)).empty());

  auto still = solid(12, 8, 0x80FF0000u);
  auto copies = services.OpenMultipleFrames(still);
  ASSERT_EQ(copies.size(), 1u);
  ASSERT_TRUE(copies[0]);
  EXPECT_NE(copies[0], still);
  EXPECT_NE(copies[0]->mNativePic, still->mNativePic);
  EXPECT_EQ(copies[0]->Width, 12);

  // A small animation is built whole before it is cut, and the debug console tells how
  // many of its frames the full decode built.
  std::vector<std::string> lines;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLogCat = [&](int64_t, const std::string& text, fw::Color) {
    if (text.rfind("[MP-LX] phase2", 0) == 0 || text.rfind("[MP-LX] LoadLinuxFrames", 0) == 0) lines.push_back(text);
  };
  struct Restore {
    ~Restore() {
      Globals::DebugConsoleLogCat = nullptr;
      Globals::MainDebugEnabled = nullptr;
    }
  } restore;
  auto pending = MyPicture::New(file("three.gif", giftest::Bytes(6, 5, {{0, 5}, {1, 5}, {2, 5}})), false);
  ASSERT_EQ(services.OpenMultipleFrames(pending).size(), 3u);
  EXPECT_EQ(lines, (std::vector<std::string> {"[MP-LX] LoadLinuxFrames enter file=three.gif expected=3",
                                              "[MP-LX] phase2 done decoded=3/3"}));

  // A streamed animation (four frames this large are built only as they are shown) gives
  // every frame.
  auto streamed = MyPicture::New(file("big.gif", giftest::Bytes(1449, 1449, {{0, 5}, {1, 5}, {2, 5}, {3, 5}})), false);
  streamed->EnsureMacFramesLoaded();
  ASSERT_TRUE(streamed->mLinuxStreamOn);
  const auto all = services.OpenMultipleFrames(streamed);
  ASSERT_EQ(all.size(), 4u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]->Width, 1449);
    EXPECT_EQ(all[i]->mNativePic->Pixels()[700 * 1449 + 700], giftest::kColours[i]) << i;
  }
}

TEST_F(Imports, TheFormatPopupAndTheNewPropUse) {
  auto w = avatarimport::Instance();
  w->loadimage(solid(300, 300, 0xFF2080C0u));
  auto popup = w->PopupMenu2();
  ASSERT_EQ(popup->RowCount(), 5);
  EXPECT_EQ(popup->RowValueAt(0), "Custom (32 bit)");
  EXPECT_EQ(popup->RowValueAt(3), "Legacy  (s20 bit)");
  w->Slider1()->SetValue(176);
  popup->ChooseIndex(2);
  EXPECT_EQ(w->Slider1()->Maximum(), 88);
  EXPECT_EQ(Pref::propformat, 2);
  EXPECT_EQ(Pref::importavatarsize, 88) << "the lowered maximum holds the size";
  EXPECT_EQ(w->StaticText1()->Text(), "132x132");
  popup->ChooseIndex(0);
  EXPECT_EQ(w->Slider1()->Maximum(), 176);
  w->Close();

  // A blank picture from a bag window's new-prop entry.
  Pref::propformat = 0;
  PropM::ImportServices().LoadNewPropImage(MyPicture::New(220, 220));
  ASSERT_TRUE(w = avatarimport::IfOpen());
  EXPECT_EQ(w->Title(), "Create New Prop");
  EXPECT_FALSE(w->CheckBox1()->Visible());
  EXPECT_EQ(w->PopupMenu2()->Left(), 94);
  Pref::lockpropcreation = false;
  w->PushButton1_Action();
  EXPECT_FALSE(Pref::lockpropcreation) << "the hidden box writes nothing";
  EXPECT_EQ(flags().size(), 1u) << "a prop of the blank picture";
}

}  // namespace
}  // namespace bagtest
namespace bagtest {
namespace {

// The marks along the bottom of a shown import window's size slider (top at sliderTop):
// the runs of dark columns under its trough right of the thumb at 0, each a mark. Waits
// until the window shows want of them; the last count seen otherwise.
int SliderMarks(int64_t sliderTop, int want) {
  kc_test::XObserver x;
  std::optional<kc_test::XObserver::WindowId> id;
  int seen = -1;
  const double deadline = fw::Microseconds() + 20e6;
  while (seen != want && fw::Microseconds() < deadline) {
    fw::DoEvents(20);
    if (!id && !(id = x.MappedWindowTitled(getpid(), "Import as Avatar"))) continue;
    x.Raise(*id);
    auto img = x.Grab(*id);
    if (!img || img->height < sliderTop + 30) continue;
    int runs = 0;
    bool inRun = false;
    for (int px = 46 + 30; px < 46 + 220; ++px) {
      bool dark = false;
      for (int py = int(sliderTop) + 23; py < int(sliderTop) + 30; ++py) {
        const uint32_t v = img->At(px, py) & 0xFFFFFFu;
        dark = dark || ((v >> 16 & 255) + (v >> 8 & 255) + (v & 255)) / 3 < 170;
      }
      runs += dark && !inRun;
      inRun = dark;
    }
    seen = runs;
  }
  return seen;
}

// The size sliders of both import windows show marks along the bottom, one at each further
// prop a side (44, 88, 132 and, for the custom format, 176), opened by the installed import
// of a file.
TEST_F(Imports, TheSizeSlidersCarryTickMarksAlongTheBottom) {
  ASSERT_TRUE(solid(300, 200, 0xFF2080C0u)->SaveToFile(fw::FolderItem((folder / "marks.png").string())));
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, fw::FolderItem((folder / "marks.png").string()), false, false));
  auto still = avatarimport::IfOpen();
  ASSERT_TRUE(still) << "no still import window";
  EXPECT_EQ(SliderMarks(262, 4), 4) << "the still window's slider, 0 to 176";
  // A legacy format's slider ends at 88 and its marks with it.
  still->PopupMenu2()->SetSelectedRowIndex(1);
  still->PopupMenu2_Change();
  EXPECT_EQ(SliderMarks(262, 2), 2) << "the still window's slider, 0 to 88";
  still->Close();

  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, file("marks.gif", giftest::Bytes(30, 20, {{0, 10}, {1, 20}})), false, false));
  auto animated = animavatarimport::IfOpen();
  ASSERT_TRUE(animated) << "no animated import window";
  animated->Show();
  EXPECT_EQ(SliderMarks(282, 4), 4) << "the animated window's slider, 0 to 176";
}

// The format popup of the still import window and the mode popup of the animated one take
// the keyboard's focus: Tab reaches them from the size slider on the shown window, and the
// window's own keys still act while they hold it.
TEST_F(Imports, TabReachesTheImportWindowsPopups) {
  kc_test::XObserver x;
  kc_test::XPointer keys;
  ASSERT_TRUE(x.Ok() && keys.Ok()) << "no X display with XTest";
  ASSERT_TRUE(solid(300, 200, 0xFF2080C0u)->SaveToFile(fw::FolderItem((folder / "tab.png").string())));
  const struct {
    const char* what;
    std::function<fw::Window*()> open;
    std::function<fw::Control*(fw::Window&)> slider, popup;
    unsigned long tab, close;
  } cases[] = {
      {"still",
       [&]() -> fw::Window* {
         EXPECT_FALSE(PropM::CreateAvatarFromFile(true, fw::FolderItem((folder / "tab.png").string()), false, false));
         return avatarimport::IfOpen().get();
       },
       [](fw::Window& w) -> fw::Control* { return static_cast<avatarimport&>(w).Slider1().get(); },
       [](fw::Window& w) -> fw::Control* { return static_cast<avatarimport&>(w).PopupMenu2().get(); }, XK_ISO_Left_Tab,
       XK_Return},
      {"animated",
       [&]() -> fw::Window* {
         EXPECT_FALSE(PropM::CreateAvatarFromFile(true, file("tab.gif", giftest::Bytes(30, 20, {{0, 10}, {1, 20}})), false, false));
         auto w = animavatarimport::IfOpen();
         if (w) w->Show();
         return w.get();
       },
       [](fw::Window& w) -> fw::Control* { return static_cast<animavatarimport&>(w).sldSize().get(); },
       [](fw::Window& w) -> fw::Control* { return static_cast<animavatarimport&>(w).popMode().get(); }, XK_Tab,
       XK_Escape},
  };
  for (const auto& c : cases) {
    fw::Window* w = c.open();
    ASSERT_TRUE(w) << c.what << ": no import window";
    std::optional<kc_test::XObserver::WindowId> id;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Import as Avatar")).has_value(); }, 20000));
    ASSERT_TRUE(x.FocusSteadily(*id)) << c.what;
    c.slider(*w)->SetFocus();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return c.slider(*w)->HasFocus(); }, 5000)) << c.what;
    if (c.tab == XK_ISO_Left_Tab) keys.TypeChord({XK_Shift_L, XK_Tab});
    else keys.TypeKey(c.tab);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return c.popup(*w)->HasFocus(); }, 5000)) << c.what << ": Tab passes the popup by";
    keys.TypeKey(c.close);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 10000)) << c.what << ": the focused popup keeps the key";
  }
}

}  // namespace
}  // namespace bagtest
