// The memory cache and the SQLite cache in a temporary profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "core/Pref.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorState.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

class TranslatorCacheTest : public testing::Test {
protected:
  void SetUp() override {
    TranslatorModule::ResetStateForTesting();
    TranslatorCache::CloseForTesting();
    keptConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    config = kc_test::FreshFolder("tcache") / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    keptLimit = Pref::translateCacheMaxRows;
    TranslatorModule::ClockSeconds = [this] { return now; };
  }
  void TearDown() override {
    TranslatorCache::CloseForTesting();
    TranslatorModule::ResetStateForTesting();
    setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    Pref::translateCacheMaxRows = keptLimit;
  }
  fs::path dbFile() const { return config / "KeldarChat 5" / "translator_cache.db"; }
  // The cache opened in a profile whose preferences folder exists, as after a first run.
  void openCache() {
    fs::create_directories(config / "KeldarChat 5");
    TranslatorCache::Init();
    ASSERT_TRUE(TranslatorCache::IsOpen());
  }
  // Rows as a plain reader of the file sees them.
  int64_t column(const std::string& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(dbFile().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
  }

  fs::path config;
  std::string keptConfig;
  int64_t keptLimit = 0;
  double now = 1700000000.5;
};

TEST_F(TranslatorCacheTest, OpensOnlyInTheProfileFolderAndStoresHitsReplacesAndClears) {
  // Before the preferences have made their folder (a first run) there is no disk cache, and
  // opening makes no folder.
  ASSERT_FALSE(fs::exists(config));
  TranslatorCache::Init();
  EXPECT_FALSE(TranslatorCache::IsOpen());
  EXPECT_FALSE(fs::exists(config / "KeldarChat 5"));
  EXPECT_EQ(TranslatorCache::FormatStats(), "Translation Cache\n  Entries: 0\n  Size: 0 MB\n  Hit ratio: 0/0");

  fs::create_directories(config / "KeldarChat 5");
  TranslatorCache::Init();
  ASSERT_TRUE(TranslatorCache::IsOpen());
  EXPECT_TRUE(fs::exists(dbFile()));
  const std::string empty = TranslatorCache::FormatStats();
  EXPECT_EQ(empty.rfind("Translation Cache\n  Entries: 0\n  Size: ", 0), 0u) << empty;
  EXPECT_TRUE(empty.ends_with(" MB\n  Hit ratio: 0/0")) << empty;

  TranslatorCache::Store("auto|en|Hola", "auto", "en", "Hola", "Hello");
  EXPECT_EQ(TranslatorCache::Lookup("auto|en|Hola"), "Hello");
  EXPECT_EQ(TranslatorCache::Lookup("auto|en|hola"), "") << "the disk cache compares keys exactly";
  EXPECT_EQ(column("SELECT created FROM translations"), 1700000000);
  now = 1700000100;
  EXPECT_EQ(TranslatorCache::Lookup("auto|en|Hola"), "Hello");
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return column("SELECT accessed FROM translations") == 1700000100; }))
      << "a hit moves the access time, written a moment later";
  EXPECT_EQ(column("SELECT created FROM translations"), 1700000000);

  now = 1700000200;
  TranslatorCache::Store("auto|en|Hola", "auto", "en", "Hola", "Hi");
  EXPECT_EQ(TranslatorCache::EntryCount(), 1);
  EXPECT_EQ(TranslatorCache::Lookup("auto|en|Hola"), "Hi");
  EXPECT_EQ(column("SELECT created FROM translations"), 1700000200) << "a replaced row takes the new time";
  // Three hits, one miss so far... and another miss.
  EXPECT_EQ(TranslatorCache::Lookup("nothing"), "");
  const std::string stats = TranslatorCache::FormatStats();
  EXPECT_NE(stats.find("\n  Entries: 1\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("\n  Hit ratio: 3/5 (60.0%)"), std::string::npos) << stats;

  TranslatorCache::Clear();
  EXPECT_EQ(TranslatorCache::EntryCount(), 0);
  EXPECT_EQ(TranslatorCache::Lookup("auto|en|Hola"), "");
  EXPECT_NE(TranslatorCache::FormatStats().find("Hit ratio: 0/1 (0%)"), std::string::npos);
}

TEST_F(TranslatorCacheTest, WithoutDatabaseNothingIsCountedOrStored) {
  // A plain file where the profile folder belongs: no database can open.
  fs::create_directories(config);
  std::ofstream(config / "KeldarChat 5") << "x";
  TranslatorCache::Init();
  EXPECT_FALSE(TranslatorCache::IsOpen());
  TranslatorCache::Store("k", "auto", "en", "a", "b");
  EXPECT_EQ(TranslatorCache::Lookup("k"), "");
  EXPECT_EQ(TranslatorCache::EntryCount(), 0);
  EXPECT_EQ(TranslatorCache::SizeMB(), 0);
  EXPECT_EQ(TranslatorCache::FormatStats(), "Translation Cache\n  Entries: 0\n  Size: 0 MB\n  Hit ratio: 0/0");
}

TEST_F(TranslatorCacheTest, RowLimitDropsTheLeastRecentlyUsedAtOpeningAndEveryThousandStores) {
  Pref::translateCacheMaxRows = 1500;
  openCache();
  for (int i = 0; i < 1999; ++i) {
    now = 1700000000 + i;
    TranslatorCache::Store("k" + std::to_string(i), "auto", "en", "t", "v");
  }
  // The thousandth store trimmed nothing (1000 rows); the rows since wait for the next trim.
  EXPECT_EQ(TranslatorCache::EntryCount(), 1999);
  now = 1800000000;
  EXPECT_EQ(TranslatorCache::Lookup("k0"), "v");  // the oldest, used again
  TranslatorCache::Store("k1999", "auto", "en", "t", "v");
  EXPECT_EQ(TranslatorCache::EntryCount(), 1500);
  EXPECT_EQ(TranslatorCache::Lookup("k0"), "v") << "a row used lately stays";
  EXPECT_EQ(TranslatorCache::Lookup("k1"), "") << "the least recently used go";
  EXPECT_EQ(TranslatorCache::Lookup("k500"), "");
  EXPECT_EQ(TranslatorCache::Lookup("k501"), "v");

  TranslatorCache::CloseForTesting();
  Pref::translateCacheMaxRows = 100;
  TranslatorCache::Init();
  EXPECT_EQ(TranslatorCache::EntryCount(), 100) << "opening trims to the limit";
  EXPECT_EQ(TranslatorCache::Lookup("k0"), "v");
}

TEST_F(TranslatorCacheTest, MemoryCacheEvictsHalfAndLookupCachedCleansLikeTheEntry) {
  using namespace TranslatorModule;
  for (int i = 0; i < 4000; ++i) MemCachePut("k" + std::to_string(i), "v");
  MemCachePut("k1", "again");
  EXPECT_EQ(mMemCache.size(), 2001u) << "a put into a full cache drops 2000 first, even for a present key";
  MemCachePut("auto|fr|Hello", "Bonjour");
  EXPECT_EQ(LookupCached("HELLO", "", "FR"), "Bonjour") << "memory keys ignore case; codes normalised";
  EXPECT_EQ(LookupCached("\xF0\x9F\x98\x80", "auto", "fr"), "");

  openCache();
  TranslatorCache::Store("auto|en|sooo good", "auto", "en", "sooo good", "muy bien");
  TranslatorCache::Store("auto|en|so good", "auto", "en", "so good", "bien");
  EXPECT_EQ(LookupCached("sooo good \xF0\x9F\x98\x80", "auto", "en"), "muy bien")
      << "the lookup strips emoji but keeps elongations";
  TranslatorCache::Clear();
  EXPECT_EQ(LookupCached("hello", "auto", "fr"), "Bonjour") << "clearing the disk leaves memory";
}

}  // namespace

namespace {

TEST_F(TranslatorCacheTest, HitRatioTexts) {
  struct Case { int hits, misses; const char* ratio; } cases[] = {
      {3, 1, "3/4 (75.0%)"}, {1, 2, "1/3 (33.3%)"}, {4, 0, "4/4 (100%)"}, {0, 3, "0/3 (0%)"}, {0, 0, "0/0"},
  };
  openCache();
  TranslatorCache::Store("k", "auto", "en", "a", "b");
  for (const auto& c : cases) {
    TranslatorCache::Clear();
    TranslatorCache::Store("k", "auto", "en", "a", "b");
    for (int i = 0; i < c.hits; ++i) TranslatorCache::Lookup("k");
    for (int i = 0; i < c.misses; ++i) TranslatorCache::Lookup("none");
    const std::string stats = TranslatorCache::FormatStats();
    EXPECT_TRUE(stats.ends_with(std::string("\n  Hit ratio: ") + c.ratio)) << stats;
  }
}

TEST_F(TranslatorCacheTest, ClearingGivesTheFileBack) {
  openCache();
  const std::string big(2000, 'x');
  for (int i = 0; i < 2000; ++i) TranslatorCache::Store("k" + std::to_string(i), "auto", "en", big, big);
  const double full = TranslatorCache::SizeMB();
  EXPECT_GT(full, 4.0);
  TranslatorCache::Clear();
  EXPECT_LT(TranslatorCache::SizeMB(), full / 10) << "the emptied file is compacted";
}

}  // namespace
