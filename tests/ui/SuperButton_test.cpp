/*
 * Checks which SuperButton of a window stays pressed in, when MyAction is raised and where icons
 * are read from. The fixture adds two things to the themed one: it closes the windows a test has
 * put in its list, and it puts the application's resource folder back. The first test pushes
 * buttons of two windows and compares the recorded actions and values; the second writes a PNG
 * into a temporary resource folder and loads it through SetIcon.
 */
#include <fstream>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Window.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/SuperButton.h"

namespace {

struct SuperButtonTest : kc_test::ThemeGuiTest {
  std::vector<std::shared_ptr<fw::Window>> windows;
  fw::FolderItem savedResources;
  void SetUp() override {
    kc_test::ThemeGuiTest::SetUp();
    savedResources = Globals::App.ResourceFiles;
  }
  void TearDown() override {
    // The windows go first, before the resource folder and the theme state they were made under
    // are put back.
    for (auto& w : windows) w->Close();
    Globals::App.ResourceFiles = savedResources;
    kc_test::ThemeGuiTest::TearDown();
  }
  // A click as the native button reports it.
  static void click(SuperButton& b) { static_cast<fw::PushButton&>(b).Push(); }
};

TEST_F(SuperButtonTest, OneButtonOfAWindowStaysPressedInAndEveryClickRaisesMyAction) {
  auto w = std::make_shared<fw::Window>(), other = std::make_shared<fw::Window>();
  windows = {w, other};
  std::vector<std::shared_ptr<SuperButton>> tools;
  std::vector<int> actions;
  for (int i = 0; i < 3; ++i) {
    auto b = std::make_shared<SuperButton>();
    // The index is captured by value, so each handler records its own button.
    b->OnMyAction = [&actions, i](SuperButton&) { actions.push_back(i); };
    w->AddControl(b, "tool", i);
    tools.push_back(b);
  }
  auto native = std::make_shared<fw::BevelButton>();
  native->SetValue(true);
  w->AddControl(native, "native");
  auto elsewhere = std::make_shared<SuperButton>();
  elsewhere->SetValue(true);
  other->AddControl(elsewhere, "elsewhere");

  // SetValue presses the button in without raising MyAction: after the click the list is {2}, not
  // {0, 2}.
  tools[0]->SetValue(true);
  click(*tools[2]);
  EXPECT_EQ(actions, (std::vector<int>{2}));
  EXPECT_FALSE(tools[0]->Value());
  EXPECT_FALSE(tools[1]->Value());
  EXPECT_TRUE(tools[2]->Value());
  click(*tools[2]);
  EXPECT_TRUE(tools[2]->Value()) << "pressed in again, and MyAction again";
  tools[1]->Push();
  EXPECT_EQ(actions, (std::vector<int>{2, 2, 1}));
  EXPECT_TRUE(tools[1]->Value());
  EXPECT_FALSE(tools[2]->Value());
  EXPECT_TRUE(native->Value()) << "a native bevel button is no member of the group";
  EXPECT_TRUE(elsewhere->Value()) << "nor a SuperButton of another window";
}

TEST_F(SuperButtonTest, IconsComeFromTheResourceFolderAndAMissingOneKeepsTheIcon) {
  const auto folder = kc_test::FreshFolder("resources");
  Globals::App.ResourceFiles = fw::FolderItem(folder.string());
  auto pic = fw::Picture::New(16, 16);
  pic->Graphics()->SetForeColor(fw::Color::RGB(0, 200, 0));
  pic->Graphics()->FillRect(0, 0, 16, 16);
  // The stream is a temporary that closes at the end of this statement, so the whole file is on
  // disk before SetIcon looks for it.
  std::ofstream(folder / "tool-pencil.png", std::ios::binary) << pic->ToData(fw::Picture::FormatPNG).ToString();

  SuperButton b;
  b.SetIcon("tool-pencil");
  ASSERT_TRUE(b.Icon());
  EXPECT_EQ(b.Icon()->Width(), 16);
  auto before = b.Icon();
  b.SetIcon("tool-missing");
  EXPECT_EQ(b.Icon(), before);
}

}  // namespace
