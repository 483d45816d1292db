#include "platform/gui/TextArea.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, StyledRunsAndTheSelectionsAttributes) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  auto t = std::make_shared<fw::TextArea>();
  t->SetBounds(0, 0, 300, 200);
  w->AddControl(t, "text");
  fw::TextStyle red;
  red.color = fw::Color::RGB(255, 0, 0);
  red.underline = true;
  t->AppendText("plain ");
  t->AppendText("red", red);
  t->AppendText(" \xC3\xA9nd");
  kc_test::ShowAndSettle(*w);
  EXPECT_EQ(t->Text(), "plain red \xC3\xA9nd");
  EXPECT_EQ(t->Length(), 13);
  EXPECT_EQ(t->CharTextColor(7), fw::Color::RGB(255, 0, 0));
  t->SetSelection(6, 3);
  EXPECT_EQ(t->SelectedText(), "red");
  EXPECT_TRUE(t->SelectionUnderline());
  EXPECT_EQ(t->SelectionTextColor(), fw::Color::RGB(255, 0, 0));
  t->SetSelection(0, 5);
  EXPECT_FALSE(t->SelectionUnderline());
  t->SetSelectionBold(true);
  EXPECT_TRUE(t->SelectionBold());
  // With nothing selected, the attributes are those the next typing gets.
  t->SetSelection(13, 0);
  t->SetSelectionTextColor(fw::Color::RGB(0, 128, 0));
  EXPECT_EQ(t->SelectionTextColor(), fw::Color::RGB(0, 128, 0));
  EXPECT_EQ(t->CharPosAtXY(1, 1), 0);
  t->SetReadOnly(true);
  EXPECT_TRUE(t->ReadOnly());
  w->Close();
}

}  // namespace
