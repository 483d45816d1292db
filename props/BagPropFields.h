#pragma once
// What the prop editors and previews read of one bag record: its name, the flag word at
// 42, the offsets and the image bytes (the payload of a large record), all through the
// store's checked reads, so that a record claiming more than the data file holds, a large
// record whose payload runs past its end, and a legacy record shorter than its head give
// nothing instead of a read past the record.
#include <cstdint>
#include <optional>
#include <string>

namespace PropM {

struct BagPropFields {
  std::string name;  // at most 31 bytes, as stored
  int64_t flags = 0;  // signed, as stored
  int64_t offX = 0, offY = 0;
  bool large = false;  // flags 0x400 or 0x800: offsets and payload from the large layout
  std::string data;    // the encoded image
};

// Nothing for an index outside the bag or a record the store refuses.
std::optional<BagPropFields> ReadBagPropFields(int64_t index);

}  // namespace PropM
