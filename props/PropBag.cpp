/*
 * Keeps a prop bag in memory and cuts from a stored record the block the prop cache decodes.
 * PropBagWrite appends entries, and the readers by index answer with nothing, 0 or an empty string
 * outside the list. ReadPropBlock gets its bytes through the virtual ReadRecord, so a bag with
 * another store can use it unchanged.
 */
#include "props/PropBag.h"

#include <algorithm>

#include "props/PropNameLoader.h"

int64_t MemoryPropBag::FindBagProp(int64_t id, uint32_t crc) {
  if (crc == 0) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].id == id) return int64_t(i);
    return -1;
  }
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].id == id && entries[i].crc == crc) return int64_t(i);
  return -1;
}

bool MemoryPropBag::PropBagWrite(const std::string& record, int64_t id, uint32_t crc, int64_t) {
  if (full || record.size() < 8 || record.size() > 3145728) return false;
  // The id is cut to signed 32 bits: 4294967295 is stored as -1, and FindBagProp compares with the
  // stored value.
  entries.push_back(Entry{int64_t(int32_t(uint32_t(id))), crc, record});
  PropM::PropNameFiled(int64_t(entries.size()) - 1, RecordName(int64_t(entries.size()) - 1));
  return true;
}

void MemoryPropBag::PropBagSaveAfterEdit(int64_t id, uint32_t) {
  if (std::find(category.begin(), category.end(), id) == category.end()) category.push_back(id);
}

std::optional<std::string> PropBag::ReadPropBlock(int64_t index) {
  auto record = ReadRecord(index);
  if (!record || record->size() < 8 || record->size() > 3145728) return std::nullopt;
  const std::string& r = *record;
  auto be = [&r](size_t at, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v = v << 8 | uint8_t(r[at + size_t(i)]);
    return v;
  };
  const int64_t flags = r.size() >= 44 ? int16_t(be(42, 2)) : 0;
  if ((flags & 0x400) || (flags & 0x800)) {
    if (r.size() < 4900) return std::nullopt;
    // The last four words of the inner header, then the payload.
    const uint32_t n = be(4884, 4);
    // The subtraction cannot wrap, since shorter records have returned already. A length with its
    // top bit set reads as a huge unsigned number and fails here too.
    if (n < 1 || n > r.size() - 4900) return std::nullopt;
    // Starts 8 bytes before the payload to take the offsets, field and flags along: n = 100 gives
    // 108 bytes.
    return r.substr(4892, size_t(n) + 8);
  }
  if (r.size() < 44) return std::nullopt;
  return r.substr(36);
}

static bool inBag(const std::vector<MemoryPropBag::Entry>& e, int64_t i) { return i >= 0 && i < int64_t(e.size()); }

int64_t MemoryPropBag::RecordID(int64_t index) { return inBag(entries, index) ? entries[size_t(index)].id : 0; }

uint32_t MemoryPropBag::RecordCRC(int64_t index) { return inBag(entries, index) ? entries[size_t(index)].crc : 0; }

std::string MemoryPropBag::RecordName(int64_t index) {
  if (!inBag(entries, index)) return {};
  const std::string& r = entries[size_t(index)].record;
  if (r.empty()) return {};
  // The name field: a length byte and up to 31 bytes.
  const size_t n = std::min<size_t>(uint8_t(r[0]), std::min<size_t>(31, r.size() - 1));
  return r.substr(1, n);
}

std::optional<std::string> MemoryPropBag::ReadRecord(int64_t index) {
  if (!inBag(entries, index)) return std::nullopt;
  return entries[size_t(index)].record;
}

namespace PropM {
namespace {
std::shared_ptr<PropBag>& bagRef() {
  static std::shared_ptr<PropBag> bag = std::make_shared<MemoryPropBag>();
  return bag;
}
}  // namespace

// Do not keep the reference across SetPropBag: the old bag is destroyed there unless something
// else owns it.
PropBag& Bag() { return *bagRef(); }

void SetPropBag(std::shared_ptr<PropBag> bag) { bagRef() = bag ? std::move(bag) : std::make_shared<MemoryPropBag>(); }
}  // namespace PropM
