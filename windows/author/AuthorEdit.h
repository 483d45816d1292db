#pragma once
// What the authoring window's pages come to, over plain values: the spot and room records
// an apply writes, the rank commands, the server's room list, the picture rows and the
// layout arithmetic. The window reads its controls, hands them here and writes the results
// back, so every rule is tested without a window.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/MemoryBlock.h"

class DoorInfo;
class PictureInfo;

namespace AuthorEdit {

// ---- numbers typed into the integer fields
// The text read as a decimal number and truncated toward zero (text that is no number
// reads 0); nullopt when that lies outside lo..hi, so an id can never wrap in 16 bits.
std::optional<int64_t> FieldNumber(std::string_view text, int64_t lo, int64_t hi);
constexpr int64_t kWireMin = -32768, kWireMax = 32767;
// The destination number the popup rows are matched with (any size; never wraps).
int64_t DestinationNumber(std::string_view text);
// The row a loader selects (the last row whose tag matches; -1 none) and the one typing
// selects (the first).
int64_t LastRowTagged(const std::vector<int64_t>& tags, int64_t number);
int64_t FirstRowTagged(const std::vector<int64_t>& tags, int64_t number);

// ---- spot apply
// options1, 3, 4, 5, 7, 8 and 9, in the page's order.
constexpr int64_t kOptionFlags[7] = {2, 8, 16, 32, 128, 256, 512};
// The flags word from the layer row (0 nothing, 1 name tags, 2 props, 3 all) and the boxes;
// every other bit is cleared.
int64_t SpotFlags(int64_t layerRow, const std::array<bool, 7>& options);
uint8_t DrawLayerOf(int64_t flags);
// The corner count typed, held to 0..32, and the text the field then shows (empty: the
// text stays as typed).
struct Corners {
  int64_t count;
  std::string shown;
};
Corners CornersFrom(std::string_view text);
// Corners added below the first one, 7 pixels apart, or taken from the end.
void SetCornerCount(std::vector<int64_t>& points, int64_t count);

// One row of the picture list: a state of the spot.
struct PicRow {
  std::string name;
  int64_t transparency { -1 };
  int64_t x { 0 }, y { 0 };
};
// Picture names compare with letter case ignored, here and in the thumbnail cache.
bool SameName(std::string_view a, std::string_view b);
std::string NoPictureName();  // "<none>" in the interface language
bool IsNoPicture(std::string_view name);
using Pictures = std::vector<std::shared_ptr<PictureInfo>>;
using Spots = std::vector<std::shared_ptr<DoorInfo>>;
// Every row's name gets a room picture (new ones appended, from the last row up, each with
// the smallest free id), and the rows' transparencies go to them.
void addpicture(Pictures& pictures, const std::vector<PicRow>& rows);
// The spot's states, one per row and matching picture.
void addremovestate(const Pictures& pictures, DoorInfo& spot, const std::vector<PicRow>& rows);
// Pictures that no state of any spot shows leave the list.
bool picInUse(const Spots& spots, int64_t pictureId);
void removepicture(Pictures& pictures, const Spots& spots);

// ---- the picture list
// A typed transparency: nullopt leaves the row as it was; a number outside -1..255 is -1.
std::optional<int64_t> TransparencyFrom(std::string_view text);
std::string PicTransText(int64_t value);
struct Box {
  int64_t x, y, w, h;
};
// The whole picture scaled into a square of the side, centred, never thinner than 1.
Box Fit(int64_t side, int64_t width, int64_t height, int64_t left, int64_t top);
struct PicPage {
  int64_t side, previewHeight, listLeft, listWidth;
};
PicPage LayoutPicPage(int64_t windowWidth, int64_t listHeight);

// ---- room page
int64_t RoomPageHeight(bool ranks);
// CheckBox1 ... CheckBox8 in their order (values 2, 4, 64, 16, 32, 128, 256, 512).
int64_t RoomFlags(bool lock, const std::array<bool, 8>& boxes, int64_t oldFlags);
int64_t FreezeRank(bool frozen, int64_t row);
// The talk lines after a room save: the changed ranks, then "'propranks".
std::vector<std::string> RankCommands(int64_t dropRank, int64_t freezeRank, int64_t roomDrop, int64_t roomFreeze);
// The rank controls as shown, and what a server report turns them into (choices the
// operator changed since the last report stay).
struct RankControls {
  int64_t dropRow { 0 };
  bool frozen { false };
  int64_t freezeRow { 3 };
};
RankControls RanksArrived(RankControls shown, int64_t previousDrop, int64_t previousFreeze, int64_t roomDrop,
                          int64_t roomFreeze);

// ---- the server's room list as stored ('rLst', header included)
struct RoomEntry {
  int64_t id;
  std::string name;
};
// Entries past the end of the message are not read: a count beyond it stops there.
std::vector<RoomEntry> ReadRoomList(const fw::MemoryBlock& message, const std::string& encoding);

}  // namespace AuthorEdit
