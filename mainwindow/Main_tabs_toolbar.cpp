// The main window's answers to its toolbar: a button's command and the props dropped on
// Prop Bag and Prop Trash.
//
// A button is known by its caption, the interface text of its key in the current
// language; the first key whose text equals it decides. Most commands are the same as a
// menu item's and run that item's handler, so a button and its menu item never differ.
#include <functional>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainTabsHooks.h"
#include "room/model/PropDragRecord.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"
#include "mainwindow/MainWindowServices.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "ui/toolbar/tBarItem.h"

namespace {
struct ToolbarCommand {
  std::string (*text)(std::string_view);
  const char* menuItem;             // the item whose handler runs, or null
  void (*direct)(Main& w);          // else this
};

const std::vector<ToolbarCommand>& commands() {
  static const std::vector<ToolbarCommand> table = {
      {Strings::propwindow, nullptr,
       [](Main&) {
         if (auto& f = MainWindowServices::Current().ToolbarTogglePropBag) f();
       }},
      {Strings::decorationbag, nullptr,
       [](Main&) {
         if (auto& f = MainWindowServices::Current().ToolbarToggleDecorationBag) f();
       }},
      {Strings::goback, "OptionsBack", nullptr},
      {Strings::goforward, "optionsforth", nullptr},
      {Strings::userlist, "OptionsFindUsers", nullptr},
      {Strings::roomlist, "OptionsGotoRoom", nullptr},
      {Strings::smileyfaces, "WindowSmiley", nullptr},
      {Strings::log, "OptionsChatLog", nullptr},
      {Strings::livedirectory, nullptr,
       [](Main&) {
         if (auto& f = MainWindowServices::Current().ToolbarToggleLiveDirectory) f();
       }},
      {Strings::sounds, "OptionsSoundsWindow", nullptr},
      {Strings::draw, "OptionsDraw", nullptr},
      {Strings::toggledoors, "ViewShowDoors", nullptr},
      {Strings::togglenames, "ViewShowNames", nullptr},
      {Strings::options, "OptionsPreferences", nullptr},
      {Strings::authoringmode, nullptr, [](Main& w) { w.SetAuthorMode(); }},
      {Strings::editcyborg, "FileEditCyborg", nullptr},
      {Strings::home, nullptr, [](Main&) { Globals::newconnection(false, true, Pref::homekeldar, ""); }},
      {Strings::chatlogarchive, nullptr,
       [](Main&) {
         if (auto& f = MainWindowServices::Current().ToolbarToggleChatLogArchive) f();
       }},
      {Strings::larger, nullptr, [](Main& w) { w.Zlarger(); }},
      {Strings::smaller, nullptr, [](Main& w) { w.Zsmaller(); }},
  };
  return table;
}

bool isPropTarget(const std::string& name) { return name == Strings::proptrash() || name == Strings::propwindow(); }
}  // namespace

void Main::MainToolbar1_Action(const std::string& name) {
  for (const auto& c : commands()) {
    if (name != c.text({})) continue;
    if (c.direct) {
      c.direct(*this);
    } else if (auto item = MenuBar() ? MenuBar()->Find(c.menuItem) : nullptr) {
      // The window's own handler first, then the application's, as a menu choice goes.
      if (!(HasMenuHandler(c.menuItem) && HandleMenu(*item))) fw::App().HandleMenu(*item);
    }
    return;  // the first key whose text matches decides
  }
}

bool Main::MainToolbar1_DropObjectButton(const std::string& name) {
  auto& record = PropDragRecord::Current();
  if (!record || record->props.empty() || !isPropTarget(name)) return false;
  if (name == Strings::propwindow()) {
    const auto [id, crc] = record->props.front();
    const int64_t index = PropM::FindBagProp(id, crc);
    if (index >= 0) MainTabsHooks::Get().FileBagProp(index);
  }
  // A loose prop dragged out of the room leaves it; a bag drag takes none along.
  if (record->source == PropDragRecord::Source::Loose && record->looseNumber >= 0 && currentroom)
    currentroom->sendPropDelete(record->looseNumber);
  record.reset();
  return true;
}

void Main::MainToolbar1_DragEnterButton(MainToolbar& bar, tBarItem& button) {
  if (!isPropTarget(button.name)) return;  // only the drop targets answer a drag
  button.highLightOpacity = 50;
  if (button.icon) button.icon->SetBrightness(0.1f);
  bar.reDraw();
}

void Main::MainToolbar1_DragExitButton(MainToolbar& bar, tBarItem& button) {
  button.highLightOpacity = 0;
  if (button.icon) button.icon->SetBrightness(0);
  bar.reDraw();
}
