/*
 * Carries brush, pen, line cap, string format, font and path operations over to GDI+. A method
 * looks up its row in a member table, packs its arguments and makes the call, and the GDI+ status
 * decides what the caller gets. Lists travel in byte blocks that a lambda fills during CallListed,
 * so an argument holds the address of a block that is still unmade when the argument is written.
 * Results arrive in local handles, numbers or blocks and are copied out afterwards. Generic string
 * formats, generic font families and the installed font collection are kept at file scope and
 * shared between callers.
 */
#include "graphics/gdiplus/GdiPlusTools.h"

#include <algorithm>

#include "graphics/gdiplus/GdiPlusImaging.h"
#include "platform/base/Exceptions.h"

// The flag is set only when CallListed gets as far as running the lambda, which tells a call
// turned away earlier from one that went on to GDI+. In the first case the caller's colour stays
// as it was. The local starts at 0, so with whateverTheStatus set, a failed call that wrote
// nothing still stores colour 0.
int32_t GdiPlusBrush::ReadColour(const GdiMember& row, GdiPlusColor* colour, bool whateverTheStatus) {
  uint32_t argb = 0;
  bool reached = false;
  const int32_t s = CallListed(row, {GdiArg::Addr(colour ? &argb : nullptr)}, [&] {
    reached = true;
    return 0;
  });
  if (reached && (whateverTheStatus || s == 0)) colour->SetValue(argb);
  return s;
}

// There are three outcomes. If the lambda never ran, target is left alone; if it ran and the
// status isn't 0, target is emptied, so a brush held there before is let go; on 0 target gets a
// new brush around the cloned handle.
int32_t GdiPlusBrush::Clone(std::shared_ptr<GdiPlusBrush>& target) {
  int64_t handle = 0;
  bool reached = false;
  const int32_t s = CallListed(GdiRow(kBrushMembers, "Clone"), {GdiArg::Addr(&handle)}, [&] {
    reached = true;
    return 0;
  });
  if (!reached) return s;
  target = s == 0 ? std::shared_ptr<GdiPlusBrush>(new GdiPlusBrush(handle, 0)) : nullptr;
  return s;
}

// Passing true means the caller's colour is overwritten even when GDI+ reports an error.
int32_t GdiPlusSolidBrush::GetColor(GdiPlusColor* c) { return ReadColour(GdiRow(kBrushMembers, "GetColor"), c, true); }

// GDI+ writes the new brush straight into mHandle, whose address goes last. The number given to
// GdiRow tells this overload's row from the other constructors' rows, so row and argument list
// have to be changed together.
GdiPlusTextureBrush::GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode) {
  Call(GdiRow(kBrushMembers, "Constructor", 3), {GdiArg::Obj(image), GdiArg::I(wrapMode), GdiArg::Addr(&mHandle)});
}

// The rectangle is spread into four separate arguments because these flat GDI+ functions take x,
// y, width and height one by one. The overloads differ only in the second place, which holds
// either the image attributes or the wrap mode, so that argument arrives ready made.
template <typename R>
void GdiPlusTextureBrush::Make(const GdiMember& row, const GdiPlusImage* image, GdiArg second, const R& rect) {
  const auto c = GdiRectArgs(rect);
  Call(row, {GdiArg::Obj(image), second, c[0], c[1], c[2], c[3], GdiArg::Addr(&mHandle)});
}
GdiPlusTextureBrush::GdiPlusTextureBrush(const GdiPlusImage* image, const GdiPlusRect& rect,
                                         const GdiPlusImageAttributes* attributes) {
  Make(GdiRow(kBrushMembers, "Constructor", 4), image, GdiArg::Obj(attributes), rect);
}
GdiPlusTextureBrush::GdiPlusTextureBrush(const GdiPlusImage* image, const GdiPlusRectF& rect,
                                         const GdiPlusImageAttributes* attributes) {
  Make(GdiRow(kBrushMembers, "Constructor", 5), image, GdiArg::Obj(attributes), rect);
}
GdiPlusTextureBrush::GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode, const GdiPlusRect& rect) {
  Make(GdiRow(kBrushMembers, "Constructor", 6), image, GdiArg::I(wrapMode), rect);
}
GdiPlusTextureBrush::GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode, const GdiPlusRectF& rect) {
  Make(GdiRow(kBrushMembers, "Constructor", 7), image, GdiArg::I(wrapMode), rect);
}
GdiPlusTextureBrush::GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode, int64_t x, int64_t y, int64_t w,
                                         int64_t h) {
  Call(GdiRow(kBrushMembers, "Constructor", 8), {GdiArg::Obj(image), GdiArg::I(wrapMode), GdiArg::I(x), GdiArg::I(y),
                                                 GdiArg::I(w), GdiArg::I(h), GdiArg::Addr(&mHandle)});
}
GdiPlusTextureBrush::GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode, float x, float y, float w,
                                         float h) {
  Call(GdiRow(kBrushMembers, "Constructor", 9), {GdiArg::Obj(image), GdiArg::I(wrapMode), GdiArg::F(x), GdiArg::F(y),
                                                 GdiArg::F(w), GdiArg::F(h), GdiArg::Addr(&mHandle)});
}

std::shared_ptr<GdiPlusImage> GdiPlusTextureBrush::GetImage() {
  int64_t image = 0;
  // Only a status of 0 leads to a wrapper, so a failed call gives null rather than an image
  // without a handle.
  if (Call(GdiRow(kBrushMembers, "GetImage"), {GdiArg::Addr(&image)}) != 0) return nullptr;
  return GdiPlusImage::Wrap(image, mLastResult);
}
// GDI+ fills the matrix object that the caller passes in, so it has to exist beforehand; the
// return value is only the status.
int32_t GdiPlusTextureBrush::GetTransform(GdiPlusMatrix* matrix) {
  return Call(GdiRow(kBrushMembers, "GetTransform"), {GdiArg::Obj(matrix)});
}
int32_t GdiPlusTextureBrush::SetTransform(const GdiPlusMatrix* matrix) {
  return Call(GdiRow(kBrushMembers, "SetTransform"), {GdiArg::Obj(matrix)});
}
int32_t GdiPlusTextureBrush::MultiplyTransform(const GdiPlusMatrix* matrix, int32_t order) {
  return Call(GdiRow(kBrushMembers, "MultiplyTransform"), {GdiArg::Obj(matrix), GdiArg::I(order)});
}

// Builds the argument list in the order the flat functions expect: the geometry, both colours, the
// overload's own values and last the address for the new handle. Two points with a wrap mode give
// six arguments; a rectangle with angle, scalable flag and wrap mode gives seven. Without b the
// second block is left out altogether, not passed as a null.
template <typename V>
void GdiPlusLinearGradientBrush::Make(const GdiMember& row, const V& a, const V* b, const GdiPlusColor* c1,
                                      const GdiPlusColor* c2, std::initializer_list<GdiArg> rest) {
  fw::MemoryBlock first = GdiBlockOf(a);
  fw::MemoryBlock second = b ? GdiBlockOf(*b) : fw::MemoryBlock();
  // The arguments point at the local blocks, which therefore have to live until the call below is
  // over. A nil point or rectangle is passed on flagged as missing.
  std::vector<GdiArg> args = {GdiArg::Block(&first, first.IsNil())};
  if (b) args.push_back(GdiArg::Block(&second, second.IsNil()));
  args.push_back(GdiArg::Colour(c1));
  args.push_back(GdiArg::Colour(c2));
  args.insert(args.end(), rest);
  args.push_back(GdiArg::Addr(&mHandle));
  Call(row, std::span<const GdiArg>(args), nullptr, nullptr, nullptr);
}

GdiPlusLinearGradientBrush::GdiPlusLinearGradientBrush(const GdiPlusPoint& p1, const GdiPlusPoint& p2,
                                                       const GdiPlusColor* c1, const GdiPlusColor* c2) {
  // The 0 stands where the next overload passes its wrapMode: this constructor offers no choice of
  // wrap mode and fixes it at 0.
  Make(GdiRow(kLineBrushMembers, "Constructor"), p1, &p2, c1, c2, {GdiArg::I(0)});
}
GdiPlusLinearGradientBrush::GdiPlusLinearGradientBrush(const GdiPlusPointF& p1, const GdiPlusPointF& p2,
                                                       const GdiPlusColor* c1, const GdiPlusColor* c2, int32_t wrapMode) {
  Make(GdiRow(kLineBrushMembers, "Constructor", 2), p1, &p2, c1, c2, {GdiArg::I(wrapMode)});
}
GdiPlusLinearGradientBrush::GdiPlusLinearGradientBrush(const GdiPlusRect& rect, const GdiPlusColor* c1,
                                                       const GdiPlusColor* c2, int32_t mode) {
  // The template argument is spelled out because a plain nullptr gives the compiler no type to
  // deduce for b. The last 0 is again a fixed wrap mode.
  Make<GdiPlusRect>(GdiRow(kLineBrushMembers, "Constructor", 3), rect, nullptr, c1, c2, {GdiArg::I(mode), GdiArg::I(0)});
}
GdiPlusLinearGradientBrush::GdiPlusLinearGradientBrush(const GdiPlusRect& rect, const GdiPlusColor* c1,
                                                       const GdiPlusColor* c2, float angle, bool scalable) {
  // GDI+ takes the flag as a 32-bit BOOL, hence the 1 or 0 in place of a bool.
  Make<GdiPlusRect>(GdiRow(kLineBrushMembers, "Constructor", 4), rect, nullptr, c1, c2,
                    {GdiArg::F(angle), GdiArg::I(scalable ? 1 : 0), GdiArg::I(0)});
}
GdiPlusLinearGradientBrush::GdiPlusLinearGradientBrush(const GdiPlusRectF& rect, const GdiPlusColor* c1,
                                                       const GdiPlusColor* c2, int32_t mode) {
  Make<GdiPlusRectF>(GdiRow(kLineBrushMembers, "Constructor", 5), rect, nullptr, c1, c2, {GdiArg::I(mode), GdiArg::I(0)});
}
GdiPlusLinearGradientBrush::GdiPlusLinearGradientBrush(const GdiPlusRectF& rect, const GdiPlusColor* c1,
                                                       const GdiPlusColor* c2, float angle, bool scalable) {
  Make<GdiPlusRectF>(GdiRow(kLineBrushMembers, "Constructor", 6), rect, nullptr, c1, c2,
                     {GdiArg::F(angle), GdiArg::I(scalable ? 1 : 0), GdiArg::I(0)});
}

namespace {
// Two blocks of count 4-byte values for GDI+ to fill: 0, or 2 for a count it cannot take.
int32_t MakePair(fw::MemoryBlock& a, fw::MemoryBlock& b, int64_t count) {
  // The count is tested before the multiplication, so a negative count never becomes a block size.
  // With 3 stops each block gets 12 bytes; with 0 both are empty.
  if (int32_t s = GdiList::CheckCount(count)) return s;
  a = fw::MemoryBlock(count * 4);
  b = fw::MemoryBlock(count * 4);
  return 0;
}

// Two count × 4-byte blocks GDI+ fills, read back into both arrays only on status 0.
template <typename First, typename Read>
int32_t ReadPairs(int32_t status, const fw::MemoryBlock& a, const fw::MemoryBlock& b, std::vector<First>* first,
                  std::vector<float>* positions, int64_t count, Read read) {
  if (status != 0) return status;
  // Both arrays are tested before either is cleared, so a missing one raises while the other still
  // has its old contents. As the status comes first, a failed call returns its status even when an
  // array is missing.
  if (!first || !positions) throw fw::NilObjectException("No array for the gradient's blend");
  first->clear();
  positions->clear();
  // The arrays end up with exactly count entries, whatever their length was before. Entry i of
  // both comes from byte i * 4: entry 2 is read at byte 8.
  for (int64_t i = 0; i < count; ++i) {
    first->push_back(read(a, i * 4));
    positions->push_back(b.SingleValue(i * 4));
  }
  return status;
}
}  // namespace

int32_t GdiPlusLinearGradientBrush::GetBlend(std::vector<float>* factors, std::vector<float>* positions, int64_t count) {
  fw::MemoryBlock f, p;
  // The blocks don't exist yet when the arguments are listed; make fills them in during
  // CallListed. The lambda captures them by reference, and that is what lets the addresses in the
  // argument list lead to the finished blocks.
  auto make = [&] { return MakePair(f, p, count); };
  const int32_t s =
      CallListed(GdiRow(kLineBrushMembers, "GetBlend"), {GdiArg::Block(&f), GdiArg::Block(&p), GdiArg::I(count)}, make);
  return ReadPairs(s, f, p, factors, positions, count,
                   [](const fw::MemoryBlock& b, int64_t at) { return b.SingleValue(at); });
}

int32_t GdiPlusLinearGradientBrush::GetInterpolationColors(std::vector<GdiPlusColor>* colours,
                                                           std::vector<float>* positions, int64_t count) {
  fw::MemoryBlock c, p;
  auto make = [&] { return MakePair(c, p, count); };
  const int32_t s = CallListed(GdiRow(kLineBrushMembers, "GetInterpolationColors"),
                               {GdiArg::Block(&c), GdiArg::Block(&p), GdiArg::I(count)}, make);
  // Works as GetBlend does, except that the first block holds a 32-bit ARGB value for each stop,
  // which becomes a colour object on the way out.
  return ReadPairs(s, c, p, colours, positions, count,
                   [](const fw::MemoryBlock& b, int64_t at) { return GdiPlusColor(b.UInt32Value(at)); });
}

int32_t GdiPlusLinearGradientBrush::GetLinearColors(std::vector<GdiPlusColor>& colours) {
  // GDI+ writes two 32-bit colours here, at bytes 0 and 4. The caller's list is replaced only
  // after status 0, and then always has two entries.
  fw::MemoryBlock block(8);
  const int32_t s = Call(GdiRow(kLineBrushMembers, "GetLinearColors"), {GdiArg::Block(&block)});
  if (s != 0) return s;
  colours.clear();
  colours.emplace_back(block.UInt32Value(0));
  colours.emplace_back(block.UInt32Value(4));
  return s;
}

int32_t GdiPlusLinearGradientBrush::SetInterpolationColors(const std::vector<GdiPlusColor>* colours,
                                                           const std::vector<float>* positions, int64_t count) {
  fw::MemoryBlock c, p;
  auto build = [&]() -> int32_t {
    // The order matters: the count is tested first, so a bad one gives status 2, and then both
    // arrays, so a short or missing one raises before a block is made or GDI+ is called. With a
    // count of 0, null arrays are accepted.
    if (int32_t s = GdiList::CheckCount(count)) return s;
    GdiList::CheckArray(colours, colours ? int64_t(colours->size()) : 0, count);
    GdiList::CheckArray(positions, positions ? int64_t(positions->size()) : 0, count);
    c = fw::MemoryBlock(count * 4);
    for (int64_t i = 0; i < count; ++i) c.SetUInt32Value(i * 4, (*colours)[size_t(i)].GetValue());
    // Build tests count and positions once more, which costs little and keeps the packing of
    // singles in one place; its status is the result of the whole lambda.
    return GdiList::Build(p, positions, count);
  };
  return CallListed(GdiRow(kLineBrushMembers, "SetInterpolationColors"),
                    {GdiArg::Block(&c), GdiArg::Block(&p), GdiArg::I(count)}, build);
}

int32_t GdiPlusLinearGradientBrush::GetTransform(GdiPlusMatrix* matrix) {
  return Call(GdiRow(kLineBrushMembers, "GetTransform"), {GdiArg::Obj(matrix)});
}
int32_t GdiPlusLinearGradientBrush::SetTransform(const GdiPlusMatrix* matrix) {
  return Call(GdiRow(kLineBrushMembers, "SetTransform"), {GdiArg::Obj(matrix)});
}
int32_t GdiPlusLinearGradientBrush::MultiplyTransform(const GdiPlusMatrix* matrix, int32_t order) {
  return Call(GdiRow(kLineBrushMembers, "MultiplyTransform"), {GdiArg::Obj(matrix), GdiArg::I(order)});
}

int32_t GdiPlusLinearGradientBrush::SetBlend(const std::vector<float>* factors, const std::vector<float>* positions,
                                             int64_t count) {
  fw::MemoryBlock f, p;
  auto build = [&] {
    // If the factors are refused, the lambda stops with their status and the positions are not
    // packed. A null or short array raises from within Build instead of giving a status.
    if (int32_t s = GdiList::Build(f, factors, count)) return s;
    return GdiList::Build(p, positions, count);
  };
  return CallListed(GdiRow(kLineBrushMembers, "SetBlend"), {GdiArg::Block(&f), GdiArg::Block(&p), GdiArg::I(count)},
                    build);
}

int32_t GdiPlusPen::WriteSingles(const GdiMember& row, const std::vector<float>* values, int64_t count) {
  // A negative count is answered at once and recorded as the last result, without going through
  // CallListed. A count too large for 32 bits gets further and is refused with the same status by
  // Build.
  if (count < 0) return mLastResult = 2;
  fw::MemoryBlock b;
  return CallListed(row, {GdiArg::Block(&b), GdiArg::I(count)}, [&] { return GdiList::Build(b, values, count); });
}

int32_t GdiPlusPen::ReadSingles(const GdiMember& row, std::vector<float>* values, int64_t count) {
  if (count < 0) return mLastResult = 2;
  fw::MemoryBlock b;
  // The block is made only after the count has passed, with 4 bytes a value: a count of 3 gives
  // GDI+ 12 bytes to fill.
  const int32_t s = CallListed(row, {GdiArg::Block(&b), GdiArg::I(count)}, [&]() -> int32_t {
    if (int32_t c = GdiList::CheckCount(count)) return c;
    b = fw::MemoryBlock(count * 4);
    return 0;
  });
  // The caller's array is touched only after status 0. A missing array therefore goes unnoticed
  // when the call fails, and raises when it succeeds.
  if (s != 0) return s;
  if (!values) throw fw::NilObjectException("No array for the pen's values");
  values->clear();
  for (int64_t i = 0; i < count; ++i) values->push_back(b.SingleValue(i * 4));
  return s;
}

int32_t GdiPlusPen::SetDashPattern(const std::vector<float>* values, int64_t count) {
  return WriteSingles(GdiRow(kPenMembers, "SetDashPattern"), values, count);
}
int32_t GdiPlusPen::SetCompoundArray(const std::vector<float>* values, int64_t count) {
  return WriteSingles(GdiRow(kPenMembers, "SetCompoundArray"), values, count);
}
int32_t GdiPlusPen::GetDashPattern(std::vector<float>* values, int64_t count) {
  return ReadSingles(GdiRow(kPenMembers, "GetDashPattern"), values, count);
}
int32_t GdiPlusPen::GetCompoundArray(std::vector<float>* values, int64_t count) {
  return ReadSingles(GdiRow(kPenMembers, "GetCompoundArray"), values, count);
}

std::shared_ptr<GdiPlusPen> GdiPlusPen::Clone() {
  int64_t handle = 0;
  // A failed copy gives null, so a returned pen always stems from a call with status 0.
  if (Call(GdiRow(kPenMembers, "Clone"), {GdiArg::Addr(&handle)}) != 0) return nullptr;
  return std::shared_ptr<GdiPlusPen>(new GdiPlusPen(handle, mLastResult));
}

// Asks GDI+ for the pen type first, because the wrapper's class has to be chosen before there is a
// handle to put into it. The wrapper is made empty and then given the brush handle. A type outside
// 0 to 4 gives null, and GDI+ is not asked for the brush.
std::shared_ptr<GdiPlusBrush> GdiPlusPen::GetBrush() {
  if (!IsGdiPlusSupported()) {
    mLastResult = 17;
    return nullptr;
  }
  std::shared_ptr<GdiPlusBrush> brush;
  switch (GetPenType()) {
    case 0: brush = std::make_shared<GdiPlusSolidBrush>(); break;
    case 1: brush = std::make_shared<GdiPlusHatchBrush>(); break;
    case 2: brush = std::make_shared<GdiPlusTextureBrush>(); break;
    case 3: brush = std::make_shared<GdiPlusBrush>(); break;  // path gradients have no class of their own
    case 4: brush = std::make_shared<GdiPlusLinearGradientBrush>(); break;
    default: return nullptr;
  }
  // The handle starts at 0, so if GDI+ writes none the caller gets a brush with handle 0, not a
  // null pointer; whether the brush is usable shows in its handle.
  int64_t handle = 0;
  Call(GdiRow(kPenMembers, "GetBrush"), {GdiArg::Addr(&handle)});
  brush->SetHandle(handle);
  return brush;
}

int32_t GdiPlusPen::GetColor(GdiPlusColor* colour) {
  uint32_t argb = 0;
  // The argument is written out by hand so that it can carry the missing flag for a null colour
  // while still pointing at the local. The lambda then lets only pens of type 0 through, the type
  // GetBrush maps to a solid brush, and answers 8 for others. The write below tests only the
  // status, so it relies on a missing colour never giving 0.
  const int32_t s = CallListed(GdiRow(kPenMembers, "GetColor"), {{GdiArg::Address, colour == nullptr, 0, 0, &argb}},
                               [this]() -> int32_t { return GetPenType() == 0 ? 0 : 8; });
  if (s == 0) colour->SetValue(argb);
  return s;
}

std::shared_ptr<GdiPlusCustomLineCap> GdiPlusCustomLineCap::Clone() {
  int64_t handle = 0;
  if (Call(GdiRow(kLineCapMembers, "Clone"), {GdiArg::Addr(&handle)}) != 0) return nullptr;
  return std::shared_ptr<GdiPlusCustomLineCap>(new GdiPlusCustomLineCap(handle, mLastResult));
}

std::shared_ptr<GdiPlusStringFormat> GdiPlusStringFormat::Clone(const GdiPlusStringFormat* source) {
  int64_t handle = 0;
  bool called = false;
  const int32_t s = CallListed(GdiRow(kStringFormatMembers, "Clone"), {GdiArg::Obj(source), GdiArg::Addr(&handle)}, [&] {
    called = true;
    return 0;
  });
  // Null means only that the call was turned away before the lambda ran. Once it has run, a format
  // is returned whatever GDI+ answered, and it carries the status, so callers have to look at that
  // as well as at the pointer.
  if (!called) return nullptr;
  return std::shared_ptr<GdiPlusStringFormat>(new GdiPlusStringFormat(handle, s));
}

int32_t GdiPlusStringFormat::GetTabStops(int64_t count, float& firstOffset, std::vector<float>* stops) {
  if (!stops) throw fw::NilObjectException("No array for the tab stops");
  // The array is emptied before the call, so it is empty after a refused count too, unlike the
  // pen's arrays, which keep their contents on failure.
  stops->clear();
  fw::MemoryBlock block;
  bool called = false;
  const int32_t s = CallListed(GdiRow(kStringFormatMembers, "GetTabStops"),
                               {GdiArg::I(count), GdiArg::Addr(&firstOffset), GdiArg::Block(&block)}, [&]() -> int32_t {
                                 if (int32_t c = GdiList::CheckCount(count)) return c;
                                 block = fw::MemoryBlock(count * 4);
                                 // Set only after the count has passed and the block exists. From
                                 // then on the stops are copied out whatever the status, and
                                 // without the flag the loop below would read a block that was
                                 // never made.
                                 called = true;
                                 return 0;
                               });
  if (!called) return s;
  for (int64_t i = 0; i < count; ++i) stops->push_back(block.SingleValue(i * 4));
  return s;
}

GdiPlusCustomLineCap::GdiPlusCustomLineCap(const GdiPlusGraphicsPath* fill, const GdiPlusGraphicsPath* stroke,
                                           int32_t baseCap, float inset) {
  // The two paths, one for the fill and one for the outline, go as objects in this order, followed
  // by the base cap and the inset; the new cap's handle is written into mHandle.
  Call(GdiRow(kLineCapMembers, "Constructor"),
       {GdiArg::Obj(fill), GdiArg::Obj(stroke), GdiArg::I(baseCap), GdiArg::F(inset), GdiArg::Addr(&mHandle)});
}

int32_t GdiPlusStringFormat::SetMeasurableCharacterRanges(int64_t count,
                                                          const std::vector<GdiPlusCharacterRange>* ranges) {
  fw::MemoryBlock b;
  auto build = [&]() -> int32_t {
    if (int32_t s = GdiList::CheckCount(count)) return s;
    GdiList::CheckArray(ranges, ranges ? int64_t(ranges->size()) : 0, count);
    // A range takes 8 bytes, first and length, so range 2 starts at byte 16. Each range packs
    // itself into a block of its own, whose bytes are then copied to their place in the list.
    b = fw::MemoryBlock(count * 8);
    for (int64_t i = 0; i < count; ++i)
      b.SetStringValue(i * 8, (*ranges)[size_t(i)].Operator_Convert().ToString());
    return 0;
  };
  return CallListed(GdiRow(kStringFormatMembers, "SetMeasurableCharacterRanges"), {GdiArg::I(count), GdiArg::Block(&b)},
                    build);
}

int32_t GdiPlusStringFormat::SetTabStops(float firstOffset, int64_t count, const std::vector<float>* stops) {
  fw::MemoryBlock b;
  // Build refuses a bad count with status 2 and raises for a null or short array, both before GDI+
  // is called.
  return CallListed(GdiRow(kStringFormatMembers, "SetTabStops"),
                    {GdiArg::F(firstOffset), GdiArg::I(count), GdiArg::Block(&b)},
                    [&] { return GdiList::Build(b, stops, count); });
}

namespace {
// Makes a shared string format on the first request and hands out the same object from then on, so
// a change made through one caller is seen by the others. The object is kept whatever the status
// was: a failed first call is remembered, and GDI+ is not asked again.
std::shared_ptr<GdiPlusStringFormat> Generic(std::shared_ptr<GdiPlusStringFormat>& cache, const GdiMember& row) {
  if (cache) return cache;
  // Bound at once: the one member that calls GDI+ without the support test.
  int64_t handle = 0;
  GdiValue v[] = {{GdiArg::Address, 0, 0, &handle}};
  int32_t status = GdiPlus::BindNow(row.entry)(v);
  // The local struct gives make_shared a public constructor that leads to the base's
  // handle-and-status one.
  struct Made : GdiPlusStringFormat {
    Made(int64_t h, int32_t s) : GdiPlusStringFormat(h, s) {}
  };
  cache = std::make_shared<Made>(handle, status);
  return cache;
}
std::shared_ptr<GdiPlusStringFormat> gDefault, gTypographic;
}  // namespace

std::shared_ptr<GdiPlusStringFormat> GdiPlusStringFormat::GeneicDefault() {
  return Generic(gDefault, GdiRow(kStringFormatMembers, "GeneicDefault"));
}
std::shared_ptr<GdiPlusStringFormat> GdiPlusStringFormat::GenericTypographic() {
  return Generic(gTypographic, GdiRow(kStringFormatMembers, "GenericTypographic"));
}

namespace {
// Kept once made, for the program's life.
std::shared_ptr<GdiPlusFontFamily> gMonospace, gSansSerif, gSerif;
std::shared_ptr<GdiPlusInstalledFontCollection> gInstalled;
}  // namespace

// Drops the cached families and the installed collection so that the next request makes them anew.
// Objects that callers still hold stay alive through their own shared pointers. The two cached
// string formats are not among those dropped.
void GdiPlusFontFamily::ResetSharedForTests() {
  gMonospace.reset();
  gSansSerif.reset();
  gSerif.reset();
  gInstalled.reset();
}

// Looks the name up in up to three steps. The given collection, or none, is asked first. Without a
// collection, status 14 leads to a second search among the installed fonts. If there is still no
// family, the generic sans serif takes its place, so the object can end with a usable handle and
// status 0 although the name was unknown.
GdiPlusFontFamily::GdiPlusFontFamily(const std::string& name, const GdiPlusFontCollection* collection) {
  if (!IsGdiPlusSupported()) {
    mLastResult = 17;
    return;
  }
  // The name is UTF-8: GDI+ gets it decoded, not byte by byte, a fresh copy each call.
  auto fromName = [&](const GdiPlusObject* in) {
    fw::MemoryBlock wide;
    return CallListed(GdiRow(kFontMembers, "Constructor", 3),
                      {GdiArg::Block(&wide), GdiArg::Obj(in), GdiArg::Addr(&mHandle)}, [&] {
                        wide = GdiList::WideCopy(name);
                        return 0;
                      });
  };
  int32_t s = fromName(collection);
  if (collection) return;  // a collection's answer stands
  if (s == 14) {  // not found: the installed fonts are asked
    // The collection is made only when a name has first been missed, and is then kept for later
    // misses. With a handle of 0 it can't be searched, so s stays 14 and the generic family below
    // is used.
    if (!gInstalled) gInstalled = std::make_shared<GdiPlusInstalledFontCollection>();
    if (gInstalled->Handle() != 0) s = fromName(gInstalled.get());
  }
  // This covers any failure, not only an unknown name. The generic handle overwrites mHandle and
  // its status replaces the one from the search, so the reason for the fallback is not kept.
  if (s != 0) {
    GdiValue v[] = {{GdiArg::Address, 0, 0, &mHandle}};
    mLastResult = GdiPlus::BindNow(GdiRow(kFontMembers, "GenericSansSerif").entry)(v);
  }
}

int32_t GdiPlusFontCollection::GetFamilies(int64_t sought, std::vector<std::shared_ptr<GdiPlusFontFamily>>* families,
                                           int64_t& found) {
  fw::MemoryBlock addresses;
  const int32_t s = CallListed(GdiRow(kFontCollectionMembers, "GetFamilies"),
                               {GdiArg::I(sought), GdiArg::Block(&addresses), GdiArg::Addr(&found)}, [&] {
                                 // At least one family has to be asked for. A refused count leaves
                                 // the caller's found as it was, since it is set to 0 only after
                                 // this test.
                                 if (sought < 1 || GdiList::CheckCount(sought)) return 2;
                                 found = 0;  // GDI+ writes only its low 32 bits
                                 // Room for one 8-byte family handle for each family sought.
                                 addresses = fw::MemoryBlock(sought * 8);
                                 return 0;
                               });
  if (s != 0) return s;
  // A count past the block GDI+ was given would read beyond it.
  found = std::clamp<int64_t>(int64_t(uint32_t(found)), 0, sought);
  const std::string_view clone = GdiRow(kFontMembers, "Clone", 2).entry;
  for (int64_t i = 0; i < found; ++i) {
    // Tested inside the loop, so a missing array raises only when there is at least one family to
    // store.
    if (!families) throw fw::NilObjectException("No array for the collection's families");
    int64_t handle = 0;
    // The handle from the list is not wrapped itself: it is cloned, and the wrapper gets the clone
    // along with the status of that call. New families are appended, so entries already in the
    // caller's array stay in front.
    GdiValue v[] = {{GdiArg::Int, addresses.Int64Value(i * 8)}, {GdiArg::Address, 0, 0, &handle}};
    const int32_t status = GdiPlus::BindNow(clone)(v);
    families->push_back(std::make_shared<GdiPlusFontFamily>(handle, status));
  }
  return s;
}

std::shared_ptr<GdiPlusFontFamily> GdiPlusFontFamily::Clone() {
  int64_t handle = 0;
  if (Call(GdiRow(kFontMembers, "Clone", 2), {GdiArg::Addr(&handle)}) != 0) return nullptr;
  return std::make_shared<GdiPlusFontFamily>(handle, 0);
}

namespace {
// Differs from the string formats' helper in two ways: it tests for GDI+ support first, and it
// keeps the family only after status 0. A result that isn't null is therefore always the object
// held in the cache, which the font constructor relies on.
std::shared_ptr<GdiPlusFontFamily> GenericFamily(std::shared_ptr<GdiPlusFontFamily>& cache, const GdiMember& row) {
  if (cache) return cache;
  if (!GdiPlusBase::IsGdiPlusSupported()) return nullptr;
  int64_t handle = 0;
  GdiValue v[] = {{GdiArg::Address, 0, 0, &handle}};
  const int32_t status = GdiPlus::BindNow(row.entry)(v);
  if (status != 0) return nullptr;  // the next call asks again
  cache = std::make_shared<GdiPlusFontFamily>(handle, status);
  return cache;
}
}  // namespace

std::shared_ptr<GdiPlusFontFamily> GdiPlusFontFamily::GenericMonospace() {
  return GenericFamily(gMonospace, GdiRow(kFontMembers, "GenericMonospace"));
}
std::shared_ptr<GdiPlusFontFamily> GdiPlusFontFamily::GenericSansSerif() {
  return GenericFamily(gSansSerif, GdiRow(kFontMembers, "GenericSansSerif"));
}
std::shared_ptr<GdiPlusFontFamily> GdiPlusFontFamily::GenericSerif() {
  return GenericFamily(gSerif, GdiRow(kFontMembers, "GenericSerif"));
}

std::shared_ptr<GdiPlusFont> GdiPlusFont::Clone() {
  int64_t handle = 0;
  bool called = false;
  const int32_t s = CallListed(GdiRow(kFontMembers, "Clone"), {GdiArg::Addr(&handle)}, [&] {
    called = true;
    return 0;
  });
  // As with the string format, null means the call was turned away early; a copy that GDI+ refused
  // still comes back as a font with the failing status in it.
  if (!called) return nullptr;
  std::shared_ptr<GdiPlusFont> clone(new GdiPlusFont());
  clone->mHandle = handle;
  clone->mLastResult = s;
  return clone;
}

// Tries the GDI font handle first and falls back to the font selected in the device context. The
// fallback is used when no handle is given, when GDI+ is not supported or when the handle can't be
// read as a logical font.
GdiPlusFont::GdiPlusFont(int64_t deviceContext, int64_t font) {
  if (font != 0 && IsGdiPlusSupported()) {
    uint8_t logfont[60] = {};  // the ANSI logical font record
    GdiValue v[] = {{GdiArg::Int, font}, {GdiArg::Int, int64_t(sizeof logfont)}, {GdiArg::Address, 0, 0, logfont}};
    // GetObject returns the number of bytes it stored, so here 0 is the failure, the reverse of a
    // GDI+ status.
    if (GdiPlus::BindNow("GetObjectA", "Gdi32")(v) != 0) {
      Call(GdiRow(kFontMembers, "Constructor", 4),
           {GdiArg::I(deviceContext), GdiArg::Addr(logfont), GdiArg::Addr(&mHandle)});
      // Once the record has been read, the answer of this constructor stands; a failure here
      // doesn't lead on to the device context's font.
      return;
    }
  }
  Call(GdiRow(kFontMembers, "Constructor", 2), {GdiArg::I(deviceContext), GdiArg::Addr(&mHandle)});
}

// Looks up the named family, with the generic serif family standing in if that fails, then creates
// the font. If creation fails, for whatever reason, it is tried once more with the generic sans
// serif family, and the result of that second try is final.
GdiPlusFont::GdiPlusFont(const std::string& familyName, float emSize, int32_t style, int32_t unit,
                         const GdiPlusFontCollection* collection) {
  GdiPlusFontFamily named(familyName, collection);
  // The pointer first refers to the local family, which lives until the constructor ends, long
  // enough for both tries below.
  const GdiPlusFontFamily* family = &named;
  mLastResult = named.GetLastStatus();
  // A family standing in is taken only with its status 0.
  auto standIn = [&](std::shared_ptr<GdiPlusFontFamily> generic) {
    // With no generic family to be had, mLastResult keeps the earlier failure, so the caller sees
    // why the named family or the creation failed.
    if (!generic) return false;
    // The raw pointer outlives the lambda's own shared pointer. It stays valid because the generic
    // family is also held in the file-scope cache.
    family = generic.get();
    return (mLastResult = generic->GetLastStatus()) == 0;
  };
  if (mLastResult != 0 && !standIn(GdiPlusFontFamily::GenericSerif())) return;
  if (!IsGdiPlusSupported()) {
    mLastResult = 17;
    return;
  }
  auto create = [&] {
    return Call(GdiRow(kFontMembers, "Constructor", 5),
                {GdiArg::Obj(family), GdiArg::F(emSize), GdiArg::I(style), GdiArg::I(unit), GdiArg::Addr(&mHandle)});
  };
  if (create() == 0) return;
  if (standIn(GdiPlusFontFamily::GenericSansSerif())) create();
}

int32_t GdiPlusFont::GetFamily(std::shared_ptr<GdiPlusFontFamily>& family) {
  int64_t handle = 0;
  const int32_t s = Call(GdiRow(kFontMembers, "GetFamily"), {GdiArg::Addr(&handle)});
  // The caller's pointer is replaced only after status 0; on failure it still refers to whatever
  // it held before.
  if (s == 0) family = std::make_shared<GdiPlusFontFamily>(handle, mLastResult);
  return s;
}

int32_t GdiPlusFontFamily::GetFamilyName(std::string& name, int32_t language) {
  char16_t buffer[32] = {};
  int32_t s = Call(GdiRow(kFontMembers, "GetFamilyName"), {GdiArg::Addr(buffer), GdiArg::I(language)});
  // These two statuses leave the caller's name untouched. After any other failure the name is
  // still set from the buffer, which was zeroed beforehand, so it becomes empty if GDI+ wrote
  // nothing.
  if (s == 2 || s == 17) return s;
  // At most the buffer's 32 characters, whether or not GDI+ ended them with a zero.
  size_t length = 0;
  while (length < std::size(buffer) && buffer[length] != 0) ++length;
  name = GdiList::Utf8(std::u16string_view(buffer, length));
  return s;
}

GdiPlusGraphicsPath::GdiPlusGraphicsPath(const std::vector<GdiPlusPoint>* points, const std::vector<int32_t>* types,
                                         int64_t count, int32_t fillMode) {
  Make(GdiRow(kPathMembers, "Constructor", 2), points, types, count, fillMode);
}
GdiPlusGraphicsPath::GdiPlusGraphicsPath(const std::vector<GdiPlusPointF>* points, const std::vector<int32_t>* types,
                                         int64_t count, int32_t fillMode) {
  Make(GdiRow(kPathMembers, "Constructor", 3), points, types, count, fillMode);
}

template <typename P>
void GdiPlusGraphicsPath::Make(const GdiMember& row, const std::vector<P>* points, const std::vector<int32_t>* types,
                               int64_t count, int32_t fillMode) {
  fw::MemoryBlock list, bytes;
  auto build = [&]() -> int32_t {
    // Points and types are checked against the same count, points first. Build has already refused
    // a count out of range by the time the type block is sized from it.
    if (int32_t s = GdiList::Build(list, points, count)) return s;
    GdiList::CheckArray(types, types ? int64_t(types->size()) : 0, count);
    bytes = fw::MemoryBlock(count);
    // GDI+ takes one byte for each type, so only the low 8 bits of an entry are passed on: 257
    // would arrive as 1.
    for (int64_t i = 0; i < count; ++i) bytes.SetUInt8Value(i, uint8_t((*types)[size_t(i)]));
    return 0;
  };
  CallListed(row, {GdiArg::Block(&list), GdiArg::Block(&bytes), I(count), I(fillMode), GdiArg::Addr(&mHandle)}, build);
}

std::shared_ptr<GdiPlusGraphicsPath> GdiPlusGraphicsPath::Clone() {
  int64_t handle = 0;
  if (Call(GdiRow(kPathMembers, "Clone"), {GdiArg::Addr(&handle)}) != 0) return nullptr;
  return std::make_shared<GdiPlusGraphicsPath>(handle, mLastResult);
}

int32_t GdiPlusGraphicsPath::AddBezier(const GdiPlusPointF& p1, const GdiPlusPointF& p2, const GdiPlusPointF& p3,
                                       const GdiPlusPointF& p4) {
  // A nil point is answered with status 2 before its coordinates are read; otherwise the call goes
  // to the overload that takes eight single numbers.
  if (p1.IsNil() || p2.IsNil() || p3.IsNil() || p4.IsNil()) return mLastResult = 2;
  return mLastResult = AddBezier(p1.X(), p1.Y(), p2.X(), p2.Y(), p3.X(), p3.Y(), p4.X(), p4.Y());
}
int32_t GdiPlusGraphicsPath::AddBezierI(const GdiPlusPoint& p1, const GdiPlusPoint& p2, const GdiPlusPoint& p3,
                                        const GdiPlusPoint& p4) {
  if (p1.IsNil() || p2.IsNil() || p3.IsNil() || p4.IsNil()) return mLastResult = 2;
  // Integer points take the floating-point route as well. A float holds integers exactly up to
  // 16777216; beyond that they are rounded, so 16777217 arrives as 16777216.
  return mLastResult = AddBezier(float(p1.X()), float(p1.Y()), float(p2.X()), float(p2.Y()), float(p3.X()),
                                 float(p3.Y()), float(p4.X()), float(p4.Y()));
}

// Common path for the Add methods that take a list: block and count come first, then the
// overload's extra values in the order given. For a curve with offset, segments and tension that
// makes five arguments. The element type of the list decides how Build packs it: 8 bytes a point,
// 16 a rectangle.
template <typename T>
int32_t GdiPlusGraphicsPath::Listed(const GdiMember& row, const std::vector<T>* list, int64_t count,
                                    std::initializer_list<GdiArg> rest) {
  fw::MemoryBlock block;
  std::vector<GdiArg> args = {GdiArg::Block(&block), I(count)};
  args.insert(args.end(), rest.begin(), rest.end());
  auto build = [&]() -> int32_t { return GdiList::Build(block, list, count); };
  // As the arguments are in a vector, the general form of Call is used, which takes a plain
  // function and a data pointer. The small lambda turns that pointer back into build, which has to
  // stay alive until Call returns.
  return Call(row, std::span<const GdiArg>(args), nullptr,
              [](void* d) -> int32_t { return (*static_cast<decltype(build)*>(d))(); }, &build);
}

int32_t GdiPlusGraphicsPath::AddBezier(const std::vector<GdiPlusPointF>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddBezier"), points, count);
}
int32_t GdiPlusGraphicsPath::AddBezierI(const std::vector<GdiPlusPoint>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddBezierI"), points, count);
}
int32_t GdiPlusGraphicsPath::AddClosedCurve(const std::vector<GdiPlusPointF>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddClosedCurve"), points, count);
}
int32_t GdiPlusGraphicsPath::AddClosedCurve(const std::vector<GdiPlusPointF>* points, int64_t count, float tension) {
  return Listed(GdiRow(kPathMembers, "AddClosedCurve", 2), points, count, {F(tension)});
}
int32_t GdiPlusGraphicsPath::AddClosedCurveI(const std::vector<GdiPlusPoint>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddClosedCurveI"), points, count);
}
int32_t GdiPlusGraphicsPath::AddClosedCurveI(const std::vector<GdiPlusPoint>* points, int64_t count, float tension) {
  return Listed(GdiRow(kPathMembers, "AddClosedCurveI", 2), points, count, {F(tension)});
}
int32_t GdiPlusGraphicsPath::AddCurve(const std::vector<GdiPlusPointF>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddCurve"), points, count);
}
// Offset and segments are handed to GDI+ unchecked by this method; only count is compared with the
// list.
int32_t GdiPlusGraphicsPath::AddCurve(const std::vector<GdiPlusPointF>* points, int64_t count, int64_t offset,
                                      int64_t segments, float tension) {
  return Listed(GdiRow(kPathMembers, "AddCurve", 2), points, count, {I(offset), I(segments), F(tension)});
}
int32_t GdiPlusGraphicsPath::AddCurve(const std::vector<GdiPlusPointF>* points, int64_t count, float tension) {
  return Listed(GdiRow(kPathMembers, "AddCurve", 3), points, count, {F(tension)});
}
int32_t GdiPlusGraphicsPath::AddCurveI(const std::vector<GdiPlusPoint>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddCurveI"), points, count);
}
int32_t GdiPlusGraphicsPath::AddCurveI(const std::vector<GdiPlusPoint>* points, int64_t count, int64_t offset,
                                       int64_t segments, float tension) {
  return Listed(GdiRow(kPathMembers, "AddCurveI", 2), points, count, {I(offset), I(segments), F(tension)});
}
int32_t GdiPlusGraphicsPath::AddCurveI(const std::vector<GdiPlusPoint>* points, int64_t count, float tension) {
  return Listed(GdiRow(kPathMembers, "AddCurveI", 3), points, count, {F(tension)});
}
int32_t GdiPlusGraphicsPath::AddLines(const std::vector<GdiPlusPointF>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddLines"), points, count);
}
int32_t GdiPlusGraphicsPath::AddLinesI(const std::vector<GdiPlusPoint>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddLinesI"), points, count);
}
int32_t GdiPlusGraphicsPath::AddPolygon(const std::vector<GdiPlusPointF>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddPolygon"), points, count);
}
int32_t GdiPlusGraphicsPath::AddPolygonI(const std::vector<GdiPlusPoint>* points, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddPolygonI"), points, count);
}
int32_t GdiPlusGraphicsPath::AddRectangles(const std::vector<GdiPlusRectF>* rects, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddRectangles"), rects, count);
}
int32_t GdiPlusGraphicsPath::AddRectanglesI(const std::vector<GdiPlusRect>* rects, int64_t count) {
  return Listed(GdiRow(kPathMembers, "AddRectanglesI"), rects, count);
}

// Packs a flat coordinate list whose entry 0 is not used: X values are at the odd indexes and Y
// values at the even ones from 2 on. The offsets dx and dy are added to every point. The count
// isn't given by the caller but follows from the list's length.
int32_t GdiPlusGraphicsPath::Flat(const GdiMember& row, const std::vector<int64_t>* list, int64_t dx, int64_t dy,
                                  std::initializer_list<GdiArg> rest) {
  fw::MemoryBlock block;
  int64_t points = 0;
  auto build = [&]() -> int32_t {
    if (!list) throw fw::NilObjectException("No coordinate list for GDI+");
    // The highest index is twice the number of points. {0, 10, 20, 30, 40} has last = 4, so 2
    // points: (10, 20) and (30, 40). Four entries have last = 3 and raise.
    const int64_t last = int64_t(list->size()) - 1;
    // An X without its Y would send GDI+ a point read past the list.
    if (last > 0 && last % 2 != 0) throw fw::OutOfBoundsException("A coordinate list ends without its last Y");
    // An empty list has last = -1 and a list with only entry 0 has last = 0; both give a count of
    // 0 and an empty block, and the call goes on.
    points = last > 0 ? last / 2 : 0;
    if (int32_t s = GdiList::CheckCount(points)) return s;
    block = fw::MemoryBlock(points * 8);
    for (int64_t j = 0; j < points; ++j) {
      // The sum is made in 64 bits and then cut to its low 32: 2147483647 with dx = 1 becomes
      // -2147483648. With dx = 5, an X of 10 is stored as 15.
      block.SetInt32Value(j * 8, int32_t(uint32_t((*list)[size_t(2 * j + 1)] + dx)));
      block.SetInt32Value(j * 8 + 4, int32_t(uint32_t((*list)[size_t(2 * j + 2)] + dy)));
    }
    return 0;
  };
  // The point count is known once the list is packed; it is read at the call.
  std::vector<GdiArg> args = {GdiArg::Block(&block), GdiArg::CountAt(&points)};
  args.insert(args.end(), rest.begin(), rest.end());
  return Call(row, std::span<const GdiArg>(args), nullptr,
              [](void* d) -> int32_t { return (*static_cast<decltype(build)*>(d))(); }, &build);
}

int32_t GdiPlusGraphicsPath::AddBezierI2(const std::vector<int64_t>* list, int64_t dx, int64_t dy) {
  return Flat(GdiRow(kPathMembers, "AddBezierI2"), list, dx, dy);
}
int32_t GdiPlusGraphicsPath::AddClosedCurveI2(const std::vector<int64_t>* list, int64_t dx, int64_t dy, float tension) {
  return Flat(GdiRow(kPathMembers, "AddClosedCurveI2"), list, dx, dy, {F(tension)});
}
int32_t GdiPlusGraphicsPath::AddLinesI2(const std::vector<int64_t>* list) {
  // Lines can't be shifted through this method; the offsets are fixed at 0.
  return Flat(GdiRow(kPathMembers, "AddLinesI2"), list, 0, 0);
}
int32_t GdiPlusGraphicsPath::AddPolygonI2(const std::vector<int64_t>* list, int64_t dx, int64_t dy) {
  return Flat(GdiRow(kPathMembers, "AddPolygonI2"), list, dx, dy);
}

int32_t GdiPlusGraphicsPath::AddString(const std::string& text, int64_t length, const GdiPlusFontFamily* family,
                                       int32_t style, float emSize, const GdiPlusPoint& origin,
                                       const GdiPlusStringFormat* format) {
  if (origin.IsNil()) return mLastResult = 2;
  // A point becomes the top left corner of a 32000 by 32000 layout rectangle, so that both kinds
  // of origin share the rectangle overloads. The format's alignment therefore works against that
  // rectangle and not against the point.
  return mLastResult = AddString(text, length, family, style, emSize,
                                 GdiPlusRect(origin.X(), origin.Y(), 32000, 32000), format);
}
int32_t GdiPlusGraphicsPath::AddString(const std::string& text, int64_t length, const GdiPlusFontFamily* family,
                                       int32_t style, float emSize, const GdiPlusPointF& origin,
                                       const GdiPlusStringFormat* format) {
  if (origin.IsNil()) return mLastResult = 2;
  return mLastResult = AddString(text, length, family, style, emSize,
                                 GdiPlusRectF(origin.X(), origin.Y(), 32000.0f, 32000.0f), format);
}
int32_t GdiPlusGraphicsPath::AddString(const std::string& text, int64_t length, const GdiPlusFontFamily* family,
                                       int32_t style, float emSize, const GdiPlusRect& layout,
                                       const GdiPlusStringFormat* format) {
  return Text(GdiRow(kPathMembers, "AddString", 3), text, length, family, style, emSize, layout, format);
}
int32_t GdiPlusGraphicsPath::AddString(const std::string& text, int64_t length, const GdiPlusFontFamily* family,
                                       int32_t style, float emSize, const GdiPlusRectF& layout,
                                       const GdiPlusStringFormat* format) {
  return Text(GdiRow(kPathMembers, "AddString", 4), text, length, family, style, emSize, layout, format);
}

template <typename R>
int32_t GdiPlusGraphicsPath::Text(const GdiMember& row, const std::string& text, int64_t length,
                                  const GdiPlusFontFamily* family, int32_t style, float emSize, const R& layout,
                                  const GdiPlusStringFormat* format) {
  fw::MemoryBlock wide;
  // The layout is packed before the call and doesn't depend on the text. A nil rectangle is passed
  // on flagged as missing, like a nil rectangle in the gradient constructors.
  fw::MemoryBlock rect = GdiBlockOf(layout);
  // GDI+ reads length UTF-16 units (-1: up to the zero): a length beyond the text is refused.
  auto build = [&]() -> int32_t {
    fw::MemoryBlock copy = GdiList::WideCopy(text);
    // The block holds the text and its ending zero, so "abc" has 8 bytes and 8 / 2 - 1 = 3 units:
    // a length of 3 passes and 4 is refused. Length counts UTF-16 units, not UTF-8 bytes, so a
    // two-byte "é" counts as 1 and a character beyond U+FFFF as 2.
    if (length < -1 || length > copy.Size() / 2 - 1) return 2;
    wide = copy;
    return 0;
  };
  return CallListed(row,
                    {GdiArg::Block(&wide), I(length), GdiArg::Obj(family), I(style), F(emSize),
                     GdiArg::Block(&rect, rect.IsNil()), GdiArg::Obj(format)},
                    build);
}

int32_t GdiPlusGraphicsPath::GetPathTypes(std::vector<int32_t>* types, int64_t count) {
  fw::MemoryBlock buffer;
  auto build = [&]() -> int32_t {
    if (int32_t s = GdiList::CheckCount(count)) return s;
    // One byte a type, so the count is also the size of the block; each byte is widened to 32 bits
    // when read back.
    buffer = fw::MemoryBlock(count);
    return 0;
  };
  const int32_t s = CallListed(GdiRow(kPathMembers, "GetPathTypes"), {GdiArg::Block(&buffer), I(count)}, build);
  if (s != 0) return s;
  if (!types) throw fw::NilObjectException("No array for the path's point types");
  types->clear();
  for (int64_t i = 0; i < count; ++i) types->push_back(buffer.UInt8Value(i));
  return s;
}

int32_t GdiPlusGraphicsPath::GetBounds(GdiPlusRectF& bounds, const GdiPlusMatrix* matrix, const GdiPlusPen* pen) {
  return InPlace(GdiRow(kPathMembers, "GetBounds"), bounds, {GdiArg::Obj(matrix), GdiArg::Obj(pen)});
}
int32_t GdiPlusGraphicsPath::GetBoundsI(GdiPlusRect& bounds, const GdiPlusMatrix* matrix, const GdiPlusPen* pen) {
  return InPlace(GdiRow(kPathMembers, "GetBoundsI"), bounds, {GdiArg::Obj(matrix), GdiArg::Obj(pen)});
}
int32_t GdiPlusGraphicsPath::Transform(const GdiPlusMatrix* matrix) {
  return Call(GdiRow(kPathMembers, "Transform"), {GdiArg::Obj(matrix)});
}
int32_t GdiPlusGraphicsPath::Flatten(const GdiPlusMatrix* matrix, float flatness) {
  return Call(GdiRow(kPathMembers, "Flatten"), {GdiArg::Obj(matrix), F(flatness)});
}
int32_t GdiPlusGraphicsPath::Widen(const GdiPlusPen* pen, const GdiPlusMatrix* matrix, float flatness) {
  return Call(GdiRow(kPathMembers, "Widen"), {GdiArg::Obj(pen), GdiArg::Obj(matrix), F(flatness)});
}
int32_t GdiPlusGraphicsPath::Outline(const GdiPlusMatrix* matrix, float flatness) {
  return Call(GdiRow(kPathMembers, "Outline"), {GdiArg::Obj(matrix), F(flatness)});
}
bool GdiPlusGraphicsPath::IsOutlineVisible(float x, float y, const GdiPlusPen* pen, const GdiPlusObject* graphics) {
  // GDI+ answers with a 32-bit BOOL, which is why an integer is fetched and compared with 0.
  return Value<int32_t>(GdiRow(kPathMembers, "IsOutlineVisible", 2),
                        {F(x), F(y), GdiArg::Obj(pen), GdiArg::Obj(graphics)}) != 0;
}
bool GdiPlusGraphicsPath::IsOutlineVisibleI(int64_t x, int64_t y, const GdiPlusPen* pen,
                                            const GdiPlusObject* graphics) {
  return Value<int32_t>(GdiRow(kPathMembers, "IsOutlineVisibleI", 2),
                        {I(x), I(y), GdiArg::Obj(pen), GdiArg::Obj(graphics)}) != 0;
}

// Fills the caller's arrays with the path's points and types and reuses them if they are large
// enough. The point count is fetched first, because the buffers GDI+ writes to have to be sized
// before the call.
int32_t GdiPlusGraphicsPath::GetPathData(GdiPlusPathData* data) {
  if (!data) return mLastResult = 2;
  if (!IsGdiPlusSupported()) return mLastResult = 17;
  const int64_t n = GetPointCount();  // records its own status
  // Arrays that are too small are thrown away and made anew below; larger ones are kept. With
  // Count 10 and 4 points in the path, the first 4 entries are overwritten, Count becomes 4 and
  // the arrays keep their length.
  if (n <= 0 || (data->Count > 0 && data->Count < n)) {
    data->Count = 0;
    data->Points.clear();
    data->Types.clear();
  }
  // An empty path ends here with empty arrays and the status of the count query, which is 0 if
  // that query succeeded.
  if (n <= 0) return mLastResult;
  if (data->Count == 0) {
    // The points are nil placeholders, replaced one by one in the loop below.
    data->Points.assign(size_t(n), GdiPlusPointF(nullptr));
    data->Types.assign(size_t(n), 0);
    data->Count = n;
  }
  // GDI+'s path-data structure: the count, then where the points and the type bytes go.
  fw::MemoryBlock points(n * 8), types(n), record(24);
  // With 64-bit pointers the structure takes 24 bytes: the count at 0, four bytes of padding, then
  // the two addresses at 8 and 16. It holds only addresses, so the points and types blocks have to
  // outlive the call.
  record.SetInt32Value(0, int32_t(n));
  record.SetUInt64Value(8, uint64_t(reinterpret_cast<uintptr_t>(points.Data())));
  record.SetUInt64Value(16, uint64_t(reinterpret_cast<uintptr_t>(types.Data())));
  const int32_t s = Call(GdiRow(kPathMembers, "GetPathData"), {GdiArg::Block(&record)});
  if (s != 0) return s;
  // The buffers hold n points: a larger count left in the structure reads no further.
  data->Count = std::clamp<int64_t>(record.Int32Value(0), 0, n);
  for (int64_t i = 0; i < data->Count; ++i) {
    // Count and array lengths are separate fields that a caller can set apart, so a large enough
    // Count doesn't prove there is room. Entries before the short end have already been written
    // when this raises.
    if (size_t(i) >= data->Points.size() || size_t(i) >= data->Types.size())
      throw fw::OutOfBoundsException("The path data's arrays are shorter than its count");
    data->Points[size_t(i)] = GdiPlusPointF(points.SingleValue(i * 8), points.SingleValue(i * 8 + 4));
    data->Types[size_t(i)] = types.UInt8Value(i);
  }
  return s;
}

template <typename P>
int32_t GdiPlusGraphicsPath::ReadPoints(const GdiMember& row, std::vector<P>* points, int64_t count) {
  fw::MemoryBlock buffer;
  auto build = [&]() -> int32_t {
    if (int32_t s = GdiList::CheckCount(count)) return s;
    buffer = fw::MemoryBlock(count * 8);
    return 0;
  };
  const int32_t s = CallListed(row, {GdiArg::Block(&buffer), GdiArg::I(count)}, build);
  if (s != 0) return s;
  if (!points) throw fw::NilObjectException("No array for the path's points");
  points->clear();
  // The overload of AppendPoint follows from the array's type, so one method reads both singles
  // and 32-bit integers, 8 bytes a point.
  for (int64_t i = 0; i < count; ++i) GdiList::AppendPoint(*points, buffer, i * 8);
  return s;
}

int32_t GdiPlusGraphicsPath::GetPathPoints(std::vector<GdiPlusPointF>* points, int64_t count) {
  return ReadPoints(GdiRow(kPathMembers, "GetPathPoints"), points, count);
}

int32_t GdiPlusGraphicsPath::GetPathPointsI(std::vector<GdiPlusPoint>* points, int64_t count) {
  return ReadPoints(GdiRow(kPathMembers, "GetPathPointsI"), points, count);
}

int32_t GdiPlusGraphicsPath::Warp(const std::vector<GdiPlusPointF>* points, int64_t count, const GdiPlusRectF& src,
                                  const GdiPlusMatrix* matrix, int32_t mode, float flatness) {
  // A nil source rectangle is never read: its X argument carries the missing flag, and zeros fill
  // the other three places.
  const bool missing = src.IsNil();
  fw::MemoryBlock list;
  auto build = [&]() -> int32_t { return GdiList::Build(list, points, count); };
  return CallListed(GdiRow(kPathMembers, "Warp"),
                    {GdiArg::Obj(matrix), GdiArg::Block(&list), GdiArg::I(count),
                     {GdiArg::Single, missing, 0, missing ? 0 : src.X()}, GdiArg::F(missing ? 0 : src.Y()),
                     GdiArg::F(missing ? 0 : src.Width()), GdiArg::F(missing ? 0 : src.Height()), GdiArg::I(mode),
                     GdiArg::F(flatness)},
                    build);
}

int32_t GdiPlusPen::SetCustomStartCap(const GdiPlusCustomLineCap* cap) {
  return Call(GdiRow(kPenMembers, "SetCustomStartCap"), {GdiArg::Obj(cap)});
}
int32_t GdiPlusPen::SetCustomEndCap(const GdiPlusCustomLineCap* cap) {
  return Call(GdiRow(kPenMembers, "SetCustomEndCap"), {GdiArg::Obj(cap)});
}
int32_t GdiPlusPen::CustomCap(const GdiMember& row, GdiPlusCustomLineCap* cap) {
  int64_t handle = 0;
  // A null cap is passed on as a null address. The handle goes into the caller's cap only after
  // status 0, so a failed call leaves the cap as it was, and the line below relies on a null
  // address never giving 0.
  const int32_t s = Call(row, {GdiArg::Addr(cap ? &handle : nullptr)});
  if (s == 0) cap->SetHandle(handle);
  return s;
}
int32_t GdiPlusPen::GetCustomStartCap(GdiPlusCustomLineCap* cap) {
  return CustomCap(GdiRow(kPenMembers, "GetCustomStartCap"), cap);
}
int32_t GdiPlusPen::GetCustomEndCap(GdiPlusCustomLineCap* cap) {
  return CustomCap(GdiRow(kPenMembers, "GetCustomEndCap"), cap);
}
int32_t GdiPlusPen::GetTransform(GdiPlusMatrix* matrix) {
  return Call(GdiRow(kPenMembers, "GetTransform"), {GdiArg::Obj(matrix)});
}
int32_t GdiPlusPen::SetTransform(const GdiPlusMatrix* matrix) {
  return Call(GdiRow(kPenMembers, "SetTransform"), {GdiArg::Obj(matrix)});
}
// The order decides on which side the matrix is multiplied: in GDI+, 0 puts it before the pen's
// own transform and 1 after it.
int32_t GdiPlusPen::MultiplyTransform(const GdiPlusMatrix* matrix, int32_t order) {
  return Call(GdiRow(kPenMembers, "MultiplyTransform"), {GdiArg::Obj(matrix), GdiArg::I(order)});
}
