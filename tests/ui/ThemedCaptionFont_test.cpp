// Captions of the canvas-drawn controls as the screen shows them: "SmallSystem" at the
// default size is the desktop's smaller step, as on the native labels, not "System" again.
#include <unistd.h>

#include <cmath>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "tests/support/XObserver.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedRadioButton.h"

namespace {
using kc_test::XObserver;

constexpr const char* kCaption = "Suppress further error messages";

// The width of the caption's ink: the columns right of the mark holding a pixel unlike the
// window's background.
int inkWidth(const XObserver::Image& img, int left, int top, int width, int height) {
  const uint32_t back = img.At(left + width - 1, top);
  int first = -1, last = -1;
  for (int x = left + 22; x < left + width && x < img.width; ++x)
    for (int y = top; y < top + height && y < img.height; ++y)
      if (img.At(x, y) != back) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

double textWidthAt(double size) {
  auto pic = fw::Picture::New(1, 1);
  auto g = pic->Graphics();
  g->SetTextFont("System");
  g->SetTextSize(size);
  return g->TextWidth(kCaption);
}

struct ThemedCaptionFont : kc_test::ThemeGuiTest {};

TEST_F(ThemedCaptionFont, SmallSystemCaptionsAtTheDefaultSizeDrawSmallerThanSystem) {
  XObserver x;
  ASSERT_TRUE(x.Ok());
  const double regular = textWidthAt(12), small = textWidthAt(10);
  ASSERT_GT(regular - small, 12);
  struct Case {
    const char* font;
    double width;
  } fonts[] = {{"System", regular}, {"SmallSystem", small}};
  for (const char* kind : {"check box", "radio button"}) {
    for (const Case& c : fonts) {
      SCOPED_TRACE(std::string(kind) + " in " + c.font);
      auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 40);
      const std::string title = std::string("caption ") + kind + " " + c.font;
      w->SetTitle(title);
      std::shared_ptr<ThemedCanvas> control;
      if (std::string(kind) == "check box") {
        auto box = std::make_shared<ThemedCheckBox>();
        box->SetCaption(kCaption);
        control = box;
      } else {
        auto radio = std::make_shared<ThemedRadioButton>();
        radio->SetCaption(kCaption);
        control = radio;
      }
      control->SetBounds(10, 10, 271, 20);
      control->SetCaptionFont(c.font);
      w->AddControl(control, "caption");
      w->Move(40 + (getpid() % 12) * 70, 40 + (getpid() / 12 % 8) * 90);
      w->Show();
      std::optional<XObserver::WindowId> id;
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), title)).has_value(); }, 20000));
      int drawn = 0;
      // Drawn once the whole caption shows, which a first paint may not have reached.
      EXPECT_TRUE(kc_test::RunLoopUntil([&] {
        auto img = x.Grab(*id);
        drawn = img ? inkWidth(*img, 10, 10, 271, 20) : 0;
        return std::abs(drawn - c.width) <= 4;
      }, 20000)) << "drawn " << drawn << " wide, the font at its size is " << c.width;
      w->Close();
    }
  }
}

}  // namespace
