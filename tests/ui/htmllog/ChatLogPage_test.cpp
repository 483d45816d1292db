// The page's own behaviour in the real web view: the room cap, tab filters and strict
// mode, the find bar, the menus, and the settings the window sends after the page loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "core/GlobalsHelpers.h"
#include "platform/gui/MenuItem.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/ui/htmllog/HtmlLogFixture.h"

namespace {

using namespace kc_htmllog_test;

class HtmlLogPageTest : public HtmlLogTest {
protected:
  void Line(TheRoom& r, const std::string& text) { r.logmsg(text, fw::Color::RGB(0, 0, 255)); }
  void Say(std::shared_ptr<UserInfo> who, const std::string& text, bool whisper = false) {
    room->CHAT(who, text, whisper, false);
  }
  // Waits until the page's command for the room has come back through the navigation.
  template <class F>
  void WaitUntil(F done) {
    fw::RunLoopUntil([&] { return bool(done()); }, 20000);
  }
};

TEST_F(HtmlLogPageTest, ARoomKeepsItsNewest600LinesAndAHiddenRoomIsTrimmedWithoutScrolling) {
  Open();
  for (int i = 1; i <= 601; ++i) Line(*room, "line " + std::to_string(i));
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .msg').length"), "600");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"] .msg .body').textContent"), "\"line 2\"");
  Eval("var m=document.getElementById('msgs'); m.scrollTop=m.scrollHeight; window.__top=m.scrollTop; 0");
  // Another tab's lines go into its hidden division and leave the shown one where it is.
  auto other = std::make_unique<WhisperRoom>();
  for (int i = 1; i <= 601; ++i) Line(*other, "other " + std::to_string(i));
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r2\"] .msg').length"), "600");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r2\"]').hidden"), "true");
  EXPECT_EQ(Eval("document.getElementById('msgs').scrollTop === window.__top"), "true");
  other->Destroy();
}

TEST_F(HtmlLogPageTest, TabsFilterTheLinesAndStrictModeKeepsOnlyChat) {
  Open();
  auto eve = AddUser(7, "Eve");
  Say(eve, "hello all");
  Say(eve, "psst", true);
  Line(*room, "*** The server says hi");
  const std::string visible =
      "Array.from(document.querySelectorAll('[data-rid=\"r1\"] .msg')).filter(m => m.offsetParent !== null)"
      ".map(m => m.querySelector('.body').textContent).join('|')";
  struct Case {
    const char* click;  // a page element clicked, as the user would
    const char* shown;
    bool strict;
  } cases[] = {
      {".tab[data-filter=\"whisper\"]", "\"psst\"", false},
      {".tab[data-filter=\"general\"]", "\"hello all|psst|*** The server says hi\"", false},
      {"#strictItem", "\"hello all|psst\"", true},
      {"#strictItem", "\"hello all|psst|*** The server says hi\"", false},
  };
  for (const auto& c : cases) {
    Eval(std::string("document.querySelector('") + c.click + "').click(); 0");
    WaitUntil([&] { return room->chatLogStrictMode == c.strict; });
    EXPECT_EQ(Eval(visible), c.shown) << c.click;
    EXPECT_EQ(room->chatLogStrictMode, c.strict);
  }
  EXPECT_EQ(room->chatLogActiveFilter, "general");
  // The menu carries the mark of the mode that is on.
  Eval("document.querySelector('#strictItem').click(); 0");
  EXPECT_EQ(Eval("document.getElementById('strictItem').textContent"), "\"Show only chat messages \u2713\"");
  Eval("document.querySelector('#compactItem').click(); 0");
  WaitUntil([&] { return room->chatLogCompactMode; });
  EXPECT_TRUE(room->chatLogCompactMode);
  EXPECT_EQ(Eval("document.body.className"), "\"strict compact\"");
}

TEST_F(HtmlLogPageTest, KindsCarryTheirMarksAndATranslationIsAQuietRowOfItsOwn) {
  Open();
  auto eve = AddUser(7, "Eve");
  const std::string mark =
      "getComputedStyle(document.querySelector('[data-rid=\"r1\"]').lastChild.querySelector('.body'), '::before')"
      ".content";
  Say(eve, "hola");
  EXPECT_EQ(Eval(mark), "\"none\"");
  Line(*room, "  >> Hello everyone");
  EXPECT_EQ(Eval(mark), "\"\\\"\xF0\x9F\x8C\x90 \\\"\"");
  EXPECT_EQ(Eval("document.querySelector('.msg.translation .body').textContent"), "\"Hello everyone\"");
  Say(eve, "see https://a.example/");
  EXPECT_EQ(Eval(mark), "\"\\\"\xF0\x9F\x8C\x8E \\\"\"");
}

TEST_F(HtmlLogPageTest, FindCountsTheShownLinesAndStepsThroughThem) {
  Open();
  for (const char* t : {"apple pie", "banana", "Apple juice", "cherry", "an APPLE"}) Line(*room, t);
  Eval("document.querySelector('.findbtn').click(); 0");
  EXPECT_EQ(Eval("getComputedStyle(document.getElementById('findbar')).display"), "\"flex\"");
  auto find = [&](const std::string& q) {
    Eval("var i=document.getElementById('findinput'); i.value='" + q + "'; i.dispatchEvent(new Event('input')); 0");
    return Eval("document.getElementById('findcount').textContent");
  };
  EXPECT_EQ(find("apple"), "\"3/3\"");
  Eval("document.getElementById('findinput').dispatchEvent(new KeyboardEvent('keydown',{key:'Enter'})); 0");
  EXPECT_EQ(Eval("document.getElementById('findcount').textContent"), "\"1/3\"");
  Eval("document.getElementById('findinput').dispatchEvent(new KeyboardEvent('keydown',{key:'Enter',shiftKey:true})); 0");
  EXPECT_EQ(Eval("document.getElementById('findcount').textContent"), "\"3/3\"");
  EXPECT_EQ(Eval("document.querySelector('.msg.findcur .body').textContent"), "\"an APPLE\"");
  EXPECT_EQ(find("kiwi"), "\"0\"");
  EXPECT_EQ(find(""), "\"\"");
  Eval("document.getElementById('findinput').dispatchEvent(new KeyboardEvent('keydown',{key:'Escape'})); 0");
  EXPECT_EQ(Eval("getComputedStyle(document.getElementById('findbar')).display"), "\"none\"");
  // The window's own Find opens the bar too.
  log->OpenFindBox();
  EXPECT_EQ(Eval("getComputedStyle(document.getElementById('findbar')).display"), "\"flex\"");
}

TEST_F(HtmlLogPageTest, TheMenusOpenWhereTheyBelong) {
  Open();
  Eval("document.querySelector('.hamburger').click(); 0");
  // The options menu hangs under the button, its right edge on the button's.
  EXPECT_EQ(Eval("(function(){var b=document.querySelector('.hamburger').getBoundingClientRect(),"
                 "m=document.getElementById('ctxmenu').getBoundingClientRect();"
                 "return [m.top===b.bottom, Math.abs(m.right-b.right)<1];})()"),
            "[true,true]");
  Eval("document.querySelector('.hamburger').click(); 0");
  EXPECT_EQ(Eval("document.getElementById('ctxmenu').style.display"), "\"none\"");
  // The text menu opens at the pointer, kept inside the window at the far corner.
  Eval("document.dispatchEvent(new MouseEvent('contextmenu',{clientX:20,clientY:30,bubbles:true})); 0");
  EXPECT_EQ(Eval("(function(){var m=document.getElementById('textctxmenu');return [m.style.display,m.style.left,m.style.top];})()"),
            "[\"block\",\"20px\",\"30px\"]");
  Eval("document.dispatchEvent(new MouseEvent('contextmenu',{clientX:innerWidth-1,clientY:innerHeight-1,bubbles:true})); 0");
  EXPECT_EQ(Eval("(function(){var m=document.getElementById('textctxmenu').getBoundingClientRect();"
                 "return m.right <= innerWidth && m.bottom <= innerHeight;})()"),
            "true");
  Eval("document.getElementById('msgs').click(); 0");
  EXPECT_EQ(Eval("document.getElementById('textctxmenu').style.display"), "\"none\"");
}

TEST_F(HtmlLogPageTest, APointerClickOnTheButtonOpensTheOptionsMenu) {
  kc_test::DisplayPointerLock pointerLock;  // no other test program moves the pointer meanwhile
  Open();
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> w;
  fw::RunLoopUntil([&] { return bool(w = x.MappedWindowTitled(getpid(), "Chat Log")); }, 20000);
  ASSERT_TRUE(w);
  fw::DoEvents(300);
  const std::string where = Eval("(function(){var r=document.querySelector('.hamburger').getBoundingClientRect();"
                                 "return [Math.round(r.left+r.width/2), Math.round(r.top+r.height/2)];})()");
  int cx = 0, cy = 0;
  ASSERT_EQ(std::sscanf(where.c_str(), "[%d,%d]", &cx, &cy), 2) << where;
  ASSERT_TRUE(x.Click(*w, cx, cy));
  // The click goes through the display and the page's own process: give it time to land.
  const std::string shown = "document.getElementById('ctxmenu').style.display";
  for (int i = 0; i < 100 && Eval(shown) != "\"block\""; ++i) fw::DoEvents(100);
  EXPECT_EQ(Eval(shown), "\"block\"");
}

TEST_F(HtmlLogPageTest, TheEditMenuWorksOnThePagesSelection) {
  Open();
  Line(*room, "first words");
  Line(*room, "second words");
  auto selectAll = fw::MenuItem::Create("EditSelectAll");
  EXPECT_TRUE(log->HandleMenu(*selectAll));
  fw::DoEvents(100);
  const std::string selected = Eval("String(window.getSelection())");
  EXPECT_NE(selected.find("first words"), std::string::npos) << selected;
  EXPECT_NE(selected.find("second words"), std::string::npos) << selected;
  for (const char* item : {"EditCopy", "EditCut", "EditPaste", "EditClear"}) EXPECT_TRUE(log->HasMenuHandler(item));
}

TEST_F(HtmlLogPageTest, SettingsReachTheLoadedPage) {
  Open();
  const std::string size = "getComputedStyle(document.querySelector('.msg .body')).fontSize";
  Line(*room, "sized");
  struct Case {
    int64_t asked;
    const char* px;
  } cases[] = {{4, "\"9px\""}, {12, "\"12px\""}, {40, "\"30px\""}};
  for (const auto& c : cases) {
    log->ApplyFontSize(c.asked);
    EXPECT_EQ(Eval(size), c.px) << c.asked;
  }
  log->ApplyFontName(std::string(33, 'x'));
  EXPECT_EQ(Eval("document.getElementById('fontNameOverride').textContent.indexOf('.msg{font-family:\"Arial\",')"), "0");
  log->ApplyFontName("Evil\";}body{display:none}");
  EXPECT_EQ(Eval("getComputedStyle(document.body).display"), "\"flex\"");

  // The title bar hidden: the band above the viewer, the mark in the menu.
  Pref::chatLogNoTitleBar = true;
  log->ApplyTitleBar();
  EXPECT_EQ(log->viewer()->Top(), 4);
  EXPECT_EQ(log->viewer()->Height(), log->Height() - 4);
  EXPECT_EQ(Eval("document.getElementById('titleBarItem').textContent"), "\"Hide title bar \u2713\"");
  Pref::chatLogNoTitleBar = false;
  log->ApplyTitleBar();
  EXPECT_EQ(log->viewer()->Top(), 0);
  EXPECT_EQ(Eval("document.getElementById('titleBarItem').textContent"), "\"Hide title bar\"");

  log->ApplyDpiZoom(1.5);
  EXPECT_EQ(Eval("document.getElementById('dpiChrome').textContent.indexOf('#ctxmenu,#textctxmenu{font-size:18px;') >= 0"),
            "true");
  EXPECT_EQ(Eval("document.getElementById('dpiChrome').textContent.indexOf('max-width:420px') >= 0"), "true");
}

TEST_F(HtmlLogPageTest, ANewPageCarriesTheTitleBarMarkAndTheTranslatedTexts) {
  Pref::chatLogNoTitleBar = true;
  Open();
  EXPECT_EQ(Eval("document.getElementById('titleBarItem').textContent"), "\"Hide title bar \u2713\"");
  EXPECT_EQ(Eval("document.querySelector('.findbtn').title"), "\"Find\"");
  EXPECT_EQ(Eval("document.querySelectorAll('.tabs .tab').length"), "2");
  EXPECT_EQ(Eval("window.__chatLogStrings.lblZcode"), "\"Z code\"");
  Pref::chatLogNoTitleBar = false;
}

}  // namespace
