#pragma once
// What the bag windows do to the bag's categories: reordering props within one, moving and
// copying props between two, inserting dropped props, new categories with "NewN" names.
// Each works on positions a drag or a selection recorded together with the props' ids and
// checksums, so that a category changed meanwhile (a refresh, a purge, a web prop arriving
// during a drag's nested loop) is never edited at the wrong place: a position that no longer
// holds its prop is found again by id and checksum, or skipped.
//
// Edges: a category whose file could not be read refuses every rewrite (PropCatagory), and
// a move takes out of the source only what the target holds afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MyPicture;

namespace PropM {

class PropCatagory;

// A prop as a drag or a selection recorded it.
struct BagEntryRef {
  int64_t position = -1;
  int32_t id = 0;
  uint32_t crc = 0;
};

// The entries of the category in the order given, each at its recorded position when it
// still holds that prop, else at the first other position holding it; missing ones left out.
std::vector<int64_t> CurrentPositions(const PropCatagory& category, const std::vector<BagEntryRef>& entries);
// The refs of the category's props at these positions.
std::vector<BagEntryRef> RefsAt(const PropCatagory& category, const std::vector<int64_t>& positions);

// Moves the entries to stand at insertAt (a position of the category as it is now; the moved
// props keep their order and end at insertAt counted without them), then rewrites the file.
// Returns the positions the moved props now hold.
std::vector<int64_t> MoveWithinCategory(PropCatagory& category, const std::vector<BagEntryRef>& entries, int64_t insertAt);

// Appends each entry the target does not list yet (through the bag's index); with
// skipListed false, those too. Returns how many the target took.
int64_t CopyToCategory(const std::vector<BagEntryRef>& entries, PropCatagory& target, bool skipListed = true);

// Copies (skipListed as for CopyToCategory), then takes out of the source the entries the
// target now lists and those whose prop the bag index lacks, and rewrites the source.
// Returns how many left the source.
int64_t MoveToCategory(PropCatagory& source, const std::vector<BagEntryRef>& entries, PropCatagory& target,
                       bool skipListed = true);

// Takes the entries out (found again by id and checksum) and rewrites the file. Returns
// how many left.
int64_t RemoveFromCategory(PropCatagory& category, const std::vector<BagEntryRef>& entries);

// Inserts each prop the bag holds at the same position (from another window or the room), so
// they stand there in reverse order; a prop the category lists already is entered again (the
// callers refuse such drops first). Rewrites the file. Returns how many were inserted.
int64_t InsertIntoCategory(PropCatagory& category, const std::vector<BagEntryRef>& entries, int64_t at);

// A copy of the prop at the position under a new id, entered right after it. Nothing is
// written when the record cannot be had whole; the result says why.
enum class DuplicateResult { Done, Missing, Size, Read, ShortRead, NoId };
struct Duplicated {
  DuplicateResult result = DuplicateResult::Missing;
  int64_t newId = 0;
  std::string error;  // the read failure's message
};
Duplicated DuplicateEntry(PropCatagory& category, int64_t position);

// A frame of combine mode: the record's picture on a clear 220 × 220 picture at origin plus
// its stored offsets. None when the record is not a readable prop. The default window puts
// the offsets at 89 (they carry the room's +21, so a prop with offsets 0, 0 sits as it does
// in the room); the classic window at the frame's centre, so a 44 × 44 prop with offsets
// -22, -22 lies centred.
constexpr int64_t kFrameOriginDefault = 89, kFrameOriginClassic = 110;
std::shared_ptr<MyPicture> FrameFromRecord(int64_t bagIndex, int64_t origin);
// The frames of the picks in pick order, skipping those that give none; at most as many as
// the animated prop editor holds.
constexpr size_t kMaxCombineFrames = 180;
std::vector<std::shared_ptr<MyPicture>> CombineFrames(const PropCatagory& category, const std::vector<int64_t>& picks,
                                                      int64_t origin);

// Whether two category names are one: trimmed, without regard to letter case. Every window
// that names categories compares by this one rule.
bool SameCategoryName(const std::string& a, const std::string& b);
// "New1", "New2" ... in the interface language: the first such name no category has
// (compared as SameCategoryName).
std::string UniqueCategoryName(const std::vector<std::string>& taken);
// A new empty user category at the end of the list ("<index>-<name>.favs" in the bag folder).
std::shared_ptr<PropCatagory> AddCategory(const std::string& name);

}  // namespace PropM
