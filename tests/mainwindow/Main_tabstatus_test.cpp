/*
 * Checks what a tab shows about its room: its icon, its count of pending messages and the status
 * code it keeps. The tests send codes through ChangeTabStatus, or set a room's server icon and
 * force a refresh, then read the result from the tab strip. Two tabs are open, one on view and one
 * behind it, because the count treats them differently. The last two tests cover the matching of
 * media addresses against the open tabs and the hooks through which session code reaches the
 * window.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "platform/draw/Picture.h"

namespace kc_test {
namespace {

class TabStatusTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The first room must be remembered before AddTab, which brings the new tab to the front;
    // ROOMChange then returns to it. That leaves shown at index 0 and background at index 1, the
    // indexes used in the tests.
    shown = w->currentroom;
    background = AddTab();
    w->ROOMChange(shown);
    ASSERT_EQ(w->currentroom, shown);
    strip = w->CustomTabPanelTabs1();
  }
  CustomTab& tab(int i) { return strip->tabs[size_t(i)]; }
  std::shared_ptr<TheRoom> shown, background;
  std::shared_ptr<CustomTabPanelTabs> strip;
};

// The steps build on one another on the same tab, so their order matters. Codes 2 and 6 raise the
// count, which goes 1, 2, 3, 4 and then stays at 4 through codes 3, 4, 5, 1 and 9. Chat after a
// whisper is counted too, but the stored code stays 6.
TEST_F(TabStatusTest, IconsFollowThePrecedenceAndBackgroundTabsCount) {
  struct Step {
    const char* what;
    int code;
    // Names a picture member of the strip, so each row is compared with the picture the strip
    // holds at that moment.
    std::shared_ptr<fw::Picture> CustomTabPanelTabs::*icon;
    int64_t pending;
    int stored;
  };
  const Step steps[] = {
      {"room chat", 2, &CustomTabPanelTabs::tab_chat, 1, 2},
      {"more room chat: counted, icon kept", 2, &CustomTabPanelTabs::tab_chat, 2, 2},
      {"a whisper", 6, &CustomTabPanelTabs::tab_whisper, 3, 6},
      {"room chat after a whisper keeps the whisper icon", 2, &CustomTabPanelTabs::tab_whisper, 4, 6},
      {"killed", 3, &CustomTabPanelTabs::tab_killed, 4, 3},
      {"killed again", 3, &CustomTabPanelTabs::tab_killed, 4, 3},
      {"offline", 4, &CustomTabPanelTabs::tab_offline, 4, 4},
      {"a page", 5, &CustomTabPanelTabs::tab_page, 4, 5},
      {"up", 1, &CustomTabPanelTabs::tab_active, 4, 1},
      {"an unknown code changes nothing", 9, &CustomTabPanelTabs::tab_active, 4, 9},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    w->ChangeTabStatus(*background, s.code);
    // Compares the picture objects themselves, not their pixels.
    EXPECT_EQ(strip->icon(1), (*strip).*(s.icon));
    EXPECT_EQ(tab(1).pendingCount, s.pending);
    // The unknown code 9 is stored even though the icon and count stay as they were.
    EXPECT_EQ(tab(1).wtfstatus, s.stored);
  }
}

TEST_F(TabStatusTest, TheShownTabAndASwitchedOffCountChangeIconsOnly) {
  w->ChangeTabStatus(*shown, 2);
  EXPECT_EQ(strip->icon(0), strip->tab_chat);
  EXPECT_EQ(tab(0).pendingCount, 0);
  Pref::showTabUnread = false;
  w->ChangeTabStatus(*background, 6);
  EXPECT_EQ(strip->icon(1), strip->tab_whisper);
  EXPECT_EQ(tab(1).pendingCount, 0);
  TheRoom stranger;
  w->ChangeTabStatus(stranger, 3);  // not a tab: ignored
  EXPECT_EQ(strip->icon(1), strip->tab_whisper);
}

TEST_F(TabStatusTest, TheServersIconTakesPrecedenceWhenItHasOne) {
  // -1 without a favicon: the icon stays but the code is kept, so a 1 changes it again.
  w->ChangeTabStatus(*background, 3);
  // The background room has no server icon yet, so -1 replaces the stored 3 but leaves the killed
  // picture in place.
  w->ChangeTabStatus(*background, -1);
  EXPECT_EQ(strip->icon(1), strip->tab_killed);
  EXPECT_EQ(tab(1).wtfstatus, -1);
  w->ChangeTabStatus(*background, 1);
  EXPECT_EQ(strip->icon(1), strip->tab_active);
  background->servericon = fw::Picture::New(16, 16);
  w->ChangeTabStatus(*background, -1);
  EXPECT_EQ(strip->icon(1), background->servericon);
  w->ChangeTabStatus(*background, 6);
  // Forcing the favicon keeps the status: room chat still leaves the picture alone.
  w->ForceRefreshTabIcon(background);
  EXPECT_EQ(strip->icon(1), background->servericon);
  EXPECT_EQ(tab(1).wtfstatus, 6);
  w->ChangeTabStatus(*background, 2);
  EXPECT_EQ(strip->icon(1), background->servericon);
}

TEST_F(TabStatusTest, ALargeServerIconShowsItsWhiteAsTransparentOnTheTab) {
  // A favicon on white, larger than a tab holds: the tab keeps a 16 by 16 copy in which
  // the white lets the tab show through, while the drawing itself stays opaque.
  auto icon = fw::Picture::New(32, 32, 32);
  // The red square covers 8 to 23 both ways; halved to 16 by 16 it covers about 4 to 11. So pixel
  // (1, 1) lies in the white and (8, 8) well inside the red.
  auto g = icon->Graphics();
  g->SetForeColor(fw::Color::RGB(255, 255, 255));
  g->FillRect(0, 0, 32, 32);
  g->SetForeColor(fw::Color::RGB(200, 0, 0));
  g->FillRect(8, 8, 16, 16);
  background->servericon = icon;
  w->ForceRefreshTabIcon(background);
  auto shownIcon = strip->icon(1);
  ASSERT_TRUE(shownIcon);
  // The pixel indexes below assume rows of 16, so another width has to stop the test here.
  ASSERT_EQ(shownIcon->Width(), 16);
  const uint32_t* px = shownIcon->Pixels();
  EXPECT_EQ(px[1 * 16 + 1] >> 24, 0u) << "the white corner is transparent";
  EXPECT_EQ(px[8 * 16 + 8], 0xFFC80000u) << "the red centre stays opaque red";
}

TEST_F(TabStatusTest, MediaAddressesMatchAsBytes) {
  struct Case {
    const char* address;
    bool expected;
  };
  shown->serverhttp = "http://media.example/";
  background->serverhttp = "";  // a tab without media matches nothing
  const Case cases[] = {
      {"http://media.example/pics/a.png", true},
      {"http://MEDIA.example/pics/a.png", false},
      {"http://other.example/", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(w->isKeldarHTTP(c.address), c.expected) << c.address;
}

TEST_F(TabStatusTest, TheSessionsStatusReachesTheTabThroughTheInstalledHooks) {
  // What a connection reports goes through the session hooks the window installed.
  SessionHooks::Get<SessionHooks::Tabs>().ChangeTabStatus(*background, 4);
  EXPECT_EQ(strip->icon(1), strip->tab_offline);
  EXPECT_TRUE(SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(*shown));
  // The rooms come in tab order, the one on view and the one behind it alike.
  EXPECT_EQ(SessionHooks::Get<SessionHooks::Tabs>().Rooms(), (std::vector<TheRoom*> {shown.get(), background.get()}));
  EXPECT_TRUE(RoomModelHooks::Current().IsShownRoom(*shown));
  EXPECT_FALSE(RoomModelHooks::Current().IsShownRoom(*background));
  w->DebugEnabled = true;
  EXPECT_TRUE(Globals::MainDebugEnabled());
  EXPECT_FALSE(Globals::MainBetaDebugEnabled());
  EXPECT_EQ(Globals::MainWindow(), w);
}

}  // namespace
}  // namespace kc_test
