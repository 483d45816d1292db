/*
 * Forwards drawing, measuring and metafile calls to GDI+ through the rows that GraphicsRow finds.
 * Object forms unpack points and rectangles or pass their blocks; list forms hand over the address
 * of a still empty local block, which a step fills once the support test has passed. Calls with an
 * aborter or enumerator first place it in class-wide slots, which the static callbacks read while
 * GDI+ runs; an error raised there is held and thrown after GDI+ has returned. Measuring and
 * transforming members copy results back to the caller after the call.
 */
#include "graphics/gdiplus/GdiPlusGraphics.h"

#include <cstring>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/gui/Window.h"

namespace {
// Sets the class-wide callback routes for one call and puts back what they held on every
// exit, so that neither an error nor a nested call leaves a stale route behind.
class RouteGuard {
public:
  // All three slots are saved before one is changed. A nil aborter or enumerator leaves its slot
  // as it stands; the call then passes GDI+ no callback address of that kind, so the old entry is
  // not reached through it.
  RouteGuard(ImageAborter* aborter, MetafileEnumerator* enumerator, const std::any& data)
      : aborter_(GdiPlusGraphics::mCurrentImageAbortCallback),
        enumerator_(GdiPlusGraphics::mCurrentMetafileCallback),
        data_(GdiPlusGraphics::mStupidCallbackDataHack) {
    if (aborter) GdiPlusGraphics::mCurrentImageAbortCallback = aborter;
    if (enumerator) GdiPlusGraphics::mCurrentMetafileCallback = enumerator;
    // Replaced even by empty data, so a callback sees the data of its own call and not that of an
    // enclosing one.
    GdiPlusGraphics::mStupidCallbackDataHack = data;
  }
  // The guard lives in the frame that makes the call, so this also runs when CallRouted raises a
  // held error or the binding fails.
  ~RouteGuard() {
    GdiPlusGraphics::mCurrentImageAbortCallback = aborter_;
    GdiPlusGraphics::mCurrentMetafileCallback = enumerator_;
    GdiPlusGraphics::mStupidCallbackDataHack = std::move(data_);
  }
  RouteGuard(const RouteGuard&) = delete;
  RouteGuard& operator=(const RouteGuard&) = delete;

private:
  // Plain pointers, not owned: an aborter or enumerator has to outlive the call it was given to.
  ImageAborter* aborter_;
  MetafileEnumerator* enumerator_;
  std::any data_;
};

using GdiPlus::RaiseHeld;
}  // namespace

GdiPlusGraphics::GdiPlusGraphics(const GdiPlusImage* image) {
  // The address of mHandle goes in as an ordinary argument, and GDI+ writes the new handle there.
  // A call that ends before GDI+ is reached leaves the handle 0.
  Call(GraphicsRow("Constructor"), {GdiArg::Obj(image), GdiArg::Addr(&mHandle)});
}

GdiPlusGraphics::GdiPlusGraphics(const fw::Window* window, bool colourManaged) {
  // The step below binds the entry of this same row, so the check and the call always concern the
  // same function.
  const GdiMember& row = colourManaged ? GraphicsRow("Constructor", 5) : GraphicsRow("Constructor", 4);
  // A missing window becomes 0 here without an error; the step decides about it later, after the
  // support test.
  const int64_t native = window ? int64_t(reinterpret_cast<intptr_t>(window->Handle())) : 0;
  auto step = [&]() -> int32_t {
    if (window) return 0;
    // Binding first gives a missing entry point precedence: the caller then gets the
    // function-not-found error, and the nil-window error only when the function exists.
    GdiPlus::BindNow(row.entry);
    throw fw::NilObjectException("No window to draw on");
  };
  CallListed(row, {GdiArg::I(native), GdiArg::Addr(&mHandle)}, step);
}

// Works without an object handle and stores no status, so it binds and calls directly instead of
// going through Call. 0 is the answer where GDI+ is unsupported.
int64_t GdiPlusGraphics::GetHalftonePalette() {
  if (!IsGdiPlusSupported()) return 0;
  return GdiPlus::BindNow("GdipCreateHalftonePalette")({});
}

int32_t GdiPlusGraphics::DrawBezier(const GdiPlusPen* pen, const GdiPlusPointF& p1, const GdiPlusPointF& p2,
                                    const GdiPlusPointF& p3, const GdiPlusPointF& p4) {
  // Missing points answer 2 even without GDI+. The support test that follows comes before the pen
  // is looked at, so with four good points an unsupported platform gives 17 whatever the pen is.
  if (p1.IsNil() || p2.IsNil() || p3.IsNil() || p4.IsNil()) return mLastResult = 2;
  if (!IsGdiPlusSupported()) return mLastResult = 17;
  return DrawBezier(pen, p1.X(), p1.Y(), p2.X(), p2.Y(), p3.X(), p3.Y(), p4.X(), p4.Y());
}

int32_t GdiPlusGraphics::DrawBezierI(const GdiPlusPen* pen, const GdiPlusPoint& p1, const GdiPlusPoint& p2,
                                     const GdiPlusPoint& p3, const GdiPlusPoint& p4) {
  // Same order as the single-precision point form: points, then support, then whatever the
  // coordinate form finds out about the pen.
  if (p1.IsNil() || p2.IsNil() || p3.IsNil() || p4.IsNil()) return mLastResult = 2;
  if (!IsGdiPlusSupported()) return mLastResult = 17;
  // The point form reaches the single-precision function, not "GdipDrawBezierI".
  return DrawBezier(pen, float(p1.X()), float(p1.Y()), float(p2.X()), float(p2.Y()), float(p3.X()), float(p3.Y()),
                    float(p4.X()), float(p4.Y()));
}

// The object forms: a missing rectangle or point answers 2 before anything is read.
#define KC_GDI_OBJECT_FORM(value, ...) \
  if (value.IsNil()) return mLastResult = 2; \
  return __VA_ARGS__

// The macro expands to two statements, the nil test and the return, so it has to be the whole
// body. The integers become singles, which hold whole numbers exactly up to 16777216; 16777217
// would arrive as 16777216.
int32_t GdiPlusGraphics::DrawEllipseI(const GdiPlusPen* pen, const GdiPlusRect& r) {
  KC_GDI_OBJECT_FORM(r, DrawEllipse(pen, float(r.X()), float(r.Y()), float(r.Width()), float(r.Height())));
}
// Resolves to the overload with four coordinates, which does the support test and the call; here
// only the rectangle is tested.
int32_t GdiPlusGraphics::DrawEllipse(const GdiPlusPen* pen, const GdiPlusRectF& r) {
  KC_GDI_OBJECT_FORM(r, DrawEllipse(pen, r.X(), r.Y(), r.Width(), r.Height()));
}
// A nil rectangle is answered before the pen or the platform is examined, and that 2 is stored as
// the last status too.
int32_t GdiPlusGraphics::DrawReectangle(const GdiPlusPen* pen, const GdiPlusRectF& r) {
  KC_GDI_OBJECT_FORM(r, DrawReectangle(pen, r.X(), r.Y(), r.Width(), r.Height()));
}
// No integer function is used: the coordinates are converted and take the path of the
// single-precision form.
int32_t GdiPlusGraphics::DrawReectangleI(const GdiPlusPen* pen, const GdiPlusRect& r) {
  KC_GDI_OBJECT_FORM(r, DrawReectangle(pen, float(r.X()), float(r.Y()), float(r.Width()), float(r.Height())));
}
// The angles pass through unchanged; only the rectangle is unpacked.
int32_t GdiPlusGraphics::DrawArc(const GdiPlusPen* pen, const GdiPlusRectF& r, float start, float sweep) {
  KC_GDI_OBJECT_FORM(r, DrawArc(pen, r.X(), r.Y(), r.Width(), r.Height(), start, sweep));
}
// Unlike the integer ellipse and pie, this one stays with integers and ends in the integer arc
// function.
int32_t GdiPlusGraphics::DrawArcI(const GdiPlusPen* pen, const GdiPlusRect& r, float start, float sweep) {
  KC_GDI_OBJECT_FORM(r, DrawArcI(pen, r.X(), r.Y(), r.Width(), r.Height(), start, sweep));
}
int32_t GdiPlusGraphics::DrawPie(const GdiPlusPen* pen, const GdiPlusRectF& r, float start, float sweep) {
  KC_GDI_OBJECT_FORM(r, DrawPie(pen, r.X(), r.Y(), r.Width(), r.Height(), start, sweep));
}
// Converts to singles and uses DrawPie, while the integer fill of a pie keeps its integers.
// Changing one of the two does not change the other.
int32_t GdiPlusGraphics::DrawPieI(const GdiPlusPen* pen, const GdiPlusRect& r, float start, float sweep) {
  KC_GDI_OBJECT_FORM(r, DrawPie(pen, float(r.X()), float(r.Y()), float(r.Width()), float(r.Height()), start, sweep));
}
// Both points are tested before either is read, so one missing end gives 2 and nothing is drawn.
int32_t GdiPlusGraphics::DrawLiine(const GdiPlusPen* pen, const GdiPlusPointF& p1, const GdiPlusPointF& p2) {
  if (p1.IsNil() || p2.IsNil()) return mLastResult = 2;
  return DrawLiine(pen, p1.X(), p1.Y(), p2.X(), p2.Y());
}
// The integer points are converted to singles and share the coordinate form of DrawLiine.
int32_t GdiPlusGraphics::DrawLiineI(const GdiPlusPen* pen, const GdiPlusPoint& p1, const GdiPlusPoint& p2) {
  if (p1.IsNil() || p2.IsNil()) return mLastResult = 2;
  return DrawLiine(pen, float(p1.X()), float(p1.Y()), float(p2.X()), float(p2.Y()));
}
int32_t GdiPlusGraphics::FillReectangle(const GdiPlusBrush* brush, const GdiPlusRectF& r) {
  KC_GDI_OBJECT_FORM(r, FillReectangle(brush, r.X(), r.Y(), r.Width(), r.Height()));
}
// Converted to singles, so the rectangle reaches the same function as the single-precision form.
int32_t GdiPlusGraphics::FillReectangleI(const GdiPlusBrush* brush, const GdiPlusRect& r) {
  KC_GDI_OBJECT_FORM(r, FillReectangle(brush, float(r.X()), float(r.Y()), float(r.Width()), float(r.Height())));
}
int32_t GdiPlusGraphics::FillEllipse(const GdiPlusBrush* brush, const GdiPlusRectF& r) {
  KC_GDI_OBJECT_FORM(r, FillEllipse(brush, r.X(), r.Y(), r.Width(), r.Height()));
}
// The integer bounds are widened to singles for the shared coordinate form.
int32_t GdiPlusGraphics::FillEllipseI(const GdiPlusBrush* brush, const GdiPlusRect& r) {
  KC_GDI_OBJECT_FORM(r, FillEllipse(brush, float(r.X()), float(r.Y()), float(r.Width()), float(r.Height())));
}
// Keeps the integer coordinates and calls the integer coordinate form; only the two angles are
// singles.
int32_t GdiPlusGraphics::FillPieI(const GdiPlusBrush* brush, const GdiPlusRect& r, float start, float sweep) {
  KC_GDI_OBJECT_FORM(r, FillPieI(brush, r.X(), r.Y(), r.Width(), r.Height(), start, sweep));
}
int32_t GdiPlusGraphics::FillPie(const GdiPlusBrush* brush, const GdiPlusRectF& r, float start, float sweep) {
  KC_GDI_OBJECT_FORM(r, FillPie(brush, r.X(), r.Y(), r.Width(), r.Height(), start, sweep));
}
#undef KC_GDI_OBJECT_FORM

int32_t GdiPlusGraphics::Clear(const GdiPlusColor* c) {
  // A missing colour is an exception here, not status 2, and it is raised before the support test,
  // so it appears on a platform without GDI+ too. The last status stays as it was.
  if (!c) throw fw::NilObjectException("No colour to clear to");
  return Clear(c->GetValue());
}

namespace {
// The list step of the point and rectangle members. It holds a reference to the caller's local
// block, whose address already stands in the argument list; Call runs the step after the support
// test and takes the block's data address afterwards. A status other than 0 ends the call before
// the binding.
template <typename T>
struct ListStep {
  fw::MemoryBlock& block;
  const std::vector<T>* list;
  int64_t count;
  int32_t operator()() const { return GdiList::Build(block, list, count); }
};
// The list step for flat lists of numbers, x and y in turn. It writes two results to the caller's
// locals: the block and the number of pairs.
struct CoordinateStep {
  fw::MemoryBlock& block;
  const std::vector<int64_t>* list;
  int64_t& pairs;
  int32_t operator()() const {
    block = GdiList::Coordinates(list);
    // Six numbers, x, y, x, y, x, y, give 6 / 2 = 3 points. The count is written through the
    // reference because the argument list holds its address, not its value.
    pairs = int64_t(list->size()) / 2;
    return 0;
  }
};
}  // namespace

// The block is empty while the argument list is built and filled by the step, so it has to be a
// local that lives until the call returns.
int32_t GdiPlusGraphics::DrawLiines(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count) {
  fw::MemoryBlock block;
  return CallListed(GraphicsRow("DrawLiines"), {GdiArg::Obj(pen), GdiArg::Block(&block), I(count)},
                    ListStep<GdiPlusPointF>{block, points, count});
}

// Keeps integer points all the way to GDI+; the template argument of the step has to match the
// element type that the row's function reads.
int32_t GdiPlusGraphics::DrawLiinesI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count) {
  fw::MemoryBlock block;
  return CallListed(GraphicsRow("DrawLiinesI"), {GdiArg::Obj(pen), GdiArg::Block(&block), I(count)},
                    ListStep<GdiPlusPoint>{block, points, count});
}

// The coordinate forms pass their pair count, known once the list is built and read at
// the call.
int32_t GdiPlusGraphics::DrawLiinesII(const GdiPlusPen* pen, const std::vector<int64_t>* coordinates) {
  fw::MemoryBlock block;
  // Still 0 when the argument list is made. CountAt keeps its address, so Call reads the value
  // that the step has written by then.
  int64_t pairs = 0;
  return CallListed(GraphicsRow("DrawLiinesII"), {GdiArg::Obj(pen), GdiArg::Block(&block), GdiArg::CountAt(&pairs)},
                    CoordinateStep{block, coordinates, pairs});
}

// Differs from the line form in its row only: block and pair count are built in the same way.
int32_t GdiPlusGraphics::DrawPoolygonII(const GdiPlusPen* pen, const std::vector<int64_t>* coordinates) {
  fw::MemoryBlock block;
  int64_t pairs = 0;
  return CallListed(GraphicsRow("DrawPoolygonII"), {GdiArg::Obj(pen), GdiArg::Block(&block), GdiArg::CountAt(&pairs)},
                    CoordinateStep{block, coordinates, pairs});
}

// The fill mode follows the pair count and is known at once, so it goes in by value while the
// count goes in by address.
int32_t GdiPlusGraphics::FillPoolygonII(const GdiPlusBrush* brush, const std::vector<int64_t>* coordinates,
                                        int32_t fillMode) {
  fw::MemoryBlock block;
  int64_t pairs = 0;
  return CallListed(GraphicsRow("FillPoolygonII"),
                    {GdiArg::Obj(brush), GdiArg::Block(&block), GdiArg::CountAt(&pairs), I(fillMode)},
                    CoordinateStep{block, coordinates, pairs});
}

// The caller's count is passed to the step as well as to GDI+, so both work with the same number
// of points.
int32_t GdiPlusGraphics::FillPoolygon(const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* points,
                                      int64_t count, int32_t fillMode) {
  fw::MemoryBlock block;
  return CallListed(GraphicsRow("FillPoolygon"), {GdiArg::Obj(brush), GdiArg::Block(&block), I(count), I(fillMode)},
                    ListStep<GdiPlusPointF>{block, points, count});
}

// Rectangles go through the same step as points, with the element type telling Build what to lay
// out.
int32_t GdiPlusGraphics::DrawReectangles(const GdiPlusPen* pen, const std::vector<GdiPlusRectF>* rects, int64_t count) {
  fw::MemoryBlock block;
  return CallListed(GraphicsRow("DrawReectangles"), {GdiArg::Obj(pen), GdiArg::Block(&block), I(count)},
                    ListStep<GdiPlusRectF>{block, rects, count});
}

// The integer rectangles are not converted to singles here, unlike in the form that fills one
// integer rectangle.
int32_t GdiPlusGraphics::FillReectanglesI(const GdiPlusBrush* brush, const std::vector<GdiPlusRect>* rects,
                                          int64_t count) {
  fw::MemoryBlock block;
  return CallListed(GraphicsRow("FillReectanglesI"), {GdiArg::Obj(brush), GdiArg::Block(&block), I(count)},
                    ListStep<GdiPlusRect>{block, rects, count});
}

int32_t GdiPlusGraphics::FillClosedCurve(const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* points,
                                         int64_t count, int32_t fillMode, float tension) {
  fw::MemoryBlock block;
  // The flat function takes the tension before the fill mode, the reverse of this method's
  // parameters. Both are plain numbers, so a mix-up here would compile.
  return CallListed(GraphicsRow("FillClosedCurve", 2),
                    {GdiArg::Obj(brush), GdiArg::Block(&block), I(count), F(tension), I(fillMode)},
                    ListStep<GdiPlusPointF>{block, points, count});
}

int32_t GdiPlusGraphics::DrawCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count,
                                   float tension) {
  fw::MemoryBlock block;
  // Row 3 of the name is the form with a tension but without offset and segments; the arguments
  // have to match that row.
  return CallListed(GraphicsRow("DrawCurve", 3), {GdiArg::Obj(pen), GdiArg::Block(&block), I(count), F(tension)},
                    ListStep<GdiPlusPointF>{block, points, count});
}

int32_t GdiPlusGraphics::DrawImage(const GdiPlusImage* image, const std::vector<GdiPlusPointF>* points, int64_t count) {
  // GDI+ places an image by three or four corner points. Another count gives 2 before the support
  // test, so the answer is the same on every platform.
  if (count != 3 && count != 4) return mLastResult = 2;
  fw::MemoryBlock block;
  return CallListed(GraphicsRow("DrawImage"), {GdiArg::Obj(image), GdiArg::Block(&block), I(count)},
                    ListStep<GdiPlusPointF>{block, points, count});
}

int32_t GdiPlusGraphics::DrawImageI(const GdiPlusImage* image, const std::vector<GdiPlusPoint>* points, int64_t count) {
  // Tested here as in the single-precision form: a count of 2 or 5 answers 2 and the list is never
  // built.
  if (count != 3 && count != 4) return mLastResult = 2;
  fw::MemoryBlock block;
  return CallListed(GraphicsRow("DrawImageI"), {GdiArg::Obj(image), GdiArg::Block(&block), I(count)},
                    ListStep<GdiPlusPoint>{block, points, count});
}

int32_t GdiPlusGraphics::DrawImage(const GdiPlusImage* image, const GdiPlusRectF& dest, float sx, float sy, float sw,
                                   float sh, int32_t unit, const GdiPlusImageAttributes* attributes,
                                   ImageAborter* aborter, const std::any& callbackData) {
  // Stands before the guard, so a missing rectangle leaves the callback slots untouched, and
  // before the reads of its four coordinates.
  if (dest.IsNil()) return mLastResult = 2;
  RouteGuard routes(aborter, nullptr, callbackData);
  // GDI+ gets a callback address only when there is an aborter to ask; with none it runs without
  // calling back.
  void* callback = aborter ? reinterpret_cast<void*>(&PrivateImageAbort) : nullptr;
  // The order is that of the flat function: image, destination, source, unit, attributes,
  // callback, callback data. The data argument is nil because the caller's data travels in the
  // class-wide slot. These 13 arguments and the handle make 14 values, within the call routine's
  // fixed buffer.
  const GdiArg args[] = {GdiArg::Obj(image), F(dest.X()), F(dest.Y()), F(dest.Width()),
                         F(dest.Height()), F(sx), F(sy), F(sw), F(sh), I(unit),
                         GdiArg::Obj(attributes), GdiArg::Addr(callback), GdiArg::Addr(nullptr)};
  return CallRouted(GraphicsRow("DrawImage", 5), args);
}

// The call path for members with callbacks. It is Call followed by a look at the held-error slot,
// which has to happen after GDI+ has returned and while the caller's RouteGuard still stands.
int32_t GdiPlusGraphics::CallRouted(const GdiMember& row, std::span<const GdiArg> args, int32_t (*lists)(void*),
                                    void* listsData) {
  const int32_t before = mLastResult;
  const int32_t status = Call(row, args, nullptr, lists, listsData);
  if (GdiPlus::ErrorHeld()) {
    // The status of a call whose callback failed is not kept: if the last status was 0 and GDI+
    // returned 9, the object reads 0 again when the error is raised.
    mLastResult = before;
    RaiseHeld();
  }
  return status;
}

// The address GDI+ calls during image drawing. It ignores its own argument and finds the aborter
// and its data in the class-wide slots that RouteGuard has set. 1 asks GDI+ to stop, 0 lets it go
// on.
int32_t GdiPlusGraphics::PrivateImageAbort(void*) {
  if (!mCurrentImageAbortCallback) return 0;  // nobody asks to stop: go on
  // After one error the aborter is not asked again, so the first error is the one the caller
  // receives.
  if (GdiPlus::ErrorHeld()) return 0;
  try {
    return mCurrentImageAbortCallback->ImageAbort(mStupidCallbackDataHack) ? 1 : 0;
  } catch (...) {
    // An exception must not travel through GDI+'s own frames, so it is parked here and raised by
    // CallRouted.
    GdiPlus::HoldError(std::current_exception());
    return 0;  // GDI+ goes on; the error passes on once it returns
  }
}

// The address GDI+ calls for each metafile record. The result has the opposite sense to the abort
// callback: 1 goes on to the next record, 0 ends the enumeration.
int32_t GdiPlusGraphics::PrivateEnumerateMetafileProc(int32_t type, uint32_t flags, uint32_t size, const uint8_t* data,
                                                      void*) {
  // With an error held, or no enumerator in the slot, 0 ends the enumeration at once.
  if (GdiPlus::ErrorHeld() || !mCurrentMetafileCallback) return 0;
  try {
    // The enumerator gets a copy, so it does not depend on GDI+'s memory after the callback ends.
    // A record without data gives an empty block while size is still passed on: data nil and size
    // 16 give 0 bytes and the number 16.
    fw::MemoryBlock view(int64_t(data ? size : 0));
    if (data && size) std::memcpy(view.Data(), data, size);
    return mCurrentMetafileCallback->EnumerateMetafileProc(type, int64_t(flags), size, view, mStupidCallbackDataHack)
               ? 1
               : 0;
  } catch (...) {
    // Held for the same reason as in the abort callback, but here the 0 that follows stops GDI+,
    // so no more records are read.
    GdiPlus::HoldError(std::current_exception());
    return 0;
  }
}

namespace {
// Nil without an enumerator, so the callback address and the enumerator slot agree for the call.
void* EnumerationCallback(const MetafileEnumerator* enumerator) {
  return enumerator ? reinterpret_cast<void*>(&GdiPlusGraphics::PrivateEnumerateMetafileProc) : nullptr;
}
}  // namespace

// Shared by the forms that place a metafile by a list of points. Two cases of src are kept apart:
// a null pointer means the form has no source rectangle, while a pointer to a nil rectangle means
// the caller failed to give one.
template <typename P, typename R>
int32_t GdiPlusGraphics::EnumeratePoints(const GdiMember& row, const GdiPlusMetaFile* metafile,
                                         const std::vector<P>* points, int64_t count, const R* src, int32_t unit,
                                         MetafileEnumerator* enumerator, const std::any& callbackData,
                                         const GdiPlusImageAttributes* attributes) {
  RouteGuard routes(nullptr, enumerator, callbackData);
  // The argument list keeps the addresses of list and source, so both have to stay in this frame
  // until CallRouted returns.
  fw::MemoryBlock list;
  fw::MemoryBlock source = src && !src->IsNil() ? src->Operator_Convert() : fw::MemoryBlock();
  std::vector<GdiArg> args = {GdiArg::Obj(metafile), GdiArg::Block(&list), I(count)};
  // Source and unit go in together or not at all. With them there are 8 arguments, without them 6,
  // and the row has to be of the matching form.
  if (src) args.insert(args.end(), {GdiArg::Block(&source, source.IsNil()), I(unit)});
  args.insert(args.end(), {GdiArg::Addr(EnumerationCallback(enumerator)), GdiArg::Addr(nullptr), GdiArg::Obj(attributes)});
  ListStep<P> step{list, points, count};
  // A lambda without captures converts to the plain function pointer that Call takes; the step
  // itself travels through the untyped pointer and has to outlive the call.
  return CallRouted(row, args, [](void* d) -> int32_t { return (*static_cast<ListStep<P>*>(d))(); }, &step);
}

// Shared by the forms with one destination, a point or a rectangle. There is no list step: the
// destination's block is ready before the call, and a missing one is marked so that a row
// requiring it can answer 2.
template <typename D, typename R>
int32_t GdiPlusGraphics::EnumerateAt(const GdiMember& row, const GdiPlusMetaFile* metafile, const D& dest,
                                     const R* src, int32_t unit, MetafileEnumerator* enumerator,
                                     const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  RouteGuard routes(nullptr, enumerator, callbackData);
  fw::MemoryBlock target = dest.IsNil() ? fw::MemoryBlock() : dest.Operator_Convert();
  // Both a null src and a nil rectangle give an empty block here; the test of src below decides
  // whether the argument is passed at all.
  fw::MemoryBlock source = src && !src->IsNil() ? src->Operator_Convert() : fw::MemoryBlock();
  std::vector<GdiArg> args = {GdiArg::Obj(metafile), GdiArg::Block(&target, target.IsNil())};
  if (src) args.insert(args.end(), {GdiArg::Block(&source, source.IsNil()), I(unit)});
  args.insert(args.end(), {GdiArg::Addr(EnumerationCallback(enumerator)), GdiArg::Addr(nullptr), GdiArg::Obj(attributes)});
  return CallRouted(row, args);
}

// The overload numbers run in pairs: points, point, rectangle, with the odd form of each pair
// taking a source rectangle and the even one not. Here src goes in by address, so a nil rectangle
// still counts as an argument of the form.
int32_t GdiPlusGraphics::EnumerateMetafile(const GdiPlusMetaFile* metafile, const std::vector<GdiPlusPointF>* points, int64_t count,
                                 const GdiPlusRectF& src, int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  return EnumeratePoints(GraphicsRow("EnumerateMetafile", 1), metafile, points, count, &src, unit, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafile(const GdiPlusMetaFile* metafile, const std::vector<GdiPlusPointF>* points, int64_t count, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // The cast gives the null pointer a type, from which the template deduces the rectangle type.
  // The unit 0 is never passed on, since there is no source.
  return EnumeratePoints(GraphicsRow("EnumerateMetafile", 2), metafile, points, count, static_cast<const GdiPlusRectF*>(nullptr), 0, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafile(const GdiPlusMetaFile* metafile, const GdiPlusPointF& dest, const GdiPlusRectF& src, int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // A single point as destination, passed as its block and not as two coordinates.
  return EnumerateAt(GraphicsRow("EnumerateMetafile", 3), metafile, dest, &src, unit, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafile(const GdiPlusMetaFile* metafile, const GdiPlusPointF& dest, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // Row 4 has no source, so the typed null pointer leaves out both source and unit.
  return EnumerateAt(GraphicsRow("EnumerateMetafile", 4), metafile, dest, static_cast<const GdiPlusRectF*>(nullptr), 0, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafile(const GdiPlusMetaFile* metafile, const GdiPlusRectF& dest, const GdiPlusRectF& src, int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // The destination is a rectangle here; EnumerateAt treats it like a point, since it needs
  // nothing from it but the block.
  return EnumerateAt(GraphicsRow("EnumerateMetafile", 5), metafile, dest, &src, unit, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafile(const GdiPlusMetaFile* metafile, const GdiPlusRectF& dest, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // The shortest rectangle form: metafile, destination, callback, data and attributes, five
  // arguments before the handle is added.
  return EnumerateAt(GraphicsRow("EnumerateMetafile", 6), metafile, dest, static_cast<const GdiPlusRectF*>(nullptr), 0, enumerator, callbackData, attributes);
}

// The integer forms repeat the six overloads in the same order with integer points and rectangles,
// so a change to the numbering of one family has to be made in the other.
int32_t GdiPlusGraphics::EnumerateMetafileI(const GdiPlusMetaFile* metafile, const std::vector<GdiPlusPoint>* points, int64_t count,
                                 const GdiPlusRect& src, int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  return EnumeratePoints(GraphicsRow("EnumerateMetafileI", 1), metafile, points, count, &src, unit, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafileI(const GdiPlusMetaFile* metafile, const std::vector<GdiPlusPoint>* points, int64_t count, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // The null pointer is typed as the integer rectangle here, in keeping with the integer family.
  return EnumeratePoints(GraphicsRow("EnumerateMetafileI", 2), metafile, points, count, static_cast<const GdiPlusRect*>(nullptr), 0, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafileI(const GdiPlusMetaFile* metafile, const GdiPlusPoint& dest, const GdiPlusRect& src, int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // Destination and source blocks hold integers, which the row's function has to expect; nothing
  // is converted on the way.
  return EnumerateAt(GraphicsRow("EnumerateMetafileI", 3), metafile, dest, &src, unit, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafileI(const GdiPlusMetaFile* metafile, const GdiPlusPoint& dest, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // Nothing but the metafile, the destination and the callback arguments is passed; the 0 for the
  // unit is dropped.
  return EnumerateAt(GraphicsRow("EnumerateMetafileI", 4), metafile, dest, static_cast<const GdiPlusRect*>(nullptr), 0, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafileI(const GdiPlusMetaFile* metafile, const GdiPlusRect& dest, const GdiPlusRect& src, int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // Both rectangles can be missing independently, and each is marked on its own in EnumerateAt.
  return EnumerateAt(GraphicsRow("EnumerateMetafileI", 5), metafile, dest, &src, unit, enumerator, callbackData, attributes);
}
int32_t GdiPlusGraphics::EnumerateMetafileI(const GdiPlusMetaFile* metafile, const GdiPlusRect& dest, MetafileEnumerator* enumerator, const std::any& callbackData, const GdiPlusImageAttributes* attributes) {
  // The last of the integer forms, without source and unit.
  return EnumerateAt(GraphicsRow("EnumerateMetafileI", 6), metafile, dest, static_cast<const GdiPlusRect*>(nullptr), 0, enumerator, callbackData, attributes);
}

namespace {
// The text step of the string members: the UTF-16 copy GDI+ reads, zero-ended, made
// after the support test. -1 asks GDI+ to stop at the zero; any other length must lie
// within the text, so that GDI+ never reads past it.
struct TextStep {
  const std::string& text;
  int64_t length;
  fw::MemoryBlock& wide;
  int32_t operator()() const {
    // Size is in bytes, 2 for a UTF-16 unit, and the closing zero is taken off: "abc" gives 8
    // bytes, 8 / 2 - 1 = 3, so lengths 0 to 3 and -1 pass while 4 and -2 answer 2. A character
    // outside the basic plane counts as two units.
    fw::MemoryBlock copy = GdiList::WideCopy(text);
    if (length < -1 || length > copy.Size() / 2 - 1) return 2;
    // Assigned only after the length has passed. MeasureString relies on this: a block that is
    // still nil tells it that the step was not completed.
    wide = copy;
    return 0;
  }
};
}  // namespace

// The full form, with both layout rectangle and format; the other two forms also end in DrawText
// but name their own rows.
int32_t GdiPlusGraphics::DrawsString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                     const GdiPlusRectF& layout, const GdiPlusStringFormat* format,
                                     const GdiPlusBrush* brush) {
  return DrawText(GraphicsRow("DrawsString", 3), text, length, font, layout, format, brush);
}

// Common end of the three string-drawing forms. The row comes from the caller, and the argument
// order is the same for all of them.
int32_t GdiPlusGraphics::DrawText(const GdiMember& row, const std::string& text, int64_t length,
                                  const GdiPlusFont* font, const GdiPlusRectF& layout,
                                  const GdiPlusStringFormat* format, const GdiPlusBrush* brush) {
  // Ahead of the support test and of the text, so a missing layout gives 2 even when the length is
  // wrong too.
  if (layout.IsNil()) return mLastResult = 2;
  fw::MemoryBlock wide;
  fw::MemoryBlock rect = layout.Operator_Convert();
  return CallListed(row, {GdiArg::Block(&wide), I(length), GdiArg::Obj(font), GdiArg::Block(&rect),
                          GdiArg::Obj(format), GdiArg::Obj(brush)},
                    TextStep{text, length, wide});
}

// The form that the others with a layout rectangle, or with a size, come down to. GDI+ writes the
// measured rectangle straight into the block of bounds, while the two counts take a detour through
// locals.
int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusRectF& layout, const GdiPlusStringFormat* format,
                                       GdiPlusRectF& bounds, int64_t& codepointsFitted, int64_t& linesFilled) {
  fw::MemoryBlock wide;
  fw::MemoryBlock rect = GdiBlockOf(layout);
  fw::MemoryBlock out = GdiBlockOf(bounds);
  // GDI+ writes 32-bit counts, and the caller's variables have 64 bits; passing their addresses
  // directly would leave the upper halves unwritten.
  int32_t fitted = 0, filled = 0;
  const int32_t status =
      CallListed(GraphicsRow("MeasureString", 7),
                 {GdiArg::Block(&wide), I(length), GdiArg::Obj(font), GdiArg::Block(&rect, rect.IsNil()),
                  GdiArg::Obj(format), GdiArg::Block(&out, out.IsNil()), GdiArg::Addr(&fitted), GdiArg::Addr(&filled)},
                 TextStep{text, length, wide});
  if (wide.IsNil()) return status;  // GDI+ was not called
  // From here on the counts are stored whatever the status is; if GDI+ failed without writing
  // them, the caller gets 0.
  codepointsFitted = fitted;
  linesFilled = filled;
  return status;
}

int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusRectF& layout, const GdiPlusStringFormat* format,
                                       GdiPlusRectF& bounds, int64_t& codepointsFitted) {
  // Takes the line count that this caller did not ask for, because the flat function wants an
  // address for it.
  int64_t lines = 0;
  return MeasureString(text, length, font, layout, format, bounds, codepointsFitted, lines);
}

int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusRectF& layout, const GdiPlusStringFormat* format,
                                       GdiPlusRectF& bounds) {
  // Both counts are measured and dropped; only bounds carries a result back.
  int64_t fitted = 0, lines = 0;
  return MeasureString(text, length, font, layout, format, bounds, fitted, lines);
}

int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusPointF& origin, const GdiPlusSizeF& size,
                                       const GdiPlusStringFormat* format, GdiPlusRectF& bounds,
                                       int64_t& codepointsFitted, int64_t& linesFilled) {
  // Tested before the rectangle is made, since that reads all four values. A missing one answers 2
  // without regard to the platform.
  if (bounds.IsNil() || size.IsNil() || origin.IsNil()) return mLastResult = 2;
  // Origin (10, 20) and size (200, 50) become the layout (10, 20, 200, 50), which goes to the
  // rectangle form.
  return mLastResult = MeasureString(text, length, font, GdiPlusRectF(origin.X(), origin.Y(), size.Width(), size.Height()),
                                     format, bounds, codepointsFitted, linesFilled);
}

int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusPointF& origin, const GdiPlusSizeF& size,
                                       const GdiPlusStringFormat* format, GdiPlusRectF& bounds,
                                       int64_t& codepointsFitted) {
  // The same three tests as in the form with both counts; codepointsFitted keeps its value when
  // one of them fails.
  if (bounds.IsNil() || size.IsNil() || origin.IsNil()) return mLastResult = 2;
  return mLastResult = MeasureString(text, length, font, GdiPlusRectF(origin.X(), origin.Y(), size.Width(), size.Height()),
                                     format, bounds, codepointsFitted);
}

int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusPointF& origin, const GdiPlusSizeF& size,
                                       const GdiPlusStringFormat* format, GdiPlusRectF& bounds) {
  if (bounds.IsNil() || size.IsNil() || origin.IsNil()) return mLastResult = 2;
  // The rectangle is a temporary that lives until the inner call has returned, which is long
  // enough for GDI+ to read its block.
  return mLastResult = MeasureString(text, length, font, GdiPlusRectF(origin.X(), origin.Y(), size.Width(), size.Height()),
                                     format, bounds);
}

// Measures from an origin without a size. It calls GDI+ through its own row instead of the
// rectangle form, because here a missing font or format is an error to raise.
int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusPointF& origin, const GdiPlusStringFormat* format,
                                       GdiPlusRectF& bounds) {
  const bool missing = bounds.IsNil() || origin.IsNil();
  fw::MemoryBlock wide;
  // Nothing is read from a missing origin. A missing bounds also leaves this block nil, so both
  // show up as missing arguments and not as an early return. The layout has width and height 0,
  // which sets no limit to the text.
  fw::MemoryBlock rect = missing ? fw::MemoryBlock() : GdiPlusRectF(origin.X(), origin.Y(), 0, 0).Operator_Convert();
  fw::MemoryBlock out = GdiBlockOf(bounds);
  int32_t fitted = 0, filled = 0;
  // This form hands GDI+ the font and the format it was given, never a handle 0.
  auto step = [&]() -> int32_t {
    if (!font || !format) {
      // As with a missing window, a function that does not exist is reported before the missing
      // object. When both font and format are missing, the message names the font.
      GdiPlus::BindNow(GraphicsRow("MeasureString", 4).entry);
      throw fw::NilObjectException(font ? "No string format to measure with" : "No font to measure with");
    }
    // Reached with font and format present; only now is the text copied and the length checked.
    return TextStep{text, length, wide}();
  };
  // The two counts have to be given an address although this form returns neither. An exception
  // from the step leaves the last status unchanged.
  return CallListed(GraphicsRow("MeasureString", 4),
                    {GdiArg::Block(&wide), I(length), GdiArg::Obj(font), GdiArg::Block(&rect, rect.IsNil()),
                     GdiArg::Obj(format), GdiArg::Block(&out, out.IsNil()), GdiArg::Addr(&fitted), GdiArg::Addr(&filled)},
                    step);
}

namespace {
// The size forms measure in (0, 0, size) and hand on the measured extent only on 0.
template <typename Measure>
int32_t MeasureToSize(int32_t& last, const GdiPlusSizeF& size, GdiPlusSizeF& outSize, Measure measure) {
  // The parameter last refers to the object's stored status, so this free function records the
  // result just as a member would.
  if (outSize.IsNil() || size.IsNil()) return last = 2;
  GdiPlusRectF layout(0, 0, size.Width(), size.Height());
  GdiPlusRectF bounds;
  // The bounds are a local here, so the caller's size is not touched while GDI+ works. On a status
  // other than 0 it keeps its old width and height.
  const int32_t status = last = measure(layout, bounds);
  if (status != 0) return status;
  outSize.SetWidth(bounds.Width());
  outSize.SetHeight(bounds.Height());
  return status;
}
}  // namespace

int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusSizeF& size, const GdiPlusStringFormat* format,
                                       GdiPlusSizeF& outSize) {
  // The lambda picks the overload by its arguments: a layout and bounds rectangle without counts
  // leads to the rectangle form.
  return MeasureToSize(mLastResult, size, outSize, [&](const GdiPlusRectF& layout, GdiPlusRectF& bounds) {
    return MeasureString(text, length, font, layout, format, bounds);
  });
}

int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusSizeF& size, const GdiPlusStringFormat* format,
                                       GdiPlusSizeF& outSize, int64_t& codepointsFitted) {
  return MeasureToSize(mLastResult, size, outSize, [&](const GdiPlusRectF& layout, GdiPlusRectF& bounds) {
    // The count goes to the inner form by reference, so it can change even when the call fails,
    // while outSize changes on status 0 alone.
    return MeasureString(text, length, font, layout, format, bounds, codepointsFitted);
  });
}

int32_t GdiPlusGraphics::MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                       const GdiPlusSizeF& size, const GdiPlusStringFormat* format,
                                       GdiPlusSizeF& outSize, int64_t& codepointsFitted, int64_t& linesFilled) {
  return MeasureToSize(mLastResult, size, outSize, [&](const GdiPlusRectF& layout, GdiPlusRectF& bounds) {
    // Both counts follow the rules of the full rectangle form; only the size waits for a status of
    // 0.
    return MeasureString(text, length, font, layout, format, bounds, codepointsFitted, linesFilled);
  });
}

// GDI+ gets an array of region handles and fills the regions behind them, so nothing has to be
// copied back after the call.
int32_t GdiPlusGraphics::MeasureCharacterRanges(const std::string& text, int64_t length, const GdiPlusFont* font,
                                                const GdiPlusRectF& layout, const GdiPlusStringFormat* format,
                                                int64_t count, const std::vector<const GdiPlusRegion*>* regions) {
  if (layout.IsNil() || count < 0) return mLastResult = 2;
  fw::MemoryBlock wide;
  fw::MemoryBlock handles;
  fw::MemoryBlock rect = layout.Operator_Convert();
  // The checks run in a fixed order: count, array, regions, text. A missing region therefore
  // raises its error before a wrong length could answer 2.
  auto step = [&]() -> int32_t {
    if (int32_t s = GdiList::CheckCount(count)) return s;
    GdiList::CheckArray(regions, regions ? int64_t(regions->size()) : 0, count);
    // Handles are stored as 64-bit values, 8 bytes apart: three regions need 24 bytes, and the
    // third handle starts at byte 16.
    handles = fw::MemoryBlock(count * 8);
    for (int64_t i = 0; i < count; ++i) {
      const GdiPlusRegion* region = (*regions)[size_t(i)];
      // A gap in the list is raised as an error and not passed as handle 0. The check stands
      // before Handle is read from the region.
      if (!region) throw fw::NilObjectException("A missing region in a GDI+ list");
      handles.SetInt64Value(i * 8, region->Handle());
    }
    return TextStep{text, length, wide}();
  };
  return CallListed(GraphicsRow("MeasureCharacterRanges"),
                    {GdiArg::Block(&wide), I(length), GdiArg::Obj(font), GdiArg::Block(&rect), GdiArg::Obj(format),
                     I(count), GdiArg::Block(&handles)},
                    step);
}

namespace {
// The glyph runs' list step: GDI+ reads count glyphs of 2 bytes and count positions, so
// fewer given is refused. Missing positions or glyphs are a caller's error, not a status:
// the positions are missed while the list is built, the glyphs once the entry is bound.
struct DriverStep {
  // Kept so that the step can bind the very function the call would use, before it complains about
  // missing glyphs.
  const GdiMember& row;
  const fw::MemoryBlock* glyphs;
  int64_t count;
  const std::vector<GdiPlusPointF>* positions;
  fw::MemoryBlock& block;
  int32_t operator()() const {
    if (int32_t s = GdiList::CheckCount(count)) return s;
    if (!positions) throw fw::NilObjectException("No positions for the glyphs");
    if (!glyphs || glyphs->IsNil()) {
      GdiPlus::BindNow(row.entry);
      throw fw::NilObjectException("No glyphs to draw or measure");
    }
    // For count 3 the glyph block needs at least 6 bytes and the list at least 3 positions. More
    // than that is accepted, and the surplus is not used.
    if (glyphs->Size() < count * 2 || int64_t(positions->size()) < count) return 2;
    block = GdiList::Points(positions, count);
    return 0;
  }
};
// Marks that the call went past the support test, for the members that write back.
struct Reached {
  // Refers to a local of the calling member. It stays false when a check before the list step ends
  // the call.
  bool& reached;
  int32_t operator()() const {
    reached = true;
    return 0;
  }
};
}  // namespace

// The glyph address is taken while the arguments are built, which works because the step checks
// that block but never replaces it. The positions need the late lookup, since their block is made
// by the step.
int32_t GdiPlusGraphics::DrawDriverString(const fw::MemoryBlock* glyphs, int64_t count, const GdiPlusFont* font,
                                          const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* positions,
                                          int32_t flags, const GdiPlusMatrix* matrix) {
  fw::MemoryBlock block;
  return CallListed(GraphicsRow("DrawDriverString"),
                    {GdiArg::Addr(glyphs && !glyphs->IsNil() ? glyphs->Data() : nullptr), I(count), GdiArg::Obj(font),
                     GdiArg::Obj(brush), GdiArg::Block(&block), I(flags), GdiArg::Obj(matrix)},
                    DriverStep{GraphicsRow("DrawDriverString"), glyphs, count, positions, block});
}

int32_t GdiPlusGraphics::AddMetafileComment(const fw::MemoryBlock* data, int64_t size) {
  // No block at all is not an error: the comment is then sent with size 0 and a nil address.
  const bool given = data && !data->IsNil();
  struct Step {
    bool given;
    const fw::MemoryBlock* data;
    int64_t size;
    int32_t operator()() const {
      if (!given) return 0;
      // GDI+ reads size bytes: more than the block holds is refused.
      return size < 0 || size > data->Size() || size > 0x7FFFFFFF ? 2 : 0;
    }
  };
  return CallListed(GraphicsRow("AddMetafileComment"),
                    {GdiArg::U(given ? uint32_t(size) : 0), GdiArg::Addr(given ? data->Data() : nullptr)},
                    Step{given, data, size});
}

// GDI+ transforms the points inside the block that the step has built, so the results are read
// back from that block into the caller's list.
template <typename P>
int32_t GdiPlusGraphics::TransformListed(const GdiMember& row, int32_t destSpace, int32_t srcSpace,
                                         std::vector<P>* points, int64_t count) {
  fw::MemoryBlock block;
  int32_t status = CallListed(row, {I(destSpace), I(srcSpace), GdiArg::Block(&block), I(count)},
                              ListStep<P>{block, points, count});
  // On failure the caller's points stay as they were, since the list is cleared only after this
  // test.
  if (status != 0) return status;
  if (!points) throw fw::NilObjectException("No array for the transformed points");
  points->clear();
  // A point takes 8 bytes, two coordinates of 4, so point 2 starts at byte 16. The list ends up
  // with exactly count points: of 5 points given with count 3, the first 3 come back transformed
  // and the rest are gone.
  for (int64_t i = 0; i < count; ++i) GdiList::AppendPoint(*points, block, i * 8);
  return status;
}

int32_t GdiPlusGraphics::TransformPoints(int32_t destSpace, int32_t srcSpace, std::vector<GdiPlusPointF>* points,
                                         int64_t count) {
  return TransformListed(GraphicsRow("TransformPoints"), destSpace, srcSpace, points, count);
}

// One body for the list members that pass a pen or brush, a list, its count and a few numbers.
// What stands in after comes behind the count, in the order of the flat function.
template <typename T>
int32_t GdiPlusGraphics::ListCall(const GdiMember& row, const GdiPlusObject* tool, const std::vector<T>* list,
                                  int64_t count, std::initializer_list<GdiArg> after) {
  fw::MemoryBlock block;
  // A vector, because the number of trailing arguments varies. CallListed takes a fixed
  // initializer list, so the step is handed to Call by function pointer instead.
  std::vector<GdiArg> args = {GdiArg::Obj(tool), GdiArg::Block(&block), I(count)};
  args.insert(args.end(), after.begin(), after.end());
  ListStep<T> step{block, list, count};
  return Call(row, std::span<const GdiArg>(args), nullptr,
              [](void* d) -> int32_t { return (*static_cast<ListStep<T>*>(d))(); }, &step);
}

// The element type is deduced from the list, so the same helper serves single-precision and
// integer points; the row's name has to fit that type.
int32_t GdiPlusGraphics::DrawBeziers(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count) {
  return ListCall(GraphicsRow("DrawBeziers"), pen, points, count);
}
int32_t GdiPlusGraphics::DrawBeziersI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count) {
  return ListCall(GraphicsRow("DrawBeziersI"), pen, points, count);
}
// Pen, block and count are all that the function takes, so after stays empty.
int32_t GdiPlusGraphics::DrawPoolygon(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count) {
  return ListCall(GraphicsRow("DrawPoolygon"), pen, points, count);
}
int32_t GdiPlusGraphics::DrawPoolygonI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count) {
  return ListCall(GraphicsRow("DrawPoolygonI"), pen, points, count);
}
// Integer rectangles keep their type, which is why the row is the integer one.
int32_t GdiPlusGraphics::DrawReectanglesI(const GdiPlusPen* pen, const std::vector<GdiPlusRect>* rects, int64_t count) {
  return ListCall(GraphicsRow("DrawReectanglesI"), pen, rects, count);
}
// The brush takes the place of the pen; to the helper both are simply objects passed by their
// handle.
int32_t GdiPlusGraphics::FillReectangles(const GdiPlusBrush* brush, const std::vector<GdiPlusRectF>* rects,
                                         int64_t count) {
  return ListCall(GraphicsRow("FillReectangles"), brush, rects, count);
}
int32_t GdiPlusGraphics::FillPoolygonI(const GdiPlusBrush* brush, const std::vector<GdiPlusPoint>* points,
                                       int64_t count, int32_t fillMode) {
  // The fill mode follows the count as the one trailing argument.
  return ListCall(GraphicsRow("FillPoolygonI"), brush, points, count, {I(fillMode)});
}

// The cardinal splines: the tension last, after the offset and segments or the fill mode.
int32_t GdiPlusGraphics::DrawCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count) {
  return ListCall(GraphicsRow("DrawCurve"), pen, points, count);
}
int32_t GdiPlusGraphics::DrawCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count,
                                   int64_t offset, int64_t segments, float tension) {
  // Offset and segments come before the tension; they are integers and the tension a single, so
  // the kinds of the arguments matter as much as their order.
  return ListCall(GraphicsRow("DrawCurve", 2), pen, points, count, {I(offset), I(segments), F(tension)});
}
int32_t GdiPlusGraphics::DrawCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count) {
  // Without a tension argument GDI+ uses its own default for the curve.
  return ListCall(GraphicsRow("DrawCurveI"), pen, points, count);
}
int32_t GdiPlusGraphics::DrawCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count,
                                    int64_t offset, int64_t segments, float tension) {
  // Integer points, but the tension stays a single.
  return ListCall(GraphicsRow("DrawCurveI", 2), pen, points, count, {I(offset), I(segments), F(tension)});
}
int32_t GdiPlusGraphics::DrawCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count,
                                    float tension) {
  // Form 3 leaves out offset and segments, so the tension directly follows the count.
  return ListCall(GraphicsRow("DrawCurveI", 3), pen, points, count, {F(tension)});
}
int32_t GdiPlusGraphics::DrawClosedCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points,
                                         int64_t count) {
  // The first form has no tension; the second is a separate row with one more argument.
  return ListCall(GraphicsRow("DrawClosedCurve"), pen, points, count);
}
int32_t GdiPlusGraphics::DrawClosedCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points,
                                         int64_t count, float tension) {
  return ListCall(GraphicsRow("DrawClosedCurve", 2), pen, points, count, {F(tension)});
}
int32_t GdiPlusGraphics::DrawClosedCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points,
                                          int64_t count) {
  return ListCall(GraphicsRow("DrawClosedCurveI"), pen, points, count);
}
int32_t GdiPlusGraphics::DrawClosedCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points,
                                          int64_t count, float tension) {
  // The overload number has to be 2 here: row 1 of this name describes a call without the tension.
  return ListCall(GraphicsRow("DrawClosedCurveI", 2), pen, points, count, {F(tension)});
}
int32_t GdiPlusGraphics::FillClosedCurve(const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* points,
                                         int64_t count) {
  // Neither fill mode nor tension is passed, so GDI+'s defaults apply to both.
  return ListCall(GraphicsRow("FillClosedCurve"), brush, points, count);
}
int32_t GdiPlusGraphics::FillClosedCurveI(const GdiPlusBrush* brush, const std::vector<GdiPlusPoint>* points,
                                          int64_t count) {
  return ListCall(GraphicsRow("FillClosedCurveI"), brush, points, count);
}
int32_t GdiPlusGraphics::FillClosedCurveI(const GdiPlusBrush* brush, const std::vector<GdiPlusPoint>* points,
                                          int64_t count, int32_t fillMode, float tension) {
  // Swapped on purpose against the parameters, as in the single-precision form: the flat function
  // reads the tension first and the fill mode last.
  return ListCall(GraphicsRow("FillClosedCurveI", 2), brush, points, count, {F(tension), I(fillMode)});
}

// Joins the two ways of calling GDI+ late: a list step that builds the points and the callback
// route for the aborter. The source coordinates arrive as ready arguments, so singles and integers
// share one body.
template <typename P>
int32_t GdiPlusGraphics::DrawImagePoints(const GdiMember& row, const GdiPlusImage* image, const std::vector<P>* points,
                                         int64_t count, std::initializer_list<GdiArg> source, int32_t unit,
                                         const GdiPlusImageAttributes* attributes, ImageAborter* aborter,
                                         const std::any& callbackData) {
  // Declared before the call and alive until the method ends, so the aborter and its data are in
  // place for the whole time GDI+ may call back.
  RouteGuard routes(aborter, nullptr, callbackData);
  void* callback = aborter ? reinterpret_cast<void*>(&PrivateImageAbort) : nullptr;
  fw::MemoryBlock block;
  std::vector<GdiArg> args = {GdiArg::Obj(image), GdiArg::Block(&block), I(count)};
  // Three arguments, four source coordinates and four closing ones make 11, in the order the flat
  // function expects.
  args.insert(args.end(), source.begin(), source.end());
  args.insert(args.end(), {I(unit), GdiArg::Obj(attributes), GdiArg::Addr(callback), GdiArg::Addr(nullptr)});
  ListStep<P> step{block, points, count};
  return CallRouted(row, args, [](void* d) -> int32_t { return (*static_cast<ListStep<P>*>(d))(); }, &step);
}

int32_t GdiPlusGraphics::DrawImage(const GdiPlusImage* image, const std::vector<GdiPlusPointF>* points, int64_t count,
                                   float sx, float sy, float sw, float sh, int32_t unit,
                                   const GdiPlusImageAttributes* attributes, ImageAborter* aborter,
                                   const std::any& callbackData) {
  // The source rectangle is given as singles, matching the single-precision points.
  return DrawImagePoints(GraphicsRow("DrawImage", 2), image, points, count, {F(sx), F(sy), F(sw), F(sh)}, unit,
                         attributes, aborter, callbackData);
}

int32_t GdiPlusGraphics::DrawImageI(const GdiPlusImage* image, const std::vector<GdiPlusPoint>* points, int64_t count,
                                    int64_t sx, int64_t sy, int64_t sw, int64_t sh, int32_t unit,
                                    const GdiPlusImageAttributes* attributes, ImageAborter* aborter,
                                    const std::any& callbackData) {
  // The source rectangle is made of integer arguments here, which the call routine narrows to 32
  // bits unless the row marks them as wide.
  return DrawImagePoints(GraphicsRow("DrawImageI", 2), image, points, count, {I(sx), I(sy), I(sw), I(sh)}, unit,
                         attributes, aborter, callbackData);
}

int32_t GdiPlusGraphics::DrawImageFX(const GdiPlusImage* image, const GdiPlusRectF& source, const GdiPlusEffect* effect,
                                     int32_t unit, const GdiPlusImageAttributes* attributes,
                                     const GdiPlusMatrix* matrix) {
  fw::MemoryBlock rect = GdiBlockOf(source);
  // The order differs from the method's parameters: the matrix comes before the effect, and the
  // unit moves to the end. Matrix, effect and attributes are all objects passed by handle, so the
  // compiler would not notice two of them changing places.
  return Call(GraphicsRow("DrawImageFX"), {GdiArg::Obj(image), GdiArg::Block(&rect, rect.IsNil()), GdiArg::Obj(matrix),
                                           GdiArg::Obj(effect), GdiArg::Obj(attributes), I(unit)});
}

int32_t GdiPlusGraphics::DrawsString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                     const GdiPlusRectF& layout, const GdiPlusBrush* brush) {
  // The form without a format: nil is passed on, and the call routine turns a nil optional object
  // into handle 0.
  return DrawText(GraphicsRow("DrawsString", 2), text, length, font, layout, nullptr, brush);
}

int32_t GdiPlusGraphics::DrawsString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                     const GdiPlusPointF& origin, const GdiPlusStringFormat* format,
                                     const GdiPlusBrush* brush) {
  // Tested here because the origin is read to make the rectangle, before DrawText could do a test
  // of its own.
  if (origin.IsNil()) return mLastResult = 2;
  // An origin of (10, 20) becomes the layout (10, 20, 0, 0): a starting point with no width or
  // height to wrap or clip the text to.
  return DrawText(GraphicsRow("DrawsString", 1), text, length, font, GdiPlusRectF(origin.X(), origin.Y(), 0, 0),
                  format, brush);
}

int32_t GdiPlusGraphics::MeasureDriverString(const fw::MemoryBlock* glyphs, int64_t count, const GdiPlusFont* font,
                                             const std::vector<GdiPlusPointF>* positions, int32_t flags,
                                             const GdiPlusMatrix* matrix, GdiPlusRectF& bounds) {
  fw::MemoryBlock block;
  // GDI+ fills this block in place, so bounds holds the measured rectangle without a copy
  // afterwards; a nil bounds is marked as missing.
  fw::MemoryBlock out = GdiBlockOf(bounds);
  return CallListed(GraphicsRow("MeasureDriverString"),
                    {GdiArg::Addr(glyphs && !glyphs->IsNil() ? glyphs->Data() : nullptr), I(count), GdiArg::Obj(font),
                     GdiArg::Block(&block), I(flags), GdiArg::Obj(matrix), GdiArg::Block(&out, out.IsNil())},
                    DriverStep{GraphicsRow("MeasureDriverString"), glyphs, count, positions, block});
}

int32_t GdiPlusGraphics::TransformPointsI(int32_t destSpace, int32_t srcSpace, std::vector<GdiPlusPoint>* points,
                                          int64_t count) {
  // The integer points take the same way back into the caller's list, with AppendPoint chosen by
  // the type of the list.
  return TransformListed(GraphicsRow("TransformPointsI"), destSpace, srcSpace, points, count);
}

int32_t GdiPlusGraphics::GetRenderingOrigin(int64_t& x, int64_t& y) {
  // GDI+ writes 32-bit numbers, hence the locals. They start with the caller's values, so that a
  // call that fails without writing hands these back and not arbitrary numbers.
  int32_t nx = int32_t(x), ny = int32_t(y);
  bool reached = false;
  const int32_t status =
      CallListed(GraphicsRow("GetRenderingOrigin"), {GdiArg::Addr(&nx), GdiArg::Addr(&ny)}, Reached{reached});
  // False when a check stopped the call before the list step; x and y are then left alone.
  if (!reached) return status;
  x = nx;
  y = ny;
  return status;
}

int32_t GdiPlusGraphics::GetNearestColor(GdiPlusColor* colour) {
  // Serves in both directions: the step puts the wanted colour in, and GDI+ replaces it with the
  // nearest one it can show.
  uint32_t value = 0;
  bool reached = false;
  // The colour is read only once GDI+ is known to be there.
  auto step = [&]() -> int32_t {
    // Reads through the pointer without a test, so the row has to end the call for a nil colour
    // before the step runs; the nil address given below marks the argument as missing.
    value = colour->GetValue();
    reached = true;
    return 0;
  };
  CallListed(GraphicsRow("GetNearestColor"), {GdiArg::Addr(colour ? &value : nullptr)}, step);
  if (!reached) return mLastResult;
  // SetValue and not SetVal, so that the four channel fields are refreshed along with the stored
  // value.
  colour->SetValue(value);
  return mLastResult;
}
