/*
 * Checks which controls Theme fits with skins, using a factory that hands out recording skins in
 * place of real ones. The skins write their calls into one shared log, so the order of attaches
 * and syncs across skins can be read from a single list. Theme's own list and timer are inspected
 * directly, and ticks are made by calling SkinClockTick by hand, except for one wait on the
 * running loop. The second test covers controls that are to end up with a classic native scroll
 * bar and no skin.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Window.h"
#include "tests/ui/ThemeTestSupport.h"

namespace {

// Records what Theme asks of each skin; a window's skins are owned by the test as a
// window owns the real ones.
struct RecordingSkin : ThemeSkin {
  // Borrowed from the fixture, which declares its log before the list of skins and so destroys it
  // after them.
  std::vector<std::string>* log;
  bool failSync = false;
  explicit RecordingSkin(std::vector<std::string>* l) : log(l) {}
  void SetShowArrows(bool show) override { log->push_back(show ? "arrows" : "no arrows"); }
  void Attach(fw::Control& target, bool vertical, int64_t kind) override {
    log->push_back("attach " + target.Name() + (vertical ? " vertical" : " horizontal") + " kind " + std::to_string(kind));
  }
  void AttachFrame(fw::Control& target, int64_t side) override {
    log->push_back("frame " + target.Name() + " " + std::to_string(side));
  }
  // The entry is written before the throw, so a failing skin leaves "sync" first and the "fail"
  // line after it.
  void Sync(bool force) override {
    log->push_back(force ? "sync forced" : "sync");
    if (failSync) throw std::runtime_error("target gone");
  }
  void Fail(const std::exception& e, const std::string& op) override { log->push_back("fail " + op + ": " + e.what()); }
};

struct ThemeSkinsTest : kc_test::ThemeGuiTest {
  std::vector<std::string> log;
  // Holds the skins alive for the test. Clearing it is how the test plays the closing of a window,
  // as Theme's entries then go at the next tick.
  std::vector<std::shared_ptr<RecordingSkin>> owned;
  std::shared_ptr<fw::Window> w;
  void SetUp() override {
    kc_test::ThemeGuiTest::SetUp();
    ThemeSkins::Make = [this] {
      owned.push_back(std::make_shared<RecordingSkin>(&log));
      return owned.back();
    };
    w = std::make_shared<fw::Window>();
  }
  // MainClosed is global and one test sets it, so it is put back here or the next test would start
  // with the main window closed.
  void TearDown() override {
    w->Close();
    Globals::MainClosed = false;
    kc_test::ThemeGuiTest::TearDown();
  }
  // The timer may not exist before the first attach, hence the null check.
  bool clockRunning() const { return Theme::mSkinTimer && Theme::mSkinTimer->Enabled(); }
};

TEST_F(ThemeSkinsTest, ScrollBarsGetOneSkinAndFramesFourAndTheClockKeepsThemInStep) {
  auto bar = std::make_shared<fw::ScrollBar>();
  auto button = std::make_shared<fw::PushButton>();
  auto canvas = std::make_shared<fw::Canvas>();
  w->AddControl(bar, "bar");
  w->AddControl(button, "button");
  w->AddControl(canvas, "canvas");

  // A push button, a plain canvas and null are all turned away: no skin is made and the clock does
  // not start.
  Theme::AttachScrollSkin(button.get(), true, false);
  Theme::AttachScrollSkin(canvas.get(), true, false);
  Theme::AttachScrollSkin(nullptr, true, false);
  Theme::AttachFrame(nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(clockRunning());

  Theme::AttachScrollSkin(bar.get(), true, true);
  EXPECT_EQ(log, (std::vector<std::string>{"arrows", "attach bar vertical kind 1"}));
  EXPECT_EQ(Theme::mSkins.size(), 1u);
  EXPECT_TRUE(clockRunning());
  Theme::AttachFrame(button.get());
  EXPECT_EQ(Theme::mSkins.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
            (std::vector<std::string>{"frame button 0", "frame button 1", "frame button 2", "frame button 3"}));

  // One skin's update fails: it is taken off and dropped, the others are still updated.
  log.clear();
  // Skins are made in attach order: index 0 is the bar and 1 to 4 are the frame sides 0 to 3.
  // Index 2 is thus side 1, the third to sync, which puts its "fail" line after the third "sync"
  // and leaves 5 - 1 = 4 entries.
  owned[2]->failSync = true;
  Theme::SkinClockTick(*Theme::mSkinTimer);
  EXPECT_EQ(log, (std::vector<std::string>{"sync", "sync", "sync", "fail Sync: target gone", "sync", "sync"}));
  EXPECT_EQ(Theme::mSkins.size(), 4u);

  // The skins' window closes: their entries go at the next tick and the clock stops.
  owned.clear();
  Theme::SkinClockTick(*Theme::mSkinTimer);
  EXPECT_TRUE(Theme::mSkins.empty());
  EXPECT_FALSE(clockRunning());
  Theme::AttachScrollSkin(bar.get(), false, false);
  EXPECT_TRUE(clockRunning()) << "the next attach starts it again";
  log.clear();
  // The log was emptied after the attach, so whatever arrives now comes from the timer and not
  // from a call made here.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !log.empty(); }, 10000)) << "the clock ticks on its own";

  // With the main window closed a tick stops the clock but leaves the entries in place, unlike the
  // tick above that emptied the list.
  Globals::MainClosed = true;
  Theme::SkinClockTick(*Theme::mSkinTimer);
  EXPECT_FALSE(clockRunning());
  EXPECT_EQ(Theme::mSkins.size(), 1u) << "after the main window closed the list stays";
}

TEST_F(ThemeSkinsTest, ListsAndTextAreasGetClassicScrollBarsAndNoSkin) {
  auto area = std::make_shared<fw::TextArea>();
  auto list = std::make_shared<fw::ListBox>();
  w->AddControl(area, "area");
  w->AddControl(list, "list");
  ASSERT_EQ(Theme::GTypeName(area->Handle()), "GtkScrolledWindow");
  EXPECT_TRUE(fw::NativeLook::OverlayScrolling(area->Handle()));
  std::vector<std::string> lines;
  // Keeps the UI category alone, so that messages of other categories cannot upset the count of
  // lines below.
  Globals::DebugConsoleLogCat = [&](int64_t category, const std::string& text, fw::Color) {
    if (category == Globals::UI) lines.push_back(text);
  };
  Globals::MainDebugEnabled = [] { return true; };
  Theme::AttachScrollSkin(area.get(), true, false);
  EXPECT_FALSE(fw::NativeLook::OverlayScrolling(area->Handle()));
  EXPECT_TRUE(lines.empty());
  // The framework's list draws a classic scroll bar of its own, with no scrolled window
  // around it: the one line says so.
  Theme::AttachScrollSkin(list.get(), true, false);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[THEME] list: no GtkScrolledWindow for the classic scrollbar (handle GtkGrid)"),
            std::string::npos)
      << lines[0];
  EXPECT_TRUE(owned.empty());
  EXPECT_TRUE(Theme::mSkins.empty());
  EXPECT_FALSE(clockRunning());
  EXPECT_EQ(Theme::GTypeName(nullptr), "(none)");
  Globals::DebugConsoleLogCat = nullptr;
  Globals::MainDebugEnabled = nullptr;
}

}  // namespace
