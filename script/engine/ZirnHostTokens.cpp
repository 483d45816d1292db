#include "script/engine/ZirnHostTokens.h"

#include "platform/base/Exceptions.h"

ZirnRef<ZirnToken> ZirnHash::Lookup(const fw::Variant& key) const {
  auto it = index_.find(key.KeyText(true));
  return it == index_.end() ? ZirnRef<ZirnToken>() : entries_[it->second].second;
}

void ZirnHash::SetValue(const fw::Variant& key, ZirnRef<ZirnToken> value) {
  auto [it, added] = index_.emplace(key.KeyText(true), entries_.size());
  if (added) entries_.emplace_back(key, std::move(value));
  else entries_[it->second].second = std::move(value);
}

void ZirnHash::Remove(const fw::Variant& key) {
  auto it = index_.find(key.KeyText(true));
  if (it == index_.end()) return;
  size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + std::ptrdiff_t(at));
  for (auto& [text, place] : index_)
    if (place > at) --place;
}

HashToken::HashToken(const ZirnHash* source, bool, int64_t offset) : ZirnToken(offset, ZirnConstants::HashType, 0) {
  if (!source) return;
  data = zirnMake<ZirnHash>();
  for (int64_t i = 0; i < source->Count(); ++i) data->SetValue(source->Key(i), source->ValueAt(i));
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
