// The running program's emoji picker: the chat bar's emoji button brings it up beside
// the chat field, and a press on an emoji puts its short code into the chat line at the
// caret, which Return sends; the picker stays up for more. The translate button beside it
// brings up the translation composer.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"

namespace {

using namespace kc_app_test;

class ProgramChatBarWindows : public LoggedOnProgram {
protected:
  ProgramChatBarWindows() : LoggedOnProgram("chatbarwindows") { KeldarCrypt::InitializeEncryption(); }

  // The room talk the server has received after the log-on, deciphered.
  std::vector<std::string> TalkReceived() {
    std::vector<std::string> out;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "xtlk") out.push_back(kc_test::ChatText(m, false));
    return out;
  }
  bool ClickChatBarButton(int fromRight) {
    auto image = x.Grab(*window);
    const auto at = image ? ChatBarButtonMiddle(*image, fromRight) : std::nullopt;
    return at && x.Click(*window, at->first, at->second);
  }
  // The window a chat bar button brings up. The bar is drawn once the room is entered, which
  // a slow program may not have done yet, and a click that lands while the window is still
  // settling can be lost: press again until the window is mapped.
  std::optional<kc_test::XObserver::WindowId> OpenFromChatBarButton(int fromRight, const std::string& title) {
    std::optional<kc_test::XObserver::WindowId> opened;
    WaitFor([&] {
      if (!ClickChatBarButton(fromRight)) return false;
      return WaitFor([&] { return (opened = x.MappedWindowTitled(run.pid, title)).has_value(); }, 5000);
    }, 60000);
    return opened;
  }
};

TEST_F(ProgramChatBarWindows, APickedEmojiGoesIntoTheChatLineAtTheCaret) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.TypeText("hi"));
  auto picker = OpenFromChatBarButton(0, "Emoji");
  ASSERT_TRUE(picker) << "no picker came up from the chat bar's emoji button";
  std::optional<kc_test::XObserver::Image> grid;
  // The third cell, clear of the main window (with no window manager the two may overlap).
  ASSERT_TRUE(WaitFor([&] { return (grid = x.Grab(*picker)) && !grid->Uniform(75, 1, 36, 36); }, 10000))
      << "the picker drew no emoji";
  // The code goes in after the typed word, spaced from it.
  ASSERT_TRUE(x.Click(*picker, 75 + 18, 1 + 18));
  ASSERT_TRUE(WaitFor([&] { return x.HasFocus(*window); }, 10000)) << "the main window did not take the keyboard back";
  // Typing goes on at the caret, right after the code.
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText("x"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::vector<std::string> talk;
  ASSERT_TRUE(WaitFor([&] { return !(talk = TalkReceived()).empty(); }, 15000)) << "nothing was said";
  EXPECT_TRUE(talk[0].size() > 6 && talk[0].rfind("hi :", 0) == 0 && talk[0].substr(talk[0].size() - 2) == ":x")
      << talk[0];
  EXPECT_TRUE(x.IsMapped(*picker)) << "the picker closed after a pick";
  CloseAndExpectCleanEnd();
}
// The translate button brings up the composer; with no translator installed a line typed
// there goes out as typed, with the notice in the chat log.
TEST_F(ProgramChatBarWindows, TheComposerSendsALineTheTranslatorCannotTake) {
  ASSERT_TRUE(FocusMainWindow());
  auto composer = OpenFromChatBarButton(1, "Translate outgoing message");
  ASSERT_TRUE(composer) << "no composer came up from the chat bar's translate button";
  ASSERT_TRUE(x.FocusSteadily(*composer));
  ASSERT_TRUE(x.TypeText("good morning everyone"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::vector<std::string> talk;
  ASSERT_TRUE(WaitFor([&] { return !(talk = TalkReceived()).empty(); }, 15000)) << "nothing was said";
  EXPECT_EQ(talk[0], "good morning everyone");
  EXPECT_TRUE(x.IsMapped(*composer)) << "the composer stays up after a send";
  CloseAndExpectCleanEnd();
}

// The arrow before the language picker stands at the right of its 20-pixel box (10, 12),
// against the picker.
TEST_F(ProgramChatBarWindows, TheComposersArrowStandsAtTheRightOfItsBox) {
  ASSERT_TRUE(FocusMainWindow());
  auto composer = OpenFromChatBarButton(1, "Translate outgoing message");
  ASSERT_TRUE(composer) << "no composer came up from the chat bar's translate button";
  constexpr int kLeft = 10, kTop = 12, kSide = 20;
  int inkLeft = kSide, inkRight = -1;
  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] {
    if (!(shot = SteadyImage(x, *composer, {kLeft, kTop, kLeft + kSide, kTop + kSide}))) return false;
    // Ink: what differs from the box's corner, which the glyph never reaches.
    const uint32_t ground = shot->At(kLeft, kTop);
    inkLeft = kSide, inkRight = -1;
    for (int y = kTop; y < kTop + kSide; ++y)
      for (int dx = 0; dx < kSide; ++dx)
        if (shot->At(kLeft + dx, y) != ground) inkLeft = std::min(inkLeft, dx), inkRight = std::max(inkRight, dx);
    return inkRight >= 0;
  }, 20000)) << "no arrow drawn";
  EXPECT_GE(inkRight, kSide - 4) << "the arrow's ink ends " << kSide - 1 - inkRight << " px before the box's right edge";
  EXPECT_GT(inkLeft, kSide - 1 - inkRight) << "more room right of the arrow than left of it: " << inkLeft << ".." << inkRight;
  CloseAndExpectCleanEnd();
}

}  // namespace
