#include "app/DecorationsSide.h"

#include <memory>

#include "platform/gui/Canvas.h"

#include "app/StartupServices.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "props/decorations/DecorationManager.h"
#include "room/TheRoom.h"
#include "windows/decorations/DecorationEditor.h"
#include "windows/decorations/DecorationWindow.h"

namespace {

class DecorationsStartup : public StartupServices::Decorations {
public:
  void Init() override { DecorationManager::Init(); }
};

}  // namespace

void InstallDecorations() {
  StartupServices::Install(std::shared_ptr<StartupServices::Decorations>(std::make_shared<DecorationsStartup>()));
  DecorationManager::ShownRoom = []() -> std::shared_ptr<DecorationLink> {
    auto main = MainIfOpen();
    if (!main || !main->currentroom) return nullptr;
    return main->currentroom->mDecoLink;
  };
  // Tools > Decoration Bag, and Nick Decorations with nothing chosen.
  ChatBarServices::Current().ShowDecorationPicker = [] {
    DecorationManager::EnsureInit();
    DecorationWindow::Instance()->Show();
  };
  // The toolbar's button closes an open picker, else opens it as the menu item does.
  MainWindowServices::Current().ToolbarToggleDecorationBag = [] {
    if (auto open = DecorationWindow::IfOpen()) {
      open->Close();
      return;
    }
    if (auto& show = ChatBarServices::Current().ShowDecorationPicker) show();
  };
  // The picker's Create and Edit open the editor.
  InstallDecorationEditor();
  // The store refreshes a shown picker and repaints an open one; it never makes one.
  DecorationManager::PickerVisible = [] {
    auto w = DecorationWindow::IfOpen();
    return w && w->Visible();
  };
  DecorationManager::PickerRefreshList = [] {
    if (auto w = DecorationWindow::IfOpen()) w->refreshList();
  };
  DecorationManager::RefreshOpenPickers = [] {
    if (auto w = DecorationWindow::IfOpen())
      if (auto c = w->Canvas1()) c->Invalidate(true);
  };
}
