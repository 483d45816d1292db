#pragma once
// Tokens that hold a host object: a hash (a dictionary of tokens), a file reference, a sound.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Variant.h"
#include "platform/files/FolderItem.h"
#include "script/engine/ZirnToken.h"

// The dictionary of a hash token: keys are texts or integers and compare exactly (JSON
// keys may differ only in letter case); entries keep the order in which keys first came.
// A value may be empty (a JSON null slot).
class ZirnHash : public ZirnContainer {
public:
  // A key as the index compares it, read in place: an integer, or a text under a kind
  // letter ('s' for a text; the other kinds of value under their own letters). Two keys are
  // the same when their kinds and integers or texts are.
  struct KeyRef {
    char kind { 'i' };
    int64_t number { 0 };
    std::string_view text;
    static KeyRef Integer(int64_t n) { return {'i', n, {}}; }
    static KeyRef Text(std::string_view t) { return {'s', 0, t}; }
  };

  // Takes the source's entries (the values are shared) into this empty hash.
  void copyEntries(const ZirnHash& source);

  int64_t Count() const { return int64_t(entries_.size()); }
  bool HasKey(const fw::Variant& key) const;
  // Empty when the key is missing.
  ZirnRef<ZirnToken> Lookup(const fw::Variant& key) const;
  void SetValue(const fw::Variant& key, ZirnRef<ZirnToken> value);
  void Remove(const fw::Variant& key);  // nothing for a missing key
  const fw::Variant& Key(int64_t index) const { return entries_.at(size_t(index)).first; }
  const ZirnRef<ZirnToken>& ValueAt(int64_t index) const { return entries_.at(size_t(index)).second; }

  // The same for an integer or text key read from a token, with nothing copied unless it
  // is new. Null when the key is missing.
  const ZirnRef<ZirnToken>* Find(const KeyRef& key) const;
  // The same for a text key, with the hash the token keeps (charged as reading it).
  const ZirnRef<ZirnToken>* Find(const StringToken& key) const;
  void SetValue(const KeyRef& key, ZirnRef<ZirnToken> value);
  // PUT's rule: an integer 0 takes out a key that is there; any other value (and 0 for a
  // missing key) is stored under it.
  void Put(const KeyRef& key, ZirnRef<ZirnToken> value);

  int64_t storeBytes() const override { return bytes_; }
  void forEachElement(const std::function<void(ZirnToken*)>& fn) const override {
    for (const auto& e : entries_) fn(e.second.get());
  }
  void takeElements(std::vector<ZirnRef<ZirnToken>>& into) override;

private:
  // A place of the index: the key's hash beside the entry's position, so that probing
  // rarely has to look at an entry.
  struct Slot {
    uint32_t hash;
    uint32_t entry;  // kNone when free
  };
  static constexpr uint32_t kNone = UINT32_MAX;
  // What one entry costs: its place in the list and in the index, and its key twice (as
  // its kind letter and its text).
  static int64_t entryBytes(const KeyRef& key);
  static uint32_t hashOf(const KeyRef& key);
  static bool same(const fw::Variant& stored, const KeyRef& key);
  // A key of another kind reads as its key text, kept in `text`.
  static KeyRef refOf(const fw::Variant& key, std::string& text);
  // The slot holding the key, or the free slot where it would go.
  size_t probe(const KeyRef& key, uint32_t hash) const;
  static fw::Variant variantOf(const KeyRef& key);  // an integer or a text
  // Replaces the value of a key that is there, else adds the key (as `original` when given).
  void store(const KeyRef& key, ZirnRef<ZirnToken> value, const fw::Variant* original);
  void insert(const KeyRef& key, uint32_t hash, size_t slot, fw::Variant original, ZirnRef<ZirnToken> value);
  void eraseAt(size_t slot);
  void grow();

  int64_t bytes_ { 0 };
  std::vector<std::pair<fw::Variant, ZirnRef<ZirnToken>>> entries_;
  std::vector<Slot> slots_;  // a power of two in size, at most half in use
};

class HashToken : public ZirnToken {
public:
  // Copies the source's entries (the value tokens themselves are shared); with no source
  // the token has no dictionary. The flag changes nothing; copies pass true.
  HashToken(const ZirnHash* source, bool copying, int64_t offset);

  ZirnRef<ZirnToken> clone() const override;
  ZirnValue dataValue() const override { return ZirnValue::Object(ZirnValue::Kind::Hash, data.get()); }
  std::string toString() const override { return {}; }
  const char* className() const override { return "HashToken"; }

  ZirnRef<ZirnHash> data;  // may be empty
};

class FileToken : public VariantToken {
public:
  explicit FileToken(std::shared_ptr<fw::FolderItem> file, int64_t offset = -1)
      : VariantToken(offset, ZirnConstants::FileType), data(std::move(file)) {}

  ZirnRef<ZirnToken> clone() const override;
  ZirnValue dataValue() const override { return ZirnValue::Object(ZirnValue::Kind::File, data.get()); }
  bool isNumerical() const override { return true; }
  int64_t toInteger() const override;  // the length; nil-object failure without a file
  std::string toString() const override { return data ? data->Name() : std::string(); }
  const char* className() const override { return "FileToken"; }

  std::shared_ptr<fw::FolderItem> data;  // may be empty
};

// What a sound token holds: the sound opened for one file. The media layer provides it.
class ZirnSound {
public:
  virtual ~ZirnSound() = default;
  virtual std::string Name() const = 0;
  virtual int64_t Position() const = 0;  // milliseconds
  virtual std::shared_ptr<fw::FolderItem> SoundFile() const = 0;
};

class SoundToken : public VariantToken {
public:
  // Opens a sound for the file through `ForFile` (none while no opener is installed).
  explicit SoundToken(const std::shared_ptr<fw::FolderItem>& file, int64_t offset = -1);

  // Installed at start-up by the layer that plays sounds; left empty, sound tokens hold none.
  static std::function<std::shared_ptr<ZirnSound>(const std::shared_ptr<fw::FolderItem>&)> ForFile;

  ZirnRef<ZirnToken> clone() const override;  // a new sound on the same file
  ZirnValue dataValue() const override { return ZirnValue::Object(ZirnValue::Kind::Sound, data.get()); }
  bool isNumerical() const override { return true; }
  int64_t toInteger() const override;
  std::string toString() const override { return data ? data->Name() : std::string(); }
  const char* className() const override { return "SoundToken"; }

  std::shared_ptr<ZirnSound> data;  // may be empty
};
