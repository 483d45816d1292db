// The running program's chat field, typed into through the X server's test extension as a
// person types: Return sends the line to the scripted server as enciphered room talk with
// the user's own id, Up recalls the line for sending again, a "/" line on a server that bars
// user scripts stays home with its notice in the chat archive, and Control with Return or
// Enter breaks the line.
#include <gtest/gtest.h>

#include <thread>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"

namespace {

using namespace kc_app_test;
namespace fs = std::filesystem;

struct Talk {
  int32_t reference;
  std::string text;
};

// The 'xtlk' messages the server has received after the log-on, deciphered.
std::vector<Talk> TalkReceived(const std::string& received) {
  std::vector<Talk> out;
  for (const auto& m : kc_test::SplitMessages(received, false, 140))
    if (m.type == "xtlk") out.push_back({m.reference, kc_test::ChatText(m, false)});
  return out;
}

class ProgramChat : public LoggedOnProgram {
protected:
  ProgramChat() : LoggedOnProgram("chatinput") { KeldarCrypt::InitializeEncryption(); }

  // Waits until the server has n talk lines.
  std::vector<Talk> WaitForTalk(size_t n) {
    std::vector<Talk> talk;
    WaitFor([&] { return (talk = TalkReceived(server.Received())).size() >= n; }, 15000);
    return talk;
  }
};

TEST_F(ProgramChat, TypedLinesGoOutAsRoomTalkAndComeBackFromTheHistory) {
  // The keys come once the start-up is done and the focus has stayed in the window.
  ASSERT_TRUE(FocusMainWindow()) << "the main window did not keep the keyboard focus";
  const std::string line = "Hello there, Visitor";
  ASSERT_TRUE(x.TypeText(line)) << "the display has no XTest";
  ASSERT_TRUE(x.PressKey("Return"));
  auto talk = WaitForTalk(1);
  ASSERT_EQ(talk.size(), 1u) << "no room talk reached the server";
  EXPECT_EQ(talk[0].text, line);
  EXPECT_EQ(talk[0].reference, kOwnId) << "talk carries the user's own id";

  // Up shows the line again, all selected; Return sends it once more.
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("Up"));
  ASSERT_TRUE(x.PressKey("Return"));
  talk = WaitForTalk(2);
  ASSERT_EQ(talk.size(), 2u) << "the recalled line was not sent";
  EXPECT_EQ(talk[1].text, line);

  // The server grants no user scripts: a "/" line is refused at home and never sent.
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText("/SAY hi"));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return ArchiveHolds(run.profile, "Cyborg scripting is disabled on this server."); }, 15000))
      << "the scripts-barred notice is in no chat archive";
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText("after"));
  ASSERT_TRUE(x.PressKey("Return"));
  talk = WaitForTalk(3);
  ASSERT_EQ(talk.size(), 3u);
  EXPECT_EQ(talk[2].text, "after") << "the \"/\" line went to the server";
  // The compact chat bar puts the room's user count into the title, and the server's total
  // only once the server has told it (this one never does).
  EXPECT_TRUE(WaitFor([&] { return x.Title(*window).ends_with("\xF0\x9F\x91\xA5 2"); }, 15000))
      << "the title is \"" << x.Title(*window) << "\"";
  CloseAndExpectCleanEnd();
}

// A second server information whose name differs only in its letters' case is the same
// server: the day's archive file stays the one being written, with no new file beside it.
TEST_F(ProgramChat, AServerNameInOtherLettersKeepsWritingTheDaysArchiveFile) {
  if (IsSkipped() || HasFatalFailure()) return;
  const fs::path logs = run.profile / "home" / "KeldarChat" / "Chat Logs";
  server.Send(Message(T("talk"), std::string("before the new name") + '\0', kVisitorId, false));
  ASSERT_TRUE(WaitFor([&] { return ArchiveHolds(logs, "before the new name"); }, 30000))
      << "the visitor's line is in no chat archive";
  server.Send(Message(T("sinf"), Big32(serverFlags) + static_cast<char>(7) + "TESTBED", 0, false) +
              Message(T("talk"), std::string("after the new name") + '\0', kVisitorId, false));
  ASSERT_TRUE(WaitFor([&] { return ArchiveHolds(logs, "after the new name"); }, 30000))
      << "the line after the server's new name is in no chat archive";
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(logs)) files.push_back(f.path().filename().string());
  ASSERT_EQ(files.size(), 1u) << "archive files: " << ::testing::PrintToString(files);
  EXPECT_TRUE(files[0].starts_with("Testbed - ")) << files[0];
  const std::string text = ReadText(logs / files[0]);
  EXPECT_NE(text.find("before the new name"), std::string::npos);
  EXPECT_NE(text.find("after the new name"), std::string::npos);
  CloseAndExpectCleanEnd();
}

// Control with Return or with the keypad's Enter breaks the line where the caret is, up to
// three breaks; a fourth is refused and the line goes out whole with Return (the wire carries
// each break as a vertical tab).
TEST_F(ProgramChat, ControlReturnBreaksTheLineAtMostThreeTimes) {
  ASSERT_TRUE(FocusMainWindow()) << "the main window did not keep the keyboard focus";
  for (const char* word : {"one", "two", "three", "four"}) {
    ASSERT_TRUE(x.TypeText(word)) << "the display has no XTest";
    ASSERT_TRUE(x.PressKey(std::string(word) == "two" ? "KP_Enter" : "Return", true));
  }
  ASSERT_TRUE(x.TypeText("five"));
  ASSERT_TRUE(x.PressKey("Return"));
  const auto talk = WaitForTalk(1);
  ASSERT_EQ(talk.size(), 1u) << "no room talk reached the server";
  EXPECT_EQ(talk[0].text, "one\x0B" "two\x0B" "three\x0B" "fourfive");
  CloseAndExpectCleanEnd();
}

}  // namespace

namespace {
// A profile whose Prop Bag and chat log reopen at start, typed into the moment the main window
// shows, without a window manager: the focus the chat field is given again as the room's first
// layout comes keeps the line typed so far (a focus that selected it all had the next key
// replace it).
class ProgramChatAtOnce : public ProgramChat {
protected:
  ProgramChatAtOnce() {
    WithProfilePrefs(run, [] {
      Pref::LoadSavePrefs(true);
      Pref::SetMenuChecked("OptionsPropWindow", true);
      Pref::SetMenuChecked("OptionsChatLog", true);
      Pref::LoadSavePrefs(false);
    });
  }
};

TEST_F(ProgramChatAtOnce, KeysTypedAsTheWindowShowsAllReachTheChatField) {
  // The set-up returns as soon as the main window is mapped under the room's title: half the
  // line then, the rest once the start-up has put up its windows and the room is drawn.
  const std::string line = "this is a tset of wrold";
  const size_t half = line.find(" tset");
  ASSERT_TRUE(x.TypeText(line.substr(0, half))) << "the display has no XTest";
  WaitForStartUpToSettle();
  ASSERT_TRUE(x.TypeText(line.substr(half)));
  ASSERT_TRUE(x.PressKey("Return"));
  const auto talk = WaitForTalk(1);
  ASSERT_EQ(talk.size(), 1u) << "no room talk reached the server";
  EXPECT_EQ(talk[0].text, line);
  EXPECT_TRUE(x.MappedWindowTitled(run.pid, "Prop Bag").has_value()) << "the bag window did not reopen";
  CloseAndExpectCleanEnd();
}
}  // namespace
