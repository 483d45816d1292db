#include "mainwindow/menus/MainMenuBar.h"

#include <cstring>
#include <map>
#include <string>

#include "mainwindow/MainWindowServices.h"
#include "platform/gui/MenuItem.h"

namespace MainMenuBar {

namespace {
struct Row {
  const char* name;
  const char* parent;
  fw::MenuItem::Kind kind;
  const char* caption;
};
constexpr fw::MenuItem::Kind Plain = fw::MenuItem::Kind::Plain, Sep = fw::MenuItem::Kind::Plain,
                             Quit = fw::MenuItem::Kind::Quit, Prefs = fw::MenuItem::Kind::Preferences,
                             App = fw::MenuItem::Kind::Application;
const Row kRows[] = {
#define X(name, parent, kind, caption) {#name, #parent, kind, caption},
#include "mainwindow/menus/MainMenuItems.def"
#undef X
};

// Rows come parent first and each menu's items last to first, so each item goes in at
// the front of its parent. root: "-" for the bar's menus, "+" for the Operator menu's.
void build(fw::MenuItem& top, const char* root) {
  std::map<std::string, std::shared_ptr<fw::MenuItem>> made;
  bool inTree = false;
  for (const Row& r : kRows) {
    const bool atRoot = std::strcmp(r.parent, root) == 0;
    if (std::strcmp(r.parent, "-") == 0 || std::strcmp(r.parent, "+") == 0) inTree = atRoot;
    if (!inTree) continue;
    auto item = fw::MenuItem::Create(r.name, r.caption, r.kind);
    if (std::strcmp(r.name, "HistoryItem") == 0) item->SetArrayIndex(0);
    made[r.name] = item;
    if (atRoot) {
      top.Insert(0, item);
      continue;
    }
    auto parent = made.find(r.parent);
    if (parent != made.end()) parent->second->Insert(0, item);
  }
  // The volume steps 0 to 10, one item each under one name.
  if (auto volume = top.Find("OptionsSoundVolume")) {
    while (volume->Count()) volume->Remove(int64_t(0));
    for (int64_t i = 0; i <= 10; ++i) {
      auto step = fw::MenuItem::Create("Soundvolume", std::to_string(i * 10) + "%");
      step->SetArrayIndex(i);
      volume->Append(step);
    }
  }
  (void)Sep;
}
}  // namespace

std::shared_ptr<fw::MenuItem> Build() {
  auto bar = fw::MenuItem::Create("Menu");
  build(*bar, "-");
  return bar;
}

std::shared_ptr<fw::MenuItem> BuildOperatorMenu() {
  auto holder = fw::MenuItem::Create("holder");
  build(*holder, "+");
  auto oper = holder->Child("oper");
  holder->Remove(oper);
  return oper;
}

std::shared_ptr<fw::MenuItem>& Menu() {
  static std::shared_ptr<fw::MenuItem> bar;
  if (!bar) {
    auto& builder = MainWindowServices::Current().BuildMenuBar;
    bar = builder ? builder() : nullptr;
    if (!bar) bar = Build();
  }
  return bar;
}

void InsertOperatorMenu(fw::MenuItem& bar) {
  if (bar.Child("oper")) return;
  int64_t at = bar.Count();
  if (auto window = bar.Child("WindowMenu")) at = window->Index();
  bar.Insert(at, BuildOperatorMenu());
}

void RemoveOperatorMenu(fw::MenuItem& bar) {
  if (auto oper = bar.Child("oper")) bar.Remove(oper);
}

}  // namespace MainMenuBar
