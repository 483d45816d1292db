// The page's own behaviour in the real web view: the room cap, tab filters and strict
// mode, the find bar, the menus, and the settings the window sends after the page loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/Localization.h"
#include "platform/base/String.h"
#include "platform/gui/Clipboard.h"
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
  // The middle of the page's first element the selector finds, in the view's pixels; the
  // page answers "[x,y]".
  bool Centre(const std::string& selector, int& cx, int& cy) {
    const std::string at = Eval("(function(){var r=document.querySelector('" + selector + "').getBoundingClientRect();"
                                "return [Math.round(r.left+r.width/2), Math.round(r.top+r.height/2)];})()");
    const char* p = at.data();
    const char* end = at.data() + at.size();
    if (p == end || *p++ != '[') return false;
    auto x = std::from_chars(p, end, cx);
    if (x.ec != std::errc() || x.ptr == end || *x.ptr != ',') return false;
    auto y = std::from_chars(x.ptr + 1, end, cy);
    return y.ec == std::errc() && y.ptr != end && *y.ptr == ']';
  }
  // Waits until the page's command for the room has come back through the navigation.
  template <class F>
  void WaitUntil(F done) {
    fw::RunLoopUntil([&] { return bool(done()); }, 20000);
  }
  static constexpr const char* kMenus = "[document.getElementById('ctxmenu').style.display,"
                                        "document.getElementById('textctxmenu').style.display]";
  std::optional<kc_test::XObserver::WindowId> MappedLog(kc_test::XObserver& x) {
    std::optional<kc_test::XObserver::WindowId> w;
    fw::RunLoopUntil([&] { return bool(w = x.MappedWindowTitled(getpid(), "Chat Log")); }, 20000);
    return w;
  }
  // A pointer click on the middle of the element, which nothing covers.
  ::testing::AssertionResult ClickOn(kc_test::XObserver& x, kc_test::XObserver::WindowId w, const std::string& selector) {
    int cx = 0, cy = 0;
    if (!Centre(selector, cx, cy)) return ::testing::AssertionFailure() << "no " << selector;
    if (Eval("!!document.elementFromPoint(" + std::to_string(cx) + "," + std::to_string(cy) + ").closest('" + selector +
             "')") != "true")
      return ::testing::AssertionFailure() << selector << " is covered";
    if (!x.Click(w, cx, cy)) return ::testing::AssertionFailure() << "no click";
    return ::testing::AssertionSuccess();
  }
  // The text menu opened by a right-click at (rx, ry), then the options menu by its button.
  // A press the page was too busy to take (a loaded machine) is given again, as a person
  // would, once the menu has had its time to show.
  ::testing::AssertionResult OpenTextMenu(kc_test::XObserver& x, kc_test::XObserver::WindowId w, int rx, int ry) {
    const auto shown = [&] { return Eval("document.getElementById('textctxmenu').style.display") == "\"block\""; };
    if (!fw::RunLoopUntil([&] { return x.RightClick(w, rx, ry) && fw::RunLoopUntil(shown, 5000); }, 40000))
      return ::testing::AssertionFailure() << "the text menu did not open";
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult OpenBothMenus(kc_test::XObserver& x, kc_test::XObserver::WindowId w, int rx, int ry) {
    if (auto opened = OpenTextMenu(x, w, rx, ry); !opened) return opened;
    if (Eval("document.getElementById('ctxmenu').style.display") != "\"block\"") {
      auto clicked = ClickOn(x, w, ".hamburger");
      if (!clicked) return clicked;
    }
    WaitUntil([&] { return Eval(kMenus) == "[\"block\",\"block\"]"; });
    if (Eval(kMenus) != "[\"block\",\"block\"]") return ::testing::AssertionFailure() << "menus " << Eval(kMenus);
    return ::testing::AssertionSuccess();
  }
};

TEST_F(HtmlLogPageTest, ARoomKeepsItsNewest600LinesAndAHiddenRoomIsTrimmedWithoutScrolling) {
  Open();
  // A division is cut to 600 each time it is looked up; the shown room's is looked up again
  // after each of its lines, to keep it in view.
  for (int i = 1; i <= 601; ++i) Line(*room, "line " + std::to_string(i));
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .msg').length"), "600");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"] .msg .body').textContent"), "\"line 2\"");
  Eval("window.scrollTo(0, document.documentElement.scrollHeight); window.__top=window.scrollY; 0");
  // Another tab's lines go into its hidden division and leave the shown one where it is.
  auto other = std::make_unique<WhisperRoom>();
  // Another tab's division is looked up only to take its line: one past the cap after it.
  for (int i = 1; i <= 602; ++i) Line(*other, "other " + std::to_string(i));
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r2\"] .msg').length"), "601");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r2\"] .msg .body').textContent"), "\"other 2\"");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r2\"]').hidden"), "true");
  EXPECT_EQ(Eval("window.scrollY === window.__top"), "true");
  other->Destroy();
}

// Times on the 12-hour clock, the links of a line, and a line that names no room.
TEST_F(HtmlLogPageTest, TimesLinksAndARoomlessLineShowAsThePageSays) {
  Open();
  Eval("window.__time12h = true; 0");
  struct Time {
    const char* raw;
    const char* shown;
  } times[] = {
      {"13:05:09", "1:05:09 PM"}, {"00:30:00", "12:30:00 AM"}, {"12:00:00", "12:00:00 PM"},
      {"09:15:00", "9:15:00 AM"}, {"1300", "1300"},            {"13:05:09:77", "1:05:09 PM"},
      {"xx:10", "xx:10"},
  };
  for (const auto& t : times)
    EXPECT_EQ(Eval(std::string("appendMsg('t12', 'chat', '") + t.raw + "', '', 'x');"
                   "var s = document.querySelectorAll('[data-rid=\"t12\"] .ts'); s[s.length - 1].textContent"),
              std::string("\"") + t.shown + "\"")
        << t.raw;
  struct Link {
    const char* said;
    const char* href;  // null: no link
  } links[] = {
      {"see https://a.example/page.", "https://a.example/page"},
      {"end https://a.example/a!? ok", "https://a.example/a"},
      {"go https://a.example/?q=1, then", "https://a.example/?q=1"},
      {"(https://a.example/x) here", "https://a.example/x)"},
      {"HTTP://A.EXAMPLE/loud", nullptr},
      {"www.a.example/plain", nullptr},
  };
  for (const auto& l : links) {
    Line(*room, l.said);
    EXPECT_EQ(Eval("var m = document.querySelectorAll('[data-rid=\"r1\"] .msg'), a = m[m.length - 1].querySelector('a');"
                   "a ? a.getAttribute('href') : null"),
              l.href ? std::string("\"") + l.href + "\"" : std::string("null"))
        << l.said;
    EXPECT_EQ(Eval("var m = document.querySelectorAll('[data-rid=\"r1\"] .msg'); m[m.length - 1].querySelector('.body').textContent"),
              std::string("\"") + l.said + "\"")
        << "the line reads as it came";
  }
  EXPECT_EQ(Eval("appendMsg('', 'chat', '', '', 'nowhere'); appendMsg(undefined, 'chat', '', '', 'again');"
                 "Array.from(document.querySelectorAll('[data-rid=\"_default_\"] .body')).map(b => b.textContent).join('|')"),
            "\"nowhere|again\"");
}

// A status line that reads as "Name: text" shows its speaker apart, the name's length
// counted in letters: thirty accented ones (sixty bytes) are a name.
TEST_F(HtmlLogPageTest, AChatLikeLineOfALongAccentedNameShowsItsSpeaker) {
  Open();
  std::string name;
  for (int i = 0; i < 30; ++i) name += "\xC3\xA9";
  room->logmsg(name + ": hi", fw::Color::RGB(0, 0, 0));
  EXPECT_EQ(Eval("var m = document.querySelector('[data-rid=\"r1\"] .msg:last-child');"
                 "(m.querySelector('.nick') || {}).textContent + '|' + m.querySelector('.body').textContent"),
            "\"" + name + ":| hi\"");
}

TEST_F(HtmlLogPageTest, TabsFilterTheLinesAndStrictModeKeepsOnlyChat) {
  room->currentUserStatus = 2;  // an operator: the page has the operators' tab
  Open();
  auto eve = AddUser(7, "Eve");
  Say(eve, "hello all");
  Say(eve, "psst", true);
  Line(*room, "*** The server says hi");
  Line(*room, "*** Page from Bob: help me");
  room->logmsg("An operator notice", fw::Color::RGB(0xCC, 0, 0));
  Line(*room, Strings::checkingnewversion());
  const std::string visible =
      "Array.from(document.querySelectorAll('[data-rid=\"r1\"] .msg')).filter(m => m.offsetParent !== null)"
      ".map(m => m.querySelector('.body').textContent).join('|')";
  struct Case {
    const char* click;  // a page element clicked, as the user would
    const char* shown;
    bool strict;
  } cases[] = {
      {".tab[data-filter=\"whisper\"]", "\"psst\"", false},
      // Pages to the operators, not the operators' own notices.
      {".tab[data-filter=\"operator\"]", "\"*** Page from Bob: help me\"", false},
      {".tab[data-filter=\"general\"]",
       "\"hello all|psst|*** The server says hi|*** Page from Bob: help me|An operator notice|Checking for newer "
       "version...\"",
       false},
      // Strict: talk and the update notice only.
      {"#strictItem", "\"hello all|psst|Checking for newer version...\"", true},
      {"#strictItem",
       "\"hello all|psst|*** The server says hi|*** Page from Bob: help me|An operator notice|Checking for newer "
       "version...\"",
       false},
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
  EXPECT_EQ(Eval("document.body.className"), "\"compact\"");
}

TEST_F(HtmlLogPageTest, KindsCarryTheirMarksAndATranslationIsAQuietRowOfItsOwn) {
  Open();
  auto eve = AddUser(7, "Eve");
  const std::string mark =
      "getComputedStyle(document.querySelector('[data-rid=\"r1\"]').lastChild, '::before').content";
  Say(eve, "hola");
  EXPECT_EQ(Eval(mark), "\"none\"");
  Line(*room, "  >> Hello everyone");
  EXPECT_EQ(Eval(mark), "\"\\\"\xF0\x9F\x8C\x90 \\\"\"");
  EXPECT_EQ(Eval("document.querySelector('.msg.translation .body').textContent"), "\"Hello everyone\"");
  Say(eve, "see https://a.example/");
  EXPECT_EQ(Eval(mark), "\"\\\"\xF0\x9F\x8C\x8E \\\"\"");
  // A line of the server's command listing is help text by its wording alone.
  Line(*room, "*** ; m -- move a user");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"]').lastChild.className"), "\"msg adminlog helptext\"");
}

TEST_F(HtmlLogPageTest, FindMarksEveryOccurrenceAndStartsAtTheOldest) {
  Open();
  auto eve = AddUser(7, "Eve");
  for (const char* t : {"apple pie and an apple", "banana", "Apple juice", "a.b (c", "an APPLE"}) Line(*room, t);
  Say(eve, "apples");  // the name is not searched, the text is
  Eval("document.querySelector('.findbtn').click(); 0");
  EXPECT_EQ(Eval("getComputedStyle(document.getElementById('findbar')).display"), "\"flex\"");
  const std::string count = "document.getElementById('findcount').textContent";
  const std::string current = "document.querySelector('mark.cur').textContent";
  auto key = [&](const char* k, bool shift) {
    Eval(std::string("document.getElementById('findinput').dispatchEvent(new KeyboardEvent('keydown',{key:'") + k +
         "',keyCode:" + (std::string(k) == "Enter" ? "13" : "27") + ",shiftKey:" + (shift ? "true" : "false") +
         ",bubbles:true})); 0");
  };
  // Typed into the bar's field, as a user types.
  auto find = [&](const std::string& q) {
    Eval("var i=document.getElementById('findinput'); i.focus(); i.value='" + q + "'; i.dispatchEvent(new Event('input')); 0");
    return Eval(count);
  };
  struct Case {
    const char* query;
    const char* count;
    const char* marks;  // every mark's text, in the log's order
  } cases[] = {
      {"apple", "\"1 of 5\"", "\"apple|apple|Apple|APPLE|apple\""},
      {"A.B", "\"1 of 1\"", "\"a.b\""},
      {"(c", "\"1 of 1\"", "\"(c\""},
      {"kiwi", "\"No matches\"", "\"\""},
      {"", "\"\"", "\"\""},
  };
  const std::string marks = "Array.from(document.querySelectorAll('mark')).map(m => m.textContent).join('|')";
  for (const auto& c : cases) {
    EXPECT_EQ(find(c.query), c.count) << c.query;
    EXPECT_EQ(Eval(marks), c.marks) << c.query;
  }
  find("apple");
  EXPECT_EQ(Eval("document.querySelector('mark.cur').closest('.msg').querySelector('.body').textContent"),
            "\"apple pie and an apple\"")
      << "the oldest match first";
  key("Enter", false);
  EXPECT_EQ(Eval(count), "\"2 of 5\"");
  key("Enter", true);
  key("Enter", true);
  EXPECT_EQ(Eval(count), "\"5 of 5\"");
  EXPECT_EQ(Eval(current), "\"apple\"");
  key("Escape", false);
  EXPECT_EQ(Eval("getComputedStyle(document.getElementById('findbar')).display"), "\"none\"");
  EXPECT_EQ(Eval("document.querySelectorAll('mark').length"), "0");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"] .msg .body').childNodes.length"), "1")
      << "the text is one node again";
  // The window's own Find opens the bar again with the last query.
  log->OpenFindBox();
  EXPECT_EQ(Eval("getComputedStyle(document.getElementById('findbar')).display"), "\"flex\"");
  EXPECT_EQ(Eval(count), "\"1 of 5\"");
}

// The open find bar counts what the room's own tab shows once the log moves to another
// room: the room's stored tab is shown as a click on it would be, search and all.
TEST_F(HtmlLogPageTest, TheOpenFindCountsWhatTheNextRoomsStoredTabShows) {
  auto other = std::make_unique<WhisperRoom>();
  other->currentUserId = 5;
  tabs->rooms.push_back(other.get());
  Open();
  for (TheRoom* r : {static_cast<TheRoom*>(room.get()), static_cast<TheRoom*>(other.get())}) {
    r->AppendRoomuser("Eve", 7, 100, 120, 3, 0, fw::MemoryBlock(), false);
    r->CHAT(r->getUser(7), "apple one", false, false);
    r->CHAT(r->getUser(7), "apple two", true, false);
    r->CHAT(r->getUser(7), "apple three", false, false);
  }
  Eval("document.querySelector('.findbtn').click(); 0");
  Eval("var i=document.getElementById('findinput'); i.focus(); i.value='apple'; i.dispatchEvent(new Event('input')); 0");
  const std::string count = "document.getElementById('findcount').textContent";
  struct Case {
    TheRoom* to;
    const char* stored;
    const char* count;
  } cases[] = {
      {other.get(), "whisper", "\"1 of 1\""},  // lines now hidden are not counted
      {room.get(), "general", "\"1 of 3\""},   // lines now shown are
  };
  for (const auto& c : cases) {
    c.to->chatLogActiveFilter = c.stored;
    tabs->current = c.to;
    log->SwitchToRoom(*c.to);
    EXPECT_EQ(Eval("document.querySelector('.tab.active').getAttribute('data-filter')"), std::string("\"") + c.stored + "\"");
    EXPECT_EQ(Eval(count), c.count) << c.stored;
    EXPECT_EQ(c.to->chatLogActiveFilter, c.stored) << "the handed filter is not sent back as a choice";
  }
  tabs->rooms.pop_back();
  tabs->current = room.get();
  other->Destroy();
}

TEST_F(HtmlLogPageTest, EveryKindHasItsLookInBothThemes) {
  Open();
  auto eve = AddUser(7, "Eve");
  Say(eve, "hi");
  Say(eve, "[Group PM] lunch?", true);
  Line(*room, Strings::checkingnewversion());
  Line(*room, Strings::bag_chat_backup_done());
  Line(*room, Strings::bag_chat_dupe_skipped());
  Line(*room, Strings::Fill(Strings::roomid_copied(), {"12", "Lobby"}));
  Line(*room, "*** Page from Bob: help");
  Line(*room, "Eve " + Strings::hassignedoff());
  const std::string looks =
      "Array.from(document.querySelectorAll('[data-rid=\"r1\"] .msg')).map(m => m.className.replace(/^msg /, '') + "
      "'=' + getComputedStyle(m).backgroundColor + ' ' + getComputedStyle(m, '::before').content).join('|')";
  EXPECT_EQ(Eval(looks),
            "\"chat=rgb(255, 255, 255) none|whisper multi in=rgb(243, 232, 255) \\\"\xF0\x9F\x91\x82 multiwhisper "
            "\\\"|info=rgb(224, 240, 255) \\\"\xE2\x84\xB9\xEF\xB8\x8F \\\"|bagbackup=rgb(255, 243, 224) "
            "none|bagdupe=rgb(255, 235, 238) none|roomidcopy=rgb(232, 245, 233) none|page=rgb(188, 220, 255) "
            "\\\"\xF0\x9F\x94\xB5 \xF0\x9F\x93\xA2 Page \\\"|signoff=rgb(255, 235, 238) \\\"\xF0\x9F\x94\xB4 "
            "\xF0\x9F\x91\xA4 \\\"\"");
  Theme::IsDark = true;
  log->ThemeChanged();
  const std::string backgrounds =
      "Array.from(document.querySelectorAll('[data-rid=\"r1\"] .msg')).map(m => getComputedStyle(m).backgroundColor)"
      ".join('|')";
  EXPECT_EQ(Eval(backgrounds),
            "\"rgb(22, 27, 34)|rgb(31, 21, 48)|rgb(13, 42, 68)|rgb(45, 32, 16)|rgb(45, 20, 22)|rgb(22, 37, 26)|"
            "rgb(15, 26, 44)|rgb(45, 21, 24)\"");
  EXPECT_EQ(Eval("getComputedStyle(document.querySelector('.tabs')).backgroundColor"), "\"rgb(22, 27, 34)\"");
}

TEST_F(HtmlLogPageTest, AnInterfaceTextInUseDecidesTheKindAndTheWhisperHeader) {
  fw::Localization::SetInterfaceLanguage("de");
  fw::Localization::AddTranslation("de", "Strings.hassignedoff", "hat sich abgemeldet.");
  fw::Localization::AddTranslation("de", "Strings.whisperFromLabel", "Fl\xC3\xBCstern von");
  fw::Localization::AddTranslation("de", "Strings.checkingnewversion", "Suche nach neuer Version...");
  Open();
  auto eve = AddUser(7, "Eve");
  Line(*room, "Eve hat sich abgemeldet.");
  Line(*room, "  >> Suche nach neuer Version...");
  Say(eve, "psst", true);
  EXPECT_EQ(Eval("Array.from(document.querySelectorAll('[data-rid=\"r1\"] .msg')).map(m => m.className).join('|')"),
            "\"msg signoff|msg info|msg whisper in twoline\"");
  EXPECT_EQ(Eval("document.querySelector('.whisperHeader').textContent.trim()"),
            "\"\xF0\x9F\x91\x82 Fl\xC3\xBCstern von Eve\"");
  fw::Localization::ClearTranslations();
  fw::Localization::SetInterfaceLanguage("");
}

TEST_F(HtmlLogPageTest, TheLogFollowsWithinAHundredPixelsAndKeysGoWhereTheyBelong) {
  kc_test::DisplayPointerLock pointerLock;
  std::vector<std::pair<int64_t, bool>> arrows;
  log->services.ArrowKey = [&](int64_t code, bool down) { arrows.push_back({code, down}); };
  Open();
  for (int i = 1; i <= 80; ++i) Line(*room, "line " + std::to_string(i));
  const std::string below = "document.documentElement.scrollHeight - scrollY - innerHeight";
  const std::string jump = "document.getElementById('jumpBtn').className";
  WaitUntil([&] { return Eval(below) == "0"; });
  struct Case {
    int above;  // the reader's distance from the end when the line comes
    bool follows;
  } cases[] = {{100, true}, {150, false}};
  for (const auto& c : cases) {
    Eval("window.scrollTo(0, document.documentElement.scrollHeight - innerHeight - " + std::to_string(c.above) + "); 0");
    Line(*room, "one more");
    // The page brings the view down on its next frame: wait past it.
    Eval("window.__settled=0; setTimeout(function(){ window.__settled=1; }, 120); 0");
    WaitUntil([&] { return Eval("window.__settled") == "1"; });
    EXPECT_EQ(Eval(below) == "0", c.follows) << c.above;
    EXPECT_EQ(Eval(jump), c.follows ? "\"\"" : "\"show\"") << c.above;
  }
  // Keys typed into the shown page.
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  const auto w = MappedLog(x);
  ASSERT_TRUE(w);
  ASSERT_TRUE(x.FocusSteadily(*w));
  ASSERT_TRUE(x.Click(*w, 200, 200));
  Eval("window.togglePauseScroll(); 0");
  EXPECT_EQ(Eval("document.getElementById('pauseScrollItem').textContent"), "\"Pause autoscroll \u2713\"");
  ASSERT_TRUE(x.PressKey("Home"));
  WaitUntil([&] { return Eval("scrollY") == "0"; });
  EXPECT_EQ(Eval("scrollY"), "0");
  ASSERT_TRUE(x.PressKey("End"));
  WaitUntil([&] { return Eval(below) == "0"; });
  EXPECT_EQ(Eval("document.getElementById('pauseScrollItem').textContent"), "\"Pause autoscroll\"")
      << "the end takes up following again";
  Line(*room, "after the end");
  WaitUntil([&] { return Eval(below) == "0"; });
  EXPECT_EQ(Eval(below), "0");
  ASSERT_TRUE(x.PressKey("Left", false, true));
  ASSERT_TRUE(x.PressKey("Up", true, false));
  WaitUntil([&] { return arrows.size() >= 4; });
  EXPECT_EQ(arrows, (std::vector<std::pair<int64_t, bool>>{{28, true}, {28, false}, {30, true}, {30, false}}))
      << "with Shift or Ctrl held, arrows still go to the room";
}

// A new font size or name grows every line: a log that was at its end is at its end after
// it and follows the next line; one the reader scrolled back or paused stays where it was.
TEST_F(HtmlLogPageTest, ANewFontKeepsAFollowingLogAtItsEndAndAReadersPlaceWhereItWas) {
  Open();
  // Lines of narrow letters: a monospaced font wraps each of them, a larger size grows them.
  for (int i = 1; i <= 80; ++i) Line(*room, std::string(60, 'i') + " " + std::to_string(i));
  const std::string below = "document.documentElement.scrollHeight - scrollY - innerHeight";
  const auto settle = [&] {
    Eval("window.__settled=0; setTimeout(function(){ window.__settled=1; }, 120); 0");
    WaitUntil([&] { return Eval("window.__settled") == "1"; });
  };
  const auto number = [&](const std::string& script) { return fw::String::Val(Eval(script)); };
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {{"size 13 to 20", [&] { log->ApplyFontSize(20); }},
                 {"a monospaced font", [&] { log->ApplyFontName("DejaVu Sans Mono"); }}};
  enum class Reader { AtTheEnd, ScrolledBack, Paused };
  for (const auto& c : changes) {
    for (const Reader reader : {Reader::AtTheEnd, Reader::ScrolledBack, Reader::Paused}) {
      SCOPED_TRACE(std::string(c.name) + (reader == Reader::AtTheEnd       ? ", at the end"
                                          : reader == Reader::ScrolledBack ? ", scrolled back"
                                                                           : ", paused"));
      Eval("['fontOverride','fontNameOverride'].forEach(function(i){var e=document.getElementById(i);"
           "if(e)e.remove();}); window.jumpToBottom(); 0");
      WaitUntil([&] { return Eval(below) == "0"; });
      if (reader == Reader::ScrolledBack)
        Eval("window.scrollTo(0, document.documentElement.scrollHeight - innerHeight - 400); 0");
      if (reader == Reader::Paused) Eval("window.togglePauseScroll(); 0");
      const double y = number("scrollY"), height = number("document.documentElement.scrollHeight");
      c.change();
      settle();
      ASSERT_GT(number("document.documentElement.scrollHeight") - height, 100) << "the lines did not grow";
      if (reader == Reader::AtTheEnd) {
        EXPECT_EQ(Eval(below), "0") << "the log left its end";
        Line(*room, "after the new font");
        settle();
        EXPECT_EQ(Eval(below), "0") << "the log stopped following";
        EXPECT_EQ(Eval("document.getElementById('jumpBtn').className"), "\"\"");
      } else {
        EXPECT_EQ(number("scrollY"), y) << "the reader's place moved";
      }
      if (reader == Reader::Paused) Eval("window.togglePauseScroll(); 0");
    }
  }
}

// A loaded machine hands the page a key's press and its release in one go: each reaches the
// room, in order, though the page tells the window of both before its first has left.
TEST_F(HtmlLogPageTest, KeysHandledTogetherAllReachTheRoomInOrder) {
  std::vector<std::pair<int64_t, bool>> arrows;
  log->services.ArrowKey = [&](int64_t code, bool down) { arrows.push_back({code, down}); };
  Open();
  Eval("logKeyDown({keyCode:37, shiftKey:true}); logKeyUp({keyCode:37}); logKeyDown({keyCode:38}); logKeyUp({keyCode:38}); 0");
  WaitUntil([&] { return arrows.size() >= 4; });
  EXPECT_EQ(arrows, (std::vector<std::pair<int64_t, bool>>{{28, true}, {28, false}, {30, true}, {30, false}}));
}

TEST_F(HtmlLogPageTest, NickColoursSuitTheThemeAndTrimmingWhilePausedKeepsTheReadersPlace) {
  Open();
  EXPECT_EQ(Eval("window.adjustNickColor('#80ff00')"), "\"#408000\"");
  EXPECT_EQ(Eval("document.documentElement.setAttribute('data-theme','dark'); window.adjustNickColor('#80ff00')"),
            "\"#b3ff66\"");
  Eval("document.documentElement.setAttribute('data-theme','light'); 0");
  for (int i = 1; i <= 600; ++i) Line(*room, "line " + std::to_string(i));
  Eval("window.togglePauseScroll(); window.scrollTo(0, 3000); 0");
  const std::string topLine =
      "(function(){var e=document.elementFromPoint(60, 120); while (e && !e.classList.contains('msg')) e=e.parentNode;"
      "return e ? e.querySelector('.body').textContent : '';})()";
  const std::string before = Eval(topLine);
  for (int i = 0; i < 5; ++i) Line(*room, "new " + std::to_string(i));
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"] .msg .body').textContent"), "\"line 6\"");
  EXPECT_EQ(Eval(topLine), before) << "the oldest lines went, the line under the reader's eyes stayed";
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
  const auto w = MappedLog(x);
  ASSERT_TRUE(w);
  fw::DoEvents(300);
  int cx = 0, cy = 0;
  ASSERT_TRUE(Centre(".hamburger", cx, cy));
  ASSERT_TRUE(x.Click(*w, cx, cy));
  // The click goes through the display and the page's own process: give it time to land.
  const std::string shown = "document.getElementById('ctxmenu').style.display";
  for (int i = 0; i < 100 && Eval(shown) != "\"block\""; ++i) fw::DoEvents(100);
  EXPECT_EQ(Eval(shown), "\"block\"");
}

// The find and jump buttons do their own work and then close both menus, as any click
// outside the menus does: each menu opened, then the button clicked with the pointer.
TEST_F(HtmlLogPageTest, TheFindAndJumpButtonsCloseBothMenusAfterTheirOwnWork) {
  kc_test::DisplayPointerLock pointerLock;
  Open();
  for (int i = 1; i <= 80; ++i) Line(*room, "line " + std::to_string(i));
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  const auto w = MappedLog(x);
  ASSERT_TRUE(w);
  const std::string below = "document.documentElement.scrollHeight - scrollY - innerHeight";
  struct Case {
    const char* button;
    const char* before;  // brings the button on screen
    const char* done;    // true once the button has done its work
  } cases[] = {
      {".findbtn", "0", "document.getElementById('findbar').className === 'show'"},
      {".findbtn", "0", "document.getElementById('findbar').className === ''"},
      {"#jumpBtn", "window.scrollTo(0, 0); 0", "document.documentElement.scrollHeight - scrollY - innerHeight === 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " after " + c.before);
    Eval(c.before);
    WaitUntil([&] { return Eval("document.querySelector('" + std::string(c.button) + "').offsetWidth > 0") == "true"; });
    ASSERT_TRUE(OpenBothMenus(x, *w, 40, 200));
    ASSERT_TRUE(ClickOn(x, *w, c.button));
    WaitUntil([&] { return Eval(c.done) == "true"; });
    EXPECT_EQ(Eval(c.done), "true");
    EXPECT_EQ(Eval(kMenus), "[\"none\",\"none\"]");
  }
  EXPECT_EQ(Eval(below), "0");
}

// The text menu's Copy, chosen with the pointer, puts on the desktop's clipboard the text
// selected when the menu opened, or the shown log's text when nothing was.
TEST_F(HtmlLogPageTest, TheTextMenusCopyPutsTheSelectionOrTheShownLogOnTheClipboard) {
  kc_test::DisplayPointerLock pointerLock;
  kc_test::DisplayClipboardLock clipboardLock;
  Open();
  Line(*room, "alpha words");
  Line(*room, "beta words");
  auto other = std::make_unique<WhisperRoom>();
  Line(*other, "hidden room words");
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  const auto w = MappedLog(x);
  ASSERT_TRUE(w);
  struct Case {
    const char* select;  // the page's selection before the menu opens
    const char* copied;
  } cases[] = {
      {"var r=document.createRange();r.selectNodeContents(document.querySelectorAll('.msg .body')[1]);"
       "getSelection().removeAllRanges();getSelection().addRange(r);0",
       "beta words"},
      {"getSelection().removeAllRanges();0", "alpha words\nbeta words"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copied);
    fw::Clipboard::SetText("kept");
    Eval(c.select);
    // An empty place below the lines, so the gesture selects nothing of its own.
    ASSERT_TRUE(OpenTextMenu(x, *w, 40, log->viewer()->Height() - 40));
    ASSERT_TRUE(ClickOn(x, *w, "#textctxmenu [data-act=copy]"));
    WaitUntil([&] { return Eval("document.getElementById('textctxmenu').style.display") == "\"none\""; });
    std::string text;
    fw::RunLoopUntil([&] { return (text = fw::Clipboard::Text()) != "kept"; }, 20000);
    // The rendered text: the hidden room's line is not part of it.
    EXPECT_EQ(text.substr(0, text.find_last_not_of('\n') + 1), c.copied);
  }
  other->Destroy();
}

// With both menus open, an item closes the menu it belongs to and leaves the other open;
// the text menu's pause item runs the options menu's, which closes that one too.
TEST_F(HtmlLogPageTest, AnItemClosesItsOwnMenuAndLeavesTheOtherOpen) {
  kc_test::DisplayPointerLock pointerLock;
  Open();
  Line(*room, "some words");
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  const auto w = MappedLog(x);
  ASSERT_TRUE(w);
  struct Case {
    const char* item;
    const char* done;  // true once the item has done its work
    const char* left;  // the menus afterwards, options menu first
  } cases[] = {
      {"#pauseScrollItem", "/\\u2713$/.test(document.getElementById('pauseScrollItem').textContent)",
       "[\"none\",\"block\"]"},
      {"#textctxmenu [data-act=selectall]", "String(getSelection()).indexOf('some words') >= 0",
       "[\"block\",\"none\"]"},
      {"#pauseScrollItemCtx", "!/\\u2713$/.test(document.getElementById('pauseScrollItemCtx').textContent)",
       "[\"none\",\"none\"]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Eval("getSelection().removeAllRanges(); 0");
    ASSERT_TRUE(OpenBothMenus(x, *w, 40, log->viewer()->Height() - 40));
    ASSERT_TRUE(ClickOn(x, *w, c.item));
    WaitUntil([&] { return Eval(c.done) == "true"; });
    EXPECT_EQ(Eval(c.done), "true");
    EXPECT_EQ(Eval(kMenus), c.left);
  }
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
  EXPECT_EQ(Eval("getComputedStyle(document.body).display"), "\"block\"");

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

// The log font size a new page is made with: below 9 is taken as 13, above 30 as 30.
TEST_F(HtmlLogPageTest, ANewPageTakesTheLogFontSizeWithinNineToThirty) {
  Pref::logfontsizemenu = 8;
  Open();
  Line(*room, "sized");
  EXPECT_EQ(Eval("getComputedStyle(document.querySelector('.msg .body')).fontSize"), "\"13px\"");
  struct Case {
    int64_t pref, px;
  } cases[] = {{0, 13}, {8, 13}, {-5, 13}, {9, 9}, {30, 30}, {31, 30}, {100, 30}};
  for (const auto& c : cases) {
    Pref::logfontsizemenu = c.pref;
    ASSERT_TRUE(log->loadExamples());
    std::ifstream in(log->PageFile());
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string want = "font-size: " + std::to_string(c.px) + "px";
    // The message rule and the help-text rule alike.
    const size_t msg = page.find(".msg {"), help = page.find(".msg.adminlog.helptext {");
    ASSERT_NE(msg, std::string::npos);
    ASSERT_NE(help, std::string::npos);
    EXPECT_NE(page.substr(msg, page.find('}', msg) - msg).find(want), std::string::npos) << c.pref;
    EXPECT_NE(page.substr(help, page.find('}', help) - help).find(want), std::string::npos) << c.pref;
  }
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
