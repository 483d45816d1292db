// The application's menu handler table and the operations behind it. The table is data:
// one row per item name, entered once; a row serves whatever item carries its name at the
// moment of the choice (the Operator menu is rebuilt, the paste item renames itself).
#include "app/AppMenuHandlers.h"

#include <array>
#include <cmath>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/StartupServices.h"
#include "core/ProgressGuard.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "core/audiodeclares.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/menus/SoundMenu.h"
#include "net/HTTPFileManager.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Screen.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/KeyHolder.h"
#include "room/model/RoomViewState.h"

namespace AppMenus {

namespace {
AppMenuServices& S() { return AppMenuServices::Get(); }
StartupServices::MainWindow& W() { return StartupServices::Get<StartupServices::MainWindow>(); }
std::shared_ptr<TheRoom> shown() {
  auto w = MainIfOpen();
  return w ? w->currentroom : nullptr;
}
void logShown(const std::string& text, uint32_t rgb) { W().LogToShownRoom(text, fw::Color::RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb))); }

// The host and port the shown tab is connected with ("host:port").
std::string serverKey(const TheRoom& room) { return room.Kaddy + ":" + std::to_string(room.Kport); }
std::string beforeSlash(const std::string& s) { return s.substr(0, s.find('/')); }
std::string afterSlash(const std::string& s) {
  const auto at = s.find('/');
  return at == std::string::npos ? std::string() : s.substr(at + 1);
}

// Takes the shown tab to a remembered address: a room change on its own server, else a
// connection (a new tab while Ctrl is held, as newconnection decides).
void goToAddress(TheRoom& room, const std::string& address) {
  if (!fw::String::Equals(serverKey(room), beforeSlash(address))) {
    Globals::newconnection(false, true, address, "");
    return;
  }
  const double id = fw::String::Val(afterSlash(address));
  room.gotoroom(int64_t(std::trunc(id)), false);
}

bool moveInHistory(int64_t delta) {
  auto room = shown();
  if (!room || room->DONTsaveroomID) return false;
  const int64_t to = room->RoomHistoryINDEX + delta;
  if (delta < 0 ? !(to > 0) : to > int64_t(room->RoomHistory.size()) - 1) return false;
  room->RoomHistoryINDEX = to;
  room->DONTsaveroomID = true;
  goToAddress(*room, room->RoomHistory[size_t(to)]);
  room->backforthbuttonenabler();
  return true;
}

void toggleView(const char* name) {
  MenuState::Flip(name);
  if (auto w = MainIfOpen()) {
    if (auto keys = w->keyholding()) keys->resetvalues();
    w->UpdateEnvironment();
  }
}

bool flipItem(fw::MenuItem& item) {
  item.SetChecked(!item.Checked());
  return item.Checked();
}

// A prop editor command from the hidden menu: the editor's answer while it is visible.
bool propEditor(fw::MenuItem& item) {
  const std::string command = item.Name().substr(5);  // less "MacPE"
  return S().PropEditorCommand(command).value_or(true);
}
#define KC_PE(name) \
  { #name, [](AppClass&, fw::MenuItem& i) { return propEditor(i); } }

// The windows whose item is checked while they are open: checked closes and the main window
// takes the front again; else the main window comes to the front and the tool window opens
// above it.
bool windowToggle(fw::MenuItem& item, void (AppMenuServices::*show)(), void (AppMenuServices::*close)()) {
  if (item.Checked()) {
    (S().*close)();
    W().Show();
  } else {
    W().Show();
    (S().*show)();
  }
  return true;
}

bool purgeMedia(AppClass& app) {
  if (!S().Confirm(Strings::wouldlikeclearmedia(), Strings::clearingcachemediawarning())) return true;
  auto w = MainIfOpen();
  if (w) w->StopFileDownloads();
  if (app.UserSupport.IsNil()) return true;
  fw::FolderItem media = app.UserSupport.Child("Media");
  if (media.IsNil()) return true;
  if (!media.Exists()) media.CreateFolder();
  ProgressGuard::Run run;
  if (!run.granted) return true;
  S().ProgressShow(Strings::cleaningmedia());
  // Runs to its end without letting events in, so nothing queues a download into the
  // folders while they go; the reload below asks for the pictures again.
  PurgeMediaFolder(media);
  if (w)
    for (const auto& room : w->roomarray)
      if (room) S().ReloadMedia(*room);
  S().ProgressClose();
  return true;
}

// An open list comes back in the kind just chosen, on the page that was showing; with none
// open only the choice changes.
bool classicUsersRooms() {
  const bool open = S().UserListsOpen();
  const bool rooms = open && S().RoomListPageShowing();
  if (open) S().CloseUserLists();
  Pref::classicUsersRooms = !Pref::classicUsersRooms;
  MenuState::SetChecked("OptionsClassicUsersRooms", Pref::classicUsersRooms);
  if (!open) return true;
  return rooms ? toggleroomlist() : toggleuserlist();
}

bool translate(fw::MenuItem& item) {
  if (!item.Checked() && Pref::translateTargetLang.empty()) {
    logShown(Strings::translate_select_lang_first(), 0xFF6600);
    S().ShowPreferences(6);
    return true;
  }
  Pref::translateEnabled = flipItem(item);
  if (Pref::translateEnabled) {
    S().ResetTranslationFailures();
    logShown(Strings::Fill(Strings::translate_on(), {S().TranslationTarget()}), 0x00AA00);
  } else {
    logShown(Strings::translate_off(), 0xAA0000);
  }
  return true;
}

bool chatLog(fw::MenuItem& item) {
  AppMenus::ShowChatLog(flipItem(item));
  return true;
}

}  // namespace

void ShowChatLog(bool shown) {
  if (Pref::useNewChatLog) {
    if (shown) S().ShowHTMLChatLog();
    else S().HideHTMLChatLog();
  } else {
    S().ShowClassicChatLog(shown);
  }
}

void zoomReset() {
  auto w = MainIfOpen();
  if (!w) return;
  if (auto& room = w->currentroom) {
    room->hasPendingZoom = false;
    room->manualZoom = false;
    w->ForgetScreenFitZoom();
    room->zoom = 1.0f;
    room->GraphicsToggle = room->GraphicsToggleWanted();
    room->resetBufferGraphics();
    MainTabsHooks::Get().ZoomWebEmbeds(*room);
  }
  // Also snaps the window to the room while "Snap Window to Room Size" is checked.
  w->Resizer(false, true, false);
  w->UpdateEnvironment();
  w->updatetitle();
}

namespace {

bool historyItem(fw::MenuItem& item) {
  auto room = shown();
  if (!room) return false;
  const std::any& tag = item.Tag();
  const std::string* address = std::any_cast<std::string>(&tag);
  if (!address) return false;
  goToAddress(*room, *address);
  return false;
}

bool quit() {
  if (auto w = MainIfOpen()) {
    // Unsaved script edits are asked about first: after a Cancel every tab stays online.
    auto& mayDrop = MainWindowServices::Current().ScriptEditsMayBeDropped;
    if (mayDrop && !mayDrop()) return false;
    for (const auto& room : w->roomarray)
      if (room) room->error = true;
    w->Close();
  }
  return false;
}

bool reloadCyborg(AppClass& app) {
  const bool loaded = app.parseCYBORG();
  logShown("Cyborg.txt " + (loaded ? Strings::scriptreloaded() : Strings::notfound()), 0x0000FF);
  return true;
}

const Row kRows[] = {
    {"AppleAboutKeldarChat", [](AppClass&, fw::MenuItem&) { S().ShowAbout(); return false; }},
    {"AppleCheckforUpdates", [](AppClass& a, fw::MenuItem&) { a.checkversion(0, true); return false; }},
    {"HelpBetaNotify",
     [](AppClass& a, fw::MenuItem& i) {
       Pref::betaNotify = !Pref::betaNotify;
       i.SetChecked(Pref::betaNotify);
       if (Pref::betaNotify) a.checkversion(0, true);
       return true;
     }},
    {"BookmarksEditBookmarks", [](AppClass&, fw::MenuItem&) { S().ShowBookmarkEditor(); return true; }},
    {"EditPasteAvatar", [](AppClass& a, fw::MenuItem&) { if (a.mPastePicture) S().PasteImageAsProps(); return true; }},
    {"FileCloseWindow", [](AppClass&, fw::MenuItem&) { S().CloseFrontWindow(); return true; }},
    KC_PE(MacPEFileExportasPNG), KC_PE(MacPEImageImageSize), KC_PE(MacPEImageAdjustmentsBrightnessContrast),
    KC_PE(MacPEAdjustmentsInvert), KC_PE(MacPEImageRotationRotateRight), KC_PE(MacPEImageRotationRotateLeft),
    KC_PE(MacPEImageRotationFlipHorizontal), KC_PE(MacPEImageRotationFlipVertical), KC_PE(MacPEImageCropToSelection),
    KC_PE(MacPEViewCheckerBoard), KC_PE(MacPEBackgroundSolidColor),
    {"FileEditCyborg",
     [](AppClass&, fw::MenuItem& i) {
       // The mark can be off while the editor is open (opened from elsewhere): close it then too.
       // The editor owns the mark: it stays while the editor keeps unsaved edits open.
       if (i.Checked() || S().ScriptEditorOpen()) {
         S().CloseScriptEditor();
         if (!S().ScriptEditorOpen()) i.SetChecked(false);
       } else {
         S().ShowScriptEditor();
       }
       return true;
     }},
    {"CyborgSyntaxColors",
     [](AppClass&, fw::MenuItem& i) {
       Pref::syntaxHighlight = !Pref::syntaxHighlight;
       i.SetChecked(Pref::syntaxHighlight);
       S().ApplyScriptEditorHighlight();
       return true;
     }},
    {"CyborgDarkMode",
     [](AppClass&, fw::MenuItem& i) {
       Pref::cyborgEditorDark = !Pref::cyborgEditorDark;
       i.SetChecked(Pref::cyborgEditorDark);
       S().ApplyScriptEditorDarkMode();
       return true;
     }},
    {"FileImportKeldar",
     [](AppClass&, fw::MenuItem&) {
       if (ProgressGuard::Busy()) return true;
       if (auto path = S().ChooseOldPropFile()) {
         ProgressGuard::Run run;
         if (!run.granted) return true;
         S().ImportOldProps(*path);
       }
       return true;
     }},
    {"FileNewConnection", [](AppClass&, fw::MenuItem&) { S().ShowConnectDialog(); return true; }},
    {"FileQuit", [](AppClass&, fw::MenuItem&) { return quit(); }},
    {"FileReloadCyborg", [](AppClass& a, fw::MenuItem&) { return reloadCyborg(a); }},
    {"FileRevealPropFile",
     [](AppClass& a, fw::MenuItem&) {
       if (!a.UserSupport.IsNil()) S().RevealInFileManager(a.UserSupport.Child("PropBag.bundle").NativePath());
       return false;
     }},
    {"FileSaveAvatartoBag", [](AppClass&, fw::MenuItem&) { S().SaveAvatarToBag(); return true; }},
    {"HelpDocumentation", [](AppClass&, fw::MenuItem&) { S().OpenURL(siteURL + "wiki/"); return true; }},
    {"HelpKeldarDirectory", [](AppClass&, fw::MenuItem&) { S().ShowLiveDirectory(); return false; }},
    {"HelpReleaseNotes", [](AppClass& a, fw::MenuItem&) { S().OpenURL(siteURL + a.releasenotesURL()); return true; }},
    {"HelpWhatsNew", [](AppClass&, fw::MenuItem&) { S().ShowWhatsNew(); return true; }},
    {"HelpReportbug",
     [](AppClass&, fw::MenuItem&) {
       // A bug window that cannot be shown leaves the support page, not a second fault.
       bool shown = false;
       try {
         shown = S().ShowBugReport();
       } catch (...) {
       }
       if (!shown) S().OpenURL(supportURL);
       return true;
     }},
    {"HistoryHome", [](AppClass&, fw::MenuItem&) { Globals::newconnection(false, true, Pref::homekeldar, ""); return false; }},
    {"HistoryItem", [](AppClass&, fw::MenuItem& i) { return historyItem(i); }},
    {"ImportPropFileKeldarChatPropsbundle",
     [](AppClass& a, fw::MenuItem&) {
       if (ProgressGuard::Busy()) return true;
       if (auto path = S().ChoosePropBundleFolder()) {
         const fw::FolderItem chosen(*path);
         if (!chosen.IsFolder()) {
           // The bag's own path as a plain file is no bundle to import.
           if (!a.UserSupport.IsNil() && chosen.NativePath() == a.UserSupport.Child("PropBag.bundle").NativePath())
             fw::Beep();
           return true;
         }
         ProgressGuard::Run run;
         if (!run.granted) return true;
         StartupServices::Get<StartupServices::PropBag>().ShowBag();
         S().ImportPropBundle(*path);
       }
       return true;
     }},
    {"OperatorLayoutHelper", [](AppClass&, fw::MenuItem&) { S().ShowLayoutHelper(); return true; }},
    {"OperatorShowCoords",
     [](AppClass&, fw::MenuItem& i) {
       if (!flipItem(i))
         if (auto oper = MainMenuBar::Menu()->Child("oper")) oper->SetCaption(Strings::operator_());
       return false;
     }},
    {"OptionsBack", [](AppClass&, fw::MenuItem&) { return backaroom(); }},
    {"OptionsChatLog", [](AppClass&, fw::MenuItem& i) { return chatLog(i); }},
    {"OptionsChatLogNoTitleBar", [](AppClass& a, fw::MenuItem&) { a.ToggleChatLogTitleBar(); return true; }},
    {"OptionsClassicDirectory",
     [](AppClass&, fw::MenuItem& i) {
       // An open directory comes up again in the style just chosen; a closed one stays closed.
       Pref::classicDirectory = !Pref::classicDirectory;
       i.SetChecked(Pref::classicDirectory);
       if (!S().LiveDirectoryOpen()) return true;
       S().CloseLiveDirectories();
       S().ShowLiveDirectory();
       return true;
     }},
    {"OptionsClassicUsersRooms", [](AppClass&, fw::MenuItem&) { return classicUsersRooms(); }},
    {"OptionsClassicPropBag", [](AppClass&, fw::MenuItem&) { S().SwitchClassicPropBag(); return true; }},
    {"OptionsClassicChatLog",
     [](AppClass&, fw::MenuItem& i) {
       S().SwitchChatLogKind(Pref::useNewChatLog);
       Pref::useNewChatLog = !Pref::useNewChatLog;
       Pref::chatLogPrototypeVisible = Pref::useNewChatLog;
       if (!Pref::useNewChatLog) Pref::chatLogClassicMode = true;
       MenuState::SetChecked("OptionsChatLog", true);
       i.SetChecked(!Pref::useNewChatLog);
       return true;
     }},
    {"OptionsTranslate", [](AppClass&, fw::MenuItem& i) { return translate(i); }},
    {"OptionsDraw",
     [](AppClass&, fw::MenuItem& i) { return windowToggle(i, &AppMenuServices::ShowPaintTools, &AppMenuServices::ClosePaintTools); }},
    {"OptionsFindUsers", [](AppClass&, fw::MenuItem&) { return toggleuserlist(); }},
    {"optionsforth", [](AppClass&, fw::MenuItem&) { return forwardaroom(); }},
    {"OptionsGotoRoom", [](AppClass&, fw::MenuItem&) { return toggleroomlist(); }},
    {"OptionsPreferences", [](AppClass&, fw::MenuItem&) { S().ShowPreferences(-1); return true; }},
    {"OptionsPropWindow", [](AppClass&, fw::MenuItem&) { S().TogglePropBag(); return true; }},
    {"OptionsSoundsWindow",
     [](AppClass&, fw::MenuItem& i) {
       return windowToggle(i, &AppMenuServices::ShowSoundsWindow, &AppMenuServices::CloseSoundsWindow);
     }},
    {"OptionsSoundVolume", [](AppClass&, fw::MenuItem& i) { if (!flipItem(i)) S().StopSounds(); return true; }},
    {"OptionsSpeechOn",
     [](AppClass&, fw::MenuItem& i) {
       // Without the speech program, ticking it would promise speech that never comes.
       if (!i.Checked() && !S().CanSpeak()) {
         // Once the menu has closed: a modal box inside the menu's own event leaves the menu
         // holding the keyboard.
         fw::CallLater(0, [] { fw::MessageBox(Strings::speechneedsspdsay()); });
         return true;
       }
       if (flipItem(i)) S().Speak("Can you hear me now?");
       return true;
     }},
    {"OptionsSpeechSettings", [](AppClass&, fw::MenuItem&) { S().ShowPreferences(5); return true; }},
    {"OptionsToolbar", [](AppClass&, fw::MenuItem& i) { W().ToggleToolBar(flipItem(i), true); return true; }},
    {"KeldarHostingCorvane", [](AppClass&, fw::MenuItem&) { S().OpenURL(hostingURL); return true; }},
    {"PropsPurge",
     [](AppClass&, fw::MenuItem&) {
       if (ProgressGuard::Busy()) return true;
       if (S().Confirm(Strings::wouldlikepurgeprops(), Strings::purgingpropfileperformance())) S().PurgeProps();
       return false;
     }},
    {"PurgeMedia", [](AppClass& a, fw::MenuItem&) { return purgeMedia(a); }},
    {"StringsbookmarksAutoUpdateBookmarks",
     [](AppClass&, fw::MenuItem& i) {
       if (flipItem(i)) S().RefreshBookmarkStatus();
       else S().CloseBookmarkStatusUpdater();
       return true;
     }},
    {"viewFullscreen", [](AppClass&, fw::MenuItem& i) { i.SetChecked(S().ToggleFullScreen()); return true; }},
    {"ViewShowDoors", [](AppClass&, fw::MenuItem&) { toggledoors(); return true; }},
    {"ViewShowNames", [](AppClass&, fw::MenuItem&) { togglenames(); return true; }},
    {"ViewSnapWindowtoRoomSize",
     [](AppClass&, fw::MenuItem& i) { if (flipItem(i)) W().Resizer(false, true, false); return true; }},
    {"ViewChatBarClassic",
     [](AppClass&, fw::MenuItem&) {
       if (Pref::chatBarCompact) {
         Pref::chatBarCompact = false;
         W().ApplyChatBarStyle(true);
       }
       return true;
     }},
    {"ViewChatBarCompact",
     [](AppClass&, fw::MenuItem&) {
       if (!Pref::chatBarCompact) {
         Pref::chatBarCompact = true;
         W().ApplyChatBarStyle(true);
       }
       return true;
     }},
    {"ViewChatBarPinBottom",
     [](AppClass&, fw::MenuItem&) {
       Pref::chatBarPinned = !Pref::chatBarPinned;
       W().ApplyChatBarStyle(true);
       return true;
     }},
    {"WebPurge", [](AppClass&, fw::MenuItem&) { S().ClearWebCache(); return true; }},
    {"WindowChatLogArchive", [](AppClass&, fw::MenuItem&) { S().ShowChatLogArchive(); return true; }},
    {"ZoomLarger",
     [](AppClass&, fw::MenuItem&) {
       if (auto& z = MainWindowServices::Current().Zlarger) z();
       return true;
     }},
    {"ZoomSmaller",
     [](AppClass&, fw::MenuItem&) {
       if (auto& z = MainWindowServices::Current().Zsmaller) z();
       return true;
     }},
    {"ZoomStringsreset", [](AppClass&, fw::MenuItem&) { zoomReset(); return true; }},
    {"WindowEditBookmarks", [](AppClass&, fw::MenuItem&) { S().ShowBookmarkEditor(); return true; }},
};
#undef KC_PE

// Deletes what `folder` holds, reporting each entry, last to first; a link is removed as
// a link (Delete never follows one).
void emptyFolder(const fw::FolderItem& folder) {
  if (folder.IsAlias() || !folder.IsFolder()) return;
  for (int64_t i = folder.Count(); i >= 1; --i) {
    fw::FolderItem entry = folder.Item(i);
    S().ProgressStep(Strings::deleting() + " " + entry.Name());
    entry.Delete();
  }
}
bool isServerFolder(const fw::FolderItem& entry) {
  const std::string name = entry.Name();
  return !entry.IsAlias() && entry.IsFolder() && name != "Pictures" && name != "Sounds";
}
int64_t countIn(const fw::FolderItem& folder) {
  return (!folder.IsAlias() && folder.IsFolder()) ? folder.Count() : 0;
}
}  // namespace

std::span<const Row> Rows() { return kRows; }

bool backaroom() { return moveInHistory(-1); }
bool forwardaroom() { return moveInHistory(+1); }
void toggledoors() { toggleView("ViewShowDoors"); }
void togglenames() { toggleView("ViewShowNames"); }
bool toggleuserlist() { return shown() ? S().ToggleListPage(0) : true; }
bool toggleroomlist() { return shown() ? S().ToggleListPage(1) : true; }

int64_t getSoundVolume() { return SoundMenu::Step(); }
void setSoundVolume(int64_t step) { SoundMenu::SetStep(step); }

void opmenuopen(AppClass& app) {
  auto bar = app.MenuBar() ? app.MenuBar() : MainMenuBar::Menu();
  if (!bar || !MainMenuBar::InsertOperatorMenu(*bar)) return;
  // Rights granted mid-session enable the toolbar's authoring button at once, not at the
  // next tab switch.
  auto room = shown();
  W().SetAuthoringButtonEnabled(room && room->isOperator());
}

int64_t PurgeMediaFolder(const fw::FolderItem& media) {
  int64_t total = 0;
  for (int64_t i = media.Count(); i >= 1; --i) {
    fw::FolderItem entry = media.Item(i);
    if (isServerFolder(entry)) total += countIn(entry.Child("Pictures")) + countIn(entry.Child("Sounds"));
  }
  S().ProgressMaximum(total);
  for (int64_t i = media.Count(); i >= 1; --i) {
    fw::FolderItem entry = media.Item(i);
    if (!isServerFolder(entry)) continue;
    fw::FolderItem pictures = entry.Child("Pictures"), sounds = entry.Child("Sounds");
    emptyFolder(pictures);
    emptyFolder(sounds);
    pictures.Delete();
    sounds.Delete();
    entry.Delete();
  }
  return total;
}

}  // namespace AppMenus

void RegisterAppMenuHandlers(AppClass& app) {
  if (!app.MenuBar()) app.SetMenuBar(MainMenuBar::Menu());
  for (const AppMenus::Row& row : AppMenus::Rows()) {
    auto run = row.run;
    // A choice may change a setting an open window shows: the windows look again.
    app.AddMenuHandler(row.name, [&app, run](fw::MenuItem& item) {
      const bool handled = run(app, item);
      PrefWatch::Changed();
      return handled;
    });
  }
  auto& services = MainWindowServices::Current();
  services.opmenuopen = [&app] { AppMenus::opmenuopen(app); };
  services.opmenuclose = [&app] { app.opmenuclose(); };
  // The toolbar's buttons go by their item's tick, where the items only show the window.
  services.ToolbarToggleLiveDirectory = [] {
    if (auto item = MenuState::Item("HelpKeldarDirectory"))
      AppMenus::windowToggle(*item, &AppMenuServices::ShowLiveDirectory, &AppMenuServices::CloseLiveDirectories);
  };
  services.ToolbarToggleChatLogArchive = [] {
    if (MenuState::Checked("WindowChatLogArchive")) AppMenus::S().CloseChatLogArchive();
    else AppMenus::S().ShowChatLogArchive();
  };
  services.QuitMaximized = [&app](bool maximized) {
    app.QuitMaximized = maximized;
    app.QuitMaximizedKnown = true;
  };
}
