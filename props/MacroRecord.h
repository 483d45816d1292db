#pragma once
// The avatar macros of the prop bag's "macro" file: 48 slots of 42 bytes each, big-endian:
// nine prop ids (0 ends the list), the face, its colour, and the name-tag decoration.
#include <cstdint>
#include <vector>

namespace fw {
class BinaryStream;
}

namespace PropM {

constexpr int64_t kMacroSlots = 48;
constexpr int64_t kMacroRecordBytes = 42;
constexpr int64_t kMacroProps = 9;

// Writes slot's record: the first nine ids (zeros after them), the face and colour unless
// the face is negative (then the stored ones stay), the decoration at byte 38; then flushes.
// Every id the bag holds is filed in the current category. A slot outside 0..47 writes
// nothing. I/O errors pass to the caller.
void SaveToMacro(fw::BinaryStream& stream, int64_t slot, const std::vector<int64_t>& props, int8_t face,
                 int8_t colour, int64_t decoration);

}  // namespace PropM
