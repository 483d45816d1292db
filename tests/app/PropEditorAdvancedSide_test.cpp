// The animated prop editor as app/main.cpp installs it: the bag windows' edit of an
// animated prop and their blank animation, the file import's "Manual" choice for an
// animated WebP and for a video, and the in-use guard that brings the open editor forward.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <unistd.h>

#include "app/PropEditorAdvancedSide.h"
#include "app/PropImportSide.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "graphics/libmf.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "tests/app/AppFixture.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/windows/animedit/PanesSupport.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextArea.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/PropEditorPanesInstall.h"
#include "windows/animedit/PropEditorShapeCrop.h"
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


// The columns a caption's glyphs cover, from the first to the last that differs from back.
int InkWidth(const std::function<uint32_t(int, int)>& at, int x0, int y0, int w, int h, uint32_t back) {
  int first = -1, last = -1;
  for (int x = x0; x < x0 + w; ++x)
    for (int y = y0; y < y0 + h; ++y) {
      const uint32_t p = at(x, y);
      bool differs = false;
      for (int shift : {0, 8, 16}) differs |= std::abs(int(p >> shift & 0xFF) - int(back >> shift & 0xFF)) > 60;
      if (!differs) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  return first < 0 ? 0 : last - first + 1;
}

// The caption as the desktop font draws it at the given size, black on white.
int InkWidthAt(const std::string& caption, double points) {
  auto pic = fw::Picture::New(300, 40);
  auto g = pic->Graphics();
  g->SetForeColor(fw::Color::RGB(255, 255, 255));
  g->FillRect(0, 0, 300, 40);
  g->SetForeColor(fw::Color::RGB(0, 0, 0));
  g->SetTextSize(points);
  g->DrawString(caption, 10, 28);
  const uint32_t* px = pic->Pixels();
  return InkWidth([&](int x, int y) { return px[y * 300 + x] & 0xFFFFFFu; }, 0, 0, 300, 40, 0xFFFFFFu);
}

// New > Animated prop: the editor on a blank canvas, in its edit step.
std::shared_ptr<PropEditorAdvanced> OpenBlank() {
  PropWindowServices::Current().StartBlankAnimation(1);
  auto w = PropEditorAdvanced::IfOpen();
  if (w) kc_test::RunLoopUntil([&] { return w->OnScreen() && w->Height() == 612; }, 10000);
  return w;
}

// The controls that hold the focus in turn as Tab is typed, once round the window.
std::set<std::string> TabStops(fw::Window& win, kc_test::XPointer& keys, int presses) {
  std::set<std::string> seen;
  for (int i = 0; i < presses; ++i) {
    const fw::Control* before = win.Focus();
    keys.TypeKey(0xff09);
    if (!kc_test::RunLoopUntil([&] { return win.Focus() != before; }, 3000)) break;
    if (const fw::Control* now = win.Focus()) seen.insert(now->Name());
  }
  return seen;
}

TEST_F(AnimEditorSide, TheCheckBoxCaptionsAreDrawnAtTenPoints) {
  auto w = OpenBlank();
  ASSERT_TRUE(w && w->OnScreen());
  kc_test::XObserver x;
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 10000));
  // Shown in the edit step; "Fit to duration" belongs to the video step.
  for (const char* name : {"chkFreeMoveBase", "chkHead", "chkBounce", "chkReverse", "chkShowNametag"}) {
    SCOPED_TRACE(name);
    auto box = std::dynamic_pointer_cast<ThemedCheckBox>(w->ControlByName(name));
    ASSERT_TRUE(box && box->Visible());
    const int want = InkWidthAt(box->Caption(), 10);
    int drawn = 0;
    const bool same = kc_test::RunLoopUntil([&] {
      auto img = x.Grab(*id);
      if (!img) return false;
      const int top = int(box->Top()) + img->height - int(w->Height()), left = int(box->Left());
      const uint32_t back = img->At(left + 18, top + 1);
      // Inside the box's rows: the buttons below may touch its last one.
      drawn = InkWidth([&](int px, int py) { return img->At(px, py); }, left + 20, top + 1, int(box->Width()) - 20,
                       int(box->Height()) - 2, back);
      return std::abs(drawn - want) <= 2;
    }, 5000);
    EXPECT_TRUE(same) << "\"" << box->Caption() << "\" drawn " << drawn << " pixels wide, " << want << " at 10 points";
  }
  auto fit = std::dynamic_pointer_cast<ThemedCheckBox>(w->ControlByName("chkFitToDuration"));
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->CaptionSize(), 10);
}

// Typed Tab reaches the overlay text's font menu and the shape crop's shape menu.
TEST_F(AnimEditorSide, TabReachesTheFontAndShapeMenus) {
  auto w = OpenBlank();
  ASSERT_TRUE(w && w->OnScreen());
  // The panes as the program installs them, once the blank canvas is up (its paint mode
  // would otherwise hold the paint pane open).
  InstallAnimEditorPanes();
  struct Uninstall {
    ~Uninstall() { PropEditorAdvanced::PaneOpeners() = {}; }
  } uninstall;
  kc_test::XObserver x;
  kc_test::XPointer keys;
  ASSERT_TRUE(keys.Ok());
  // A text layer selected shows the text controls.
  w->btnAddText()->Push();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->popOvFont()->OnScreen(); }, 10000));
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 10000));
  ASSERT_TRUE(x.FocusSteadily(*id));
  w->sldOvFontSize()->SetFocus();
  EXPECT_TRUE(TabStops(*w, keys, 40).count("popOvFont")) << "Tab passes the font menu by";

  std::set<std::string> crop;
  auto answered = panes_test::AnswerWhenShown([] { return fw::FirstOpenWindow<PropEditorShapeCrop>().get(); }, [&] {
    auto d = fw::FirstOpenWindow<PropEditorShapeCrop>();
    auto pane = x.MappedWindowTitled(getpid(), d->Title());
    if (pane && x.FocusSteadily(*pane)) crop = TabStops(*d, keys, 12);
    d->btnCancel()->Push();
  });
  w->ShapeCropFrames();
  ASSERT_TRUE(*answered);
  EXPECT_TRUE(crop.count("popShape")) << "Tab passes the shape menu by";
}


// The overlay rows of the edit step: each label's whole text, then its slider, clear of it.
TEST_F(AnimEditorSide, TheOverlaySlidersLieBesideTheirWholeLabels) {
  auto w = OpenBlank();
  ASSERT_TRUE(w && w->OnScreen());
  const struct { const char* label; const char* slider; const char* text; } rows[] = {
      {"lblOvScale", "sldOvScale", "Overlay Size: 100%"},
      {"lblOvRotation", "sldOvRotation", "Overlay Rotate: 0"},
      {"lblOvOpacity", "sldOvOpacity", "Overlay Opacity: 100%"},
      {"lblZoom2", "sldZoom2", "Zoom:"},
  };
  int64_t sliderLeft = -1;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    auto label = std::dynamic_pointer_cast<fw::Label>(w->ControlByName(r.label));
    auto slider = w->ControlByName(r.slider);
    ASSERT_TRUE(label && slider);
    ASSERT_TRUE(label->OnScreen() && slider->OnScreen());
    EXPECT_EQ(label->Text(), r.text);
    EXPECT_LE(fw::LabelNeededWidth(*label), label->Width()) << "the text is cut";
    EXPECT_LE(label->Left() + label->Width(), slider->Left()) << "the slider lies over the text";
    if (std::string(r.slider).rfind("sldOv", 0) == 0) {
      if (sliderLeft >= 0) {
        EXPECT_EQ(slider->Left(), sliderLeft) << "the three sliders stand in one column";
      }
      sliderLeft = slider->Left();
      EXPECT_LE(slider->Left() + slider->Width(), w->Width());
    }
  }
}

// Keys typed and pasted into the overlay text area of a text layer: it holds 120 characters
// at most, refusing what does not fit wherever the caret stands rather than losing its last ones.
TEST_F(AnimEditorSide, TheOverlayTextTakesAtMost120TypedCharacters) {
  auto w = OpenBlank();
  ASSERT_TRUE(w && w->OnScreen());
  kc_test::XObserver x;
  w->btnAddText()->Push();
  auto area = w->txtOverlayText();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return area->OnScreen(); }, 10000));
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 10000));
  ASSERT_TRUE(x.FocusSteadily(*id));
  const std::string a118(118, 'a'), a119(119, 'a'), a120(120, 'a');
  // A case with `pasted` pastes it with Control+V before it types.
  const struct { std::string before; int64_t caret; std::string pasted, typed, after; } cases[] = {
      {a118, 118, "", "bcdef", a118 + "bc"},
      {a119, 0, "", "XY", "X" + a119},
      {a120, 10, "", "Z", a120},
      {"", 0, "", std::string(60, 'q') + std::string(65, 'r'), std::string(60, 'q') + std::string(60, 'r')},
      {a118, 5, "PQRS", "T", "aaaaaPQ" + std::string(113, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    area->SetText(c.before);
    area->SetFocus();
    area->SetSelection(c.caret, 0);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Focus() == area.get(); }, 5000));
    if (!c.pasted.empty()) {
      fw::Clipboard::SetText(c.pasted);
      ASSERT_TRUE(x.PressKey("v", true));
    }
    ASSERT_TRUE(x.TypeText(c.typed));
    // Control+Home and Shift+Control+End after the keys: once all is selected, every key has come.
    ASSERT_TRUE(x.PressKey("Home", true));
    ASSERT_TRUE(x.PressKey("End", true, true));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return area->SelectionLength() > 0 && area->SelectionStart() == 0 &&
                                                   area->SelectionLength() == area->Length(); }, 10000));
    EXPECT_EQ(area->Text(), c.after);
  }
}

}  // namespace
}  // namespace kc_app_test
