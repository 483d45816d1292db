#pragma once
// Smiley faces: 13 faces in 16 colours cut from one smiley-set sheet (44 x 44 cells on a
// 45-pixel grid), each handled like a prop under a reserved id (face + 13 x colour − 2³¹)
// and checksum (that index + 1). The set's faces are imported into the prop bag at
// start-up and read back from there; a room's user builds its own face from the sheet.
// These live in props/ rather than beside the preferences because they need the bag and
// the pictures, which the core layer cannot include.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"

class MyPicture;

namespace PropM {

// The synthetic prop id of a face and colour (no range check).
int64_t givesmiley(int64_t face, int64_t colour);
// One face cut from the current set as a new 44 x 44 picture; nil when no set is found,
// it is no picture, or the cell does not lie wholly inside it.
std::shared_ptr<MyPicture> BuildSmileyFromSet(int64_t face, int64_t colour);
// The face from the prop cache, else from the bag, else the failure placeholder; never nil.
std::shared_ptr<MyPicture> GetSmiley(uint8_t face, uint8_t colour);
// Set by the "~xt smiley" chat command: the next bag read of GetSmiley fails with IO 131.
extern bool simulateGetSmileyIOOnNext;

// The set file: the chosen name in "Smiley Sets" beside the interface graphics, in the
// folder above them, or in their "Resources", else "defaultsmileys.png" in those places.
// usedDefault tells that the chosen name was not found. Nil when nothing is there.
fw::FolderItem FindSmileySet(const std::string& name, bool* usedDefault = nullptr);
// The "Smiley Sets" folders that exist, in the order FindSmileySet searches them.
std::vector<fw::FolderItem> SmileySetFolders();
// 7744 bytes of the cell of this face and colour (4 a pixel: blue, green, red, alpha when
// bgra, else red, green, blue, opacity); pixels outside the sheet read transparent black.
std::string SmileyCellPixels(MyPicture& sheet, int64_t face, int64_t colour, bool bgra);
// The top left of a cell on a sheet this wide.
void SmileyCellOrigin(int64_t sheetWidth, int64_t face, int64_t colour, int64_t& x, int64_t& y);

}  // namespace PropM

namespace Pref {
// Finds the set (falling back to, and storing, "defaultsmileys.png") and imports it when
// forced, when its file time changed or when a face is missing from the bag.
void Cachesmileys(bool force);
// Writes the set's 208 faces into the bag, skipping those it already holds identically.
void Cachesmileys(const fw::FolderItem& setFile, bool force);
}  // namespace Pref
