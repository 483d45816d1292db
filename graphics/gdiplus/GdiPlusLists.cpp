/*
 * Turns lists and texts into the byte blocks GDI+ reads, and turns what GDI+ wrote back into
 * points and UTF-8. The packers for points, rectangles and singles share one loop, which checks
 * the array against the count before it makes a block and then lets a small writer place one
 * element at its byte offset. Callers pass the count through CheckCount first, as the header's
 * Build does, because the loop itself only compares it with the list.
 */
#include "graphics/gdiplus/GdiPlusLists.h"

#include <cstring>
#include <limits>
#include <string>

#include "platform/base/Exceptions.h"

namespace GdiList {
// The temporary UTF-16 copy GDI+ receives (bad bytes become U+FFFD).
std::u16string Utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    // The leading byte tells the sequence's length: E2 shifted right by 4 is 14, so 3 bytes. A
    // stray continuation byte such as 82, or a sequence cut off by the text's end, yields one
    // U+FFFD and moves on by a single byte.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      ++i;
    } else {
      // The mask strips the length bits: for E2 82 AC it is 0x7F >> 3 = 0x0F, leaving 2, and the
      // two 6-bit steps give 0x82 and then 0x20AC.
      cp = n == 1 ? c : c & (0x7F >> n);
      for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += n;
    }
    // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and whose lower ten bits
    // 0x200 give DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

fw::MemoryBlock WideCopy(const std::string& text) {
  const std::u16string copy = Utf16(text);
  // The extra unit is for the ending zero, so "ab" takes 6 bytes of which 4 are copied; the last
  // two keep what a new block holds.
  fw::MemoryBlock block(int64_t(copy.size() + 1) * 2);
  std::memcpy(block.Data(), copy.data(), copy.size() * 2);
  return block;
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // The index moves on inside the expression, so the loop doesn't meet the low half again.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3F)), out += char(0x80 | ((cp >> 6) & 0x3F)),
          out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

int32_t CheckCount(int64_t count) { return count < 0 || count > std::numeric_limits<int32_t>::max() ? 2 : 0; }

// Both size and count are numbers of elements, not bytes; a count of 0 passes even with no array.
void CheckArray(const void* array, int64_t size, int64_t count) {
  if (count > 0 && !array) throw fw::NilObjectException("No list for GDI+");
  if (count > size) throw fw::OutOfBoundsException("The count runs past the list's end");
}

namespace {
template <typename T, typename W>
fw::MemoryBlock Packed(const std::vector<T>* list, int64_t count, int64_t each, W write) {
  CheckArray(list, list ? int64_t(list->size()) : 0, count);
  fw::MemoryBlock block(count * each);
  for (int64_t i = 0; i < count; ++i) write(block, i * each, (*list)[size_t(i)]);
  return block;
}
// Copies a value's own storage whole; one without storage leaves its bytes unwritten.
template <typename T>
void CopyStorage(fw::MemoryBlock& block, int64_t at, const T& v) {
  fw::MemoryBlock own = v.Operator_Convert();
  if (!own.IsNil()) std::memcpy(block.Data() + at, own.Data(), size_t(own.Size()));
}
}  // namespace

fw::MemoryBlock Points(const std::vector<GdiPlusPointF>* points, int64_t count) {
  return Packed(points, count, 8, [](fw::MemoryBlock& b, int64_t at, const GdiPlusPointF& p) {
    if (p.IsNil()) throw fw::NilObjectException("A missing point in a GDI+ list");
    b.SetSingleValue(at, p.X());
    b.SetSingleValue(at + 4, p.Y());
  });
}
fw::MemoryBlock Points(const std::vector<GdiPlusPoint>* points, int64_t count) {
  return Packed(points, count, 8, [](fw::MemoryBlock& b, int64_t at, const GdiPlusPoint& p) {
    if (p.IsNil()) throw fw::NilObjectException("A missing point in a GDI+ list");
    b.SetInt32Value(at, int32_t(p.X()));
    b.SetInt32Value(at + 4, int32_t(p.Y()));
  });
}
// A nil rectangle doesn't raise here, as a nil point does above.
fw::MemoryBlock Rects(const std::vector<GdiPlusRectF>* rects, int64_t count) {
  return Packed(rects, count, 16, CopyStorage<GdiPlusRectF>);
}
fw::MemoryBlock Rects(const std::vector<GdiPlusRect>* rects, int64_t count) {
  return Packed(rects, count, 16, CopyStorage<GdiPlusRect>);
}
fw::MemoryBlock Singles(const std::vector<float>* values, int64_t count) {
  return Packed(values, count, 4, [](fw::MemoryBlock& b, int64_t at, float v) { b.SetSingleValue(at, v); });
}
fw::MemoryBlock Coordinates(const std::vector<int64_t>* values) {
  if (!values) throw fw::NilObjectException("No coordinates for GDI+");
  fw::MemoryBlock block(int64_t(values->size()) * 4);
  for (size_t k = 0; k < values->size(); ++k) block.SetInt32Value(int64_t(k) * 4, int32_t((*values)[k]));
  return block;
}
void AppendPoint(std::vector<GdiPlusPointF>& out, const fw::MemoryBlock& list, int64_t at) {
  out.emplace_back(list.SingleValue(at), list.SingleValue(at + 4));
}
void AppendPoint(std::vector<GdiPlusPoint>& out, const fw::MemoryBlock& list, int64_t at) {
  out.emplace_back(int64_t(list.Int32Value(at)), int64_t(list.Int32Value(at + 4)));
}

}  // namespace GdiList
