// The current user name and the recent names it heads.
#include <algorithm>

#include "core/Pref.h"
#include "core/StringUtils.h"

namespace Pref {

namespace {
constexpr size_t kMaxNames = 10;
constexpr size_t kMaxPacked = 255;
}  // namespace

std::string nametext() {
  if (nametextAry.empty()) return Globals::PackageName() + " User";
  return nametextAry.front();
}

void nametext(const std::string& name) {
  std::erase(nametextAry, name);
  if (!name.empty()) nametextAry.insert(nametextAry.begin(), name);
  if (nametextAry.size() > kMaxNames) nametextAry.resize(kMaxNames);
}

std::string nametextLoadSave() {
  std::string packed;
  for (const std::string& name : nametextAry) {
    // A name too long for one piece is cut so that its piece still fits the field, and
    // at a character's edge, so that it comes back as the name's beginning.
    std::string piece = StringUtils::makePstring(name.size() < kMaxPacked ? name : CutUTF8(name, kMaxPacked - 1));
    if (packed.size() + piece.size() > kMaxPacked) break;
    packed += piece;
  }
  return packed;
}

void nametextLoadSave(std::string_view packed) {
  size_t i = 0;
  while (i < packed.size()) {
    size_t n = uint8_t(packed[i]);
    ++i;
    n = std::min(n, packed.size() - i);
    nametextAry.emplace_back(packed.substr(i, n));
    i += n;
  }
}

}  // namespace Pref
