// The main window's own menu handlers, bound to their item names once when the window is
// made. One table: the name, and the handler it runs (the volume steps get the chosen
// item's index). A choice may change a setting an open window shows: the windows look again.
#include "core/PrefWatch.h"
#include "mainwindow/Main.h"
#include "platform/gui/MenuItem.h"

namespace {
// One row of the binding table. Exactly one of the two member pointers is set, and AddMenuHandlers
// picks the call by testing indexed first.
struct Binding {
  // Must equal the item's name in the menu rows, odd spellings such as DoorLayersMooveForwards
  // included; the compiler cannot check the match.
  const char* name;
  bool (Main::*plain)();
  bool (Main::*indexed)(int64_t);
};

const std::vector<Binding>& bindings() {
  // Built on the first call and kept for the whole run, so the references handed out stay valid
  // and nothing depends on the start-up order of other statics.
  static const std::vector<Binding> table = {
      {"AvatarsChangeAvatarName", &Main::_AvatarsChangeAvatarName_Action, nullptr},
      {"BookMarksAddtoBookmarks", &Main::_BookMarksAddtoBookmarks_Action, nullptr},
      {"DoorLayersMooveForwards", &Main::_DoorLayersMooveForwards_Action, nullptr},
      {"DoorLayersMoveBackwards", &Main::_DoorLayersMoveBackwards_Action, nullptr},
      {"DoorLayersMovetoBottom", &Main::_DoorLayersMovetoBottom_Action, nullptr},
      {"DoorLayersMovetoTop", &Main::_DoorLayersMovetoTop_Action, nullptr},
      {"ExportCurrentAvatar", &Main::_ExportCurrentAvatar_Action, nullptr},
      {"ExportCurrentPropCategory", &Main::_ExportCurrentPropCategory_Action, nullptr},
      {"FileCloseTab", &Main::_FileCloseTab_Action, nullptr},
      {"FileNextTab", &Main::_FileNextTab_Action, nullptr},
      {"FilePreviousTab", &Main::_FilePreviousTab_Action, nullptr},
      {"FileDisconnect", &Main::_FileDisconnect_Action, nullptr},
      {"FileNewTab", &Main::_FileNewTab_Action, nullptr},
      {"FileAROff", &Main::_FileAROff_Action, nullptr},
      {"FileAR1", &Main::_FileAR1_Action, nullptr},
      {"FileAR2", &Main::_FileAR2_Action, nullptr},
      {"FileAR5", &Main::_FileAR5_Action, nullptr},
      {"FileARTries3", &Main::_FileARTries3_Action, nullptr},
      {"FileARTries5", &Main::_FileARTries5_Action, nullptr},
      {"FileARTries10", &Main::_FileARTries10_Action, nullptr},
      {"FileReconnect", &Main::_FileReconnect_Action, nullptr},
      {"OperatorAuthoring", &Main::_OperatorAuthoring_Action, nullptr},
      {"OperatorDoorInfo", &Main::_OperatorDoorInfo_Action, nullptr},
      {"OperatorDragImages", &Main::_OperatorDragImages_Action, nullptr},
      {"OperatorNewDoor", &Main::_OperatorNewDoor_Action, nullptr},
      {"OperatorNewDoorShape", &Main::_OperatorNewDoorShape_Action, nullptr},
      {"OperatorNewRoom", &Main::_OperatorNewRoom_Action, nullptr},
      {"OperatorRoomInfo", &Main::_OperatorRoomInfo_Action, nullptr},
      {"OptionsOperator", &Main::_OptionsOperator_Action, nullptr},
      {"RotateDoorLeft", &Main::_RotateDoorLeft_Action, nullptr},
      {"RotateDoorRight", &Main::_RotateDoorRight_Action, nullptr},
      {"Soundvolume", nullptr, &Main::_Soundvolume_Action},
      {"OptionsMuteSounds", &Main::_OptionsMuteSounds_Action, nullptr},
      {"ViewCustomizeToolbar", &Main::_ViewCustomizeToolbar_Action, nullptr},
      {"ViewThemes", &Main::_ViewThemes_Action, nullptr},
      {"ViewMakeTextBigger", &Main::_ViewMakeTextBigger_Action, nullptr},
      {"ViewMakeTextNormalSize", &Main::_ViewMakeTextNormalSize_Action, nullptr},
      {"ViewMakeTextSmaller", &Main::_ViewMakeTextSmaller_Action, nullptr},
      {"ViewShowCurrentAvatar", &Main::_ViewShowCurrentAvatar_Action, nullptr},
      {"WindowAvatarMacros", &Main::_WindowAvatarMacros_Action, nullptr},
      {"WindowDecorations", &Main::_WindowDecorations_Action, nullptr},
      {"WindowDecorationBag", &Main::_WindowDecorationBag_Action, nullptr},
      {"WindowSmiley", &Main::_WindowSmiley_Action, nullptr},
  };
  return table;
}
}  // namespace

// The handlers capture this window, so they must not run after it is gone.
void Main::AddMenuHandlers() {
  for (const Binding& b : bindings()) {
    if (b.indexed) {
      // Copied out so that the lambda holds the member pointer itself and not a reference to the
      // loop's row.
      auto handler = b.indexed;
      AddMenuHandler(b.name, [this, handler](fw::MenuItem& item) {
        // The array index tells items of one name apart: the volume row "3" has index 3, so
        // _Soundvolume_Action gets 3.
        const bool handled = (this->*handler)(item.ArrayIndex());
        // Runs after the handler, so windows that look again see the new setting, and it runs
        // whatever the handler returned. A handler that throws, as those needing a shown room do
        // without one, skips it.
        PrefWatch::Changed();
        return handled;
      });
    } else {
      auto handler = b.plain;
      AddMenuHandler(b.name, [this, handler](fw::MenuItem&) {
        const bool handled = (this->*handler)();
        PrefWatch::Changed();
        return handled;
      });
    }
  }
}

// The names in table order, taken from the same table that binds the handlers, so the two cannot
// drift apart. The list is made once; Soundvolume appears in it a single time although it stands
// for eleven items.
const std::vector<std::string>& Main::BoundMenuNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Binding& b : bindings()) out.push_back(b.name);
    return out;
  }();
  return names;
}
