/*
 * Connects a main window to its toolbar's context menu and to the customisation window. Bind
 * installs the handlers, and both the View command and the context menu entry lead to
 * ShowCustomizeWindow. The customisation window reaches back through an Owner, which looks the
 * main window up anew on each call.
 */
#include "mainwindow/toolbar/ToolbarMenu.h"

#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PopUpItem.h"
#include "room/TheRoom.h"
#include "ui/toolbar/CustomizeToolbarWin.h"
#include "ui/toolbar/MainToolbar.h"

namespace {
// Holds the window weakly, so it does not keep it alive; once the window is gone, its methods
// return null or false, or do nothing.
class Owner : public CustomizeToolbarWin::Owner {
public:
  explicit Owner(Main& w) : window(w.weak_from_this()) {}
  std::shared_ptr<Main> main() const { return std::dynamic_pointer_cast<Main>(window.lock()); }
  std::shared_ptr<MainToolbar> Toolbar() override {
    auto w = main();
    return w ? w->MainToolbar1() : nullptr;
  }
  void ToggleToolBar(bool show, bool relayout) override {
    if (auto w = main()) w->ToggleToolBar(show, relayout);
  }
  void EnableBackForward() override {
    if (auto w = main(); w && w->currentroom) w->currentroom->backforthbuttonenabler();
  }
  bool OperatorMenuInBar() override {
    auto w = main();
    auto bar = w ? w->MenuBar() : nullptr;
    return bar && bar->Child("oper");
  }
  std::weak_ptr<fw::Window> window;
};
}  // namespace

namespace ToolbarMenu {

void ShowCustomizeWindow(Main& w) {
  // The bar is made visible first, with the menu's check mark set to match, so there is a toolbar
  // on screen to customise.
  if (!MenuState::Checked("OptionsToolbar")) {
    MenuState::SetChecked("OptionsToolbar", true);
    w.ToggleToolBar(true, true);
  }
  CustomizeToolbarWin::Get(std::make_shared<Owner>(w))->Show();
}

// The handlers capture the window by reference, so it must outlive their use.
void Bind(Main& w, MainToolbar& bar) {
  // The View menu's command, unless the menu handlers already answer it.
  if (!w.HasMenuHandler("ViewCustomizeToolbar"))
    w.AddMenuHandler("ViewCustomizeToolbar", [&w](fw::MenuItem&) {
      ShowCustomizeWindow(w);
      return true;
    });
  bar.OnConstructContextualMenu = [](MainToolbar&, fw::MenuItem& base, int64_t, int64_t) {
    base.Append(fw::PopUpItem::Create("customizetoolbar", Strings::customizetoolbar()));
    base.Append(fw::MenuItem::Create("sep", "-"));
    auto small = fw::PopUpItem::Create("usesmallicons", Strings::usesmallicons());
    // The item is built anew each time the menu is constructed, so its check mark shows the
    // current setting.
    small->SetChecked(Pref::toolbarSmallIcons);
    base.Append(small);
    return false;
  };
  bar.OnContextualMenuAction = [&w](MainToolbar&, fw::MenuItem& chosen) {
    // The choice is recognised by its caption, so these comparisons must use the same strings the
    // menu was built from.
    if (chosen.Caption() == Strings::usesmallicons()) {
      Pref::toolbarSmallIcons = !Pref::toolbarSmallIcons;
      w.ToggleToolBar(true, true);
      PrefWatch::Changed();
    } else if (chosen.Caption() == Strings::customizetoolbar()) {
      ShowCustomizeWindow(w);
    }
    return false;
  };
}

}  // namespace ToolbarMenu
