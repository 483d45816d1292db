/*
 * Checks the contextual menu of a SuperTextArea: which commands it offers, what each does to the
 * text, the selection and the clipboard, and what the window's own handlers get to see. The first
 * tests call the area's two menu events directly, one to build the menu and one to act on an item.
 * The last goes through ShowContextualMenu, with a hook picking the item in place of a person.
 */
#include "platform/draw/Picture.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/ui/controls/ControlsTestSupport.h"
#include "ui/controls/SuperTextArea.h"

namespace {

struct SuperTextAreaTest : kc_test::ControlsTest {
  // Test programs run side by side share the display's clipboard, which these tests read back.
  kc_test::DisplayClipboardLock clipboardLock;
  std::shared_ptr<SuperTextArea> area;
  void SetUp() override {
    ControlsTest::SetUp();
    auto win = NewWindow();
    area = std::make_shared<SuperTextArea>();
    area->SetBounds(10, 10, 300, 100);
    win->AddControl(area, "profile");
  }
  void TearDown() override {
    // The hook is static and holds lambdas that refer to a test's local variables, so it must not
    // outlive the test.
    fw::MenuItem::PopUpTestHook = nullptr;
    ControlsTest::TearDown();
  }
  // Builds a fresh menu each time, because the enabled flags reflect the selection and clipboard
  // at the moment of building. Index 4 is the separator, which the tests pass over.
  std::vector<bool> MenuStates() {
    auto menu = fw::MenuItem::Create("m");
    EXPECT_TRUE(area->Event_ConstructContextualMenu(*menu, 5, 5));
    std::vector<bool> states;
    for (int64_t i = 0; i < menu->Count(); ++i) states.push_back(menu->ItemAt(i)->Enabled());
    return states;
  }
  // The item is made here and not taken from a built menu, so its text alone selects the command.
  void Choose(const std::string& caption) {
    auto item = fw::MenuItem::Create(caption, caption);
    EXPECT_TRUE(area->Event_ContextualMenuAction(*item));
  }
};

TEST_F(SuperTextAreaTest, TheMenuEnablesByTheSelectionAndTheClipboardsText) {
  area->SetText("hello world");
  auto menu = fw::MenuItem::Create("m");
  area->Event_ConstructContextualMenu(*menu, 0, 0);
  ASSERT_EQ(menu->Count(), 6);
  const char* captions[] = {"Cut", "Copy", "Paste", "Delete", "-", "Select All"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(menu->ItemAt(i)->Caption(), captions[i]);

  // The clipboard now has content but no text, which separates a test for text from a test for any
  // content.
  fw::Clipboard::SetPicture(fw::Picture::New(4, 4));
  fw::DoEvents(20);
  area->SetSelection(0, 0);
  auto s = MenuStates();
  EXPECT_EQ(s[0], false);
  EXPECT_EQ(s[1], false);
  EXPECT_EQ(s[2], false) << "a clipboard holding only a picture leaves Paste off";
  EXPECT_EQ(s[3], false);
  EXPECT_EQ(s[5], true);

  fw::Clipboard::SetText("x");
  fw::DoEvents(20);
  area->SetReadOnly(true);
  area->SetSelection(0, 5);
  s = MenuStates();
  EXPECT_TRUE(s[0] && s[1] && s[2] && s[3] && s[5]) << "read-only plays no part";
}

TEST_F(SuperTextAreaTest, CommandsActOnTheSelection) {
  area->SetText("hello world");
  Choose("Select All");
  EXPECT_EQ(area->SelectionStart(), 0);
  EXPECT_EQ(area->SelectionLength(), 11);

  fw::Clipboard::SetText("kept");
  fw::DoEvents(20);
  // Six characters take in the space, so "hello world" becomes "world". Had Delete copied like
  // Cut, the clipboard would read "hello " and not "kept".
  area->SetSelection(0, 6);
  Choose("delete");  // the comparison ignores letter case
  EXPECT_EQ(area->Text(), "world");
  EXPECT_EQ(fw::Clipboard::Text(), "kept") << "Delete leaves the clipboard";

  area->SetSelection(0, 3);
  Choose("Cut");
  fw::DoEvents(20);
  EXPECT_EQ(area->Text(), "ld");
  EXPECT_EQ(fw::Clipboard::Text(), "wor");

  area->SetSelection(2, 0);
  Choose("Paste");
  fw::DoEvents(20);
  EXPECT_EQ(area->Text(), "ldwor");
}

TEST_F(SuperTextAreaTest, TheWindowSeesTheMenuAndEveryChoice) {
  std::vector<std::string> seen;
  area->ConstructContextualMenu = [&](SuperTextArea&, fw::MenuItem& base, int64_t, int64_t) {
    base.Append(fw::MenuItem::Create("Mine", "Mine"));
    return false;
  };
  area->ContextualMenuAction = [&](SuperTextArea&, fw::MenuItem& item) {
    seen.push_back(item.Caption());
    return false;
  };
  area->SetText("abc");
  // The real route: a contextual click builds the menu, a person picks from it.
  std::vector<std::string> offered;
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& m) -> std::shared_ptr<fw::MenuItem> {
    for (int64_t i = 0; i < m.Count(); ++i) offered.push_back(m.ItemAt(i)->Caption());
    return m.ItemAt(6);
  };
  area->ShowContextualMenu(3, 3);
  EXPECT_EQ(offered.size(), 7u) << "the window's own item after the six";
  EXPECT_EQ(seen, std::vector<std::string> {"Mine"});
  EXPECT_EQ(area->Text(), "abc") << "no built-in command for the window's item";
  area->SetSelection(0, 1);
  // Index 3 is Delete in the order checked by the first test. The handler's false does not hold
  // the command back: "a" goes and "bc" remains.
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& m) { return m.ItemAt(3); };
  area->ShowContextualMenu(3, 3);
  EXPECT_EQ(area->Text(), "bc");
  EXPECT_EQ(seen.back(), "Delete") << "raised after a built-in command too";
}

}  // namespace
