// The server's request for the password of a registered name, with the program's dialogs:
// the prompt comes up titled with the server's name and worded for the request's mode, the
// password is typed into it, and only its salted digest goes to the server.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/AppDialogs.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "platform/gui/Application.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"
#include "windows/small/prompt.h"

namespace kc_test {
namespace {

// The welcome, the user's own occupant record and the expected reply all carry this id; the reply
// is matched as a whole message, so they must agree.
constexpr int32_t kNickOwnId = 7;

// Types each entry into the prompt windows as they come up, one entry a window, and
// presses Return once the field holds it. Runs from a timer: the prompts are modal.
class PromptTypist {
public:
  explicit PromptTypist(std::vector<std::string> entries) : entries_(std::move(entries)) {
    timer_.SetPeriod(20);
    timer_.Action = [this](fw::Timer&) { step(); };
    timer_.SetRunMode(fw::Timer::Mode::Multiple);
  }
  // The timer's action holds this object's address, so it is stopped before the members that
  // step() uses are destroyed.
  ~PromptTypist() { timer_.SetRunMode(fw::Timer::Mode::Off); }
  bool Ok() { return x_.Ok(); }
  // Filled together, one entry each when a prompt is first seen, so the same index in both means
  // the same prompt.
  std::vector<std::string> titles, questions;

private:
  // Each tick takes a prompt at most one stage further: focus, type, then Return. Returning in
  // between lets the event loop deliver the focus change or the keys before the next tick checks
  // for them.
  void step() {
    std::shared_ptr<prompt> open;
    auto& app = fw::App();
    for (int64_t i = 0; i < app.WindowCount(); ++i)
      if (auto p = std::dynamic_pointer_cast<prompt>(app.WindowAt(i)); p && !p->IsClosed()) open = p;
    // Once the entries are used up, a further prompt is neither recorded nor answered.
    if (!open || next_ >= entries_.size()) return;
    // Since current_ shares ownership of the earlier prompt, a new one cannot reuse its address
    // and be mistaken for it.
    if (open != current_) {
      current_ = open;
      typed_ = pressed_ = false;
      titles.push_back(open->Title());
      questions.push_back(open->question);
    }
    if (pressed_) return;
    const auto id = x_.MappedWindowTitled(getpid(), open->Title());
    // Successive prompts can share a title, so the search may still find the window just answered;
    // its id is passed over until the new window is found.
    if (!id || *id == lastWindow_) return;
    if (!typed_) {
      if (!x_.HasFocus(*id) || !open->TextField1->HasFocus()) {
        x_.Focus(*id);
        return;
      }
      // If typing fails, typed_ stays false and the next tick tries again.
      typed_ = x_.TypeText(entries_[next_]);
      return;
    }
    if (open->TextField1->Text() != entries_[next_]) return;
    pressed_ = x_.PressKey("Return");
    if (pressed_) {
      lastWindow_ = *id;
      ++next_;
    }
  }
  XObserver x_;
  fw::Timer timer_;
  std::vector<std::string> entries_;
  size_t next_ { 0 };
  std::shared_ptr<prompt> current_;
  XObserver::WindowId lastWindow_ {};
  bool typed_ { false }, pressed_ { false };
};

class NickPasswordPrompt : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>(std::make_shared<AppDialogs>()));
  }
  void TearDown() override {
    // The dialogs are taken out before the window they served is torn down.
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
    MainWindowTest::TearDown();
  }
};

TEST_F(NickPasswordPrompt, TheTypedPasswordGoesOutAsItsSaltedDigest) {
  const std::string salt = "0123456789abcdef0123456789ABCDEF", password = "open2sesame";
  const std::string reasked = "Your name Bob is registered in this keldar. Choose a password for it: with it you can "
                              "add another computer of yours yourself. Nobody else will know";
  struct Case {
    std::string mode;
    // The count also sets how many times the password is typed: "set" has two starts, so two
    // prompts get the same password and the repeat matches.
    std::vector<std::string> questionStarts;  // one a prompt, in order
  } cases[] = {
      {"ask", {"Bob is a registered name in this keldar. If it is your"}},
      {"set", {reasked, "Type the password again:"}},
  };
  for (const auto& c : cases) {
    ScriptedServer server;
    DialShownTab(server, false);
    RoomDescription lobby;
    lobby.id = 1;
    lobby.name = "Lobby";
    server.Send(kc_app_test::Welcome(kNickOwnId, kc_app_test::RoomMessage(lobby) +
                                                      Message(T("nprs"), kc_app_test::Occupant(kNickOwnId, 0, 0, "Me"),
                                                              kNickOwnId, false)));
    ASSERT_TRUE(RunLoopUntil([&] { return w->currentroom->fullyloggedin; }, 20000)) << c.mode;
    // Made before the request is sent, so its timer is already running when the modal prompt
    // opens.
    PromptTypist typist(std::vector<std::string>(c.questionStarts.size(), password));
    ASSERT_TRUE(typist.Ok());
    server.Send(Message(T("json"),
                        R"({"name":"nickpw","body":{"mode":")" + c.mode + R"(","salt":")" + salt +
                            R"(","nick":"Bob"}})",
                        0, false));
    // The salt is hashed as the text it arrived as, not decoded from hex: the digest covers the
    // salt's 32 characters, a colon, then the password.
    const std::string reply =
        "'nick reply " + c.mode + " " + fw::Codec::EncodeHex(fw::Digest::SHA256(salt + ":" + password), true);
    EXPECT_TRUE(RunLoopUntil([&] { return server.Received().find(Message(T("talk"), reply + '\0', kNickOwnId, false)) !=
                                          std::string::npos; },
                             30000))
        << c.mode << ": no reply reached the server";
    // Asserted, not just expected, because the loop below indexes both lists by this count.
    ASSERT_EQ(typist.questions.size(), c.questionStarts.size()) << c.mode;
    for (size_t i = 0; i < c.questionStarts.size(); ++i) {
      EXPECT_EQ(typist.titles[i], "Your registered name - Testbed") << c.mode;
      EXPECT_EQ(typist.questions[i].substr(0, c.questionStarts[i].size()), c.questionStarts[i]) << c.mode;
    }
    EXPECT_EQ(server.Received().find(password), std::string::npos) << "the password itself never leaves";
    // The window is kept for the next case, which dials a new server of its own, so this
    // connection is ended first.
    w->currentroom->disconnect();
  }
}

}  // namespace
}  // namespace kc_test
