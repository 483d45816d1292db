// Seasonal slots after the built-in ones: registering a pack's emoticon, clearing the pack
// back to the built-in table, and the picker's view of the seasonal section.
#include "ui/emoticons/Emoticons.h"

namespace Emoticons {

// Appends a seasonal pack's emoticons after the slots already in the table and later cuts the
// table back to where the pack began. RegisterSeasonal does nothing until InitEmoticons has
// succeeded; it takes one emoticon per call and sets aside the built-in slot a code replaces.
// ClearSeasonal removes the pack's keys, puts the replaced ones back and shortens the arrays. Both
// end with RebuildVisible, since the picker's counts and positions are read from mVisible.
bool IsSeasonalCode(const std::string& code) {
  if (code.size() < 3 || code.size() > 64 || code.front() != ':' || code.back() != ':') return false;
  for (char c : code)
    if (uint8_t(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

// Returns a picker position, not a slot. mVisible is in ascending slot order, so the first slot at
// or past the start opens the section; if none is visible, the position is the end of the list.
int64_t SeasonalStartIndex() {
  if (mSeasonalStart < 0) return -1;
  for (size_t p = 0; p < mVisible.size(); ++p)
    if (mVisible[p] >= mSeasonalStart) return int64_t(p);
  return int64_t(mVisible.size());
}

int64_t SeasonalCount() {
  if (mSeasonalStart < 0) return 0;
  int64_t n = 0;
  for (int64_t slot : mVisible) n += slot >= mSeasonalStart;
  return n;
}

void RegisterSeasonal(const std::string& code, std::shared_ptr<MyPicture> picture, const std::string& unicode) {
  // Only shortcode-form codes: any other form would leave map entries pointing past the
  // last slot once the pack is cleared.
  if (!emoticonReady || !emoticonMap || !IsSeasonalCode(code)) return;
  if (mSeasonalStart < 0) mSeasonalStart = int64_t(emoticonImages.size());
  const int64_t slot = int64_t(emoticonImages.size());
  emoticonImages.push_back(std::move(picture));
  RegisterUnicodeKey(unicode, slot);
  mPickable.push_back(true);
  emoticonNames.push_back(code.substr(1, code.size() - 2));
  // Only a slot from before the pack is saved. A code registered twice finds its own earlier slot
  // the second time, which must not be restored.
  if (const int64_t* old = emoticonMap->Find(code); old && *old < mSeasonalStart) {
    if (!mOverriddenMap) mOverriddenMap.emplace();
    if (!mOverriddenMap->Has(code)) mOverriddenMap->Set(code, *old);
  }
  emoticonMap->Set(code, slot);
  if (unicodeMap && !unicode.empty()) {
    if (const std::string* old = unicodeMap->Find(code)) {
      if (!mOverriddenUni) mOverriddenUni.emplace();
      if (!mOverriddenUni->Find(code)) mOverriddenUni->Set(code, *old);
    }
    unicodeMap->Set(code, unicode);
  }
  RebuildVisible();
}

void ClearSeasonal() {
  if (mSeasonalStart < 0) return;
  if (!emoticonReady || !emoticonMap) {
    mSeasonalStart = -1;
    return;
  }
  for (int64_t i = int64_t(emoticonImages.size()) - 1; i >= mSeasonalStart; --i) {
    if (i >= int64_t(emoticonNames.size())) continue;
    const std::string key = ":" + emoticonNames[size_t(i)] + ":";
    // When two pack slots share a code, the map names the later one, so only that slot removes the
    // key.
    if (const int64_t* slot = emoticonMap->Find(key); slot && *slot == i) emoticonMap->Remove(key);
    if (unicodeMap) unicodeMap->Remove(key);
  }
  // Restoring must follow the loop, which removes these same keys.
  if (mOverriddenMap)
    for (const auto& [key, slot] : mOverriddenMap->slots) emoticonMap->Set(key, slot);
  mOverriddenMap.reset();
  if (mOverriddenUni && unicodeMap)
    for (const auto& [key, text] : mOverriddenUni->texts) unicodeMap->Set(key, text);
  mOverriddenUni.reset();
  if (unicodeToIndex) {
    std::vector<std::string> gone;
    for (const auto& [key, slot] : *unicodeToIndex)
      if (slot >= mSeasonalStart) gone.push_back(key);
    // Erased in a second pass, because erasing inside the range-for would invalidate its iterator.
    for (const auto& key : gone) unicodeToIndex->erase(key);
  }
  emoticonImages.resize(size_t(mSeasonalStart));
  emoticonNames.resize(std::min(emoticonNames.size(), size_t(mSeasonalStart)));
  mPickable.resize(std::min(mPickable.size(), size_t(mSeasonalStart)));
  mSeasonalStart = -1;
  RebuildVisible();
}

}  // namespace Emoticons
