#pragma once
// The window in which the user chooses the toolbar's buttons and their order: what can be
// added on the left, the toolbar's entries on the right. Every edit goes to the toolbar at
// once and is saved; there is nothing to confirm.
#include <memory>
#include <string>

#include "core/PrefWatch.h"
#include "platform/gui/Window.h"

class MainToolbar;
class ThemedButton;
class ThemedCheckBox;
namespace fw {
class ListBox;
class Label;
class Picture;
}  // namespace fw

class CustomizeToolbarWin : public fw::Window {
public:
  // What the window needs of the main window.
  class Owner {
  public:
    virtual ~Owner() = default;
    virtual std::shared_ptr<MainToolbar> Toolbar() = 0;
    virtual void ToggleToolBar(bool show, bool relayout) = 0;
    // The back and forward buttons set from the shown room's history (none: untouched).
    virtual void EnableBackForward() = 0;
    virtual bool OperatorMenuInBar() = 0;
  };

  explicit CustomizeToolbarWin(std::shared_ptr<Owner> owner);
  // The open window, or a new one; callers show it.
  static std::shared_ptr<CustomizeToolbarWin> Get(std::shared_ptr<Owner> owner);
  static std::shared_ptr<CustomizeToolbarWin> IfOpen();

  void LoadAvailableList();
  void LoadCurrentList();
  bool InCurrent(const std::string& caption) const;
  void UpdateMainToolbar();
  // The small-icons box shows the stored setting (no click is counted).
  void ShowSmallIconsSetting();

  void add_Action();
  void delete_Action();
  void delete1_Action();
  void moveup_Action();
  void movedown_Action();
  void current_Change();
  void available_Change();
  void small_Action();

  std::shared_ptr<fw::ListBox> available, current;
  std::shared_ptr<ThemedButton> add, del, delete1, moveup, movedown;
  std::shared_ptr<ThemedCheckBox> small;
  std::shared_ptr<fw::Label> StaticText1, StaticText2;

  void Event_Open() override;
  void Event_Close() override;

private:
  static std::shared_ptr<fw::Picture> rowPicture(const std::shared_ptr<class MyPicture>& icon);
  std::shared_ptr<Owner> owner_;
  bool smallReady_ { false };
  PrefWatch::Token watch_;
  bool reordered_ { false };  // a drag inside `current` ended; its rows move before the mouse-up
};
