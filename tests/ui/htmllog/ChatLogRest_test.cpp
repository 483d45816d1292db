// The HTML chat log at rest: after a quiet time its page goes, a still picture in its
// place, and anything that needs the page brings it back refilled, every call in order.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gui/Mouse.h"
#include "tests/ui/htmllog/HtmlLogFixture.h"

namespace kc_htmllog_test {
namespace {

using Rest = ChatLogPrototype::Rest;

class HtmlLogRestTest : public HtmlLogTest {
protected:
  void SetUp() override {
    HtmlLogTest::SetUp();
    Open();
    log->Move(100, 100);
    // The user works in another window: a focused log stays awake.
    elsewhere = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 200);
    elsewhere->Move(700, 100);
    elsewhere->Show();
    ParkPointer();
  }
  void TearDown() override {
    if (elsewhere) elsewhere->Close();
    HtmlLogTest::TearDown();
  }
  std::shared_ptr<fw::Window> elsewhere;
  // The pointer well outside the window: a pointer over the log keeps it awake.
  void ParkPointer() { fw::Mouse::MoveTo(log->Left() + log->Width() + 40, log->Top() + log->Height() + 40); }
  bool RunUntil(const std::function<bool()>& done) {
    fw::RunLoopUntil(done, 30000);
    return done();
  }
  std::string Bodies() {
    return Eval("Array.prototype.map.call(document.querySelectorAll('[data-rid=\"r1\"] .msg .body'),"
                "function(b){return b.textContent;}).join('|')");
  }
};

// A woken page that never loads (the watchdog out of its retries) leaves the rest for
// good, as a first load that fails does: no calls stay held behind it.
TEST_F(HtmlLogRestTest, AWokenPageThatNeverLoadsHoldsNothingBack) {
  room->logmsg("before rest", fw::Color());
  log->SetRestAfter(200);
  ASSERT_TRUE(RunUntil([&] { return log->RestState() == Rest::Resting; })) << "the quiet log never rested";
  room->logmsg("woke it", fw::Color());
  ASSERT_EQ(log->RestState(), Rest::Waking);
  for (int i = 0; i < 3; ++i) log->loadWatchdogFired();
  EXPECT_EQ(log->RestState(), Rest::Awake);
  EXPECT_FALSE(log->viewer()->ScriptsHeld());
}

// Lines that come while the page is away, a page call between them and a reader's script
// all reach the page that comes back, once each and in the order they were made.
TEST_F(HtmlLogRestTest, APageBroughtBackHasEveryLineAndCallInOrder) {
  room->logmsg("before rest", fw::Color());
  ASSERT_EQ(Bodies(), "\"before rest\"");
  log->SetRestAfter(200);
  ASSERT_TRUE(RunUntil([&] { return log->RestState() == Rest::Resting; })) << "the quiet log never rested";
  EXPECT_FALSE(log->DocumentLoaded());

  room->logmsg("woke it", fw::Color());
  EXPECT_EQ(log->RestState(), Rest::Waking) << "a line did not bring the page back";
  log->ApplyFontSize(21);
  room->logmsg("while waking", fw::Color());
  // The reader's question waits for the page and is answered after all that came before it.
  EXPECT_EQ(Bodies(), "\"before rest|woke it|while waking\"");
  EXPECT_EQ(Eval("(document.getElementById('fontOverride')||{}).textContent||''"),
            "\".msg,.msg .nick,.msg .body{font-size:21px !important;}\"");
  EXPECT_TRUE(RunUntil([&] { return log->RestState() == Rest::Awake; })) << "the still picture never went";
  // Awake again, it rests again after the next quiet time.
  EXPECT_TRUE(RunUntil([&] { return log->RestState() == Rest::Resting; }));
  // A script of the page's reader alone brings it back too.
  EXPECT_EQ(Bodies(), "\"before rest|woke it|while waking\"");

  // A user-details bubble shown before a rest is in the page rebuilt after it.
  room->currentUserStatus = 2;
  log->RequestUserDetails(*room, 9, "Zed");
  log->userDetailsTimeoutFired();
  ASSERT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .userdetails').length"), "1");
  EXPECT_TRUE(RunUntil([&] { return log->RestState() == Rest::Resting; }));
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .userdetails').length"), "1");
}

// Whatever would be lost by rebuilding the page keeps it alive; once that ends, it rests.
TEST_F(HtmlLogRestTest, APageThatWouldLoseSomethingStaysAwake) {
  struct Case {
    const char* name;
    std::function<void()> hold, release;
  };
  const Case cases[] = {
      {"scrolled up",
       [&] {
         // Once the page has brought the newest lines into view, the reader goes up.
         RunUntil([&] { return Eval("scrollY > 0 && window.atBottom()") == "true"; });
         Eval("window.scrollTo(0,0);1");
       },
       [&] { Eval("jumpToBottom();1"); }},
      // Made by script, so that the log window does not take the keyboard (which alone
      // would keep it awake).
      {"find bar open", [&] { Eval("document.getElementById('findbar').classList.add('show');1"); },
       [&] { Eval("closeFind();1"); }},
      {"text selected",
       [&] {
         Eval("var r=document.createRange();r.selectNodeContents(document.getElementById('msgs'));"
              "window.getSelection().addRange(r);1");
       },
       [&] { Eval("window.getSelection().removeAllRanges();1"); }},
      {"pointer over the log", [&] { fw::Mouse::MoveTo(log->Left() + 20, log->Top() + 20); }, [&] { ParkPointer(); }},
      // A page that comes back shows the general tab.
      {"another tab shown",
       [&] { Eval("window.showTab(document.querySelector('.tab[data-filter=\"whisper\"]'),'whisper');1"); },
       [&] { Eval("window.showTab(document.querySelector('.tab[data-filter=\"general\"]'),'general');1"); }},
  };
  for (int i = 0; i < 80; ++i) room->logmsg("line " + std::to_string(i), fw::Color());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->SetRestAfter(0);
    c.hold();
    log->SetRestAfter(100);
    const int64_t asked = log->RestQuestions();
    // Asked twice: the first question may have been on its way before the hold.
    RunUntil([&] { return log->RestQuestions() >= asked + 2 || log->RestState() == Rest::Resting; });
    EXPECT_NE(log->RestState(), Rest::Resting);
    if (log->RestState() == Rest::Resting) RunUntil([&] { return Eval("1") == "1"; });
    c.release();
    EXPECT_TRUE(RunUntil([&] { return log->RestState() == Rest::Resting; }));
    log->SetRestAfter(0);
    Eval("1");  // back, for the next case
    RunUntil([&] { return log->RestState() == Rest::Awake; });
  }
}

}  // namespace
}  // namespace kc_htmllog_test
