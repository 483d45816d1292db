// Labels whose own colour stands in every theme: the translator's notice stays crimson in the
// preferences window, also across a theme switch while it is open, and the background
// removal note and the shape crop hint keep their grey, read from the drawn text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/gui/Label.h"
#include "tests/support/TestEnv.h"
#include "tests/windows/animedit/PanesSupport.h"
#include "ui/Theme.h"
#include "windows/animedit/PropEditorBgRemove.h"
#include "windows/animedit/PropEditorShapeCrop.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"

namespace {
using kc_test::XObserver;

constexpr uint32_t kCrimson = 0xCC0033, kGrey = 0x666666;

int channelGap(uint32_t a, uint32_t b) {
  int gap = 0;
  for (int s : {0, 8, 16}) gap = std::max(gap, std::abs(int(a >> s & 255) - int(b >> s & 255)));
  return gap;
}

// The colour of a label's text as drawn: of the rectangle's pixels, the one farthest from
// the ground (its most common colour), where the ink covers a whole pixel.
uint32_t inkOf(const XObserver::Image& img, const fw::Label& label) {
  std::map<uint32_t, int> seen;
  const int x0 = int(label.Left()), y0 = int(label.Top());
  const int x1 = std::min(img.width, int(label.Left() + label.Width())), y1 = std::min(img.height, int(label.Top() + label.Height()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++seen[img.At(x, y) & 0xFFFFFF];
  if (seen.empty()) return 0xFFFFFFFF;
  const uint32_t ground = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  uint32_t ink = ground;
  for (auto& [colour, n] : seen)
    if (channelGap(colour, ground) > channelGap(ink, ground)) ink = colour;
  return ink;
}

class OwnLabelColours : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    Pref::ResetToInitialValues();
    savedTheme = Theme::Current();
  }
  void TearDown() override {
    if (auto p = prefsIfOpen()) {
      p->dontSave = true;
      p->Close();
    }
    for (fw::Window* w : {static_cast<fw::Window*>(PropEditorBgRemove::IfOpen().get()),
                          static_cast<fw::Window*>(PropEditorShapeCrop::IfOpen().get())})
      if (w) w->Close();
    Theme::SetTheme(savedTheme);
    kc_test::RunPendingCalls();
    Pref::ResetToInitialValues();
  }
  // The window titled title drawn with the label's text in a colour near colour.
  bool drawsLabelIn(const std::string& title, const fw::Label& label, uint32_t colour, uint32_t& ink) {
    const double deadline = fw::Microseconds() + 20e6;
    while (fw::Microseconds() < deadline) {
      if (auto id = x.MappedWindowTitled(getpid(), title)) {
        x.Raise(*id);
        if (auto img = x.Grab(*id); img && (ink = inkOf(*img, label), channelGap(ink, colour) <= 40)) return true;
      }
      fw::DoEvents(20);  // inside a modal call only a full turn of the loop paints
    }
    return false;
  }
  // The dialog, opened in the current theme, draws its own label grey and the other in the
  // theme's text colour; Cancel ends it.
  template <class Dialog>
  void opensWithGrey(std::shared_ptr<Dialog> d, const std::string& title, std::shared_ptr<fw::Label> (Dialog::*own)() const,
                     std::shared_ptr<fw::Label> (Dialog::*themed)() const) {
    const uint32_t primary = Theme::GetColor("text_primary").ToARGB() & 0xFFFFFF;
    d->SetupPreview(nullptr);
    panes_test::ShowModalAnswering(*d, [&] {
      uint32_t ink = 0;
      EXPECT_TRUE(drawsLabelIn(title, *((*d).*own)(), kGrey, ink)) << title << " in " << Theme::Current() << ": drawn in " << std::hex << ink;
      EXPECT_TRUE(drawsLabelIn(title, *((*d).*themed)(), primary, ink)) << title << ": the others follow the theme";
      d->btnCancel_Action();
    });
    d->Close();
  }
  std::string savedTheme;
  XObserver x;
};

TEST_F(OwnLabelColours, TheTranslatorsNoticeStaysCrimsonInEveryThemeAndAcrossASwitch) {
  ASSERT_TRUE(x.Ok());
  for (const char* theme : {"classic", "dark"}) {
    Theme::SetTheme(theme);
    auto w = prefs();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }));
    w->ShowPage(6);  // the translator pane
    auto notice = w->translateByoNoticeLabel();
    ASSERT_TRUE(notice);
    uint32_t ink = 0;
    EXPECT_TRUE(drawsLabelIn(Strings::kchatoptions(), *notice, kCrimson, ink)) << theme << ": drawn in " << std::hex << ink;
    // The other labels of the pane follow the theme.
    EXPECT_EQ(w->translateLangLabel()->TextColor(), Theme::GetColor("text_primary")) << theme;
    const char* other = std::string(theme) == "dark" ? "classic" : "dark";
    Theme::SetTheme(other);
    EXPECT_TRUE(drawsLabelIn(Strings::kchatoptions(), *notice, kCrimson, ink))
        << "switched to " << other << " while open: drawn in " << std::hex << ink;
    EXPECT_EQ(w->translateLangLabel()->TextColor(), Theme::GetColor("text_primary")) << other;
    w->dontSave = true;
    w->Close();
    kc_test::RunPendingCalls();
  }
}

TEST_F(OwnLabelColours, TheBackgroundRemovalNoteAndTheShapeCropHintKeepTheirGrey) {
  ASSERT_TRUE(x.Ok());
  for (const char* theme : {"classic", "dark"}) {
    Theme::SetTheme(theme);
    opensWithGrey(PropEditorBgRemove::Instance(), "Remove Background", &PropEditorBgRemove::lblNote,
                  &PropEditorBgRemove::lblTolerance);
    opensWithGrey(PropEditorShapeCrop::Instance(), "Shape Crop", &PropEditorShapeCrop::lblHint,
                  &PropEditorShapeCrop::lblZoom);
  }
}

}  // namespace
