#include "script/engine/ZirnHostTokens.h"

#include <cstring>
#include <random>

#include "platform/base/Exceptions.h"

namespace {

// The characters of the integer's decimal text.
int64_t digitCount(int64_t n) {
  uint64_t u = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
  int64_t count = n < 0 ? 2 : 1;
  while (u >= 10) {
    u /= 10;
    ++count;
  }
  return count;
}

// Drawn once a run of the program: keys that a room or a server picks cannot be made to
// fall on one probe sequence ahead of time. No order that scripts see depends on it.
const uint64_t kSeed = [] {
  std::random_device device;
  return (uint64_t(device()) << 32) ^ device();
}();

uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

int64_t ZirnHash::entryBytes(const KeyRef& key) {
  const int64_t text = 1 + (key.kind == 'i' ? digitCount(key.number) : int64_t(key.text.size()));
  return 128 + 2 * text;
}

uint32_t ZirnHash::hashOf(const KeyRef& key) {
  if (key.kind == 'i') return uint32_t(mix(uint64_t(key.number) ^ kSeed));
  ZirnMemory::addReading(key.text.size());
  // Eight bytes at a time, each folded in with a multiply; a shorter tail read as two
  // overlapping words, so that no byte is read twice into the same place.
  uint64_t h = kSeed ^ (uint64_t(uint8_t(key.kind)) << 56) ^ key.text.size();
  const auto* p = reinterpret_cast<const unsigned char*>(key.text.data());
  size_t n = key.text.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0x100000001b3ULL;
    h ^= h >> 29;
  }
  uint64_t w = 0;
  if (n >= 4) {
    uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    w = lo | uint64_t(hi) << 32;
  } else if (n > 0) {
    w = p[0] | uint64_t(p[n / 2]) << 8 | uint64_t(p[n - 1]) << 16;
  }
  return uint32_t(mix(h ^ w));
}

ZirnHash::KeyRef ZirnHash::refOf(const fw::Variant& key, std::string& text) {
  if (const int64_t* n = key.IntegerIf()) return KeyRef::Integer(*n);
  if (const std::string* t = key.TextIf()) return KeyRef::Text(*t);
  // Any other kind as its key text, whose first letter names the kind (a whole double
  // reads as the integer it equals).
  text = key.KeyText(true);
  if (text.size() > 1 && text[0] == 'i') return KeyRef::Integer(std::stoll(text.substr(1)));
  return {text[0], 0, std::string_view(text).substr(1)};
}

bool ZirnHash::same(const fw::Variant& stored, const KeyRef& key) {
  if (key.kind == 'i') {
    if (const int64_t* n = stored.IntegerIf()) return *n == key.number;
  } else if (key.kind == 's') {
    if (const std::string* t = stored.TextIf()) return std::string_view(*t) == key.text;
    return false;
  }
  std::string text;
  const KeyRef s = refOf(stored, text);
  return s.kind == key.kind && (key.kind == 'i' ? s.number == key.number : s.text == key.text);
}

size_t ZirnHash::probe(const KeyRef& key, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.entry == kNone || (s.hash == hash && same(entries_[s.entry].first, key))) return at;
  }
}

const ZirnRef<ZirnToken>* ZirnHash::Find(const KeyRef& key) const {
  if (entries_.empty()) return nullptr;
  const Slot& s = slots_[probe(key, hashOf(key))];
  return s.entry == kNone ? nullptr : &entries_[s.entry].second;
}

const ZirnRef<ZirnToken>* ZirnHash::Find(const StringToken& key) const {
  if (entries_.empty()) return nullptr;
  const std::string_view text = key.data;
  uint32_t hash = key.keptKeyHash();
  if (hash == 0) {
    hash = hashOf(KeyRef::Text(text));
    key.keepKeyHash(hash);
  } else {
    ZirnMemory::addReading(text.size());  // as working it out is
  }
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.entry == kNone) return nullptr;
    if (s.hash != hash) continue;
    // Only a stored text is the same as a text key.
    const std::string* t = entries_[s.entry].first.TextIf();
    if (t && t->size() == text.size() && std::memcmp(t->data(), text.data(), text.size()) == 0)
      return &entries_[s.entry].second;
  }
}

void ZirnHash::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{0, kNone});
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.entry == kNone) continue;
    size_t at = s.hash & mask;
    while (slots_[at].entry != kNone) at = (at + 1) & mask;
    slots_[at] = s;
  }
}

void ZirnHash::insert(const KeyRef& key, uint32_t hash, size_t slot, fw::Variant original, ZirnRef<ZirnToken> value) {
  // Counted first: a hash past the scripts' memory does not grow.
  const int64_t cost = entryBytes(key);
  account(bytes_ + cost);
  bytes_ += cost;
  ZirnMemory::addKeysStored(1);
  entries_.emplace_back(std::move(original), std::move(value));
  // Kept at most half full, so that probes stay short.
  if ((entries_.size()) * 2 > slots_.size()) {
    grow();
    slot = probe(key, hash);
  }
  slots_[slot] = Slot{hash, uint32_t(entries_.size() - 1)};
}

void ZirnHash::eraseAt(size_t slot) {
  const uint32_t at = slots_[slot].entry;
  std::string text;
  const int64_t cost = entryBytes(refOf(entries_[at].first, text));
  entries_.erase(entries_.begin() + std::ptrdiff_t(at));
  // Linear probing: each slot after the freed one moves back into it when its probe
  // passes through it, so that no key is cut off from where its probe starts.
  const size_t mask = slots_.size() - 1;
  size_t hole = slot;
  for (size_t next = (hole + 1) & mask; slots_[next].entry != kNone; next = (next + 1) & mask) {
    const size_t home = slots_[next].hash & mask;
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      slots_[hole] = slots_[next];
      hole = next;
    }
  }
  slots_[hole] = Slot{0, kNone};
  for (Slot& s : slots_)
    if (s.entry != kNone && s.entry > at) --s.entry;
  // Renumbering the places is work in proportion to the hash.
  ZirnMemory::addWork(int64_t(entries_.size()) * 16);
  bytes_ -= cost;
  if (counted()) account(bytes_);
}

bool ZirnHash::HasKey(const fw::Variant& key) const {
  std::string text;
  return Find(refOf(key, text)) != nullptr;
}

ZirnRef<ZirnToken> ZirnHash::Lookup(const fw::Variant& key) const {
  std::string text;
  const ZirnRef<ZirnToken>* found = Find(refOf(key, text));
  return found ? *found : ZirnRef<ZirnToken>();
}

void ZirnHash::SetValue(const fw::Variant& key, ZirnRef<ZirnToken> value) {
  std::string text;
  store(refOf(key, text), std::move(value), &key);
}

void ZirnHash::SetValue(const KeyRef& key, ZirnRef<ZirnToken> value) { store(key, std::move(value), nullptr); }

void ZirnHash::store(const KeyRef& key, ZirnRef<ZirnToken> value, const fw::Variant* original) {
  if (slots_.empty()) grow();
  const uint32_t hash = hashOf(key);
  const size_t slot = probe(key, hash);
  if (slots_[slot].entry != kNone) {
    entries_[slots_[slot].entry].second = std::move(value);
    adopt();
    return;
  }
  insert(key, hash, slot, original ? *original : variantOf(key), std::move(value));
}

void ZirnHash::Put(const KeyRef& key, ZirnRef<ZirnToken> value) {
  if (slots_.empty()) grow();
  const uint32_t hash = hashOf(key);
  const size_t slot = probe(key, hash);
  if (slots_[slot].entry == kNone) {
    insert(key, hash, slot, variantOf(key), std::move(value));
  } else if (value->tokenType() == ZirnConstants::IntegerType && zirnIntegerOf(*value) == 0) {
    eraseAt(slot);
  } else {
    entries_[slots_[slot].entry].second = std::move(value);
    adopt();
  }
}

void ZirnHash::Remove(const fw::Variant& key) {
  if (entries_.empty()) return;
  std::string text;
  const KeyRef k = refOf(key, text);
  const size_t slot = probe(k, hashOf(k));
  if (slots_[slot].entry != kNone) eraseAt(slot);
}

fw::Variant ZirnHash::variantOf(const KeyRef& key) {
  if (key.kind == 'i') return fw::Variant(key.number);
  return fw::Variant(std::string(key.text));
}

void ZirnHash::copyEntries(const ZirnHash& source) {
  if (source.entries_.empty()) return;
  // Counted as a whole first, as adding the entries one by one would end counted.
  account(bytes_ + source.bytes_);
  bytes_ += source.bytes_;
  entries_ = source.entries_;
  slots_ = source.slots_;
}

void ZirnHash::takeElements(std::vector<ZirnRef<ZirnToken>>& into) {
  for (auto& e : entries_) into.push_back(std::move(e.second));
  entries_.clear();
  entries_.shrink_to_fit();
  slots_.clear();
  slots_.shrink_to_fit();
  bytes_ = 0;
  if (counted()) accountEmptied();
}

HashToken::HashToken(const ZirnHash* source, bool, int64_t offset) : ZirnToken(offset, ZirnConstants::HashType, 0) {
  if (!source) return;
  data = zirnMake<ZirnHash>();
  data->copyEntries(*source);
  ZirnMemory::addWork(source->storeBytes());
}

ZirnRef<ZirnToken> HashToken::clone() const { return zirnMake<HashToken>(data.get(), true, -1); }

ZirnRef<ZirnToken> FileToken::clone() const { return zirnMake<FileToken>(data, -1); }

int64_t FileToken::toInteger() const {
  if (!data) throw fw::NilObjectException("FileToken has no file");
  return data->Length();
}

std::function<std::shared_ptr<ZirnSound>(const std::shared_ptr<fw::FolderItem>&)> SoundToken::ForFile;

SoundToken::SoundToken(const std::shared_ptr<fw::FolderItem>& file, int64_t offset)
    : VariantToken(offset, ZirnConstants::SoundType) {
  if (ForFile) data = ForFile(file);
}

ZirnRef<ZirnToken> SoundToken::clone() const {
  if (!data) throw fw::NilObjectException("SoundToken has no sound");
  return zirnMake<SoundToken>(data->SoundFile(), -1);
}

int64_t SoundToken::toInteger() const {
  if (!data) throw fw::NilObjectException("SoundToken has no sound");
  return data->Position();
}
