#include "platform/gui/TextField.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, ATextFieldsKeyDownCanSwallowTheKey) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 60);
  auto f = std::make_shared<fw::TextField>();
  f->SetBounds(10, 10, 150, 24);
  f->SetHint("type here");
  f->SetMasked(true);
  w->AddControl(f, "field");
  std::vector<std::string> seen;
  f->OnKeyDown = [&](fw::TextField&, const std::string& key) {
    seen.push_back(key);
    return key == "x";
  };
  kc_test::ShowAndSettle(*w);
  f->SetFocus();
  for (guint k : {GDK_KEY_a, GDK_KEY_x, GDK_KEY_b}) kc_test::SendKey(*w, k, true);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return f->Text() == "ab"; })) << f->Text();
  EXPECT_EQ(seen, (std::vector<std::string> {"a", "x", "b"}));
  EXPECT_TRUE(f->Masked());
  EXPECT_EQ(f->Hint(), "type here");
  f->SetSelection(1, 1);
  EXPECT_EQ(f->SelectionStart(), 1);
  EXPECT_EQ(f->SelectedText(), "b");
  w->Close();
}

}  // namespace
