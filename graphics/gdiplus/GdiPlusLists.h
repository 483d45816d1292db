#pragma once
// The packed lists GDI+ takes, each built in a block of its own for one call: 8 bytes a
// point (X, Y), 16 a rectangle (X, Y, Width, Height), 4 an integer of a flat coordinate
// array. A count comes from the caller: one below 0 or beyond GDI+'s 32-bit count is
// refused with status 2 before any block is made, and one beyond the array raises
// out-of-bounds before GDI+ is called, so GDI+ never reads past what was given.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/GdiPlusPoint.h"
#include "core/GdiPlusPointF.h"
#include "core/GdiPlusRect.h"
#include "core/GdiPlusRectF.h"
#include "platform/base/MemoryBlock.h"

namespace GdiList {
// 0, or 2 for a count GDI+ cannot take.
int32_t CheckCount(int64_t count);
// Raises nil-object for a missing array (count 1 or more) and out-of-bounds for a count
// beyond it.
void CheckArray(const void* array, int64_t size, int64_t count);

fw::MemoryBlock Points(const std::vector<GdiPlusPointF>* points, int64_t count);
fw::MemoryBlock Points(const std::vector<GdiPlusPoint>* points, int64_t count);
fw::MemoryBlock Rects(const std::vector<GdiPlusRectF>* rects, int64_t count);
fw::MemoryBlock Rects(const std::vector<GdiPlusRect>* rects, int64_t count);
fw::MemoryBlock Singles(const std::vector<float>* values, int64_t count);
// The whole flat array, each integer cut to 32 bits.
fw::MemoryBlock Coordinates(const std::vector<int64_t>* values);

// Appends point i of a list GDI+ wrote, read at byte at: two singles, or two 32-bit integers.
void AppendPoint(std::vector<GdiPlusPointF>& out, const fw::MemoryBlock& list, int64_t at);
void AppendPoint(std::vector<GdiPlusPoint>& out, const fw::MemoryBlock& list, int64_t at);

// The zero-ended UTF-16 copy of a text GDI+ reads (bad bytes become U+FFFD).
fw::MemoryBlock WideCopy(const std::string& text);
// UTF-8 of UTF-16 text GDI+ wrote: a pair of surrogates is one character, a lone one U+FFFD.
std::string Utf8(std::u16string_view text);

// Builds block from list with count checked first: 0 or the status 2 for the call.
template <typename T>
int32_t Build(fw::MemoryBlock& block, const std::vector<T>* list, int64_t count) {
  if (int32_t s = CheckCount(count)) return s;
  if constexpr (std::is_same_v<T, GdiPlusRectF> || std::is_same_v<T, GdiPlusRect>)
    block = Rects(list, count);
  else if constexpr (std::is_same_v<T, float>)
    block = Singles(list, count);
  else
    block = Points(list, count);
  return 0;
}
}  // namespace GdiList
