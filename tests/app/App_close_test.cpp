// The shutdown: once, only after a complete start-up, goodbyes only while the main window
// is still open, and the clean line last.
#include "tests/app/AppFixture.h"

#include "core/GlobalsHelpers.h"
#include "platform/data/SQLiteDatabase.h"
#include "platform/loop/Loop.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorState.h"

namespace kc_app_test {
namespace {

TEST_F(AppTest, ShutdownCases) {
  struct Case {
    const char* name;
    bool open;         // the start-up ran to its end
    bool mainClosed;   // the main window closed first
    int secondCall;    // CloseWork runs again afterwards
    int expectedByes;
    bool cleanLine;
  };
  const Case cases[] = {
      {"not opened (start-up lock refused): nothing at all", false, false, 0, 0, false},
      {"main window still open: two logged-on tabs get goodbyes", true, false, 0, 2, true},
      {"main window closed first: it said the goodbyes", true, true, 0, 0, true},
      {"a second call does nothing", true, false, 1, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Record();
    auto a = std::make_shared<FakeConnection>(), b = std::make_shared<FakeConnection>(),
         onlyConnected = std::make_shared<FakeConnection>();
    a->connected = a->loggedIn = b->connected = b->loggedIn = true;
    onlyConnected->connected = true;
    main->connections = {a, nullptr, onlyConnected, b};
    if (c.open) app->Event_Open();
    else Globals::SetDataFolder(fw::FolderItem((root / "data").string())), Globals::SessionLogOpen();
    Globals::MainClosed = c.mainClosed;
    app->QuitMaximizedKnown = true;
    app->QuitMaximized = true;
    calls.clear();
    const double start = fw::Microseconds();
    app->CloseWork();
    const double tookMs = (fw::Microseconds() - start) / 1000;
    for (int i = 0; i < c.secondCall; ++i) app->CloseWork();
    EXPECT_EQ(a->byes + b->byes + onlyConnected->byes, c.expectedByes);
    EXPECT_EQ(onlyConnected->byes, 0);
    // One pause of 50 ms after the goodbyes, none without.
    if (c.expectedByes) { EXPECT_GE(tookMs, 50); }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Main.Connections"), c.open && !c.mainClosed ? 1 : 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PropBag.PropBagClose"), c.open ? 1 : 0);
    EXPECT_EQ(Pref::Maximized, c.open);
    EXPECT_EQ(Globals::appIsQuitting, c.open);
    const fs::path logs = c.open ? DataFolder() / "logs" : root / "data" / "logs";
    const std::string log = ReadText(logs / "session.log");
    EXPECT_EQ(log.find("== clean shutdown ") != std::string::npos, c.cleanLine);
    if (c.mainClosed) { EXPECT_NE(ReadText(logs / "crashring.log").find("[QUIT] App.Close done"), std::string::npos); }
  }
}

TEST_F(AppTest, ShutdownSavesThePreferences) {
  app->Event_Open();
  Pref::homekeldar = "saved.example:9998";
  app->CloseWork();
  Pref::ResetToInitialValues();
  Pref::LoadSavePrefs(true);
  EXPECT_EQ(Pref::homekeldar, "saved.example:9998");
}

// A cache hit's access time waits for its batch; quitting writes it, with no turn of the
// loop in between.
TEST_F(AppTest, ShutdownWritesTheTranslationCachesAccessTimes) {
  app->Event_Open();
  TranslatorCache::CloseForTesting();
  double now = 1700000000;
  TranslatorModule::ClockSeconds = [&] { return now; };
  fs::create_directories(root / "config" / "KeldarChat 5");  // the preferences' folder, as after a first run
  TranslatorCache::Init();
  ASSERT_TRUE(TranslatorCache::IsOpen());
  TranslatorCache::Store("auto|en|Hola", "auto", "en", "Hola", "Hello");
  now = 1700000500;
  EXPECT_EQ(TranslatorCache::Lookup("auto|en|Hola"), "Hello");
  app->CloseWork();
  const std::string file = Globals::PrefsFolderForApp().Child("translator_cache.db").NativePath();
  {
    // Read beside the cache's own connection, which is still open.
    fw::SQLiteDatabase db;
    db.DatabaseFile = file;
    db.Connect();
    auto rows = db.SelectSQL("SELECT accessed FROM translations");
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.ColumnAt(0).IntegerValue(), 1700000500);
  }
  TranslatorCache::CloseForTesting();
  TranslatorModule::ResetStateForTesting();
}

}  // namespace
}  // namespace kc_app_test
