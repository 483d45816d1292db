#include "services/translation/TranslatorCache.h"

#include <memory>
#include <unordered_map>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/data/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"
#include "services/translation/TranslatorState.h"
#include "services/translation/TranslatorStatus.h"
#include "services/translation/TranslatorText.h"

namespace TranslatorModule {

namespace {
constexpr size_t kMemCacheLimit = 4000;
}

void MemCachePut(const std::string& key, const std::string& value) {
  if (mMemCache.size() >= kMemCacheLimit) {
    // Half goes at once, so the next puts need no eviction.
    const size_t drop = (mMemCache.size() - 1) / 2 + 1;
    size_t dropped = 0;
    for (auto it = mMemCache.begin(); it != mMemCache.end() && dropped < drop; ++dropped) it = mMemCache.erase(it);
  }
  mMemCache.insert_or_assign(key, value);
}

std::string LookupCached(const std::string& text, const std::string& source, const std::string& target) {
  const std::string s = StripEmoji(text);
  if (s.empty()) return {};
  std::string key = NormalizeLangCode(source);
  key.append(1, '|').append(NormalizeLangCode(target)).append(1, '|').append(s);
  if (auto it = mMemCache.find(key); it != mMemCache.end()) return it->second;
  return TranslatorCache::Lookup(key);
}

}  // namespace TranslatorModule

namespace TranslatorCache {

namespace {

std::unique_ptr<fw::SQLiteDatabase> mDB;
int64_t mHits = 0;
int64_t mMisses = 0;
int64_t storesSincePrune = 0;

// Stores between two trims of the table to its row limit.
constexpr int64_t kPruneEvery = 1000;

// A hit's new access time is written with others in one transaction, a moment later or
// once enough have gathered: a write of its own costs each hit a commit.
constexpr size_t kAccessBatch = 200;
constexpr int64_t kAccessFlushMs = 2000;
std::unordered_map<std::string, int64_t> pendingAccess;
std::unique_ptr<fw::Timer> accessTimer;

}  // namespace

void FlushAccessTimes() {
  if (accessTimer) accessTimer->SetRunMode(fw::Timer::Mode::Off);
  if (!mDB || pendingAccess.empty()) {
    pendingAccess.clear();
    return;
  }
  try {
    mDB->BeginTransaction();
    for (const auto& [key, when] : pendingAccess) {
      try {
        mDB->ExecuteSQL("UPDATE translations SET accessed = ? WHERE cache_key = ?", {fw::Variant(when), fw::Variant(key)});
      } catch (const fw::RuntimeException&) {
      }
    }
    mDB->CommitTransaction();
  } catch (const fw::RuntimeException&) {
    try {
      mDB->RollbackTransaction();
    } catch (const fw::RuntimeException&) {
    }
  }
  pendingAccess.clear();
}

namespace {

void NoteAccess(const std::string& key, int64_t when) {
  pendingAccess[key] = when;
  if (pendingAccess.size() >= kAccessBatch) {
    FlushAccessTimes();
    return;
  }
  if (!accessTimer) {
    accessTimer = std::make_unique<fw::Timer>();
    accessTimer->Action = [](fw::Timer&) { FlushAccessTimes(); };
    accessTimer->SetPeriod(kAccessFlushMs);
  }
  if (!accessTimer->Enabled()) accessTimer->SetRunMode(fw::Timer::Mode::Single);
}

// Keeps the table within its row limit: the least recently used rows go first.
void Prune() {
  storesSincePrune = 0;
  if (!mDB) return;
  FlushAccessTimes();  // the order of use must be on disk before the oldest go
  const int64_t limit = Pref::translateCacheMaxRows;
  if (limit <= 0) return;
  try {
    const int64_t over = EntryCount() - limit;
    if (over <= 0) return;
    mDB->ExecuteSQL("DELETE FROM translations WHERE cache_key IN "
                    "(SELECT cache_key FROM translations ORDER BY accessed ASC LIMIT ?)",
                    {fw::Variant(over)});
  } catch (const fw::RuntimeException&) {
  }
}

}  // namespace

void Init() {
  if (mDB) return;
  // The cache lives beside the preferences and never makes their folder: before the first
  // save of the preferences there is no disk cache, only the memory one.
  fw::FolderItem folder = Globals::PrefsFolderForApp();
  if (folder.IsNil() || !folder.Exists() || !folder.IsFolder()) return;
  auto db = std::make_unique<fw::SQLiteDatabase>();
  fw::FolderItem file = folder.Child("translator_cache.db");
  db->DatabaseFile = file.NativePath();
  try {
    if (file.Exists()) db->Connect();
    else db->CreateDatabase();
    db->ExecuteSQL(
        "CREATE TABLE IF NOT EXISTS translations (cache_key TEXT PRIMARY KEY, src_lang TEXT, tgt_lang TEXT, "
        "original TEXT, translated TEXT, created INTEGER, accessed INTEGER)");
    db->ExecuteSQL("CREATE INDEX IF NOT EXISTS idx_accessed ON translations(accessed)");
  } catch (const fw::RuntimeException&) {
    return;
  }
  // Each hit writes its access time; a write-ahead log keeps that from syncing the disk.
  try {
    db->ExecuteSQL("PRAGMA journal_mode=WAL");
    db->ExecuteSQL("PRAGMA synchronous=NORMAL");
    // Lookups land anywhere in a large table; mapped pages spare a read call for each.
    db->SelectSQL("PRAGMA mmap_size=67108864");
  } catch (const fw::RuntimeException&) {
  }
  mDB = std::move(db);
  mHits = 0;
  mMisses = 0;
  Prune();
}

std::string Lookup(const std::string& key) {
  if (!mDB) return {};
  std::string text;
  try {
    fw::RowSet rows = mDB->SelectSQL("SELECT translated FROM translations WHERE cache_key = ?", {fw::Variant(key)});
    if (rows.AfterLastRow()) {
      ++mMisses;
      return {};
    }
    text = rows.Column("translated").StringValue();
  } catch (const fw::RuntimeException&) {
    return {};
  }
  NoteAccess(key, TranslatorModule::SecondsSince1970());
  ++mHits;
  return text;
}

void Store(const std::string& key, const std::string& sourceLang, const std::string& targetLang,
           const std::string& sourceText, const std::string& translation) {
  if (!mDB) return;
  const int64_t now = TranslatorModule::SecondsSince1970();
  pendingAccess.erase(key);  // the row written now carries its own access time
  try {
    mDB->ExecuteSQL(
        "INSERT OR REPLACE INTO translations (cache_key, src_lang, tgt_lang, original, translated, created, accessed) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {fw::Variant(key), fw::Variant(sourceLang), fw::Variant(targetLang), fw::Variant(sourceText),
         fw::Variant(translation), fw::Variant(now), fw::Variant(now)});
  } catch (const fw::RuntimeException&) {
  }
  if (++storesSincePrune >= kPruneEvery) Prune();
}

int64_t EntryCount() {
  if (!mDB) return 0;
  try {
    fw::RowSet rows = mDB->SelectSQL("SELECT COUNT(*) as cnt FROM translations");
    if (rows.AfterLastRow()) return 0;
    return rows.Column("cnt").IntegerValue();
  } catch (const fw::RuntimeException&) {
    return 0;
  }
}

double SizeMB() {
  if (!mDB || mDB->DatabaseFile.empty()) return 0;
  fw::FolderItem file(mDB->DatabaseFile);
  if (!file.Exists()) return 0;
  return double(file.Length()) / 1048576.0;
}

void Clear() {
  if (!mDB) return;
  pendingAccess.clear();
  if (accessTimer) accessTimer->SetRunMode(fw::Timer::Mode::Off);
  try {
    mDB->ExecuteSQL("DELETE FROM translations");
    mDB->ExecuteSQL("VACUUM");
    // Under the write-ahead log the compacted file reaches the disk only at a checkpoint.
    mDB->SelectSQL("PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (const fw::RuntimeException&) {
  }
  mHits = 0;
  mMisses = 0;
}

std::string FormatStats() {
  std::string out = Strings::tcache_header();
  out += "\n  " + Strings::tcache_entries() + ": " + fw::String::Str(EntryCount());
  out += "\n  " + Strings::tcache_size() + ": " + fw::String::Format(SizeMB(), "0.##") + " MB";
  out += "\n  " + Strings::tcache_hitratio() + ": ";
  const int64_t total = mHits + mMisses;
  if (total <= 0) return out + "0/0";
  const double p = double(mHits) * 100.0 / double(total);
  const std::string shown = (p == 0.0 || p == 100.0) ? fw::String::Str(int64_t(p)) : fw::String::Format(p, "#0.0");
  return out + fw::String::Str(mHits) + "/" + fw::String::Str(total) + " (" + shown + "%)";
}

bool IsOpen() { return mDB != nullptr; }

void CloseForTesting() {
  FlushAccessTimes();
  accessTimer.reset();
  mDB.reset();
  mHits = 0;
  mMisses = 0;
  storesSincePrune = 0;
}

}  // namespace TranslatorCache
