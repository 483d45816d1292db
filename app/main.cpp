// The composition root: makes the application object, installs every layer's hook
// implementations that exist, and runs the loop until the application quits.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/AuthorSide.h"
#include "app/LayoutHelperSide.h"
#include "app/HtmlChatLogSide.h"
#include "app/AppMenuHandlers.h"
#include "app/ChatCommandsSide.h"
#include "app/BookmarksSide.h"
#include "app/ReportsSide.h"
#include "app/LogonSide.h"
#include "app/UpdateSide.h"
#include "app/CanvasTipSide.h"
#include "app/ClassicChatLogSide.h"
#include "app/BagPanelSide.h"
#include "app/DecorationsSide.h"
#include "app/EmoticonsInstall.h"
#include "app/MediaSearchSide.h"
#include "app/MainWindowSide.h"
#include "app/PaintSide.h"
#include "app/PrefsWindowSide.h"
#include "app/PropEditorAdvancedSide.h"
#include "windows/animedit/PropEditorPanesInstall.h"
#include "app/PropEditorSide.h"
#include "app/AvatarSide.h"
#include "app/PropImportSide.h"
#include "app/ProgramHooks.h"
#include "app/PropBagSide.h"
#include "app/RoomInputSide.h"
#include "app/ScriptEditorSide.h"
#include "app/ScriptHostWindow.h"
#include "app/SmallWindowsSide.h"
#include "app/TabSessionSide.h"
#include "app/TranslationSide.h"
#include "app/UsersPanelSide.h"
#include "app/WebViewsInstall.h"
#include "app/WindowMenusSide.h"
#include "core/Globals.h"
#include "graphics/AnimatedPictures.h"
#include "graphics/MyPictureFunctions.h"
#include "host/ScriptHostInstall.h"
#include "host/audio/AudioInstall.h"
#include "host/audio/DesktopPresence.h"
#include "mainwindow/MainDownloads.h"
#include "mainwindow/MainWindowInstall.h"
#include "net/HTTP11Socket.h"
#include "room/media/RoomMediaInstall.h"
#include "room/media/RoomVideoPlayers.h"
#include "mainwindow/chatbar/ChatBarInstall.h"
#include "room/PropCacheInstall.h"
#include "ui/controls/CustomControlsInstall.h"
#include "ui/tabs/TabStripInstall.h"
#include "platform/draw/Fonts.h"
#include "platform/files/AtomicSave.h"
#include "platform/loop/HeapTrim.h"

namespace {
// How long the end of the program waits for work still running off the loop.
constexpr int64_t kBackgroundWorkAtQuitMs = 5000;
}  // namespace

int main(int argc, char** argv) {
  // The main window's first text waits for the desktop's font configuration: read on the
  // font map's own thread from here on, beside the installs, the toolkit's start-up and the
  // start-up steps, it is mostly there by then.
  fw::Fonts::StartFontSetup();
  const auto& data = Globals::App;
  std::printf("%s %s (%s)\n", data.PackageName.c_str(), Globals::AppVersionText().c_str(),
              Globals::UserAgent().c_str());
  std::fflush(stdout);

  // A CA file the environment names is trusted beside the system's on every https request,
  // as the program's other TLS connections already do.
  if (const char* ca = std::getenv("SSL_CERT_FILE"); ca && *ca) HTTP11Socket::sExtraCAFile = ca;
  InstallProgramHooks();
  MyPictureFunctions::InstallGlobalsHooks();
  AnimatedPictures::Install();  // pictures opened from GIF and WebP files learn their frames
  // Before the preferences load, so that stored menu checks land in the menu bar.
  InstallMainWindowHooks();
  InstallCustomControls();
  // The theme switch reaches the tab strip and the toolbar; "~xt tabpaint" reaches the tabs.
  InstallTabStripAndToolbar();
  PropCacheInstall();
  // Room pictures, backgrounds and sounds: the room's own loaders, the window's transfer queue.
  InstallRoomMedia();
  RoomVideoPlayers::Install();  // video backgrounds and spot videos play through the video bridge
  InstallMainDownloads();
  // Sound files, MIDI, streams, event sounds and the volume step: the sound module.
  InstallAudio();
  InstallDesktopPresence();  // Discord presence of the shown room; spot videos for the script commands
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(std::make_shared<MainWindowSide>()));
  // Start-up reopens the saved tabs and dials them; tabs show the splash; zoom steps.
  InstallTabSession();
  StartupServices::Install(std::shared_ptr<StartupServices::Theme>(std::make_shared<ThemeSide>()));
  StartupServices::Install(std::shared_ptr<StartupServices::ScriptEngine>(std::make_shared<ScriptEngineSide>()));
  StartupServices::Install(std::shared_ptr<StartupServices::PropBag>(std::make_shared<PropBagSide>()));
  InstallPropBagServices();  // File > Export > Current Prop Category reads the bag's category
  InstallDecorations();  // the start-up loads the decorations folder; the store reaches the shown room
  InstallUserScriptParser();
  InstallBubbleRebuild();
  // Smiley faces and emoticons: the start-up steps, the users' faces, the chat's emoticon test.
  InstallEmoticons();
  // The classic chat log window: each tab's lines in its view, the Log item, the start-up step.
  // Before the chat bar, which wraps the chat hooks installed before it.
  InstallClassicChatLogSide();
  // Room chat's lines into the HTML chat log window, over the classic log's hooks; before the
  // chat bar wraps the chat hooks.
  InstallHtmlChatLogSide();
  // The web view slot pool over the room view, the engine's cache folder and its cleaning.
  InstallWebViews();
  // The script host's status line, shown tab and room mouse in the main window.
  InstallScriptHostWindow();
  // The script editor's menu items and close question, the packet log, the script message box.
  InstallScriptEditorSide();
  // Room chat, Tools > Translate, the connect reminder and start-up reach the translator.
  InstallTranslationSide();
  // The chat bar's status, whisper pill and group PM; wraps the chat hooks installed before it.
  InstallChatBar();
  // The room view's pointer and face keys reach the shown room.
  InstallRoomInput();
  // The authoring window's room page, its one close and the dispatcher's news for it.
  InstallAuthorSide();
  InstallLayoutHelperSide();  // Operator > Layout Helper... and the room's menus open the helper
  InstallCanvasTipSide();  // the room view's canvas tip shows on the shown room
  // The smiley window, the emoji picker, the progress window and the other small windows.
  InstallSmallWindows();
  InstallWindowMenus();  // File > Close Window, Save Avatar to Bag, View > Fullscreen, the cache purges
  InstallBagPanelSide();  // the menus, toolbar, room drops and store reach the bag window
  InstallUsersPanel();  // Ctrl+F and Ctrl+G open the users-and-rooms window; the rooms feed it
  InstallPaintTools();  // Draw, Ctrl+D and the toolbar's draw button open the paint tools
  // Options > Preferences, the toolbar's Options button, View > Themes... and the pane openers.
  InstallPrefsWindowSide();
  InstallPropEditor();  // the prop editor commands and the bag's in-use guard reach the editor
  InstallPropEditorAdvanced();  // the bag windows' animated edit and the file import's "Manual" open the editor
  InstallAnimEditorPanes();  // the animated editor's colour, background, shape, paint, 2x and emoticon panes
  InstallAvatarMacros();  // the macro keys put on the outfits of the bag's macro file
  InstallPropImport();  // picture, animation and video files into props, through the import windows
  // The chat bar's "~" lines: the command words and "~xt listtest"'s themed list demo window.
  InstallChatCommands();
  // Last of the hooks: it wraps the room hooks installed before it.
  InstallScriptHost();
  auto app = std::make_unique<AppClass>();
  app->Name = Globals::PackageName();
  RegisterAppMenuHandlers(*app);
  // The Bookmarks menu's entries from the bookmarks file, each opening its server.
  InstallBookmarks();
  InstallReports();  // Help > Report a Bug, the crash prompt, pending reports and the debug codes
  InstallUpdate();  // the version check's offers open the software update window
  InstallMediaSearch();  // the service keys at start-up; "~giphy" opens the search window
  InstallLogon();  // File > New Connection, an offline tab's room, Window > Operator, the room key
  // Asked by the system to end (a logout, Ctrl+C in a terminal): quit as the menu's Quit
  // does, so that the shutdown runs and the next start sees a clean end.
  fw::OnTerminateRequest([&app] { app->RequestTermination(); });
  // What start-up, a left room's pictures and closed windows freed goes back to the system.
  fw::TrimHeapAtRest();
  const int rc = app->Run(argc, argv);
  fw::OnTerminateRequest(nullptr);
  // No thread of ours runs on while the statics go: what works off the loop (a picture being
  // decoded, a sound track being written to the cache) is waited for a while. One that still
  // runs after that ends with the process, before the statics could go under it.
  if (!fw::EndBackgroundWork(kBackgroundWorkAtQuitMs)) {
    std::fflush(nullptr);
    std::_Exit(rc);
  }
  return rc;
}
