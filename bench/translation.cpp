// The translator's hot paths: a memory-cache hit through the entry, a disk-cache hit in a
// 100,000-row cache beside the same SELECT and UPDATE through plain sqlite3, and the
// speaker check on a 20-word line.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Pref.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorEntry.h"
#include "services/translation/TranslatorSpeaker.h"
#include "services/translation/TranslatorState.h"

namespace {

namespace fs = std::filesystem;

// Also the modulus of the walk through the rows in both disk benchmarks, so it must share no
// factor with their step of 7919, or they would revisit only part of the table.
constexpr int kRows = 100000;

// Rows are seeded and looked up through this one function, because a hit needs the identical key;
// row 7 is "auto|en|line number 7 of the cache".
std::string keyOf(int i) { return "auto|en|line number " + std::to_string(i) + " of the cache"; }

// A profile whose cache holds kRows rows; removed at exit.
struct Profile {
  // The process id keeps two runs at the same time from sharing, and at exit deleting, one
  // directory.
  fs::path root = fs::temp_directory_path() / ("kc-bench-translation-" + std::to_string(::getpid()));
  fs::path db = root / "KeldarChat 5" / "translator_cache.db";
  Profile() {
    fs::create_directories(db.parent_path());
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    // BEGIN is left open on purpose: all the inserts below share one transaction, where otherwise
    // each of the 100,000 would be committed by itself.
    sqlite3_exec(h,
                 "CREATE TABLE translations (cache_key TEXT PRIMARY KEY, src_lang TEXT, tgt_lang TEXT, original TEXT, "
                 "translated TEXT, created INTEGER, accessed INTEGER);"
                 "CREATE INDEX idx_accessed ON translations(accessed); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO translations VALUES (?, 'auto', 'en', 'x', ?, 1700000000, ?)", -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
      const std::string key = keyOf(i), value = "translation " + std::to_string(i);
      // SQLITE_TRANSIENT makes sqlite copy the text.
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
      // Every row gets its own access time, from 1700000000 to 1700099999, so the entries of
      // idx_accessed are all distinct.
      sqlite3_bind_int64(st, 3, 1700000000 + i);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    // The statement has to go first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    // Comes after the environment is set and the rows are committed, so the cache opens on a
    // filled file.
    TranslatorCache::Init();
  }
  ~Profile() {
    TranslatorCache::CloseForTesting();
    fs::remove_all(root);
  }
};

Profile& profile() {
  // Built on the first call, which the disk benchmarks make before their timed loops, so seeding
  // is not measured.
  static Profile p;
  return p;
}

// Nanoseconds per plain-sqlite3 hit, measured first, so our hit reports its ratio to it.
double plainHitNs = 0;

double elapsedNs(std::chrono::steady_clock::time_point since, benchmark::IterationCount n) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - since).count() / double(n);
}

void BM_MemoryHitThroughTranslate(benchmark::State& state) {
  TranslatorModule::ResetStateForTesting();
  TranslatorModule::Config =
      std::make_shared<TranslatorConfig>(R"({"apiKey":"k","servers":["https://127.0.0.1:1/"]})");
  // The key joins source, target and text with bars and must match the arguments given to
  // Translate below.
  TranslatorModule::MemCachePut("auto|en|Hola amigos, que tal", "Hello friends, how are you");
  int64_t id = 0;
  for (auto _ : state) {
    id = TranslatorModule::Translate("Hola amigos, que tal", "auto", "en", "xtflood", nullptr, false, "");
    benchmark::DoNotOptimize(id);
  }
  if (id <= 0) state.SkipWithError("the line was not answered from memory");
  TranslatorModule::ResetStateForTesting();
}
BENCHMARK(BM_MemoryHitThroughTranslate)->Unit(benchmark::kMicrosecond);

// The same statements on a second connection to the same file, prepared per call as ours are.
void BM_DiskHitPlainSqlite(benchmark::State& state) {
  profile();
  sqlite3* h = nullptr;
  sqlite3_open(profile().db.c_str(), &h);
  // This setting belongs to a connection, not to the file, so it has to be given here.
  sqlite3_exec(h, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  int i = 0;
  std::string text;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const std::string key = keyOf(i);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT translated FROM translations WHERE cache_key = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // Copied into the string at once, since sqlite's pointer dies with the statement.
    if (sqlite3_step(st) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, "UPDATE translations SET accessed = ? WHERE cache_key = ?", -1, &st, nullptr);
    // Later than every seeded time, so the first visit to a row also moves its entry in
    // idx_accessed.
    sqlite3_bind_int64(st, 1, 1800000000);
    sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    // Scatters the lookups yet reaches every row before repeating: 0, 7919, and so on to 95028,
    // then 102947 wraps to 2947.
    i = (i + 7919) % kRows;
  }
  // The library may call this function several times with growing iteration counts; the last
  // call's figure remains.
  plainHitNs = elapsedNs(start, state.iterations());
  sqlite3_close(h);
  if (text.empty()) state.SkipWithError("no plain hit");
}
// Registered ahead of BM_DiskHit, which reads plainHitNs.
BENCHMARK(BM_DiskHitPlainSqlite)->Unit(benchmark::kMicrosecond);

void BM_DiskHit(benchmark::State& state) {
  profile();
  int i = 0;
  std::string text;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    text = TranslatorCache::Lookup(keyOf(i));
    i = (i + 7919) % kRows;
  }
  // Zero when the plain benchmark was filtered out; the ratio is then omitted.
  if (plainHitNs > 0) state.counters["ratio_to_plain_sqlite"] = elapsedNs(start, state.iterations()) / plainHitNs;
  if (text.empty()) state.SkipWithError("no disk hit");
  state.counters["rows"] = double(TranslatorCache::EntryCount());
}
BENCHMARK(BM_DiskHit)->Unit(benchmark::kMicrosecond);


void BM_SpeakerSkipsTwentyWords(benchmark::State& state) {
  TranslatorModule::ResetStateForTesting();
  const std::string line =
      "well I think that we should all go to the beach tomorrow if the weather is nice and warm for once";
  const std::string key = "chat.example:9998#12#Ana|en";
  // A trusted speaker, seen a moment ago: the line runs every language check.
  double now = 1e12;
  // Each reading advances one microsecond, so the speaker stays recently seen however long the
  // loop runs. The lambda refers to a local and must not be called after this function returns.
  TranslatorModule::ClockMicroseconds = [&now] { return now += 1.0; };
  TranslatorModule::mSpeakerStreak[key] = 3;
  // The clock counts microseconds but this map holds seconds: 1e12 becomes 1,000,000.
  TranslatorModule::mSpeakerSeen[key] = now / 1e6;
  bool skipped = false;
  for (auto _ : state) {
    skipped = TranslatorModule::SpeakerSkips(key, line);
    benchmark::DoNotOptimize(skipped);
  }
  TranslatorModule::ResetStateForTesting();
}
BENCHMARK(BM_SpeakerSkipsTwentyWords)->Unit(benchmark::kMicrosecond);

}  // namespace
