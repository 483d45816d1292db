#pragma once
// A classic prop file written byte by byte in either byte order: header, data area (the
// props, then the favourites list), index header, table descriptor, the prop table with the
// favourites record behind it, and the name list. Overrides make the damaged cases.
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/BagFiles.h"

namespace kc_test {

namespace bf = kc_test::bagfiles;

struct ClassicProp {
  int32_t id;
  uint32_t crc;
  std::string name;  // empty: no name (position -1)
  int16_t flags;
  std::string image;  // as stored: compressed already when the flags say so
  int32_t sizeOverride = -1;
};

struct ClassicFile {
  bool little = true;
  std::vector<ClassicProp> props;
  std::vector<std::pair<int32_t, uint32_t>> favs;
  int32_t countOverride = INT32_MIN, favLengthOverride = INT32_MIN, headerField0 = 0;

  std::string w32(int64_t v) const {
    const auto u = uint32_t(v);
    return little ? std::string {char(u), char(u >> 8), char(u >> 16), char(u >> 24)} : bf::BE32(u);
  }
  std::string w16(uint16_t v) const { return little ? std::string {char(v), char(v >> 8)} : bf::BE16(v); }

  std::string bytes() const {
    std::string data, names;
    std::vector<int64_t> dataPos, namePos;
    for (const auto& p : props) {
      dataPos.push_back(int64_t(data.size()));
      data += w16(44) + w16(44) + w16(0) + w16(0) + w16(0) + w16(uint16_t(p.flags)) + p.image;
      namePos.push_back(p.name.empty() ? -1 : int64_t(names.size()));
      if (!p.name.empty()) names += char(p.name.size()) + p.name;
    }
    const int64_t favAt = int64_t(data.size());
    for (const auto& [id, crc] : favs) data += w32(id) + w32(crc);
    const int64_t index = 16 + int64_t(data.size());
    const int64_t count = countOverride != INT32_MIN ? countOverride : int64_t(props.size());
    std::string table;
    for (size_t i = 0; i < props.size(); ++i) {
      const auto& p = props[i];
      const int64_t size = p.sizeOverride >= 0 ? p.sizeOverride : 12 + int64_t(p.image.size());
      table += w32(p.id) + w32(0) + w32(dataPos[i]) + w32(size) + w32(0) + w32(namePos[i]) + w32(0) + w32(p.crc);
    }
    const int64_t favLen = favLengthOverride != INT32_MIN ? favLengthOverride : int64_t(favs.size()) * 8;
    table += w32(0) + w32(0) + w32(favAt) + w32(favLen) + w32(0) + w32(0) + w32(0) + w32(0);
    const int64_t descAt = 24, tableAt = 24 + 24, namesAt = tableAt + int64_t(table.size());
    std::string out = w32(0) + w32(0) + w32(index) + w32(0) + data;
    out += w32(headerField0) + w32(0) + w32(0) + w32(descAt) + w32(tableAt) + w32(namesAt);
    out += w32(0) + w32(count) + w32(0) + std::string(12, '\0');
    return out + table + names;
  }
};

}  // namespace kc_test
