// The chat log view on the test display: the line formats read back run by run, the gate of
// the classic window, trimming, following or keeping the reader's place, links and dark mode.
#include "ui/chatlog/ChatLog.h"

#include "core/Strings.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "tests/ui/chatlog/ChatLogTestSupport.h"

using namespace kc_test;

namespace {

// Feeds lines to chat log views through logmsg and logchat, then reads back the text, the styled
// runs, the link ranges, the selection and the scroll position. What a line becomes depends on
// shared state (Pref, the ChatLogHooks callbacks and ChatLog::mLogEverOpened), so the tests set
// that state before they log. URLstart and URLlen are parallel lists, and chatloglen is a running
// length beside the text. Several tests overwrite these fields to reach an edge without logging
// thousands of lines, and must then keep them in step with each other and with the text.
TEST_F(ChatLogTest, ChatAndMessageLinesAreStyledRunByRun) {
  struct Case {
    const char* what;
    int64_t style;
    // message chooses logmsg over logchat. whisper reaches only logchat and bold only logmsg, so
    // setting either for the other kind of case changes nothing.
    bool dark, whisper, message, bold;
    // Names are shaded from this colour. The light results fit five eighths of each channel, cut
    // down: FF to 9F, 66 to 3F, CC to 7F. The dark ones fit two fifths of the way to white: 0 to
    // 66, 66 to A3, CC to E0. logmsg colours stay as given, except that blue and black are swapped
    // for readable ones in the dark.
    fw::Color colour;
    const char* text;
    // Each run reads [text|RRGGBB, then b, i or u where set, then a number]. Here that number is
    // 14 on names with a run of their own, 13 on the rest of a chat line and 12 on logmsg lines.
    const char* runs;
  } cases[] = {
      {"mixed, light", 1, false, false, false, false, fw::Color::RGB(0xFF, 0, 0), ":    hello",
       "[\nann|9F0000b14][:    hello|00000013]"},
      {"mixed, dark", 1, true, false, false, false, fw::Color::RGB(0xFF, 0, 0), ":    hello",
       "[\nann|FF6666b14][:    hello|C9D1D913]"},
      {"blue name, light", 1, false, false, false, false, fw::Color::RGB(0, 0x66, 0xCC), ": x",
       "[\nann|003F7Fb14][: x|00000013]"},
      {"blue name, dark", 1, true, false, false, false, fw::Color::RGB(0, 0x66, 0xCC), ": x",
       "[\nann|66A3E0b14][: x|C9D1D913]"},
      {"classic style is one run", 2, false, false, false, false, fw::Color::RGB(0xFF, 0, 0), ":    hello",
       "[\nann:    hello|00000013]"},
      {"modern whisper", 0, false, true, false, false, fw::Color::RGB(0xFF, 0, 0), "\npsst",
       "[\nann|9F0000bi14][\npsst|009600i13]"},
      {"group marker", 0, false, true, false, false, fw::Color::RGB(0xFF, 0, 0), "[group pm] hi",
       "[\nann|9F0000bi14][  [Group PM] hi|7B68EEi13]"},
      {"group marker, classic style", 2, false, true, false, false, fw::Color::RGB(0xFF, 0, 0), "[Group PM] hi",
       "[\nannhi|7B68EEi13]"},
      // As the room hands its lines over: after the style's separator.
      {"group marker after a line end", 0, false, true, false, false, fw::Color::RGB(0xFF, 0, 0), "\n[Group PM] hi",
       "[\nann|9F0000bi14][  [Group PM] \nhi|7B68EEi13]"},
      {"group marker after a colon", 1, false, true, false, false, fw::Color::RGB(0xFF, 0, 0), ":    [Group PM] hi",
       "[\nann|9F0000bi14][  [Group PM] :    hi|7B68EEi13]"},
      {"the marker in a line not whispered", 0, false, false, false, false, fw::Color::RGB(0xFF, 0, 0),
       "\n[Group PM] hi", "[\nann|9F0000b14][\n[Group PM] hi|00000013]"},
      {"blue message, light", 0, false, false, true, false, fw::Color::RGB(0, 0, 0xFF), "hey", "[\nhey|0000FF12]"},
      {"blue message, dark", 0, true, false, true, false, fw::Color::RGB(0, 0, 0xFF), "hey", "[\nhey|4DA6FF12]"},
      {"black message, dark", 0, true, false, true, false, fw::Color::RGB(0, 0, 0), "hey", "[\nhey|C9D1D912]"},
      {"whisper message", 0, true, false, true, false, fw::Color::RGB(0, 0x96, 0), "hey", "[\nhey|009600i12]"},
      {"orange message, bold", 0, true, false, true, true, fw::Color::RGB(0xFF, 0x88, 0), "hey", "[\nhey|FF8800b12]"},
  };
  makeView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pref::logstyle = c.style;
    // Without this the runs of the case before would lead the result. Even in an empty view a line
    // starts with its line break, hence the \n in each expectation.
    view->ClearLogPublic();
    view->ApplyDarkMode(c.dark);
    if (c.message) view->logmsg(c.text, c.colour, c.bold);
    else view->logchat("ann", c.colour, c.text, c.whisper);
    EXPECT_EQ(RunsOf(*view), c.runs);
    EXPECT_EQ(view->chatloglen, view->SelEnd());
  }
}

TEST_F(ChatLogTest, ATimeStampLeadsTheLineInGrey) {
  makeView();
  Pref::timestamp = true;
  Pref::logstyle = 1;
  view->logchat("ann", fw::Color::RGB(0xFF, 0, 0), ": hi", false);
  const std::string runs = RunsOf(*view);
  // The time differs from run to run, so only its frame is checked: searching back from position 0
  // is a "starts with" test, and the next check takes up at the closing bracket.
  ASSERT_EQ(runs.rfind("[\n[", 0), 0u) << runs;
  EXPECT_NE(runs.find("]  |A0A0A013][ann|9F0000b14][: hi|00000013]"), std::string::npos) << runs;
}

TEST_F(ChatLogTest, TheClassicWindowsViewsLogOnlyOnceItWasShown) {
  auto w = LogWindow::Instance();
  auto other = std::make_shared<ChatLog>(false);
  window = std::make_shared<fw::Window>();
  window->AddControl(other, "other");
  // Views of the classic window: made through the window, for a room it does not show.
  auto classic = std::make_shared<ChatLog>(true);
  w->AddControl(classic, "probe");
  // The line is dropped, not held back: once the window has been shown, the text starts with
  // "first".
  classic->logmsg("dropped", fw::Color());
  other->logmsg("kept", fw::Color());
  EXPECT_EQ(classic->Text(), "");
  EXPECT_EQ(other->Text(), "\nkept");
  ShowAndSettle(*w);
  classic->logmsg("first", fw::Color());
  // Hiding does not shut the gate again, since it asks whether the window was ever shown, not
  // whether it is visible now.
  w->Hide();
  classic->logchat("ann", fw::Color(), ": later", false);
  EXPECT_EQ(classic->Text(), "\nfirst\nann: later");
  EXPECT_TRUE(ChatLog::mLogEverOpened());
}

TEST_F(ChatLogTest, AClassicViewIsTrimmedAboveEightyThousandAndFollowsAfterwards) {
  struct Case {
    int64_t length;
    bool trimmed;
  } cases[] = {{80000, false}, {80001, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    makeView(true, true);
    // Opens the gate without showing the window; otherwise logmsg would drop the line and no trim
    // would be seen.
    ChatLog::mLogEverOpened() = true;
    view->SetText(std::string(size_t(c.length), 'a'));
    view->chatloglen = c.length;
    // Chosen around the cut at 40000: the link at 100 lies before it, the one at 39999 straddles
    // it and is dropped whole, 40000 moves to 0 and 52000 to 12000.
    view->URLstart = {100, 39999, 40000, 52000};
    view->URLlen = {10, 30, 20, 5};
    view->maxpos = 1 << 20;  // as if the reader had scrolled back
    view->logmsg("z", fw::Color());
    // The new line adds two characters, its break and the "z". The limit is tested before they are
    // added: 80000 grows to 80002 untouched, while 80001 ends at 80001 + 2 - 40000 = 40003.
    EXPECT_EQ(view->SelEnd(), c.length + 2 - (c.trimmed ? 40000 : 0));
    if (c.trimmed) {
      EXPECT_EQ(view->URLstart, (std::vector<int64_t>{0, 12000}));
      EXPECT_EQ(view->URLlen, (std::vector<int64_t>{20, 5}));
      EXPECT_EQ(view->maxpos, 0);
    } else {
      EXPECT_EQ(view->URLstart.size(), 4u);
    }
    window->Close();
    window.reset();
  }
  // Another window's view keeps growing.
  makeView();
  view->SetText(std::string(90000, 'a'));
  view->chatloglen = 90000;
  view->logmsg("z", fw::Color());
  EXPECT_EQ(view->SelEnd(), 90002);
}

TEST_F(ChatLogTest, EndPositionsCountCharactersAndClearingEmptiesEverything) {
  makeView();
  EXPECT_EQ(view->SelEnd(), 0);
  view->SetText("a");
  EXPECT_EQ(view->SelEnd(), 1);
  view->SetText("\xF0\x9F\x98\x80");
  EXPECT_EQ(view->SelEnd(), 1) << "an emoji above U+FFFF is one character";
  // Switched off beforehand to show that clearing empties the content but leaves this setting
  // alone.
  view->hyperLinks = false;
  view->URLstart = {1};
  view->URLlen = {2};
  view->chatloglen = 5;
  view->maxpos = 3;
  view->ClearLogPublic();
  EXPECT_EQ(view->Text(), "");
  EXPECT_TRUE(view->URLstart.empty());
  EXPECT_EQ(view->chatloglen, 0);
  EXPECT_EQ(view->maxpos, 0);
  EXPECT_FALSE(view->hyperLinks);
}

TEST_F(ChatLogTest, TheViewFollowsTheNewestLineUnlessTheReaderScrolledBack) {
  makeView();
  for (int i = 0; i < 200; ++i) view->logmsg("line " + std::to_string(i), fw::Color());
  // The scroll position settles only while the event loop runs, so it is polled instead of read
  // straight after logging.
  ASSERT_TRUE(RunLoopUntil([&] { return view->ScrollPosition() > 100; }, 20000)) << "follows to the end";
  // Back to the top with a selection made there: both stay while lines arrive.
  view->ScrollToEdge(true);
  fw::DoEvents(50);
  EXPECT_EQ(view->ScrollPosition(), 0);
  view->SetSelection(1, 4);
  for (int i = 0; i < 5; ++i) view->logmsg("more " + std::to_string(i), fw::Color());
  fw::DoEvents(50);
  EXPECT_EQ(view->ScrollPosition(), 0);
  EXPECT_EQ(view->SelectionStart(), 1);
  EXPECT_EQ(view->SelectionLength(), 4);
  // At the end again: it follows, and a selection made while following goes.
  view->ScrollToEdge(false);
  // Reaching maxpos is what counts as being at the end. Logging before the scroll has arrived
  // there could still find the reader scrolled back.
  ASSERT_TRUE(RunLoopUntil([&] { return view->ScrollPosition() >= view->maxpos; }, 20000));
  view->logmsg("next", fw::Color());
  view->SetSelection(3, 2);
  view->logmsg("after", fw::Color());
  EXPECT_EQ(view->SelectionLength(), 0);
  ASSERT_TRUE(RunLoopUntil([&] { return view->ScrollPosition() > 100; }, 20000));
}

TEST_F(ChatLogTest, LinksAreMarkedExactlyAndTheHitTestIsStrict) {
  makeView();
  // Seven characters become one, so link positions must be counted after the replacement: in the
  // :smile: case the address starts at 8, not 14, counting the leading line break.
  ChatLogHooks::Current().ReplaceWithUnicode = [](const std::string& t) {
    std::string out = t;
    for (size_t at; (at = out.find(":smile:")) != std::string::npos;) out.replace(at, 7, "\xF0\x9F\x98\x84");
    return out;
  };
  struct Case {
    const char* text;
    // A link runs to the next space or the end of the line, so a closing full stop, bracket or
    // comma belongs to it. Backslashes are accepted after http: but not after keldar:.
    std::vector<std::string> links;
  } cases[] = {
      {"see http://a.example/x. now", {"http://a.example/x."}},
      {"(http://a.example/p), ok", {"http://a.example/p),"}},
      {"go keldar://host.example:9998/12 please", {"keldar://host.example:9998/12"}},
      {"only keldar:\\\\host.example", {}},
      {"web http:\\\\host.example here", {"http:\\\\host.example"}},
      {"two http://a.example http://b.example", {"http://a.example", "http://b.example"}},
      {":smile: then https://c.example/q", {"https://c.example/q"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    view->ClearLogPublic();
    view->logmsg(c.text, fw::Color());
    ASSERT_EQ(view->URLstart.size(), c.links.size());
    EXPECT_EQ(view->SelectionStart(), view->Length()) << "the caret ends at the end";
    for (size_t i = 0; i < c.links.size(); ++i) {
      view->SetSelection(view->URLstart[i], view->URLlen[i]);
      EXPECT_EQ(view->SelectedText(), c.links[i]);
      const fw::TextStyle s = view->CharStyle(view->URLstart[i]);
      EXPECT_TRUE(*s.underline);
      EXPECT_EQ(Hex(*s.color), "0000FF");
      // The character after the link is plain again.
      const int64_t after = view->URLstart[i] + view->URLlen[i];
      // A link that ends the line has no character after it to look at.
      if (after < view->Length()) { EXPECT_FALSE(*view->CharStyle(after).underline); }
    }
    // With the caret moved away, the next line puts it back at the end.
    view->logmsg("next", fw::Color());
    EXPECT_EQ(view->SelectionStart(), view->Length());
    EXPECT_EQ(view->SelectionLength(), 0);
  }
  view->URLstart = {10};
  view->URLlen = {12};
  // A hit needs start + 1 < p <= start + length. With start 10 and length 12 that is 12 to 22, so
  // 11 and 23 miss.
  for (auto [p, n] : std::vector<std::pair<int64_t, int64_t>>{{11, -1}, {12, 0}, {22, 0}, {23, -1}})
    EXPECT_EQ(view->LinkAtPosition(p), n) << p;
  view->URLstart = {10, 10};
  view->URLlen = {12, 12};
  EXPECT_EQ(view->LinkAtPosition(15), 1) << "the later of overlapping links";
}

TEST_F(ChatLogTest, AnOpenedLinkGoesOutOnceAndLeavesNoSelection) {
  makeView();
  std::vector<std::string> opened;
  // Takes the place of the browser and records each address; returning true reports it as opened.
  ChatLogHooks::Current().OpenURL = [&](const std::string& u) {
    opened.push_back(u);
    return true;
  };
  view->logmsg("at https://d.example/a?b=1&c=2 end", fw::Color());
  ASSERT_EQ(view->URLstart.size(), 1u);
  EXPECT_TRUE(view->OpenLink(0));
  // An index past the last link is refused, and the list checked next shows that nothing went out
  // for it.
  EXPECT_FALSE(view->OpenLink(1));
  EXPECT_EQ(opened, std::vector<std::string>{"https://d.example/a?b=1&c=2"});
  EXPECT_EQ(view->SelectionLength(), 0);
  // The & and # must be escaped, or they would end the q parameter early and cut the search text.
  EXPECT_EQ(ChatLog::SearchURL("a b&c#d"), "https://www.google.com/search?q=a%20b%26c%23d");
}

TEST_F(ChatLogTest, TheContextMenuOffersCopyUrlOverALinkAndTheFullMenuElsewhere) {
  // The clipboard belongs to the whole display, so the lock is held until the copied address has
  // been read back.
  kc_test::DisplayClipboardLock lock;
  makeView();
  view->logmsg("x http://e.example/z y", fw::Color());
  ASSERT_EQ(view->URLstart.size(), 1u);
  // Over the link: one entry, which copies exactly the address.
  auto menu = fw::MenuItem::Create("m");
  view->URLstart = {view->URLstart[0]};
  const int64_t start = view->URLstart[0];
  // The hit test at a point is the view's own; build the link menu through a point on it.
  int64_t x = -1, y = -1;
  // Where the text falls depends on the font, so the view is probed row by row, every second pixel
  // across, until a point hits link 0.
  for (int64_t py = 0; py < 60 && x < 0; ++py)
    for (int64_t px = 0; px < 400 && x < 0; px += 2)
      if (view->MouseOnURL(px, py) == 0) x = px, y = py;
  ASSERT_GE(x, 0) << "the link lies somewhere on the view";
  view->Event_ConstructContextualMenu(*menu, x, y);
  ASSERT_EQ(menu->Count(), 1);
  EXPECT_EQ(menu->ItemAt(0)->Caption(), Strings::copyurl());
  view->Event_ContextualMenuAction(*menu->ItemAt(0));
  EXPECT_EQ(fw::Clipboard::Text(), "http://e.example/z");
  EXPECT_EQ(view->SelectionStart(), start);
  EXPECT_EQ(view->SelectionLength(), 0);
  // Elsewhere, with no selection: eighteen entries, Copy and the search disabled.
  auto full = fw::MenuItem::Create("m");
  view->Event_ConstructContextualMenu(*full, 399, 299);
  // The entries below are picked by position, so adding or moving one in the menu means
  // renumbering these checks.
  ASSERT_EQ(full->Count(), 18);
  EXPECT_FALSE(full->ItemAt(0)->Enabled());
  EXPECT_FALSE(full->ItemAt(4)->Enabled());
  EXPECT_TRUE(full->ItemAt(2)->Enabled());
  EXPECT_FALSE(full->ItemAt(13)->Checked()) << "dark mode follows the background";
  view->Event_ContextualMenuAction(*full->ItemAt(2));
  EXPECT_EQ(view->SelectedText(), view->Text());
  view->Event_ContextualMenuAction(*full->ItemAt(14));
  EXPECT_FALSE(Pref::chatLogEmoticons);
  // Clearing comes last because the select-all check above needs text in the view.
  view->Event_ContextualMenuAction(*full->ItemAt(8));
  EXPECT_EQ(view->Text(), "");
}

TEST_F(ChatLogTest, TheDarkSwitchAsksClearsAndRecoloursOnlyDefaultAndLinkRuns) {
  makeView();
  std::vector<bool> editor;
  bool answer = false;
  // answer is captured by reference, so the one hook refuses the first switch and agrees to the
  // second.
  ChatLogHooks::Current().ConfirmDarkMode = [&](const std::string&) { return answer; };
  ChatLogHooks::Current().ScriptEditorDark = [&](bool d) { editor.push_back(d); };
  view->logmsg("plain http://f.example", fw::Color());
  view->logmsg("red", fw::Color::RGB(0xFF, 0, 0));
  view->logmsg("grey", fw::Color::RGB(0xA0, 0xA0, 0xA0));
  const std::string before = RunsOf(*view);
  // Zeroed so that the check below proves the switch sets it even when the question is refused.
  Globals::suppressBgClickUntil = 0;
  view->ToggleDarkModePublic();
  EXPECT_EQ(RunsOf(*view), before) << "cancelled: nothing changes";
  EXPECT_GT(Globals::suppressBgClickUntil, 0);
  EXPECT_FALSE(view->IsDark());
  // Recolouring in place, as the theme's styling does it.
  view->ApplyDarkMode(true);
  // Only the default black and the link blue change; red and grey were chosen by the sender of the
  // line and stay. Going back to light must restore the very same runs.
  EXPECT_EQ(RunsOf(*view), "[\nplain |C9D1D912][http://f.example|4DA6FFu12][\nred|FF000012][\ngrey|A0A0A012]");
  view->ApplyDarkMode(false);
  EXPECT_EQ(RunsOf(*view), before);
  answer = true;
  view->ToggleDarkModePublic();
  EXPECT_TRUE(view->IsDark());
  EXPECT_EQ(view->Text(), "");
  EXPECT_TRUE(Pref::chatLogDark);
  EXPECT_TRUE(Pref::cyborgEditorDark);
  // A single entry shows that the refused switch never reached the editor, and neither did the two
  // direct ApplyDarkMode calls.
  EXPECT_EQ(editor, std::vector<bool>{true});
}

TEST_F(ChatLogTest, StyledRunsShareTheirTags) {
  makeView();
  // Alternating whispers and plain lines gives only a few distinct styles. Tags made anew for each
  // line would number at least 500, so the bound below fails if sharing breaks.
  for (int i = 0; i < 500; ++i) view->logchat("ann", fw::Color::RGB(0xFF, 0, 0), ": line", i % 2 == 0);
  EXPECT_LT(view->StyleTagCount(), 20u);
}

}  // namespace
