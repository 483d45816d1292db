#pragma once
// Tokens that hold a host object: a hash (a dictionary of tokens), a file reference, a sound.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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
  int64_t Count() const { return int64_t(entries_.size()); }
  bool HasKey(const fw::Variant& key) const { return index_.count(key.KeyText(true)) != 0; }
  // Empty when the key is missing.
  ZirnRef<ZirnToken> Lookup(const fw::Variant& key) const;
  void SetValue(const fw::Variant& key, ZirnRef<ZirnToken> value);
  void Remove(const fw::Variant& key);  // nothing for a missing key
  const fw::Variant& Key(int64_t index) const { return entries_.at(size_t(index)).first; }
  const ZirnRef<ZirnToken>& ValueAt(int64_t index) const { return entries_.at(size_t(index)).second; }

  int64_t storeBytes() const override { return bytes_; }
  void forEachElement(const std::function<void(ZirnToken*)>& fn) const override {
    for (const auto& e : entries_) fn(e.second.get());
  }
  void takeElements(std::vector<ZirnRef<ZirnToken>>& into) override;

private:
  // What one entry costs: its place in the list and in the index, and its key twice.
  static int64_t entryBytes(const std::string& keyText) { return 128 + 2 * int64_t(keyText.size()); }
  int64_t bytes_ { 0 };
  std::vector<std::pair<fw::Variant, ZirnRef<ZirnToken>>> entries_;
  std::unordered_map<std::string, size_t> index_;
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
