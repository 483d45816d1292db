#include "app/SettingsResetApply.h"

#include "app/AppMenuHandlers.h"
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "room/model/KeyHolder.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "windows/bag/BagPanel.h"
#include "windows/small/smileys.h"

void ApplySettingsReset(const std::string& smileySetBefore) {
  auto w = MainIfOpen();
  if (w) {
    // The stored maximised flag mirrors the window, which a reset does not change; read
    // first, since the toolbar's relayout below snaps an unmaximised window to the room.
    Pref::Maximized = w->IsMaximized();
    // Outside a key hold the timer puts back what it last saw, which would undo the tick.
    if (auto keys = w->keyholding()) keys->resetvalues();
    w->ToggleToolBar(Pref::MenuChecked("OptionsToolbar"), true);
    w->UpdateFitMinimums();
    w->ApplyTabBadgePref();
    w->StopAutoReconnectsIfOff();
  }
  // The toolbar's and the bag's colour, as the main window's opening gives them.
  Pref::SetEnvoColor(Pref::backgroundColor);
  if (Pref::MenuChecked("OptionsChatLog")) AppMenus::ShowChatLog(true);
  // Closed as Window > Prop Bag closes it, so that its place is kept for the next opening.
  if (!Pref::MenuChecked("OptionsPropWindow") && (BagPanel::NewWindow() || BagPanel::ClassicWindow()))
    BagPanel::CloseBag();
  if (!fw::String::Equals(smileySetBefore, Pref::smilefile)) smileys::TakeChosenSet();
  // A closed HTML log reads the store when it opens; asking for one would make it.
  if (ChatLogPrototypeExists()) {
    auto html = ChatLogPrototypeInstance();
    html->ApplyFontSize(Pref::logfontsizemenu);
    html->ApplyFontName(Pref::logfontmenu);
  }
  if (w) w->UpdateEnvironment();
  // The other open windows show what the store now holds.
  PrefWatch::Changed();
}
