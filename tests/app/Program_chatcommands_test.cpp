// The running program's "~" commands, typed into the chat field through the X server's test
// extension: a pong for "~ping", nothing sent for a blank name (its refusal in the chat
// archive), an operator password that Up does not bring back, and the packet log opening
// the Error window with the talk that follows.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"
#include "wire/KeldarCrypt.h"

namespace {

using namespace kc_app_test;

class ProgramChatCommands : public LoggedOnProgram {
protected:
  ProgramChatCommands() : LoggedOnProgram("chatcommands") { KeldarCrypt::InitializeEncryption(); }

  // The messages of a type the server has received after the log-on.
  std::vector<kc_test::Framed> Received(const std::string& type) {
    std::vector<kc_test::Framed> out;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == type) out.push_back(m);
    return out;
  }
  bool Type(const std::string& text) {
    return x.FocusSteadily(*window) && x.TypeText(text) && x.PressKey("Return");
  }
  static std::string Password(const kc_test::Framed& susr) {
    if (susr.body.empty()) return "(none)";
    return KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(susr.body.substr(1, uint8_t(susr.body[0]))));
  }
};

TEST_F(ProgramChatCommands, TypedCommandsReachTheServerTheArchiveAndTheErrorWindow) {
  WaitForStartUpToSettle();
  ASSERT_TRUE(Type("~ping")) << "the display has no XTest";
  ASSERT_TRUE(WaitFor([&] { return Received("pong").size() == 1; }, 15000)) << "no pong reached the server";

  // A blank name is refused at home; the ping after it proves nothing went before it.
  ASSERT_TRUE(Type("~name  "));
  ASSERT_TRUE(Type("~ping"));
  ASSERT_TRUE(WaitFor([&] { return Received("pong").size() == 2; }, 15000));
  EXPECT_TRUE(Received("usrN").empty()) << "a blank name went out";
  EXPECT_TRUE(WaitFor([&] { return ArchiveHolds(run.profile, "Your name cannot be blank."); }, 15000))
      << "the refusal is in no chat archive";

  // Up after an operator request brings back the word alone: the second request is empty.
  ASSERT_TRUE(Type("~op secret"));
  ASSERT_TRUE(WaitFor([&] { return Received("susr").size() == 1; }, 15000));
  EXPECT_EQ(Password(Received("susr")[0]), "secret");
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("Up"));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return Received("susr").size() == 2; }, 15000)) << "Up recalled nothing to send";
  const std::string recalled = Password(Received("susr")[1]);
  EXPECT_TRUE(recalled.empty() || recalled == "(none)") << "Up brought the password back: " << recalled;

  // Packet logging on, the talk that follows opens the Error window with its green entry.
  EXPECT_FALSE(x.MappedWindowTitled(run.pid, "Error").has_value());
  ASSERT_TRUE(Type("~pktlog"));
  ASSERT_TRUE(Type("logged line"));
  std::optional<kc_test::XObserver::WindowId> errors;
  ASSERT_TRUE(WaitFor([&] { return (errors = x.MappedWindowTitled(run.pid, "Error")).has_value(); }, 20000))
      << "the packet log opened no Error window";
  EXPECT_TRUE(WaitFor([&] { return !Received("xtlk").empty(); }, 15000)) << "the logged line did not reach the server";
  auto green = [&] {
    const auto shot = x.Grab(*errors);
    if (!shot) return false;
    for (int y = 0; y < shot->height; ++y)
      for (int xx = 0; xx < shot->width; ++xx) {
        const uint32_t p = shot->At(xx, y);
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        if (g > 120 && r < 90 && b < 90) return true;
      }
    return false;
  };
  EXPECT_TRUE(WaitFor(green, 15000)) << "the Error window shows no sent (green) entry";
  x.SendDelete(*errors);
  CloseAndExpectCleanEnd();
}

}  // namespace
