#pragma once
// A prop bag folder written byte by byte, as the store keeps it: the data file of records,
// its 16-byte big-endian index, the macro file, the version byte and one ".favs" file per
// category. Props are 44 × 44 pictures in the 32-bit format (stored inflated in the bag),
// one colour each, so a drawn cell is known by its colour.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kc_test::bagfiles {

namespace fs = std::filesystem;

struct Prop {
  Prop() = default;
  Prop(std::string n, int32_t i, uint32_t c, uint8_t red, uint8_t green, uint8_t blue)
      : name(std::move(n)), id(i), crc(c), r(red), g(green), b(blue) {}
  std::string name;
  int32_t id = 0;
  uint32_t crc = 0;
  uint8_t r = 0, g = 0, b = 0;
  int16_t flags = 0x100;  // 32-bit format
  std::string data;       // the image data; empty: the solid colour
  int16_t dx = 0, dy = 0;  // the stored offsets (header words 2 and 3)
};

inline std::string BE32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
inline std::string BE16(uint16_t v) { return {char(v >> 8), char(v)}; }

inline std::string Solid32(uint8_t r, uint8_t g, uint8_t b) {
  std::string out;
  out.reserve(7744);
  for (int i = 0; i < 1936; ++i) out += {char(r), char(g), char(b), char(0xFF)};
  return out;
}

// The bag record: the name field (length byte, name, zeros), six header words, the data.
inline std::string Record(const Prop& p) {
  std::string r(32, '\0');
  const std::string name = p.name.substr(0, 31);
  r[0] = char(name.size());
  r.replace(1, name.size(), name);
  r += BE16(44) + BE16(44) + BE16(uint16_t(p.dx)) + BE16(uint16_t(p.dy)) + BE16(0) + BE16(uint16_t(p.flags));
  return r + (p.data.empty() ? Solid32(p.r, p.g, p.b) : p.data);
}

inline void Put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Category {
  std::string file;               // "Trash.favs", "KeldarChat.favs", "2-Hats.favs"
  std::vector<size_t> props;      // indexes into the bag's props, oldest first
};

// Writes bag/ (the "PropBag.bundle" folder) with the props as records in order and the
// categories listing them; returns each prop's record start.
inline std::vector<uint32_t> WriteBag(const fs::path& bag, const std::vector<Prop>& props,
                                      const std::vector<Category>& categories) {
  std::string data, index;
  std::vector<uint32_t> starts, lengths;
  for (const auto& p : props) {
    const std::string rec = Record(p);
    starts.push_back(uint32_t(data.size()));
    lengths.push_back(uint32_t(rec.size()));
    index += BE32(uint32_t(p.id)) + BE32(p.crc) + BE32(starts.back()) + BE32(lengths.back());
    data += rec;
  }
  Put(bag / "KeldarChat.props", data);
  Put(bag / "KeldarChat.pids", index);
  Put(bag / "macro", "");
  Put(bag / "Version", std::string(1, '\x01'));
  for (const auto& c : categories) {
    std::string favs;
    for (size_t i : c.props)
      favs += BE32(uint32_t(props[i].id)) + BE32(props[i].crc) + BE32(starts[i]) + BE32(lengths[i]);
    Put(bag / c.file, favs);
  }
  return starts;
}

// The ids a ".favs" file lists, in order.
inline std::vector<int32_t> FavIds(const fs::path& file) {
  const std::string bytes = Read(file);
  std::vector<int32_t> ids;
  for (size_t at = 0; at + 16 <= bytes.size(); at += 16) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    ids.push_back(int32_t(v));
  }
  return ids;
}

}  // namespace kc_test::bagfiles
