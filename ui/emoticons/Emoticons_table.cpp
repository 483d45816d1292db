// The emoticon table: its state, the start-up build from the emoticon folder, and the
// picker's view of it.
#include <algorithm>
#include <string>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "ui/emoticons/Emoticons.h"

namespace Emoticons {

// Holds the emoticon table shared by the whole namespace, builds it from the picture folder and
// answers look-ups by code, slot or picker position. A slot is an index into emoticonImages,
// emoticonNames and mPickable, which must grow and shrink together; the maps lead from codes and
// faces to slots or to emoji text. InitEmoticons fills all of these, and RebuildVisible then
// derives mVisible, the slots the picker offers. Any change to the pictures or to mPickable needs
// another RebuildVisible.
std::vector<std::shared_ptr<MyPicture>> emoticonImages;
std::vector<std::string> emoticonNames;
std::optional<FoldedMap> emoticonMap;
std::optional<FoldedTextMap> unicodeMap;
std::optional<std::unordered_map<std::string, int64_t>> unicodeToIndex;
int64_t mUniMaxBytes = 0;
float mEmoSizeOverride = 0;
// False for the extra emoticons: their codes are in the map, but the picker leaves them out.
std::vector<bool> mPickable;
std::vector<int64_t> mVisible;
// Set as the last step of InitEmoticons; RegisterSeasonal refuses to add anything before that.
bool emoticonReady = false;
// The first slot of the seasonal pack, or -1 when there is none.
int64_t mSeasonalStart = -1;
// Slots whose codes a seasonal pack took over, kept until ClearSeasonal puts them back.
std::optional<FoldedMap> mOverriddenMap;
std::optional<FoldedTextMap> mOverriddenUni;

// A row's position is its slot number. kFaces and the ":angry:" alias name rows by number (13 is
// "rage"), so a row inserted in the middle would shift them to the wrong emoticon.
const Row kBuiltIn[50] = {
  { "smile", 0x1F60A },     { "grin", 0x1F601 },          { "joy", 0x1F602 },           { "rofl", 0x1F923 },
  { "wink", 0x1F609 },      { "heart_eyes", 0x1F60D },    { "kiss", 0x1F618 },          { "tongue", 0x1F61B },
  { "thinking", 0x1F914 },  { "neutral", 0x1F610 },       { "sad", 0x1F61E },           { "cry", 0x1F622 },
  { "poop", 0x1F4A9 },      { "rage", 0x1F621 },          { "shocked", 0x1F632 },       { "cool", 0x1F60E },
  { "sleep", 0x1F634 },     { "sick", 0x1F922 },          { "love", 0x1F970 },          { "heart", 0x2764 },
  { "broken_heart", 0x1F494 }, { "thumbsup", 0x1F44D },   { "thumbsdown", 0x1F44E },    { "ok", 0x1F44C },
  { "clap", 0x1F44F },      { "pray", 0x1F64F },          { "wave", 0x1F44B },          { "fire", 0x1F525 },
  { "star", 0x2B50 },       { "100", 0x1F4AF },           { "halo", 0x1F607 },          { "starstruck", 0x1F929 },
  { "crazy", 0x1F61C },     { "hug", 0x1F917 },           { "devil", 0x1F608 },         { "party", 0x1F389 },
  { "muscle", 0x1F4AA },    { "handshake", 0x1F91D },     { "peace", 0x270C },          { "eyeroll", 0x1F644 },
  { "skull", 0x1F480 },     { "clown", 0x1F921 },         { "eyes", 0x1F440 },          { "zzz", 0x1F4A4 },
  { "music", 0x1F3B5 },     { "man_dancing", 0x1F57A },   { "woman_dancing", 0x1F483 }, { "swearing", 0x1F92C },
  { "dog", 0x1F436 },       { "cat", 0x1F431 },
};
// These get a slot only if their picture loads, so the numbers are not fixed: slot 50 is "mail",
// or "nomail" when the first picture is missing.
const Row kExtra[9] = {
  { "mail", 0x1F4EC }, { "nomail", 0x1F4ED }, { "outbox", 0x1F4E4 }, { "envelope", 0x2709 }, { "lock", 0x1F512 },
  { "key", 0x1F511 },  { "check", 0x2705 },   { "trash", 0x1F5D1 },  { "house", 0x1F3E0 },
};

namespace {
// ASCII faces and the slot each names, in the order they are entered; the Unicode side
// leaves out "=D".
struct Face {
  const char* face;
  // A row of kBuiltIn, used both as the slot and to find the code point.
  int64_t slot;
  bool unicode;
};
// Keys are folded when filed, so "XD" and "xD" share one entry; both must name the same slot.
const Face kFaces[] = {
  { ":)", 0, true },   { ":-)", 0, true },  { "=)", 0, true },  { ":D", 1, true },   { ":-D", 1, true },
  { "=D", 1, false },  { ";)", 4, true },   { ";-)", 4, true }, { ":*", 6, true },   { ":-*", 6, true },
  { ":P", 7, true },   { ":-P", 7, true },  { ":(", 10, true }, { ":-(", 10, true }, { ":'(", 11, true },
  { ">:(", 13, true }, { ":|", 9, true },   { ":-|", 9, true }, { "<3", 19, true },  { "XD", 3, true },
  { "xD", 3, true },   { "B)", 15, true },  { ":O", 14, true }, { ":-O", 14, true },
};

// Turns an item that is not on disk into an empty one, so callers need only one test.
fw::FolderItem existing(const fw::FolderItem& f) { return f && f.Exists() ? f : fw::FolderItem(); }

fw::FolderItem EmoticonFolder() {
  const fw::FolderItem& base = Globals::App.ResourceFiles;
  const fw::FolderItem parent = base ? base.Parent() : fw::FolderItem();
  const fw::FolderItem& support = Globals::App.UserSupport;
  auto in = [](const fw::FolderItem& f, bool resources) {
    if (!f) return fw::FolderItem();
    auto folder = resources ? existing(f.Child("Resources")) : f;
    return folder ? existing(folder.Child("Emoticons")) : fw::FolderItem();
  };
  // The order is the priority: the first Emoticons folder that exists wins, and the user's support
  // folder comes last.
  for (auto found : { in(base, true), in(base, false), in(parent, false), in(parent, true), in(support, true) })
    if (found) return found;
  return {};
}

std::shared_ptr<MyPicture> Load(const fw::FolderItem& folder, const std::string& name) {
  auto file = folder.Child(name + ".png");
  if (!file.Exists()) return nullptr;
  auto pic = std::make_shared<MyPicture>(file, false);
  // A picture without width counts as missing, so callers only have to check for null.
  return pic->Width > 0 ? pic : nullptr;
}
}  // namespace

// The lead byte carries the top bits and each later byte six more: 1F60A becomes F0 9F 98 8A, and
// 2764 becomes E2 9D A4. The range of cp is not checked.
std::string Utf8FromCodePoint(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | cp >> 6), s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | cp >> 12), s += char(0x80 | (cp >> 6 & 0x3F)), s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | cp >> 18), s += char(0x80 | (cp >> 12 & 0x3F)), s += char(0x80 | (cp >> 6 & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

// Bytes above 7F are left alone, so UTF-8 sequences in a key stay whole.
std::string FoldKey(std::string_view key) {
  std::string k(key);
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return k;
}
const int64_t* FoldedMap::Find(std::string_view key) const {
  if (key.empty() || key.size() > longest) return nullptr;
  const uint8_t c0 = uint8_t(key[0]);
  // The byte is folded as Set folded it; otherwise ":P" style keys starting with a capital, such
  // as "XD", would be turned away here.
  if (!firstByte[c0 >= 'A' && c0 <= 'Z' ? c0 - 'A' + 'a' : c0]) return nullptr;
  auto it = slots.find(FoldKey(key));
  return it == slots.end() ? nullptr : &it->second;
}
void FoldedMap::Set(std::string_view key, int64_t slot) {
  std::string k = FoldKey(key);
  if (!k.empty()) firstByte[uint8_t(k[0])] = true;
  longest = std::max(longest, k.size());
  slots[std::move(k)] = slot;
}
// firstByte and longest stay as they were. They may then let through a key that is gone, which
// costs one look-up, but they never hide one that is present.
bool FoldedMap::Remove(std::string_view key) { return slots.erase(FoldKey(key)) > 0; }
const std::string* FoldedTextMap::Find(std::string_view key) const {
  auto it = texts.find(FoldKey(key));
  return it == texts.end() ? nullptr : &it->second;
}
void FoldedTextMap::Set(std::string_view key, const std::string& value) { texts[FoldKey(key)] = value; }
bool FoldedTextMap::Remove(std::string_view key) { return texts.erase(FoldKey(key)) > 0; }

void Reset() {
  emoticonImages.clear();
  emoticonNames.clear();
  emoticonMap.reset();
  unicodeMap.reset();
  unicodeToIndex.reset();
  mUniMaxBytes = 0;
  mEmoSizeOverride = 0;
  mPickable.clear();
  mVisible.clear();
  emoticonReady = false;
  mSeasonalStart = -1;
  mOverriddenMap.reset();
  mOverriddenUni.reset();
}

void InitEmoticons() {
  auto folder = EmoticonFolder();
  if (!folder) return;
  emoticonNames.clear();
  emoticonImages.clear();
  mPickable.clear();
  int64_t loaded = 0;
  for (const auto& row : kBuiltIn) {
    emoticonNames.push_back(row.name);
    auto pic = Load(folder, row.name);
    if (pic) ++loaded;
    // A missing picture is entered as null to keep slot and row number equal; RebuildVisible skips
    // it.
    emoticonImages.push_back(pic);
    mPickable.push_back(true);
  }
  // With no built-in picture at all, the maps are not built and emoticonReady is not set.
  if (loaded == 0) return;

  emoticonMap.emplace();
  for (int64_t i = 0; i < 50; ++i) {
    emoticonMap->Set(":" + std::string(kBuiltIn[i].name) + ":", i);
    // A second code for "rage"; its emoji text is entered separately below.
    if (i == 13) emoticonMap->Set(":angry:", 13);
  }
  for (const auto& f : kFaces) emoticonMap->Set(f.face, f.slot);

  unicodeMap.emplace();
  unicodeToIndex.emplace();
  mUniMaxBytes = 0;
  for (int64_t i = 0; i < 50; ++i) {
    const std::string text = Utf8FromCodePoint(kBuiltIn[i].codePoint);
    unicodeMap->Set(":" + std::string(kBuiltIn[i].name) + ":", text);
    RegisterUnicodeKey(text, i);
  }
  unicodeMap->Set(":angry:", Utf8FromCodePoint(kBuiltIn[13].codePoint));
  for (const auto& f : kFaces)
    if (f.unicode) unicodeMap->Set(f.face, Utf8FromCodePoint(kBuiltIn[f.slot].codePoint));

  for (const auto& row : kExtra) {
    const std::string code = ":" + std::string(row.name) + ":", text = Utf8FromCodePoint(row.codePoint);
    // Entered even if the picture is missing, so the code still has its emoji text. The code gets
    // a slot only once the picture has loaded.
    unicodeMap->Set(code, text);
    if (auto pic = Load(folder, row.name)) {
      emoticonImages.push_back(pic);
      const int64_t slot = int64_t(emoticonImages.size()) - 1;
      emoticonMap->Set(code, slot);
      emoticonNames.push_back(row.name);
      RegisterUnicodeKey(text, slot);
      mPickable.push_back(false);
    }
  }
  // The alias copies whatever ":house:" has, so it gets a slot only if that picture loaded. The
  // pointer stays valid while Set inserts, because an unordered_map does not move its elements.
  if (auto house = unicodeMap->Find(":house:")) unicodeMap->Set(":casa:", *house);
  if (auto house = emoticonMap->Find(":house:")) emoticonMap->Set(":casa:", *house);

  // A mismatch is only logged and the build goes on. The numbers are last indexes: 59 images are
  // reported as 58.
  if (emoticonImages.size() != emoticonNames.size())
    Globals::DebugLogCat(Globals::UI,
                         "[EMOJI] array skew: images=" + std::to_string(int64_t(emoticonImages.size()) - 1) +
                             " names=" + std::to_string(int64_t(emoticonNames.size()) - 1),
                         fw::Color::RGB(255, 0, 0));
  RebuildVisible();
  emoticonReady = true;
}

// Gives an empty string for a bad slot, including the -1 of SlotAtPosition, which
// EmoticonShortcode passes on unchecked.
std::string ShortcodeForSlot(int64_t slot) {
  if (slot < 0 || slot >= int64_t(emoticonNames.size())) return {};
  return ":" + emoticonNames[size_t(slot)] + ":";
}

// Slots are added in ascending order, which SeasonalStartIndex relies on. If the picture of slot 2
// is missing, the list starts 0, 1, 3, and picker position 2 means slot 3.
void RebuildVisible() {
  mVisible.clear();
  for (size_t i = 0; i < emoticonImages.size(); ++i)
    if (emoticonImages[i] && i < mPickable.size() && mPickable[i]) mVisible.push_back(int64_t(i));
}

int64_t EmoticonCount() { return int64_t(mVisible.size()); }
int64_t SlotAtPosition(int64_t position) {
  return position >= 0 && position < int64_t(mVisible.size()) ? mVisible[size_t(position)] : -1;
}
std::shared_ptr<MyPicture> EmoticonImage(int64_t position) {
  const int64_t slot = SlotAtPosition(position);
  return slot >= 0 && slot < int64_t(emoticonImages.size()) ? emoticonImages[size_t(slot)] : nullptr;
}
std::string EmoticonShortcode(int64_t position) { return ShortcodeForSlot(SlotAtPosition(position)); }

}  // namespace Emoticons
