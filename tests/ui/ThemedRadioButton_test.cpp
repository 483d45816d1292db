#include <string>
#include <vector>

#include "platform/gui/ContainerControl.h"
#include "platform/gui/Window.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemedRadioButton.h"

namespace {
using kc_test::Slot;

struct ThemedRadioButtonTest : kc_test::ThemeGuiTest {
  std::vector<std::shared_ptr<fw::Window>> windows;
  void TearDown() override {
    for (auto& w : windows) w->Close();
    kc_test::ThemeGuiTest::TearDown();
  }
  std::shared_ptr<ThemedRadioButton> radio(const std::string& group, bool value = false) {
    auto r = std::make_shared<ThemedRadioButton>();
    r->SetBounds(0, 0, 100, 20);
    r->SetGroupName(group);
    r->SetValue(value);
    return r;
  }
  static void click(ThemedRadioButton& r) {
    r.Event_MouseDown(4, 4);
    r.Event_MouseUp(4, 4);
  }
};

TEST_F(ThemedRadioButtonTest, SelectingClearsTheGroupAcrossAnEmbeddedContainerButNotAcrossWindows) {
  auto w = std::make_shared<fw::Window>();
  auto other = std::make_shared<fw::Window>();
  windows = {w, other};
  auto first = radio("propformat_radios", true), second = radio("propformat_radios");
  auto ungrouped = radio("", true), otherGroup = radio("bubble", true);
  auto boxed = radio("propformat_radios"), inOtherWindow = radio("propformat_radios");
  w->AddControl(first, "first");
  w->AddControl(second, "second");
  w->AddControl(ungrouped, "ungrouped");
  w->AddControl(otherGroup, "otherGroup");
  auto box = std::make_shared<fw::ContainerControl>();
  box->AddControl(boxed, "boxed");
  box->EmbedWithin(*w, 0, 100, 200, 100);
  other->AddControl(inOtherWindow, "inOther");

  std::vector<std::string> events;
  first->OnValueChanged = [&](ThemedRadioButton&, bool) { events.push_back("first changed"); };
  second->OnValueChanged = [&](ThemedRadioButton&, bool v) { events.push_back(v ? "second on" : "second off"); };
  second->OnAction = [&](ThemedRadioButton&) { events.push_back("second action"); };
  click(*second);
  EXPECT_FALSE(first->Value());
  EXPECT_TRUE(second->Value());
  EXPECT_EQ(events, (std::vector<std::string>{"second on", "second action"}));

  inOtherWindow->SetValue(true);
  EXPECT_TRUE(second->Value()) << "another window's group is another group";
  click(*boxed);
  EXPECT_TRUE(boxed->Value());
  EXPECT_FALSE(second->Value()) << "the container's button clears the window's";
  EXPECT_TRUE(inOtherWindow->Value());
  EXPECT_TRUE(ungrouped->Value());
  EXPECT_TRUE(otherGroup->Value());

  first->SetValue(true);  // from code: the group follows, nothing is raised
  EXPECT_TRUE(boxed->Value()) << "a window's button reaches the window's list and its own container only";
  events.clear();
  click(*first);  // already selected
  EXPECT_TRUE(events.empty());
  first->SetValue(false);
  EXPECT_FALSE(first->Value());
  EXPECT_FALSE(second->Value());

  boxed->SetGroupName("renamed");  // counts from the next selection on
  EXPECT_TRUE(boxed->Value());
  second->SetValue(true);
  boxed->SetValue(false);
  boxed->SetValue(true);
  EXPECT_TRUE(second->Value());
}

TEST_F(ThemedRadioButtonTest, EachStateDrawsItsSlots) {
  Theme::SetTheme("Sunset");
  auto r = radio("g");
  const struct {
    const char* state;
    bool enabled, hover, value;
    const char *face, *ring, *dot;
  } cases[] = {
      {"plain", true, false, false, "bg_input", "border", "bg_input"},
      {"hover", true, true, false, "bg_input", "accent", "bg_input"},
      {"selected", true, false, true, "bg_input", "border", "accent"},
      {"disabled and selected", false, false, true, "bg_panel", "border", "text_secondary"},
  };
  for (const auto& k : cases) {
    r->SetEnabled(true);
    r->Event_MouseExit();
    if (k.hover) r->Event_MouseEnter();
    r->SetEnabled(k.enabled);
    r->SetValue(k.value);
    auto pic = fw::Picture::New(100, 20);
    pic->Graphics()->SetAntiAlias(false);
    r->Event_Paint(*pic->Graphics(), {});
    // The circle is at y0 = 3: face near its top, ring at its left, dot in the middle.
    EXPECT_EQ(kc_test::PixelAt(pic, 7, 5), Slot(k.face)) << k.state;
    EXPECT_EQ(kc_test::PixelAt(pic, 0, 10), Slot(k.ring)) << k.state;
    EXPECT_EQ(kc_test::PixelAt(pic, 7, 10), Slot(k.dot)) << k.state;
  }
}

}  // namespace
