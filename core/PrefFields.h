#pragma once
// The settings record as data: one row per value of the fixed part and one per entry of the
// tagged block, in the order the writer lays them down. The reader and the writer both walk
// these rows, so the two cannot drift apart.
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "core/Pref.h"

namespace PrefFields {

// How a value sits in the record (big-endian).
enum class Enc : uint8_t {
  Bool, U8, I8, U16, I16, I32, I64, Double,
  RGB,     // three bytes red, green, blue
  PStr,    // length byte, then the bytes
  XY,      // i16 values into consecutive elements of a place
  Text16,  // i16 length, then the bytes
  Bytes,   // tagged blocks only: the whole value, its length in the entry
  None,    // tagged blocks only: an entry with no value
};

// What a row reads into and writes from. Computed rows name their meaning.
enum class Special : uint8_t {
  None,
  Reserved,      // written as the row's constant, read and dropped
  NameText,      // written empty; a non-empty name read becomes the current name
  PackedNames,   // the recent names, packed
  MenuCheck,     // a menu item's check mark
  SoundVolume,   // 1 + the checked sound-volume step
  VersionText,   // "major.minor.bug", read and dropped
  VersionCode,   // low 16 bits of the version code, read and dropped
  Maximized,     // Pref::Maximized, read also into MaximizedFromFile
  ShowHidden,    // Pref::showHidden, after which hidden rooms and users show
  NamesCheck,    // tag 33: the names check mark, plain
  ApiKey,        // tag 224: written empty, the key lives in the secret store
  ImportSize,    // Pref::importavatarsize, read within 0 to kImportAvatarSizeMax
  ModelName,     // tag 225: a stock model name is cleared
  DirectorySort, // tag 515: written "name" or "pop"
  PaintFont,     // tag 507: a name over 63 bytes is written "Arial"
  SavedTabs,     // tag 733: the tab session payload
};

using Target = std::variant<std::monostate, bool*, uint8_t*, int8_t*, uint16_t*, int64_t*, double*,
                            fw::Color*, std::string*, Pref::Place*>;

enum Flag : uint16_t {
  Inverted = 1 << 0,     // the record holds the opposite
  IgnoredOnRead = 1 << 1,  // read and dropped (a copy carried elsewhere)
  EndGuard = 1 << 2,     // the record may end before this row: then reading stops, not fails
  TopLeftOnly = 1 << 3,  // a place written whole but read as top and left, size 0
  ReadOnly = 1 << 4,     // tagged blocks: an older tag that is read but never written
  SkipEmpty = 1 << 5,    // tagged blocks: left out when the text is empty or over maxLength
};

struct Field {
  Enc enc;
  Target target {};
  Special special = Special::None;
  uint16_t flags = 0;
  int16_t bias = 0;        // stored as value - bias, read as byte + bias
  uint8_t first = 0;       // XY: first element
  uint8_t count = 0;       // XY: number of i16 values; Reserved U8/I16: how many
  const char* item = nullptr;  // MenuCheck: the menu item; Reserved: ignored
  int64_t constant = 0;    // Reserved: the value written
};

// Checks applied to a tagged value just read (a number or a text).
using NumberCheck = int64_t (*)(int64_t);
using TextCheck = void (*)(std::string&);

struct Entry {
  uint16_t tag;
  Field field;
  uint16_t needs = 0;        // smallest length read; shorter values are skipped
  uint16_t maxLength = 0;    // text read only when the length is at most this (0: any)
  NumberCheck check = nullptr;
  TextCheck textCheck = nullptr;
  double doubleMin = 0, doubleMax = 0;  // Double: outside gives doubleReset
  double doubleReset = 0;
  uint16_t writeMax = 0;     // SkipEmpty: longest text written
};

std::span<const Field> FixedPart();
std::span<const Entry> TaggedBlock();
// The old untagged tail some records carry instead of a tagged block.
std::span<const Entry> UntaggedTail();

// Bytes a fixed-size row takes; 0 for the ones with a length of their own.
int64_t FixedWidth(const Field& f);

}  // namespace PrefFields
