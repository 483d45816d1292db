#pragma once
// The layout helper's box of a spot (the bounding rectangle of its outline in room
// pixels) and the arithmetic of its four number fields, over plain values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DoorInfo;

namespace LayoutBox {

struct Box {
  int64_t left { 0 }, top { 0 }, width { 0 }, height { 0 };
};
// Nothing for no spot or one without a whole corner; an unpaired last element is ignored.
std::optional<Box> BoxOf(const DoorInfo* spot);
// A field's number: the whole trimmed text a number, cut toward zero (held as a double
// first, so "9e99" cannot overflow); nothing for an empty or non-numeric text.
std::optional<int64_t> FieldValue(std::string_view text);
// Up or Down in a field: the leading number (0 when there is none) stepped by 1, or 10
// with Shift; a width or height never below 4.
int64_t ArrowValue(std::string_view text, bool up, bool shift, bool isSize);
// "~doorsize id width height left top".
std::string DoorSizeCommand(int64_t spotId, const Box& box);
// The left (or top) that centres the size on the picture, cut toward zero.
int64_t Centred(int64_t pictureSize, int64_t size);

}  // namespace LayoutBox
