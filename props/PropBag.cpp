#include "props/PropBag.h"

#include <algorithm>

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
  entries.push_back(Entry{int64_t(int32_t(uint32_t(id))), crc, record});
  return true;
}

void MemoryPropBag::PropBagSaveAfterEdit(int64_t id, uint32_t) {
  if (std::find(category.begin(), category.end(), id) == category.end()) category.push_back(id);
}

namespace PropM {
namespace {
std::shared_ptr<PropBag>& bagRef() {
  static std::shared_ptr<PropBag> bag = std::make_shared<MemoryPropBag>();
  return bag;
}
}  // namespace

PropBag& Bag() { return *bagRef(); }

void SetPropBag(std::shared_ptr<PropBag> bag) { bagRef() = bag ? std::move(bag) : std::make_shared<MemoryPropBag>(); }
}  // namespace PropM
