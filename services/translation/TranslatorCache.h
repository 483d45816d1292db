#pragma once
// The two translation caches under one key (source "|" target "|" cleaned text): the
// memory cache of this run, and the SQLite cache in the profile, kept below a row limit by
// dropping the least recently used rows.
#include <cstdint>
#include <string>

namespace TranslatorModule {

void MemCachePut(const std::string& key, const std::string& value);
// A cached translation of the text, or empty; cleans the text and codes as the entry does.
std::string LookupCached(const std::string& text, const std::string& source, const std::string& target);

}  // namespace TranslatorModule

namespace TranslatorCache {

void Init();
std::string Lookup(const std::string& key);
void Store(const std::string& key, const std::string& sourceLang, const std::string& targetLang,
           const std::string& sourceText, const std::string& translation);
int64_t EntryCount();
// Writes the access times of the hits not yet on disk; the program does it as it quits.
void FlushAccessTimes();
double SizeMB();
void Clear();
std::string FormatStats();
bool IsOpen();
// Closes the database so that a test can open another profile's.
void CloseForTesting();

}  // namespace TranslatorCache
