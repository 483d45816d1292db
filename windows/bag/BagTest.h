#pragma once
// A read-only window to try the prop grid by hand over every bag category: a name filter,
// the three cell sizes, the flag badges and a list of categories. The grid's actions only
// say in the status line what would happen; nothing is worn, moved or written. The chat
// command "~xt bagtest" opens a new one each time, so several can be open side by side.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

class PropGrid;
class ThemedList;
class ThemedButton;
class ThemedCheckBox;
namespace fw {
class Label;
class TextField;
}  // namespace fw

class BagTest : public fw::Window {
public:
  BagTest();
  static std::shared_ptr<BagTest> OpenNew();

  std::shared_ptr<fw::TextField> search() const;
  std::shared_ptr<ThemedButton> sizeS() const;
  std::shared_ptr<ThemedButton> sizeM() const;
  std::shared_ptr<ThemedButton> sizeL() const;
  std::shared_ptr<ThemedCheckBox> tagsBox() const;
  std::shared_ptr<PropGrid> grid() const;
  std::shared_ptr<ThemedList> cats() const;
  std::shared_ptr<fw::Label> status() const;

  void search_TextChange();
  void size_Action(int64_t cell);
  void tagsBox_Action();
  void grid_ItemAction(int64_t index);
  void grid_DeleteRequested();
  void grid_ContextClick(int64_t index);
  void grid_SelectionChanged();
  void cats_SelectionChanged();
  void Event_Open() override;

  void Say(const std::string& text);
};
