// The animated prop editor window on a real bag in a fresh folder, in a real X display:
// its controls as made, the open and close with the bag's in-use mark, both step layouts
// with Return and Escape, the preview read back, the video step's sliders on a real clip,
// the save into the bag (the edited prop's place, the text burnt in, the budget, a failing
// encoder) and the export (exact bytes, an extended name over a file, a failed write).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/files/SpecialFolder.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextArea.h"
#include "props/BagPropFields.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/ListBarShown.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/WindowLaidOut.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/windows/animedit/AnimRecordingView.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/animedit/PropEditorAdvanced.h"

namespace {

namespace fs = std::filesystem;
using animtest::Solids;
constexpr uint32_t kTeal = 0xFF1E8C8Cu, kRed = 0xFFC81E1Eu, kGold = 0xFFC8A01Eu;

bool Near(uint32_t a, uint32_t b, int tol = 12) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tol) return false;
  return true;
}

// Dark pixels in the middle of a 220 × 220 picture (where a new text layer sits).
int DarkInMiddle(const uint32_t* px, int stride) {
  int dark = 0;
  for (int y = 85; y < 145; ++y)
    for (int x = 70; x < 150; ++x)
      if (Near(px[y * stride + x], 0xFF000000u, 40)) ++dark;
  return dark;
}

struct AnimEditor : bagtest::BagFixture {
  fw::FolderItem savedResources;
  std::vector<std::string> asked;  // message dialogs' main lines
  void SetUp() override {
    BagFixture::SetUp();
    fw::Application::StartForTests();
    PropM::PropBagInitialize();
    PropM::CurrentCatagoryIndex = 1;
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  }
  void TearDown() override {
    if (auto w = PropEditorAdvanced::IfOpen()) w->Close();
    kc_test::RunLoopUntil([] { return !PropEditorAdvanced::IfOpen(); }, 5000);
    fw::FileDialog::TestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    fw::MenuItem::PopUpTestHook = nullptr;
    PropM::ResetWebPEncoders();
    PropM::propEditorOpen = false;
    PropM::mEditingOldPropID = 0;
    Globals::App.ResourceFiles = savedResources;
    BagFixture::TearDown();
  }
  // An animated prop of 220 × 220 frames filed in the current category: its bag index and id.
  std::pair<int64_t, int64_t> AddAnimated(std::vector<uint32_t> colours) {
    const auto frames = Solids(colours, 220, 220);
    const std::string webp = WebPCodec::EncodeAnimated(frames, std::vector<int64_t>(frames.size(), 100), 90, 0);
    EXPECT_FALSE(webp.empty());
    const auto made = PropM::makepasteLARGEprops(frames[0], PropM::PropFormatWebP, true, webp, 100, 0, 0, "Anim");
    EXPECT_TRUE(made.filed);
    const auto at = std::find(PropM::PBid.begin(), PropM::PBid.end(), int32_t(made.id));
    return {int64_t(at - PropM::PBid.begin()), made.id};
  }
  std::shared_ptr<PropEditorAdvanced> OpenOn(std::vector<uint32_t> colours) {
    auto w = PropEditorAdvanced::Instance();
    w->LoadFrames(Solids(colours, 220, 220), std::vector<int64_t>(colours.size(), 100), true, 100);
    w->Show();
    return w;
  }
  // The first record of the current category, decoded.
  std::vector<std::shared_ptr<MyPicture>> FirstPropFrames(int32_t* id = nullptr) {
    const auto& c = PropM::PropCatagories.at(1);
    if (c->catID.empty()) return {};
    if (id) *id = c->catID[0];
    const auto fields = PropM::ReadBagPropFields(PropM::FindBagProp(c->catID[0], c->catCRC[0]));
    if (!fields) return {};
    std::vector<int64_t> delays;
    int64_t loops = 0;
    return WebPCodec::DecodeAnimated(fields->data, delays, loops);
  }
};

TEST_F(AnimEditor, ControlsAsMadeAndTheLifeOfTheWindow) {
  const auto& rows = PropEditorAdvanced::ControlRows();
  std::vector<std::string> names;
#define KC_NAME(name, kind) names.push_back(#name);
  KC_ANIMEDIT_CONTROLS(KC_NAME)
#undef KC_NAME
  ASSERT_EQ(rows.size(), names.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].name, names[i]);
  EXPECT_EQ(rows.size() + 1, 76u) << "the table and the playback timer";

  auto w = PropEditorAdvanced::Instance();
  EXPECT_EQ(PropEditorAdvanced::IfOpen(), w);
  EXPECT_TRUE(PropM::propEditorOpen);
  EXPECT_EQ(w->sldTrimStart()->Maximum(), 100);
  EXPECT_EQ(w->sldTrimEnd()->Value(), 100);
  EXPECT_EQ(w->sldSpeed()->Value(), 100);
  EXPECT_EQ(w->lblSpeedVal()->Text(), "1.0x");
  EXPECT_EQ(w->sldOvRotation()->Maximum(), 359);
  EXPECT_EQ(w->sldOpacityBase()->Minimum(), 20);
  EXPECT_EQ(w->sldZoom2()->Maximum(), 400);
  EXPECT_EQ(w->btnExtract()->Caption(), "Extract && Continue >>");
  EXPECT_EQ(w->btnExport()->Caption(), "Export\u2026");
  EXPECT_EQ(w->lblEmoCount()->Text(), "0/5");
  ASSERT_EQ(w->popOvFont()->RowCount(), 10);
  EXPECT_EQ(w->popOvFont()->ListIndex(), 0);
  EXPECT_EQ(w->popOvFont()->List(0), "Arial");
  EXPECT_TRUE(w->btnOK()->Default() && !w->btnOK()->Cancel());
  EXPECT_TRUE(w->btnCancel()->Cancel());
  EXPECT_EQ(w->btnOK()->Height(), 30) << "OK and Cancel made 30 high at open";
  EXPECT_FALSE(w->tmrAnim().Enabled()) << "the timer waits for frames";

  // Escape closes without saving and lets the bag go; a new instance starts afresh.
  EXPECT_TRUE(w->Event_KeyDown(std::string(1, char(27))));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 5000));
  EXPECT_FALSE(PropM::propEditorOpen);
  EXPECT_EQ(PropEditorAdvanced::IfOpen(), nullptr);
  auto again = PropEditorAdvanced::Instance();
  EXPECT_NE(again, w);
  EXPECT_TRUE(again->playing && again->snapToCenter);
  EXPECT_EQ(again->selectedOverlay, -1);
  EXPECT_EQ(again->videoWindowMs, 10000);
  EXPECT_EQ(again->paintSize, 4);
  EXPECT_EQ(again->frameClipboardDelay, 100);
}

TEST_F(AnimEditor, EditStepShowsTheFrameAndReturnSaves) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  auto w = OpenOn({kTeal, kRed, kGold});
  EXPECT_FALSE(w->videoMode);
  EXPECT_EQ(w->Title(), "Animated Prop Editor");
  EXPECT_TRUE(w->btnOK()->Visible() && w->btnExport()->Visible());
  EXPECT_FALSE(w->btnExtract()->Visible());
  EXPECT_TRUE(w->lstOverlays()->Visible());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Height() == 612; }, 10000));
  std::optional<kc_test::XObserver::WindowId> win;
  ASSERT_TRUE(kc_test::RunLoopUntil(
      [&] { return (win = x.MappedWindowTitleStarting(getpid(), "Animated Prop Editor")).has_value(); }, 10000));
  // The preview reads back as one of the frames' colours.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    auto img = x.Grab(*win);
    return img && (Near(img->At(40, 40), kTeal) || Near(img->At(40, 40), kRed) || Near(img->At(40, 40), kGold));
  }, 10000)) << "the preview does not show a frame";
  if (const char* shot = std::getenv("KC_ANIMEDIT_SHOT")) {
    const std::string cmd = "import -window root " + std::string(shot);
    (void)std::system(cmd.c_str());
  }
  // Return presses OK: the frames are filed and the window goes.
  EXPECT_TRUE(w->Event_KeyDown("\r"));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 20000));
  EXPECT_EQ(FirstPropFrames().size(), 3u);
}

TEST_F(AnimEditor, VideoStepSlidersTextsAndExtraction) {
  const fs::path clip = kc_test::FreshFolder("animclip") / "clip.webm";
  ASSERT_TRUE(kc_test::MakeTestVideo(clip, kc_test::VideoKind::WebM, 64, 48, 5, 125)) << "no test clip";
  auto w = PropEditorAdvanced::Instance();
  ASSERT_TRUE(w->LoadVideo(fw::FolderItem(clip.string()))) << (boxes.empty() ? "" : boxes.back());
  w->Show();
  EXPECT_TRUE(w->videoMode);
  EXPECT_EQ(w->Title(), "Step 1: Select Video Segment");
  EXPECT_TRUE(w->btnExtract()->Visible());
  EXPECT_FALSE(w->btnOK()->Visible());
  EXPECT_FALSE(w->Event_KeyDown("\r")) << "Return with OK hidden";
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Height() == 520; }, 10000));
  EXPECT_EQ(w->sldVideoWindow()->Maximum(), 150);
  w->sldVideoWindow()->SetValue(130);
  w->sldVideoDur()->SetValue(15);
  EXPECT_EQ(w->sldVideoWindow()->Maximum(), 100);
  EXPECT_EQ(w->sldVideoWindow()->Value(), 100);
  EXPECT_EQ(w->lblVideoSegVal()->Text(), "10.0s");
  EXPECT_EQ(w->lblVideoDurVal()->Text(), "15s");
  w->sldVideoDur()->SetValue(10);
  w->chkFitToDuration()->SetValue(true);
  w->chkFitToDuration_Action();
  EXPECT_EQ(w->lblVideoSegVal()->Text(), "full");
  EXPECT_EQ(w->lblInfo()->Text().rfind("Fit: full video (25.0s) \u2192 10s  (2.5x faster)", 0), 0u)
      << w->lblInfo()->Text();
  EXPECT_FALSE(w->sldVideoWindow()->Enabled());
  w->chkFitToDuration()->SetValue(false);
  w->chkFitToDuration_Action();
  w->btnExtract()->Push();
  ASSERT_FALSE(w->videoMode) << "extraction leads to the edit step";
  EXPECT_EQ(w->Title(), "Step 2: Edit Animation");
  EXPECT_GT(w->allFrames.size(), 1u);
  EXPECT_EQ(w->allFrames[0]->Width, 220);
  EXPECT_TRUE(w->btnOK()->Visible());
}

TEST_F(AnimEditor, SaveFilesTheTextInTheEditedPropsPlace) {
  AddAnimated({kGold});  // another prop first, so the place is not simply the end
  const auto [index, id] = AddAnimated({kTeal, kRed, kGold});
  auto& cat = *PropM::PropCatagories.at(1);
  const auto place = std::find(cat.catID.begin(), cat.catID.end(), int32_t(id)) - cat.catID.begin();
  auto w = PropEditorAdvanced::Instance();
  w->LoadFromPropBag(index, id);
  ASSERT_FALSE(w->IsClosed());
  w->Show();
  EXPECT_EQ(w->Title(), "Animated Prop Editor - Prop ID " + std::to_string(id));
  w->btnAddText()->Push();
  ASSERT_EQ(w->overlays.size(), 1u);
  w->txtOverlayText()->SetText("OK");
  kc_test::RunLoopUntil([&] { return w->overlays[0]->text == "OK"; }, 5000);
  ASSERT_EQ(w->overlays[0]->text, "OK");
  w->btnOK()->Push();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 20000));
  EXPECT_EQ(PropM::mEditingOldPropID, 0);
  ASSERT_EQ(cat.catID.size(), 2u) << "the new prop takes the old one's place";
  EXPECT_NE(cat.catID[size_t(place)], int32_t(id));
  EXPECT_NE(std::find(PropM::PBid.begin(), PropM::PBid.end(), int32_t(id)), PropM::PBid.end()) << "old record kept";
  std::vector<int64_t> delays;
  int64_t loops = 0;
  const auto fields = PropM::ReadBagPropFields(PropM::FindBagProp(cat.catID[size_t(place)], cat.catCRC[size_t(place)]));
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->flags & 0xFFFF, 0x800);
  const auto frames = WebPCodec::DecodeAnimated(fields->data, delays, loops);
  ASSERT_EQ(frames.size(), 3u);
  for (const auto& f : frames) EXPECT_GT(DarkInMiddle(f->mNativePic->Pixels(), 220), 10) << "a frame without the text";
  EXPECT_TRUE(Near(frames[1]->mNativePic->Pixels()[5 * 220 + 5], kRed)) << "the frame's own colour kept";
}

TEST_F(AnimEditor, AResultOverTheRecordBudgetShrinksUntilTheBagTakesIt) {
  // Under the data limit of 3 MiB but over what a record of 4,900 bytes more may carry.
  std::vector<size_t> encoded;
  PropM::EncodeAnimatedWebP = [&](const auto& frames, const auto&, float, int64_t) {
    encoded.push_back(frames.size());
    return std::string(frames.size() * 104800, 'w');
  };
  auto w = OpenOn(std::vector<uint32_t>(30, kTeal));
  w->btnOK()->Push();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 20000)) << (boxes.empty() ? "" : boxes.back());
  ASSERT_GE(encoded.size(), 2u);
  EXPECT_EQ(encoded[0], 30u);
  EXPECT_LT(encoded.back(), 30u);
  EXPECT_EQ(PropM::PropCatagories.at(1)->catID.size(), 1u);
}

TEST_F(AnimEditor, AFailingEncoderKeepsTheWindowAndSaysWhy) {
  const auto [index, id] = AddAnimated({kTeal, kRed});
  PropM::EncodeAnimatedWebP = [](const auto&, const auto&, float, int64_t) { return std::string(); };
  auto w = PropEditorAdvanced::Instance();
  w->LoadFromPropBag(index, id);
  w->Show();
  boxes.clear();
  w->btnOK()->Push();
  fw::DoEvents(0);
  EXPECT_FALSE(w->IsClosed());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("could not be encoded"), std::string::npos);
  EXPECT_EQ(PropM::mEditingOldPropID, 0) << "the next new prop takes no edited prop's place";
  EXPECT_EQ(PropM::PropCatagories.at(1)->catID.size(), 1u);
}

// Ping-pong over ten frames of a second would bounce for 20 s, over the cap of 15: OK asks
// first. Cancel stores nothing and leaves the window as it stood; "Trim & Save" keeps every
// second frame (0, 2, 4, 6, 8: a bounce of 10 s) and stores them with the ping-pong flag.
TEST_F(AnimEditor, APingPongSaveOverTheCapAsksFirst) {
  const std::vector<uint32_t> colours = {0xFFC81E1Eu, 0xFF1EC81Eu, 0xFF1E1EC8u, 0xFFC8C81Eu, 0xFF1EC8C8u,
                                         0xFFC81EC8u, 0xFF808080u, 0xFFF0F0F0u, 0xFF101010u, 0xFFC8781Eu};
  struct Asked {
    std::string message, explanation, action, cancel;
  };
  for (const bool thin : {false, true}) {
    SCOPED_TRACE(thin ? "Trim & Save" : "Cancel");
    std::vector<Asked> asked;
    fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
      asked.push_back({d.Message, d.Explanation, d.ActionButton.Caption, d.CancelButton.Visible ? d.CancelButton.Caption : ""});
      return thin ? &d.ActionButton : &d.CancelButton;
    };
    auto w = PropEditorAdvanced::Instance();
    w->LoadFrames(Solids(colours, 220, 220), std::vector<int64_t>(colours.size(), 1000), true, 100);
    w->Show();
    w->chkBounce()->SetValue(true);
    const std::string info = w->lblInfo()->Text();
    EXPECT_EQ(info, "Frames: 10/10   Duration: 10.0s");
    w->btnOK()->Push();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Ping-pong (bounce) playback would last 20.0 s.");
    EXPECT_EQ(asked[0].explanation,
              "Keldar animated props are capped at 15 s. Auto-trim frames to fit under the limit? (Animation stays in "
              "sync; only frame density drops.)");
    EXPECT_EQ(asked[0].action, "Trim & Save");
    EXPECT_EQ(asked[0].cancel, "Cancel");
    if (!thin) {
      fw::DoEvents(0);
      EXPECT_FALSE(w->IsClosed());
      EXPECT_EQ(w->lblInfo()->Text(), info) << "the status line kept";
      EXPECT_EQ(w->allFrames.size(), colours.size());
      EXPECT_EQ(PropM::mEditingOldPropID, 0);
      EXPECT_TRUE(PropM::PropCatagories.at(1)->catID.empty()) << "nothing stored";
      w->Close();
      ASSERT_TRUE(kc_test::RunLoopUntil([] { return !PropEditorAdvanced::IfOpen(); }, 5000));
      continue;
    }
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 20000));
    const auto& cat = *PropM::PropCatagories.at(1);
    ASSERT_EQ(cat.catID.size(), 1u);
    const auto fields = PropM::ReadBagPropFields(PropM::FindBagProp(cat.catID[0], cat.catCRC[0]));
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->flags & 0xFFFF, 0x800 | 32);
    std::vector<int64_t> delays;
    int64_t loops = 0;
    const auto frames = WebPCodec::DecodeAnimated(fields->data, delays, loops);
    ASSERT_EQ(frames.size(), 5u);
    for (size_t k = 0; k < frames.size(); ++k) {
      EXPECT_TRUE(Near(frames[k]->mNativePic->Pixels()[110 * 220 + 110], colours[2 * k])) << "frame " << k;
      EXPECT_EQ(delays[k], 1000) << "frame " << k;
    }
  }
}

// The bag refusing the save: the window stays and says so, and no line tells of a prop
// made; the next save that the bag takes is logged.
TEST_F(AnimEditor, ASaveTheBagRefusesLeavesNoEncodedLine) {
  auto w = OpenOn({kTeal, kRed});
  boxes.clear();
  PropM::simulatePropBagWriteIOOnNext = true;
  w->btnOK()->Push();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !boxes.empty(); }, 20000));
  EXPECT_FALSE(w->IsClosed());
  EXPECT_EQ(boxes[0], "The prop bag did not take the prop. Nothing was saved; the editor stays open.");
  EXPECT_EQ(logged("[editor] encoded"), 0);
  w->btnOK()->Push();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 20000));
  EXPECT_EQ(logged("[editor] encoded 2 frames"), 1);
}

// A quit that comes while a run lets the loop in is held off, not dropped: it goes on once
// the run is over.
TEST_F(AnimEditor, AQuitDuringARunGoesOnWhenTheRunEnds) {
  auto w = OpenOn({kTeal, kRed});
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  int asked = 0;
  bool quitted = true;
  fw::CallLater(0, [&] {
    ++asked;
    quitted = fw::Application::Current()->Quit();
  });
  // The run: two passes that let waiting events in.
  w->RepaintWindowNow();
  ASSERT_EQ(asked, 1) << "the quit did not come during the run";
  EXPECT_FALSE(quitted);
  w->RepaintWindowNow();
  EXPECT_FALSE(w->IsClosed()) << "closed under the run";
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 10000)) << "the quit was dropped";
}

// A quit that comes while a tracking run, chosen from the preview's menu, lets the loop
// in: the run ends, and then the quit goes on: the editor closes and so does every other
// window.
TEST_F(AnimEditor, AQuitDuringATrackingRunGoesOnWhenTheRunEnds) {
  auto other = std::make_shared<fw::Window>();
  other->Show();
  auto w = OpenOn(std::vector<uint32_t>(12, kTeal));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  w->btnAddText()->Push();
  ASSERT_EQ(w->overlays.size(), 1u);
  auto menu = fw::MenuItem::Create("canvasPreviewMenu");
  ASSERT_TRUE(w->canvasPreview_ConstructContextualMenu(*menu, 20, 8));
  auto track = menu->Child("overlay_track_from_here");
  ASSERT_TRUE(track) << "the preview's menu offers no tracking";
  bool tracking = false, quitted = true;
  // The quit waits in the loop for the run's first turn.
  fw::CallLater(0, [&] {
    tracking = w->trackingRun;
    quitted = fw::Application::Current()->Quit();
  });
  w->canvasPreview_ContextualMenuAction(track.get());
  EXPECT_TRUE(tracking) << "the quit did not come during the run";
  EXPECT_FALSE(quitted);
  EXPECT_EQ(w->overlays[0]->keyframes.size(), 12u) << "the run was cut short";
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed() && other->IsClosed(); }, 10000))
      << "the quit was dropped: the editor " << (w->IsClosed() ? "closed" : "open");
}

// A layer's name shows in the preview's menu rows as the user typed it, "&" and all, as the
// toolkit's menu items draw them: no "&" becomes a menu key.
TEST_F(AnimEditor, ALayersNameShowsAsWrittenInThePreviewsMenu) {
  auto w = OpenOn(std::vector<uint32_t>(3, kTeal));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  w->btnAddText()->Push();
  ASSERT_EQ(w->overlays.size(), 1u);
  w->lstOverlays()->SetCellValueAt(0, 0, "R&D && Co");
  w->lstOverlays_CellAction(0, 0);
  auto first = fw::MenuItem::Create("canvasPreviewMenu");
  ASSERT_TRUE(w->canvasPreview_ConstructContextualMenu(*first, 20, 8));
  ASSERT_TRUE(first->Child("overlay_set_keyframe"));
  w->canvasPreview_ContextualMenuAction(first->Child("overlay_set_keyframe").get());
  // The menu again, now with keyframes to clear, shown in a window's menu bar.
  auto menu = fw::MenuItem::Create("canvasPreviewMenu", "Preview");
  ASSERT_TRUE(w->canvasPreview_ConstructContextualMenu(*menu, 20, 8));
  auto bar = fw::MenuItem::Create("bar");
  bar->Append(menu);
  auto shown = std::make_shared<fw::Window>();
  shown->SetMenuBar(bar);
  shown->Show();
  const struct {
    const char* tag;
    std::string caption;
  } rows[] = {{"overlay_set_keyframe", "Set keyframe here on R&D && Co (frame 1)"},
              {"overlay_clear_keyframes", "Clear all keyframes on R&D && Co (1)"},
              {"overlay_track_from_here", "Track R&D && Co across frames from here\u2026"}};
  for (const auto& r : rows) {
    auto item = menu->Child(r.tag);
    ASSERT_TRUE(item) << r.tag;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return item->NativeItem() != nullptr; }, 10000)) << r.tag;
    EXPECT_EQ(kc_test::ShownLabel(*item), r.caption);
  }
  shown->Close();
}

TEST_F(AnimEditor, ExportWritesTheEncodersBytesAsksAndReports) {
  const fs::path folder = kc_test::FreshFolder("animexport");
  std::string produced;
  PropM::EncodeAnimatedWebP = [&](const auto& f, const auto& d, float q, int64_t loops) {
    produced = WebPCodec::EncodeAnimated(f, d, q, loops);
    return produced;
  };
  std::string chosen;
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    EXPECT_EQ(d.Title, "Export Animated WebP");
    EXPECT_EQ(d.Prompt, "Export");
    EXPECT_EQ(d.SuggestedFileName, "prop.webp");
    return chosen;
  };
  auto w = PropEditorAdvanced::Instance();
  w->btnExport()->Push();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Nothing to export.");
  w->Close();
  kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 5000);

  w = OpenOn({kTeal, kRed, kGold});
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  chosen = (folder / "anim").string();
  w->btnExport()->Push();
  ASSERT_FALSE(produced.empty());
  EXPECT_EQ(read(folder / "anim.webp"), produced) << "exactly the encoder's bytes";
  EXPECT_EQ(w->lblInfo()->Text(), "Exported: anim.webp (" + std::to_string(produced.size()) + " bytes)");

  // The extended name is asked about before a file of that name is replaced.
  { std::ofstream(folder / "anim.webp", std::ios::binary) << "old"; }
  std::vector<std::string> questions;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    questions.push_back(d.Message);
    return &d.CancelButton;
  };
  w->btnExport()->Push();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("anim.webp"), std::string::npos);
  EXPECT_EQ(read(folder / "anim.webp"), "old");
  // A name the dialog itself asked about is written without a second question.
  chosen = (folder / "anim.webp").string();
  w->btnExport()->Push();
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(read(folder / "anim.webp"), produced);

  // A folder that cannot hold the file: the message, no file, the old one kept.
  { std::ofstream(folder / "plain", std::ios::binary) << "x"; }
  boxes.clear();
  chosen = (folder / "plain" / "anim.webp").string();
  w->btnExport()->Push();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Could not create output file.");
  EXPECT_EQ(w->lblInfo()->Text(), "");

  // Below full base opacity the export's first wait text is its encoding one: the loop's
  // passes under the handler read the label until it changes.
  w->sldOpacityBase()->SetValue(50);
  std::string firstWait;
  bool exporting = true;
  std::function<void()> look = [&] {
    const std::string now = w->lblInfo()->Text();
    if (!now.empty()) firstWait = now;
    else if (exporting) fw::CallLater(0, look);
  };
  fw::CallLater(0, look);
  chosen = (folder / "R&&D faded.webp").string();  // a name the user gave: shown as written
  w->btnExport()->Push();
  exporting = false;
  EXPECT_EQ(firstWait, "Encoding WebP... Please wait!");
  EXPECT_EQ(kc_test::ShownText(*w->lblInfo()), "Exported: R&&D faded.webp (" + std::to_string(produced.size()) + " bytes)");
}

}  // namespace

namespace {

// The paint pane's modal show returns into an editor that quitting closed meanwhile: the
// editor is still held for the call, and nothing is drawn or changed after its close.
TEST_F(AnimEditor, APaintPaneReturningIntoAClosedEditorChangesNothing) {
  auto& panes = PropEditorAdvanced::PaneOpeners();
  const auto saved = panes.ShowPaint;
  int shown = 0;
  panes.ShowPaint = [&](PropEditorAdvanced& w) {
    ++shown;
    w.Close();
    // The application lets the closed window go a loop turn later.
    kc_test::RunLoopUntil([] { return !PropEditorAdvanced::IfOpen(); }, 5000);
    fw::DoEvents(0);
  };
  std::weak_ptr<PropEditorAdvanced> weak;
  {
    auto w = OpenOn({kTeal, kRed});
    weak = w;
    PropEditorAdvanced* raw = w.get();
    w.reset();
    raw->btnDraw()->Push();
  }
  panes.ShowPaint = saved;
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(PropM::propEditorOpen);
  fw::DoEvents(0);
  EXPECT_TRUE(weak.expired() || weak.lock()->IsClosed());
}

}  // namespace

namespace {

// The edit step shown on the display and focused, its controls clicked where they lie in
// the X window (a menu bar would lie above the controls).
struct AnimEditorShown : AnimEditor {
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  std::shared_ptr<PropEditorAdvanced> w;
  kc_test::XObserver::WindowId win {};
  bool Show(std::vector<uint32_t> colours = {kTeal, kRed}) {
    if (!x.Ok() || !pointer.Ok()) return false;
    w = OpenOn(colours);
    std::optional<kc_test::XObserver::WindowId> mapped;
    if (!kc_test::RunLoopUntil(
            [&] { return (mapped = x.MappedWindowTitleStarting(getpid(), "Animated Prop Editor")).has_value(); }, 10000))
      return false;
    win = *mapped;
    return x.FocusSteadily(win);
  }
  // The height of the X window once it holds the whole edit step: the window reads the size
  // it asked for at once, its controls stand there once the display has answered and the
  // toolkit has laid them out.
  int ScreenHeight() {
    int sx = 0, sy = 0, sw = 0, sh = 0;
    if (!kc_test::RunLoopUntil([&] {
          return w->Height() == 612 && kc_test::LaidOutAtItsSize(*w) && x.ScreenRect(win, sx, sy, sw, sh) &&
                 sh >= w->Height();
        }, 10000))
      return 0;
    return sh;
  }
  bool ClickOn(const fw::Control& control) { return ClickAt(control, control.Width() / 2, control.Height() / 2); }
  // A click at (cx, cy) in the control's own pixels.
  bool ClickAt(const fw::Control& control, int64_t cx, int64_t cy) {
    return InWindow(control, cx, cy) && pointer.Click(win, int(cx), int(cy));
  }
  // The control's pixel (cx, cy) as a pixel of the X window; false before it is laid out.
  bool InWindow(const fw::Control& control, int64_t& cx, int64_t& cy) {
    for (const fw::Control* c = &control; c; c = c->Parent()) cx += c->Left(), cy += c->Top();
    const int sh = ScreenHeight();
    cy += sh - w->Height();
    return sh > 0;
  }
};

// "+ Text" clicked on the shown window: the overlay text area that then shows the new
// layer's text has no frame of its own, its ground reaching its very edge.
TEST_F(AnimEditorShown, TheOverlayTextAreaHasNoBorder) {
  ASSERT_TRUE(Show());
  ASSERT_TRUE(ClickOn(*w->btnAddText()));
  auto& area = *w->txtOverlayText();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return area.Visible() && area.Text() == "Text"; }, 10000)) << "no text layer";
  const int left = int(area.Left()), top = int(area.Top() + ScreenHeight() - w->Height());
  const int midY = top + int(area.Height()) - 6;  // below the one line of text
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    auto img = x.Grab(win);
    return img && img->At(left + 8, midY) != img->At(left - 3, midY);  // the area's ground is drawn
  }, 10000));
  auto img = x.Grab(win);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->At(left, midY), img->At(left + 8, midY)) << "a frame on the left edge";
  EXPECT_EQ(img->At(left + 40, top + int(area.Height()) - 1), img->At(left + 40, midY)) << "a frame on the bottom edge";
}

// The delete button shows on the shown window whether it takes a click: "+ Text" makes a
// layer it may delete, a click on it deletes that layer and leaves it drawn disabled with
// no layer chosen, and the next layer enables it again.
TEST_F(AnimEditorShown, TheDeleteButtonLooksAsEnabledAsItIs) {
  ASSERT_TRUE(Show());
  auto del = w->btnDeleteOverlay();
  const int sh = ScreenHeight();
  ASSERT_GT(sh, 0);
  const int px = int(del->Left()) + 4, py = int(del->Top() + sh - w->Height()) + int(del->Height()) / 2;
  auto fillIs = [&](const char* slot) {
    const fw::Color c = Theme::GetColor(slot);
    const uint32_t want = uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
    return kc_test::RunLoopUntil([&] {
      auto img = x.Grab(win);
      return img && img->At(px, py) == want;
    }, 10000);
  };
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ClickOn(*w->btnAddText()));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays.size() == 1; }, 10000)) << "no text layer";
    EXPECT_TRUE(del->Enabled());
    EXPECT_TRUE(fillIs("bg_input")) << "round " << round;
    ASSERT_TRUE(ClickOn(*del));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays.empty(); }, 10000)) << "the click deleted nothing";
    EXPECT_FALSE(del->Enabled());
    EXPECT_TRUE(fillIs("bg_panel")) << "no layer chosen: the delete button is drawn enabled";
  }
}

// "+ Sticker" clicked on the shown window asks for one kind of file that takes PNG, JPEG,
// BMP and GIF pictures alike, so that a JPEG shows without a change of filter; the chosen
// JPEG becomes a sticker layer.
TEST_F(AnimEditorShown, TheStickerButtonOffersEveryPictureKindInOneFilter) {
  ASSERT_TRUE(Show());
  const fs::path jpeg = kc_test::FreshFolder("sticker") / "cat.jpg";
  {
    auto pic = fw::Picture::New(30, 20, 32);
    const auto bytes = pic->ToData(fw::Picture::FormatJPEG);
    std::ofstream(jpeg, std::ios::binary) << bytes.ToString();
  }
  std::vector<fw::FileType> filter;
  std::string title;
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    filter = d.Filter;
    title = d.Title;
    return jpeg.string();
  };
  ASSERT_TRUE(ClickOn(*w->btnAddSticker()));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !w->overlays.empty(); }, 10000)) << "no sticker layer";
  EXPECT_EQ(title, "Import sticker image");
  ASSERT_EQ(filter.size(), 1u) << "one filter for all four kinds";
  for (const char* ext : {"png", "jpg", "jpeg", "bmp", "gif"})
    EXPECT_NE(std::find(filter[0].Extensions.begin(), filter[0].Extensions.end(), ext), filter[0].Extensions.end())
        << ext;
  EXPECT_EQ(w->overlays[0]->overlayType, OverlayItem::kSticker);
  EXPECT_EQ(w->overlays[0]->stickerSourcePath, jpeg.string());
}

// The trim start moved by its keys on the shown window to the last of four frames, then
// three frames handed over (as the media search and the video step hand them), a bag prop
// of three opened, or a list without a usable picture handed over: the new set opens at
// its first frame, and an empty one keeps its empty range. Narrowing the sliders to the
// new last frame had run their handlers first, which pulled the position up to that frame
// and gave an empty set a range of one frame.
TEST_F(AnimEditorShown, ANewFrameSetOpensAtItsFirstFrameWhereverTheTrimStartStood) {
  const auto [pindex, id] = AddAnimated({kGold, kTeal, kRed});
  ASSERT_TRUE(Show({kTeal, kRed, kTeal, kRed}));
  struct Case {
    std::function<void()> load;
    int64_t trimEnd;
    std::string info;
  } cases[] = {
      {[&] { w->LoadFrames(Solids({kGold, kTeal, kRed}, 220, 220), {100, 100, 100}, true, 100); }, 2,
       "Frames: 3/3   Duration: 0.3s"},
      {[&] { w->LoadFromPropBag(pindex, id); }, 2, "Frames: 3/3   Duration: 0.3s"},
      {[&] { w->LoadFrames({nullptr}, {100}, true, 100); }, -1, "Frames: 0/0   Duration: 0.0s"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(ClickOn(*w->sldTrimStart()));
    pointer.TypeKey(0xff57);  // End
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->trimStart == 3; }, 10000)) << "the End key moved no trim";
    cases[i].load();
    EXPECT_EQ(w->currentFrame, 0) << "case " << i;
    EXPECT_EQ(w->trimStart, 0) << "case " << i;
    EXPECT_EQ(w->trimEnd, cases[i].trimEnd) << "case " << i;
    EXPECT_EQ(w->sldTrimStart()->Value(), 0) << "case " << i;
    EXPECT_EQ(w->lblInfo()->Text(), cases[i].info) << "case " << i;
    if (cases[i].trimEnd >= 0) {
      EXPECT_EQ(w->lblCurrentFrame()->Text(), "1/3") << "case " << i;
      ASSERT_TRUE(w->displaypic && w->displaypic->mNativePic);
      EXPECT_TRUE(Near(w->displaypic->mNativePic->Pixels()[110 * 220 + 110], kGold)) << "case " << i;
    }
    // Four frames again for the next case.
    w->LoadFrames(Solids({kTeal, kRed, kTeal, kRed}, 220, 220), std::vector<int64_t>(4, 100), true, 100);
  }
}

// "Delete frame" from the preview's menu after the trim sliders were set and a frame
// chosen by a click on the timeline: the real sliders' handlers, which the narrowed range
// runs, leave the range reaching to the new last frame and the position where it belongs.
TEST_F(AnimEditorShown, DeletingAFrameKeepsTheTrimAndPositionInRange) {
  constexpr uint32_t kBlue = 0xFF3050A0u, kLeaf = 0xFF50A030u;
  struct Case {
    std::vector<uint32_t> colours;
    int64_t trimStart, trimEnd, current;
    std::vector<uint32_t> left;
    int64_t wantStart, wantEnd, wantCurrent;
    std::string counter;
  } cases[] = {
      {{kTeal, kRed, kGold, kBlue, kLeaf}, 1, 2, 1, {kTeal, kGold, kBlue, kLeaf}, 1, 3, 1, "1/3"},
      {{kTeal, kRed, kGold}, 2, 2, 2, {kTeal, kRed}, 1, 1, 1, "1/1"},
  };
  ASSERT_TRUE(Show());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    w->LoadFrames(Solids(c.colours, 220, 220), std::vector<int64_t>(c.colours.size(), 100), true, 100);
    w->sldTrimEnd()->SetValue(c.trimEnd);
    w->sldTrimStart()->SetValue(c.trimStart);
    // The middle of the frame's cell on the timeline.
    const auto line = w->canvasTimeline();
    const int64_t cell = line->Width() / int64_t(c.colours.size());
    ASSERT_TRUE(ClickAt(*line, c.current * cell + cell / 2, line->Height() / 2));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !w->playing && w->currentFrame == c.current; }, 10000))
        << "case " << i << ": the click chose no frame";
    auto menu = fw::MenuItem::Create("canvasPreviewMenu");
    ASSERT_TRUE(w->canvasPreview_ConstructContextualMenu(*menu, 20, 8));
    auto del = menu->Child("propeditor_deleteframe");
    ASSERT_TRUE(del && del->Caption() == "Delete frame" && del->Enabled()) << "case " << i;
    w->canvasPreview_ContextualMenuAction(del.get());
    ASSERT_EQ(w->allFrames.size(), c.left.size()) << "case " << i;
    for (size_t k = 0; k < c.left.size(); ++k)
      EXPECT_TRUE(Near(w->allFrames[k]->mNativePic->Pixels()[0], c.left[k])) << "case " << i << " frame " << k;
    EXPECT_EQ(w->trimStart, c.wantStart) << "case " << i;
    EXPECT_EQ(w->trimEnd, c.wantEnd) << "case " << i;
    EXPECT_EQ(w->sldTrimStart()->Value(), c.wantStart) << "case " << i;
    EXPECT_EQ(w->sldTrimEnd()->Value(), c.wantEnd) << "case " << i;
    EXPECT_EQ(w->sldTrimEnd()->Maximum(), int64_t(c.left.size()) - 1) << "case " << i;
    EXPECT_EQ(w->currentFrame, c.wantCurrent) << "case " << i;
    EXPECT_EQ(w->lblCurrentFrame()->Text(), c.counter) << "case " << i;
  }
}

// The timeline's position block follows playback on the shown window: it moves on to
// the frames the timer shows, not only when the strip is clicked or the range changes.
TEST_F(AnimEditorShown, TheTimelineFollowsPlayback) {
  ASSERT_TRUE(Show({kTeal, kRed, kGold}));
  const auto line = w->canvasTimeline();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return line->Width() == 220; }, 10000));
  const int64_t cell = line->Width() / 3;
  for (int64_t k : {1, 2, 0}) {
    int64_t px = k * cell + cell / 2, py = line->Height() / 2;
    ASSERT_TRUE(InWindow(*line, px, py));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      auto img = x.Grab(win);
      return img && Near(img->At(int(px), int(py)), 0xFFFF0000u, 4);
    }, 10000)) << "the position block never reached frame " << k;
  }
}

// The layer list shows its scroll bar only while its rows do not all fit: one layer added
// with "+ Text" leaves it hidden, seven layers (three texts, four stickers) in a list of six
// rows show it.
TEST_F(AnimEditorShown, TheLayerListShowsItsScrollBarOnlyWhileItsRowsDoNotFit) {
  ASSERT_TRUE(Show());
  const fs::path jpeg = kc_test::FreshFolder("layerbar") / "star.jpg";
  {
    auto pic = fw::Picture::New(30, 20, 32);
    std::ofstream(jpeg, std::ios::binary) << pic->ToData(fw::Picture::FormatJPEG).ToString();
  }
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> { return jpeg.string(); };
  auto list = w->lstOverlays();
  struct Case {
    int texts, stickers;
    bool bar;
  } cases[] = {{1, 0, false}, {3, 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts + c.stickers);
    while (PropEditorAdvancedRules::CountKind(*w, OverlayItem::kText) < c.texts) {
      const size_t had = w->overlays.size();
      ASSERT_TRUE(ClickOn(*w->btnAddText()));
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays.size() > had; }, 10000)) << "no text layer";
    }
    while (PropEditorAdvancedRules::CountKind(*w, OverlayItem::kSticker) < c.stickers) {
      const size_t had = w->overlays.size();
      ASSERT_TRUE(ClickOn(*w->btnAddSticker()));
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays.size() > had; }, 10000)) << "no sticker layer";
      // The next click waits until the answered file dialog has left the screen.
      ASSERT_TRUE(kc_test::RunLoopUntil(
          [&] { return !x.MappedWindowTitleStarting(getpid(), "Import sticker image").has_value(); }, 10000));
    }
    ASSERT_EQ(list->RowCount(), c.texts + c.stickers);
    const int dy = ScreenHeight() - int(w->Height());
    // Off the buttons, onto the heading, so that no tooltip lies over the list.
    ASSERT_TRUE(pointer.MoveTo(win, 300, dy + 16));
    std::optional<bool> shown;
    // The bar is shown or hidden from the loop, after the rows change.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      auto img = x.Grab(win);
      if (img) shown = kc_test::ListBarShown(*img, *list, dy);
      return shown == c.bar;
    }, 10000)) << "bar shown " << shown.value_or(false);
  }
}

// A layer row dragged on the shown list is a new drawing order at the drop: the last of
// three text layers dragged to the top of the list becomes layer 0, drawn below the others,
// which keep their order one place higher, and it stays the selected layer.
TEST_F(AnimEditorShown, ALayerRowDraggedToTheTopIsDrawnBelowTheOthers) {
  ASSERT_TRUE(Show());
  for (size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(ClickOn(*w->btnAddText()));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays.size() == n; }, 10000)) << "no text layer";
  }
  const auto before = w->overlays;
  auto list = w->lstOverlays();
  const int dy = ScreenHeight() - int(w->Height());
  ASSERT_GT(dy, -1);
  const int x0 = int(list->Left()) + 60, row = int(list->RowHeight());
  ASSERT_TRUE(pointer.Drag(win, x0, dy + int(list->Top()) + 2 * row + row / 2, x0, dy + int(list->Top()) + 2));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays[0] == before[2]; }, 10000)) << "the order stayed";
  EXPECT_EQ(w->overlays, (std::vector<std::shared_ptr<OverlayItem>> {before[2], before[0], before[1]}));
  EXPECT_EQ(w->selectedOverlay, 0);
  EXPECT_EQ(list->ListIndex(), 0);
  for (int64_t r = 0; r < 3; ++r) EXPECT_EQ(std::any_cast<int64_t>(list->RowTagAt(r)), r) << "row " << r;
}

// The preview's keys typed on the shown window once a click on the preview gave it the
// focus, each case waiting for its effect: "g" shows the grid, the right arrow stops
// playback, and once stopped steps to the next frame of the two, Space plays again, Control+C copies the frame without
// touching centre snapping, plain "c" turns that off; Escape with no layer chosen is not
// the preview's, so it cancels the window, which clears the editor-open mark.
TEST_F(AnimEditorShown, ThePreviewsKeysActOnTheShownWindow) {
  ASSERT_TRUE(Show());
  ASSERT_TRUE(ClickOn(*w->canvasPreview()));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->canvasPreview()->HasFocus(); }, 10000)) << "the preview has no focus";
  int64_t pressedOn = -1;  // the frame shown as the key goes down
  struct Case {
    const char* what;
    std::vector<unsigned long> keys;  // a chord: held in order
    std::function<bool()> done;
  } cases[] = {
      {"g", {0x67}, [&] { return w->showGrid; }},
      {"Right", {0xff53}, [&] { return !w->playing && w->btnPlayPause()->Caption() == ">"; }},
      {"Right, stopped", {0xff53}, [&] { return w->currentFrame == (pressedOn + 1) % 2; }},
      {"Space", {0x20}, [&] { return w->playing && w->btnPlayPause()->Caption() == "||"; }},
      {"Control+C", {0xffe3, 0x63}, [&] { return w->frameClipboard != nullptr; }},
      {"c", {0x63}, [&] { return !w->snapToCenter; }},
      {"Escape", {0xff1b}, [&] { return w->IsClosed() && !PropM::propEditorOpen; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pressedOn = w->currentFrame;
    EXPECT_FALSE(c.done());
    if (c.keys.size() == 1) pointer.TypeKey(c.keys[0]);
    else pointer.TypeChord({c.keys[0], c.keys[1]});
    EXPECT_TRUE(kc_test::RunLoopUntil(c.done, 10000));
    if (std::string(c.what) == "Control+C") {
      EXPECT_TRUE(w->snapToCenter) << "Control+C toggled centre snapping";
    }
  }
  EXPECT_EQ(FirstPropFrames().size(), 0u) << "Escape saved";
}

// The timeline pressed and dragged on the shown window seeks over the whole animation and
// stops playback: of two frames on its 220 pixels, a press at 150 shows frame 1, and a drag
// from there to left of the canvas ends on frame 0.
TEST_F(AnimEditorShown, TheTimelineSeeksWherePressedAndDragged) {
  ASSERT_TRUE(Show());
  auto line = w->canvasTimeline();
  const int dy = ScreenHeight() - int(w->Height());
  ASSERT_GT(dy, -1);
  ASSERT_EQ(line->Width(), 220);
  const int y = dy + int(line->Top() + line->Height() / 2), left = int(line->Left());
  ASSERT_TRUE(pointer.Click(win, left + 150, y));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !w->playing && w->currentFrame == 1; }, 10000)) << "no seek to 1";
  EXPECT_EQ(w->btnPlayPause()->Caption(), ">");
  ASSERT_TRUE(pointer.Drag(win, left + 150, y, left - 20, y));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->currentFrame == 0; }, 10000)) << "no seek to 0";
  EXPECT_FALSE(w->playing);
}

// The selected layer's size, rotation and opacity sliders clicked on the shown window: the
// click moves the slider, and the layer and the slider's label follow its value.
TEST_F(AnimEditorShown, TheLayerSlidersClickedSetTheLayerAndTheirLabels) {
  ASSERT_TRUE(Show());
  ASSERT_TRUE(ClickOn(*w->btnAddText()));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays.size() == 1; }, 10000)) << "no text layer";
  const auto layer = w->overlays[0];
  struct Case {
    std::shared_ptr<fw::Slider> slider;
    std::shared_ptr<fw::Label> label;
    std::function<std::string(int64_t)> text;
    std::function<bool(int64_t)> stored;
  } cases[] = {
      {w->sldOvOpacity(), w->lblOvOpacity(), [](int64_t v) { return "Overlay Opacity: " + std::to_string(v) + "%"; },
       [&](int64_t v) { return layer->opacity == float(double(v) / 100.0); }},
      {w->sldOvScale(), w->lblOvScale(), [](int64_t v) { return "Overlay Size: " + std::to_string(v) + "%"; },
       [&](int64_t v) { return layer->scalePercent == v; }},
      {w->sldOvRotation(), w->lblOvRotation(), [](int64_t v) { return "Overlay Rotate: " + std::to_string(v); },
       [&](int64_t v) { return layer->angle == float(v); }},
  };
  const int dy = ScreenHeight() - int(w->Height());
  ASSERT_GT(dy, -1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text(0));
    const int64_t was = c.slider->Value();
    const int cx = int(c.slider->Left() + c.slider->Width() / 2), cy = dy + int(c.slider->Top() + c.slider->Height() / 2);
    ASSERT_TRUE(pointer.Click(win, cx, cy));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return c.slider->Value() != was; }, 10000)) << "the click moved nothing";
    const int64_t v = c.slider->Value();
    EXPECT_EQ(c.label->Text(), c.text(v));
    EXPECT_TRUE(c.stored(v)) << "the layer does not hold " << v;
  }
}

// A right click on the shown layer list offers the selected layer's menu; "Rename layer…"
// opens its row's cell, empty for a layer without a name of its own, and the name typed
// there with Return becomes the layer's name and its row's text.
TEST_F(AnimEditorShown, TheLayerMenuRenamesALayerInItsRow) {
  ASSERT_TRUE(Show());
  for (size_t n = 1; n <= 2; ++n) {
    ASSERT_TRUE(ClickOn(*w->btnAddText()));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays.size() == n; }, 10000)) << "no text layer";
  }
  std::vector<std::string> captions;
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& menu) -> std::shared_ptr<fw::MenuItem> {
    for (int64_t i = 0; i < menu.Count(); ++i) captions.push_back(menu.ItemAt(i)->Caption());
    return menu.Find("rename");
  };
  auto list = w->lstOverlays();
  const int dy = ScreenHeight() - int(w->Height());
  ASSERT_GT(dy, -1);
  const int rowY = dy + int(list->Top() + list->RowHeight() + list->RowHeight() / 2);
  ASSERT_TRUE(pointer.Click(win, int(list->Left()) + 60, rowY, 3));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !captions.empty(); }, 10000)) << "no menu";
  fw::MenuItem::PopUpTestHook = nullptr;
  EXPECT_EQ(captions, (std::vector<std::string> {"Hide layer", "Lock layer", "-", "Rename layer\u2026", "Duplicate layer",
                                                 "-", "Delete layer"}));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return list->CellValueAt(1, 0).empty(); }, 10000)) << "the cell keeps the label";
  for (unsigned long key : {0x73ul, 0x75ul, 0x6eul, 0xff0dul}) pointer.TypeKey(key);  // "sun", Return
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->overlays[1]->customName == "sun"; }, 10000)) << "no name";
  EXPECT_EQ(list->CellValueAt(1, 0), "sun");
  EXPECT_EQ(w->overlays[0]->customName, "");
}

}  // namespace
