// The first-run settings: a fixed group of settings, the user name and the menu's check marks.
#include "core/Pref.h"
#include "core/Strings.h"

namespace Pref {

namespace {
ScreenArea firstScreen() {
  std::vector<ScreenArea> screens = CurrentScreens();
  return screens.empty() ? ScreenArea{} : screens.front();
}
void setTopLeft(Place& place, int64_t top, int64_t left) {
  if (place.size() < 2) place.resize(2, 0);
  place[0] = top;
  place[1] = left;
}
}  // namespace

// Only the settings named here change; the others keep their values. ResetToInitialValues empties
// menuChecks, so it has to run before this, not after, or marks kept there are lost. The result is
// true in every case.
bool defaultsettings() {
  // Emptied before nametext puts the default name at the head, so that no earlier name stays
  // behind it.
  nametextAry.clear();
  SetMenuChecked("ViewShowNames", true);
  SetMenuChecked("ViewSnapWindowtoRoomSize", true);
  nametext(Globals::PackageName() + " " + Strings::user());

  backgroundColor = fw::Color::RGB(212, 212, 212);
  homekeldar = kDefaultHomeServer;
  disableZirnPropNames = true;
  SetMenuChecked("OptionsChatLog", true);
  SetMenuChecked("OptionsPropWindow", false);
  SetMenuChecked("OptionsToolbar", true);

  propname = Globals::PackageName() + " " + Strings::prop();
  smilefile = "defaultsmileys.png";

  ScreenArea screen = firstScreen();
  // The difference counts panels on either side: a height of 1080 with 1040 available gives 40, so
  // the main window's top is 65 and the chat log's 140.
  int64_t panelsDown = screen.Height - screen.AvailableHeight, panelsAcross = screen.Width - screen.AvailableWidth;
  setTopLeft(KeldarwinXY, panelsDown + 25, panelsAcross + 25);
  setTopLeft(ChatlogXY, panelsDown + 100, std::max<int64_t>(0, panelsAcross + 1000));

  // Every step is cleared before the last one is set, because WriteFixed saves the first checked
  // step it meets; a lower mark left over would be saved instead.
  for (int64_t i = 0; i < soundVolumeSteps; ++i) SetMenuChecked("Soundvolume" + std::to_string(i), false);
  SetMenuChecked("Soundvolume" + std::to_string(soundVolumeSteps - 1), true);
  SetMenuChecked("OptionsSpeechOn", false);

  tabLinks = rememberTabs = autoConnectTabs = false;
  savedTabs.clear();
  showTabUnread = true;
  autoReconnectMinutes = 0;
  autoReconnectTries = 5;
  autoop = true;
  autostar = autolist = false;

  dooroutlinecolor = kWhite;
  nametagfontmenu = "Arial";
  nametagfontsize = 14;
  nametagboldbevel = true;
  nametagbg = false;
  speechfontmenu = "Tahoma";
  speechfontsize = 13;
  speechBubbleSpeed = 133;
  bubbleboldtext = false;
  bubblecentertext = true;
  logfontmenu = "Arial";
  logfontsizemenu = 13;
  dontHighlightAvatars = false;
  roomFitWindow = 0;
  roomFitScreen = roomFitScreenOnV1 = true;
  animation = disableGPUrendering = Maximized = toolbarSmallIcons = false;

  paintcolor = fw::Color::RGB(255, 0, 0);
  thecustomcolor = fw::Color::RGB(80, 80, 255);
  fillAlpha = penAlpha = 255;
  editpencolor = fw::Color::RGB(255, 0, 0);
  editcheckerboard = false;
  propeditcolorpickerstyle = 0;
  propeditresizequality = 2;
  propeditconstrainproportions = true;

  disablePropFading = false;
  proprequestdelay = 100;
  maxpropdownloadvalue = 2;
  logalldownloads = false;
  IEversion = 0;
  webBrowserSilent = silentpages = silentservermessages = blocknewroompages = dlsound = false;
  // ReadFixed sets the rooms and users flags to true as well whenever it reads the showHidden row.
  showHidden = showHiddenRooms = showHiddenUsers = true;
  externalTextEditor.clear();
  return true;
}

}  // namespace Pref
