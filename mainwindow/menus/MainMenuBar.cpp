#include "mainwindow/menus/MainMenuBar.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuRows.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"

namespace MainMenuBar {

namespace {
// The bar's own Operator menu only holds the place until the program knows whether the
// user is an operator: the same names and shape, no captions but the separators', and
// nothing enabled on its own.
std::vector<MenuTable::Row> placeholderOperatorRows() {
  std::vector<MenuTable::Row> rows(MainMenuRows::Operator().begin(), MainMenuRows::Operator().end());
  for (auto& r : rows) {
    const bool separator = !r.key && r.literal && std::string_view(r.literal) == "-";
    r.key = nullptr;
    r.literal = separator ? "-" : "";
    r.shortcut = "";
    r.autoEnable = false;
  }
  return rows;
}

// The volume steps, the reconnect interval and tries, the chat bar style: one of each.
constexpr const char* kRadioItems[] = {"Soundvolume", "FileAROff", "FileAR1", "FileAR2", "FileAR5", "FileARTries3",
                                       "FileARTries5", "FileARTries10", "ViewChatBarClassic", "ViewChatBarCompact"};

std::shared_ptr<fw::MenuItem>& shared() {
  static std::shared_ptr<fw::MenuItem> bar;
  return bar;
}
}  // namespace

std::shared_ptr<fw::MenuItem> Build() {
  auto bar = fw::MenuItem::Create("Menu");
  for (auto rows : {MainMenuRows::File(), MainMenuRows::Edit(), MainMenuRows::View(), MainMenuRows::History(),
                    MainMenuRows::Bookmarks(), MainMenuRows::Window()})
    MenuTable::Build(*bar, rows);
  MenuTable::Build(*bar, placeholderOperatorRows());
  MenuTable::Build(*bar, MainMenuRows::PropEditor());
  MenuTable::Build(*bar, MainMenuRows::Help());
  MenuTable::MarkRadio(*bar, kRadioItems);
  MenuState::Follow(*bar);
  return bar;
}

std::shared_ptr<fw::MenuItem> BuildOperatorMenu() {
  auto holder = fw::MenuItem::Create("holder");
  MenuTable::Build(*holder, MainMenuRows::Operator());
  auto oper = holder->Child("oper");
  holder->Remove(oper);
  // No spot is selected in a fresh menu.
  if (auto authoring = oper->Child("OperatorAuthoring")) authoring->SetTag(int64_t(-1));
  return oper;
}

std::shared_ptr<fw::MenuItem>& Menu() {
  auto& bar = shared();
  if (!bar) {
    // A builder that fails leaves no bar; the next request builds again from the start.
    auto& builder = MainWindowServices::Current().BuildMenuBar;
    auto made = builder ? builder() : nullptr;
    bar = made ? made : Build();
    if (!bar->StateChanged) MenuState::Follow(*bar);
  }
  return bar;
}

bool IsShared(const fw::MenuItem& bar) { return shared().get() == &bar; }

bool InsertOperatorMenu(fw::MenuItem& bar) {
  if (bar.Child("oper")) return false;
  bar.Insert(bar.Count() > 0 ? bar.Count() - 1 : 0, BuildOperatorMenu());
  return true;
}

void RemoveOperatorMenu(fw::MenuItem& bar) {
  if (auto oper = bar.Child("oper")) bar.Remove(oper);
}

}  // namespace MainMenuBar
