#pragma once
// One row of the avatar macros list: the outfit of a macro slot drawn as the room shows it,
// read afresh from the macro file and the bag's records at every paint (nothing cached):
// the smiley unless a head prop hides it, each prop at its offsets around the face at
// (87, 87), and the name-tag decoration in the box 55, 120, 110 × 16.
//
// Edges: a prop the bag lacks, a record whose lengths do not add up (a large-format
// payload claiming more than the record holds) or a picture that does not decode is
// skipped; a slot past the file's end reads as zeros. An I/O failure ends the row early,
// is written to the crash ring under "BAG" and answers false.
#include <cstdint>

namespace fw {
class Graphics;
}

namespace MacroPreview {
constexpr int64_t kOrigin = 87;
constexpr int64_t kTagLeft = 55, kTagTop = 120, kTagWidth = 110, kTagHeight = 16;

// Paints slot `row` into g (a 220 × 220 cell); false when a failure cut it short.
bool Paint(fw::Graphics& g, int64_t row);
// The crash-ring line of a row whose paint met an I/O failure.
void LogIOFailure(int64_t row);
}  // namespace MacroPreview
