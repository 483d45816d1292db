#include "script/engine/ZirnHostTokens.h"

#include "platform/base/Exceptions.h"

ZirnRef<ZirnToken> ZirnHash::Lookup(const fw::Variant& key) const {
  auto it = index_.find(key.KeyText(true));
  return it == index_.end() ? ZirnRef<ZirnToken>() : entries_[it->second].second;
}

void ZirnHash::SetValue(const fw::Variant& key, ZirnRef<ZirnToken> value) {
  std::string text = key.KeyText(true);
  auto it = index_.find(text);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(value);
    adopt();
    return;
  }
  // Counted first: a hash past the scripts' memory does not grow.
  const int64_t cost = entryBytes(text);
  account(bytes_ + cost);
  bytes_ += cost;
  index_.emplace(std::move(text), entries_.size());
  entries_.emplace_back(key, std::move(value));
}

void ZirnHash::Remove(const fw::Variant& key) {
  auto it = index_.find(key.KeyText(true));
  if (it == index_.end()) return;
  const int64_t cost = entryBytes(it->first);
  size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + std::ptrdiff_t(at));
  for (auto& [text, place] : index_)
    if (place > at) --place;
  // Renumbering the places is work in proportion to the hash.
  ZirnMemory::addWork(int64_t(entries_.size()) * 16);
  bytes_ -= cost;
  if (counted()) account(bytes_);
}

void ZirnHash::takeElements(std::vector<ZirnRef<ZirnToken>>& into) {
  for (auto& e : entries_) into.push_back(std::move(e.second));
  entries_.clear();
  entries_.shrink_to_fit();
  index_.clear();
  bytes_ = 0;
  if (counted()) account(0);
}

HashToken::HashToken(const ZirnHash* source, bool, int64_t offset) : ZirnToken(offset, ZirnConstants::HashType, 0) {
  if (!source) return;
  data = zirnMake<ZirnHash>();
  for (int64_t i = 0; i < source->Count(); ++i) data->SetValue(source->Key(i), source->ValueAt(i));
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
