// The start-up: one fixed list of named steps. A step answers false to end the sequence
// (a quit, or the start-up lock refused); an exception ends it where it arose and goes to
// the unhandled-exception handler, and then AppOpenComplete stays false, so the shutdown
// writes no clean line and the next start counts a crash.
#include <cmath>

#include "app/App.h"
#include "core/AppLockStore.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/PerfLog.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "net/kdnsSocket.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "wire/KeldarCrypt.h"

namespace {

using namespace StartupServices;

constexpr fw::Color kGreen = fw::Color::RGB(0, 255, 0);
constexpr fw::Color kBlue = fw::Color::RGB(0, 0, 255);

// Hue, saturation and value from 0 to 1 to an opaque colour.
fw::Color fromHSV(double h, double s, double v) {
  h = (h - std::floor(h)) * 6.0;
  const int sector = int(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
  return fw::Color::RGB(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)));
}

std::shared_ptr<fw::MenuItem> menuItem(class App& app, const std::string& name) {
  return app.MenuBar() ? app.MenuBar()->Find(name) : nullptr;
}

bool quit(class App& app) {
  if (app.RequestQuit) app.RequestQuit();
  return false;
}

bool step01(class App& app) {
  PerfLog::AppOpenBegin();
  app.dpiScale = 1.0;
  return true;
}
bool step02(class App&) {
  double hue = 0;
  for (auto& colour : Globals::bubblecolors) {
    colour = fromHSV(hue, 0.5, 1.0);
    hue += 0.0625;
  }
  return true;
}
bool step03(class App& app) {
  // The placeholder after the separator; the room history goes in its place.
  if (auto history = menuItem(app, "HistoryMenu"); history && history->Count() > 4) history->Remove(4);
  return true;
}
bool step04(class App&) {
  Globals::MyLineEnd.assign(1, '\n');
  return true;
}
bool step05(class App& app) {
  app.registryprotocol();
  return true;
}
bool step06(class App&) {
  Globals::AppActive = true;
  return true;
}
bool step07(class App&) {
  Globals::LoadKeyboardMap();
  return true;
}
bool step08(class App&) {
  Globals::StartStallWatch();
  return true;
}
bool step09(class App& app) {
  app.ResourceFiles = app.ProgramFolder().Child("Interface Graphics");
  if (app.ResourceFiles.IsNil() || !app.ResourceFiles.Exists()) {
    fw::MessageBox("Resource Files were not found, looks like you need to re-install.");
    return quit(app);
  }
  return true;
}
bool step10(class App& app) {
  app.mDataRoot = app.DataRoot();
  return true;
}
bool step11(class App& app) {
  app.UserSupport = app.mDataRoot.Child(Globals::PackageName());
  if (!app.UserSupport.Exists()) app.UserSupport.CreateFolder();
  if (!app.UserSupport.Exists() || !app.UserSupport.IsFolder()) {
    fw::MessageBox(Globals::PackageName() + " needs to be re-installed, support files are missing!");
    return quit(app);
  }
  Globals::SetDataFolder(app.UserSupport);
  return true;
}
bool step12(class App& app) {
  app.mPriorCrashLog = Globals::DetectPriorCrash();
  return true;
}
bool step13(class App& app) {
  try {
    app.MigrateLegacyData();
  } catch (...) {
    // Moving an older folder over is a courtesy: a failure leaves the data folder as it is.
  }
  return true;
}
bool step14(class App& app) {
  // The secret store's answers wait until the main window is up (step 24).
  Pref::DeferSecretReads = true;
  app.mFirstRun = Pref::LoadSavePrefs(true);
  app.mMaximizedFromFile = Pref::MaximizedFromFile;
  return true;
}
bool step15(class App& app) {
  // The translator's configuration and the media keys come over the network, and the cache
  // is a database to open: none of it is needed to show the window.
  app.mAfterFirstWindow.emplace_back([] {
    Get<Translation>().Init();
    Get<Translation>().CacheInit();
    Get<MediaSearch>().FetchGiphyKey();
    Get<MediaSearch>().FetchPixabayKey();
  });
  return true;
}
bool step16(class App& app) {
  app.mAfterFirstWindow.emplace_back([] {
    if (!Pref::translateCacheInvalidatedV2) {
      Get<Translation>().CacheClear();
      Pref::translateCacheInvalidatedV2 = true;
    }
  });
  return true;
}
bool step17(class App&) {
  if (!Pref::translateAlwaysOn) Pref::translateEnabled = false;
  Pref::SetMenuChecked("OptionsTranslate", Pref::translateEnabled);
  return true;
}
bool step18(class App& app) {
  try {
    if (app.mFirstRun) app.CopyFirstRunDefaults();
    else app.RestoreDefaultSounds();
  } catch (const std::exception& e) {
    // A default that cannot be copied is no reason not to start.
    Globals::DebugLogCat(Globals::USR, std::string("[Defaults] copy failed: ") + e.what(), fw::Color::RGB(170, 0, 0));
  }
  return true;
}
bool step19(class App&) {
  Get<WebViews>().AutoCleanCacheIfNeeded();
  Globals::SessionLogOpen();
  Get<BugReports>().FlushPendingOnStartup();
  return true;
}
bool step20(class App& app) {
  if (!app.mPriorCrashLog.empty()) app.Defer(3000, [&app] { app.ShowCrashReportPrompt(); });
  return true;
}
bool step21(class App& app) {
  app.registryIE8();
  Globals::InitInterfaceResources();
  Get<Bookmarks>().Load();
  Get<StartupServices::Theme>().Init();
  return true;
}
bool step22(class App& app) {
  if (!Pref::appLockOn || Pref::appLockHash.empty()) return true;
  Get<MainWindow>().Hide();
  app.AppLocked = true;
  if (!app.AppLockGate()) {
    // Still locked: nothing may connect while the quit runs.
    return quit(app);
  }
  app.AppLocked = false;
  app.mLockPassed = true;
  return true;
}
bool step23(class App& app) {
  if (auto beta = menuItem(app, "HelpBetaNotify")) {
    beta->SetVisible(true);
    beta->SetChecked(Pref::betaNotify);
  }
  return true;
}
bool step24(class App& app) {
  auto& main = Get<MainWindow>();
  main.Hide();
  main.SetFitHold(true);
  main.ToggleToolBar(Pref::MenuChecked("OptionsToolbar"), false);
  main.SetFitHold(true);
  app.opmenuclose();
  main.Resizer(false, true, false);
  main.Show();
  main.ApplySavedWindowPosition();
  if (app.mLockPassed) main.LinuxSplashResizeAgain();
  if (app.mMaximizedFromFile) {
    Pref::Maximized = true;
    main.Maximize();
  }
  main.RefreshToolbar();
  // The only nested pump of the start-up: the window lays itself out and paints before the
  // prop bag loads. What runs here must not assume that the steps after this one ran.
  fw::DoEvents(5);
  Pref::TakeDeferredSecrets();
  // A quit that came in during the pump ends the start-up here: the shutdown already ran
  // (and did nothing), so nothing after this may connect or load.
  if (app.mCloseWorkDone) return false;
  auto later = std::move(app.mAfterFirstWindow);
  app.mAfterFirstWindow.clear();
  for (auto& work : later) work();
  return true;
}
bool step25(class App&) {
  if (Pref::debugConsoleEnabled) {
    Get<MainWindow>().SetDebugEnabled(true);
    Get<DebugConsole>().Show();
    Globals::DebugLogCat(Globals::BOO, "Debug console restored from previous session", kGreen);
  }
  return true;
}
bool step26(class App&) {
  Get<MainWindow>().MarkShownRoomUnconnected();
  return true;
}
bool step27(class App&) {
  const double start = fw::Microseconds();
  auto& bag = Get<PropBag>();
  bag.RestorePropBagIfPending();
  bag.BackupPropBagIfDue();
  bag.PropBagInitialize();
  PerfLog::BagLoaded(fw::Microseconds() - start);
  return true;
}
bool step28(class App&) {
  Get<Decorations>().Init();
  KeldarCrypt::InitializeEncryption();
  auto& emoticons = Get<Emoticons>();
  emoticons.CacheSmileys(false);
  emoticons.InitEmoticons();
  emoticons.InitSeasonal();
  Get<MainWindow>().RefreshEmojiButtonIcon();
  return true;
}
bool step29(class App&) {
  if (Pref::MenuChecked("OptionsPropWindow")) Get<PropBag>().ShowBag();
  return true;
}
bool step30(class App&) {
  auto& logs = Get<ChatLogs>();
  if (Pref::MenuChecked("OptionsChatLog")) {
    if (Pref::useNewChatLog) {
      logs.ShowHTMLAndReplay();
    } else {
      logs.HideClassic();
      logs.ShowClassic();
    }
    Get<MainWindow>().Show();
  } else {
    logs.CreateClassicHidden();
  }
  return true;
}
bool step31(class App&) {
  Pref::EmojiPickerVisible = false;
  Get<MainWindow>().ApplyChatBarStyle(false);
  return true;
}
bool step32(class App& app) {
  if (auto address = app.KeldarAddressFromArguments(app.ProgramArguments())) {
    Globals::newconnection(false, false, *address, "");
    return true;
  }
  if (Get<MainWindow>().RestoreTabSession() > 0) {
    Get<MainWindow>().StartTabAutoConnect();
    return true;
  }
  if (!Pref::homekeldar.empty()) Globals::newconnection(false, false, Pref::homekeldar, "");
  return true;
}
bool step33(class App& app) {
  const std::string address = Get<MainWindow>().ShownRoomAddress();
  if (!address.empty()) app.LogShownRoom(Strings::connectingto() + ": " + address, kBlue);
  return true;
}
bool step34(class App& app) {
  if (!app.parseCYBORG()) app.LogShownRoom("Cyborg.txt " + Strings::notfound(), kBlue);
  return true;
}
bool step35(class App& app) {
  app.checkversion(3000, false);
  return true;
}
bool step36(class App& app) {
  auto& bag = Get<PropBag>();
  const auto ids = bag.IDStreamLength();
  if (ids && bag.FavPropLength() < *ids - 200000) {
    app.LogShownRoom(Strings::cleaningpropbag(), kBlue);
    app.mPurgeTimer = std::make_unique<fw::Timer>();
    app.mPurgeTimer->SetPeriod(500);
    app.mPurgeTimer->Action = [&app](fw::Timer& t) { app.handlePurgeProps(t); };
    app.mPurgeTimer->SetRunMode(fw::Timer::Mode::Single);
  }
  return true;
}
bool step37(class App&) {
  Pref::BlowInfoFlags |= 2;
  return true;
}
bool step38(class App&) {
  kdnsSocket::Fetch();
  return true;
}
bool step39(class App&) { return true; }  // the embedded browser's user agent: nothing to set here
bool step40(class App& app) {
  app.cyborgRealm = fw::SpecialFolder::Temporary().Child("tempCyborgRealm");
  return true;
}
bool step41(class App&) {
  Get<ChatLogs>().EnsureHTMLChatLog();
  return true;
}
bool step42(class App& app) {
  app.AppOpenComplete = true;
  PerfLog::AppOpenEnd();
  Globals::StallMark("App.Open end");
  return true;
}
bool step43(class App& app) {
  app.Defer(500, [] { Get<Bookmarks>().CheckWhatsNewOnLaunch(); });
  app.Defer(500, [] { Get<DebugConsole>().EnsureDebugAuthFresh(); });
  return true;
}

}  // namespace

const std::vector<App::StartupStep>& App::StartupSteps() {
  static const std::vector<StartupStep> steps = {
      {"perf probe", step01},          {"bubble colours", step02},     {"history menu", step03},
      {"line end", step04},            {"url scheme", step05},         {"active", step06},
      {"keyboard map", step07},        {"stall watch", step08},        {"resource folder", step09},
      {"data root", step10},           {"data folder", step11},        {"prior crash", step12},
      {"legacy data", step13},         {"preferences", step14},        {"translation", step15},
      {"translation cache", step16},   {"translation switch", step17}, {"shipped files", step18},
      {"session log", step19},         {"crash report", step20},       {"interface", step21},
      {"start-up lock", step22},       {"help menu", step23},          {"main window", step24},
      {"debug console", step25},       {"room unconnected", step26},   {"prop bag", step27},
      {"decorations", step28},         {"prop bag window", step29},    {"chat log window", step30},
      {"chat bar", step31},            {"first connection", step32},   {"announcement", step33},
      {"user script", step34},         {"version check", step35},      {"prop bag clean-up", step36},
      {"info flags", step37},          {"server names", step38},       {"browser agent", step39},
      {"script edit folder", step40},  {"html chat log", step41},      {"open complete", step42},
      {"deferred checks", step43},
  };
  return steps;
}

void App::Event_Open() {
  mStepsRun.clear();
  mAfterFirstWindow.clear();
  struct InStartUp {
    bool& flag;
    explicit InStartUp(bool& f) : flag(f) { flag = true; }
    ~InStartUp() { flag = false; }
  } inStartUp(mInStartUp);
  for (const auto& step : StartupSteps()) {
    mStepsRun.emplace_back(step.name);
    Globals::StallMark(std::string("App.Open ") + step.name);
    if (!step.run(*this)) return;
  }
  if (mTerminationHeld) {
    // From the loop, as the request itself would have come.
    Globals::DebugLogCat(Globals::BOO, "[QUIT] the system's request to end, held through the start-up", kGreen);
    Defer(0, [this] {
      if (RequestQuit) RequestQuit();
    });
  }
}

void App::RequestTermination() {
  Globals::QuitBySignal = true;
  if (mInStartUp && !mTerminationHeld) {
    mTerminationHeld = true;
    return;
  }
  if (RequestQuit) RequestQuit();
}
