// The running program's emoji picker: the chat bar's emoji button brings it up beside
// the chat field, and a press on an emoji puts its short code into the chat line at the
// caret, which Return sends; the picker stays up for more.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramEmojiPicker : public LoggedOnProgram {
protected:
  ProgramEmojiPicker() : LoggedOnProgram("emojipicker") { KeldarCrypt::InitializeEncryption(); }

  // The room talk the server has received after the log-on, deciphered.
  std::vector<std::string> TalkReceived() {
    std::vector<std::string> out;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "xtlk") out.push_back(kc_test::ChatText(m, false));
    return out;
  }
};

TEST_F(ProgramEmojiPicker, APickedEmojiGoesIntoTheChatLineAtTheCaret) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.TypeText("hi"));
  // The emoji button ends the chat row, which runs 10 pixels inside the room's width, on
  // the chat field's middle: the rows of the bar where its icon's column is drawn on.
  auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  const int cx = 10 + std::min(640, image->width) - 20 - 13;
  int first = -1, last = -1;
  for (int y = image->height - 70; y < image->height; ++y)
    if (image->At(cx, y) != image->At(image->width - 2, y)) {
      if (first < 0) first = y;
      last = y;
    }
  ASSERT_GE(first, 0) << "no emoji button drawn in the chat bar";
  ASSERT_TRUE(x.Click(*window, cx, (first + last) / 2));
  std::optional<kc_test::XObserver::WindowId> picker;
  ASSERT_TRUE(WaitFor([&] { return (picker = x.MappedWindowTitled(run.pid, "Emoji")).has_value(); }, 20000))
      << "no picker came up";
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
}  // namespace
