// Every label of the windows built from control tables shows its whole text in the font in
// use: opened as the program opens them, each label's box holds what its text needs, and
// the box lies inside the window.
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/BagPanelSide.h"
#include "app/DecorationsSide.h"
#include "app/PrefsWindowSide.h"
#include "app/UsersPanelSide.h"
#include "core/Pref.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/ListMeasure.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "windows/decorations/DecorationEditor.h"
#include "windows/decorations/DecorationWindow.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"
#include "ui/ThemedButton.h"

namespace kc_test {
namespace {

// The labels of a window that came from its control tables, in and under its containers.
void collectLabels(const std::vector<std::shared_ptr<fw::Control>>& controls, std::vector<fw::Label*>& out) {
  for (auto& c : controls) {
    if (auto* l = dynamic_cast<fw::Label*>(c.get()); l && fw::ControlSpecOf(*l)) out.push_back(l);
    if (auto* box = dynamic_cast<fw::ContainerControl*>(c.get())) collectLabels(box->Controls(), out);
  }
}

class LabelsFit : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    InstallPrefsWindowSide();
    InstallDecorations();
  }
  void TearDown() override {
    AppMenuServices::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    app.reset();
  }
  // Each shown label of the window against its box.
  void expectLabelsFit(fw::Window& win, const std::string& what) {
    std::vector<fw::Label*> labels;
    collectLabels(win.Controls(), labels);
    EXPECT_FALSE(labels.empty()) << what;
    for (fw::Label* l : labels) {
      if (!l->Visible() || l->Text().empty()) continue;
      if (fw::LabelWraps(*l)) {
        EXPECT_LE(fw::LabelNeededHeight(*l, l->Width()), l->Height()) << what << ": " << l->Name() << " \"" << l->Text() << "\"";
      } else {
        EXPECT_LE(fw::LabelNeededWidth(*l), l->Width()) << what << ": " << l->Name() << " \"" << l->Text() << "\"";
      }
    }
  }
  std::unique_ptr<AppClass> app;
};

TEST_F(LabelsFit, EveryLabelOfTheTableWindowsHoldsItsText) {
  AppMenuServices::Get().ShowPreferences(0);
  auto p = prefsIfOpen();
  ASSERT_TRUE(p);
  ASSERT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 30000));
  expectLabelsFit(*p, "Options");
  // The pane list's rows beside the scroll bar drawn over its right edge.
  auto list = p->sidebarList();
  for (int64_t r = 0; r < list->RowCount(); ++r)
    EXPECT_LE(fw::ListTextNeededWidth(*list, list->CellValueAt(r, 0)) + 14, list->Width()) << list->CellValueAt(r, 0);
  EXPECT_LE(list->Width(), p->PagePanel1()->Left()) << "the pages begin beside the list";
  EXPECT_TRUE(RunLoopUntil([&] { return p->PushButton1()->Left() + p->PushButton1()->Width() <= p->Width(); }, 10000))
      << "the window grows with the list";
  p->Close();

  ChatBarServices::Current().ShowDecorationPicker();
  DecorationEditor::ShowForNew();
  auto d = DecorationEditor::IfOpen();
  ASSERT_TRUE(d);
  ASSERT_TRUE(RunLoopUntil([&] { return d->OnScreen(); }, 30000));
  expectLabelsFit(*d, "Decoration editor");
  d->Close();

}

}  // namespace
}  // namespace kc_test
