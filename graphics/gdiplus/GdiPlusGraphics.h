/*
 * Wraps one native GDI+ drawing surface as a C++ object whose operations mostly answer with a GDI+
 * status. A method picks its table row at compile time, packs its arguments in the order of the
 * row's letters and gives both to the inherited Call, or to Value where GDI+ answers through an
 * out pointer. The surface's own handle is left out of the packed arguments, though GDI+'s
 * functions take it first. Overloads on points and rectangles unpack them and hand on to number
 * forms. A device context taken with GetHDC has to go back through ReleaseHDC before drawing goes
 * on.
 */
#pragma once
// The GDI+ graphics object: every drawing, filling, text, image, clipping, transform and
// setting operation of the flat interface, each a row of one table run by the one call
// routine. Image drawing with an abort callback and metafile enumeration route GDI+'s
// callbacks through class-wide slots that a guard restores on every exit.
#include <any>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "graphics/gdiplus/GdiPlusImaging.h"

namespace fw {
class Window;
}

// Receiver of metafile records, implemented by the caller. The enumeration calls take it as a
// plain pointer and keep it in a class-wide slot while GDI+ runs, so it must stay alive until they
// return.
class MetafileEnumerator {
public:
  virtual ~MetafileEnumerator() = default;
  // GDI+ only reports the records it walks and draws none of them itself; an implementation that
  // wants one drawn has to play it back with the type, flags, size and data given here. In GDI+ a
  // true answer goes on to the next record and false ends the walk.
  virtual bool EnumerateMetafileProc(int32_t type, int64_t flags, uint32_t size, const fw::MemoryBlock& data,
                                     const std::any& callbackData) = 0;
};

inline constexpr GdiMember kGraphicsMembers[] = {
    QuietCtor("GdipGetImageGraphicsContext", "Np"),
    QuietCtor("GdipCreateFromHDC", "Ip", 2),
    QuietCtor("GdipCreateFromHDC2", "IIp", 3),
    QuietCtor("GdipCreateFromHWND", "Ip", 4),
    QuietCtor("GdipCreateFromHWNDICM", "Ip", 5),
    Dtor("GdipDeleteGraphics"),
    {"Flush", 1, "GdipFlush", "i", GdiResult::None, 0, uint8_t(kGdiQuietUnsupported | kGdiDiscard)},
    Val("GetHDC", "GdipGetDC"),
    St("ReleaseHDC", "GdipReleaseDC", "I"),
    // Outlines.
    St("DrawArc", "GdipDrawArc", "Nffffff"),
    St("DrawArcI", "GdipDrawArcI", "Niiiiff"),
    St("DrawBezier", "GdipDrawBezier", "Nffffffff"),
    St("DrawBezierI", "GdipDrawBezierI", "Niiiiiiii"),
    St("DrawEllipse", "GdipDrawEllipse", "Nffff"),
    St("DrawEllipseI", "GdipDrawEllipseI", "Niiii"),
    St("DrawLiine", "GdipDrawLine", "Nffff"),
    St("DrawLiineI", "GdipDrawLineI", "Niiii"),
    St("DrawPie", "GdipDrawPie", "Nffffff"),
    St("DrawPieI", "GdipDrawPieI", "Niiiiff"),
    St("DrawReectangle", "GdipDrawRectangle", "Nffff"),
    St("DrawReectangleI", "GdipDrawRectangleI", "Niiii"),
    St("DrawPath", "GdipDrawPath", "oo"),
    // Fills.
    St("FillEllipse", "GdipFillEllipse", "Nffff"),
    St("FillEllipseI", "GdipFillEllipseI", "Niiii"),
    St("FillPie", "GdipFillPie", "Nffffff"),
    St("FillPieI", "GdipFillPieI", "Niiiiff"),
    St("FillReectangle", "GdipFillRectangle", "Nffff"),
    St("FillReectangleI", "GdipFillRectangleI", "Niiii"),
    St("FillPath", "GdipFillPath", "oo"),
    St("FillRegion", "GdipFillRegion", "NN"),
    St("Clear", "GdipGraphicsClear", "u"),
    // Lists.
    St("DrawBeziers", "GdipDrawBeziers", "Npi"),
    St("DrawBeziersI", "GdipDrawBeziersI", "Npi"),
    St("DrawLiines", "GdipDrawLines", "Npi"),
    St("DrawLiinesI", "GdipDrawLinesI", "Npi"),
    St("DrawLiinesII", "GdipDrawLinesI", "Npi"),
    St("DrawPoolygon", "GdipDrawPolygon", "Npi"),
    St("DrawPoolygonI", "GdipDrawPolygonI", "Npi"),
    St("DrawPoolygonII", "GdipDrawPolygonI", "Npi"),
    St("DrawReectangles", "GdipDrawRectangles", "Npi"),
    St("DrawReectanglesI", "GdipDrawRectanglesI", "Npi"),
    St("FillPoolygon", "GdipFillPolygon", "Npii"),
    St("FillPoolygonI", "GdipFillPolygonI", "Npii"),
    St("FillPoolygonII", "GdipFillPolygonI", "Npii"),
    St("FillReectangles", "GdipFillRectangles", "Npi"),
    St("FillReectanglesI", "GdipFillRectanglesI", "Npi"),
    // Cardinal splines.
    St("DrawClosedCurve", "GdipDrawClosedCurve", "Npi"),
    St("DrawClosedCurve", "GdipDrawClosedCurve2", "Npif", 2),
    St("DrawClosedCurveI", "GdipDrawClosedCurveI", "Npi"),
    St("DrawClosedCurveI", "GdipDrawClosedCurve2I", "Npif", 2),
    St("DrawCurve", "GdipDrawCurve", "Npi"),
    St("DrawCurve", "GdipDrawCurve3", "Npiiif", 2),
    St("DrawCurve", "GdipDrawCurve2", "Npif", 3),
    St("DrawCurveI", "GdipDrawCurveI", "Npi"),
    St("DrawCurveI", "GdipDrawCurve3I", "Npiiif", 2),
    St("DrawCurveI", "GdipDrawCurve2I", "Npif", 3),
    St("FillClosedCurve", "GdipFillClosedCurve", "Npi"),
    St("FillClosedCurve", "GdipFillClosedCurve2", "Npifi", 2),
    St("FillClosedCurveI", "GdipFillClosedCurveI", "Npi"),
    St("FillClosedCurveI", "GdipFillClosedCurve2I", "Npifi", 2),
    // Images.
    St("DrawImage", "GdipDrawImagePoints", "opi"),
    St("DrawImage", "GdipDrawImagePointsRect", "opiffffiopp", 2),
    St("DrawImage", "GdipDrawImage", "off", 6),
    St("DrawImage", "GdipDrawImageRect", "offff", 7),
    St("DrawImage", "GdipDrawImageRectRect", "offffffffiopp", 5),
    St("DrawImage", "GdipDrawImagePointRect", "offffffi", 8),
    St("DrawImageI", "GdipDrawImagePointsI", "opi"),
    St("DrawImageI", "GdipDrawImagePointsRectI", "opiiiiiiopp", 2),
    St("DrawImageI", "GdipDrawImageI", "oii", 5),
    St("DrawImageI", "GdipDrawImageRectI", "oiiii", 6),
    St("DrawImageI", "GdipDrawImageRectRectI", "oiiiiiiiiiopp", 7),
    St("DrawImageI", "GdipDrawImagePointRectI", "oiiiiiii", 8),
    St("DrawImageFX", "GdipDrawImageFX", "oNoooi"),
    St("DrawCachedBitmap", "GdipDrawCachedBitmap", "Nii"),
    // Text.
    // Origin (a rectangle of no size), layout without a format, layout with one.
    St("DrawsString", "GdipDrawString", "piopoo", 1),
    St("DrawsString", "GdipDrawString", "piopoo", 2),
    St("DrawsString", "GdipDrawString", "piopoo", 3),
    // Measuring, in the class's overload order: origin and size (forward to the layout
    // form), origin alone (calls GDI+ itself), layout rectangle (the last one calls GDI+),
    // size alone (forward). Each with none, one or two of the out counts.
    St("MeasureString", "GdipMeasureString", "pioNNoN", 1),
    St("MeasureString", "GdipMeasureString", "pioNNoNp", 2),
    St("MeasureString", "GdipMeasureString", "pioNNoNpp", 3),
    St("MeasureString", "GdipMeasureString", "pioNoNpp", 4),
    St("MeasureString", "GdipMeasureString", "pioAoA", 5),
    St("MeasureString", "GdipMeasureString", "pioAoAp", 6),
    St("MeasureString", "GdipMeasureString", "pioAoApp", 7),
    St("MeasureString", "GdipMeasureString", "pioNoN", 8),
    St("MeasureString", "GdipMeasureString", "pioNoNp", 9),
    St("MeasureString", "GdipMeasureString", "pioNoNpp", 10),
    St("MeasureCharacterRanges", "GdipMeasureCharacterRanges", "pioNoip"),
    St("DrawDriverString", "GdipDrawDriverString", "pioopio"),
    St("MeasureDriverString", "GdipMeasureDriverString", "piopioN"),
    // Metafiles.
    St("AddMetafileComment", "GdipComment", "up"),
    // Enumeration: the callback address stands for the enumerator, so a missing one is 2.
    St("EnumerateMetafile", "GdipEnumerateMetafileSrcRectDestPoints", "opiNiNpo", 1),
    St("EnumerateMetafile", "GdipEnumerateMetafileDestPoints", "opiNpo", 2),
    St("EnumerateMetafile", "GdipEnumerateMetafileSrcRectDestPoint", "oNNiNpo", 3),
    St("EnumerateMetafile", "GdipEnumerateMetafileDestPoint", "oNNpo", 4),
    St("EnumerateMetafile", "GdipEnumerateMetafileSrcRectDestRect", "oNNiNpo", 5),
    St("EnumerateMetafile", "GdipEnumerateMetafileDestRect", "oNNpo", 6),
    St("EnumerateMetafileI", "GdipEnumerateMetafileSrcRectDestPointsI", "opiNiNpo", 1),
    St("EnumerateMetafileI", "GdipEnumerateMetafileDestPointsI", "opiNpo", 2),
    St("EnumerateMetafileI", "GdipEnumerateMetafileSrcRectDestPointI", "oNNiNpo", 3),
    St("EnumerateMetafileI", "GdipEnumerateMetafileDestPointI", "oNNpo", 4),
    St("EnumerateMetafileI", "GdipEnumerateMetafileSrcRectDestRectI", "oNNiNpo", 5),
    St("EnumerateMetafileI", "GdipEnumerateMetafileDestRectI", "oNNpo", 6),
    // Clipping.
    St("SetClip", "GdipSetClipGraphics", "Ni"),
    St("SetClip", "GdipSetClipPath", "Ni", 2),
    St("SetClip", "GdipSetClipRectI", "Niiii", 3),
    St("SetClip", "GdipSetClipRect", "Nfffi", 4),
    St("SetClip", "GdipSetClipRegion", "Ni", 5),
    St("SetClip", "GdipSetClipHrgn", "Ii", 6),
    // Exclude passes combine mode 4, intersect 1, through SetClip's functions.
    St("ExcludeClip", "GdipSetClipRect", "Nfffi"),
    St("ExcludeClip", "GdipSetClipRegion", "Ni", 2),
    St("ExcludeClipI", "GdipSetClipRectI", "Niiii"),
    St("IntersectClip", "GdipSetClipRect", "Nfffi"),
    St("IntersectClip", "GdipSetClipRegion", "Ni", 2),
    St("IntersectClipI", "GdipSetClipRectI", "Niiii"),
    St("ResetClip", "GdipResetClip"),
    St("TranslateClip", "GdipTranslateClip", "ff"),
    St("TranslateClipI", "GdipTranslateClipI", "ii"),
    St("GetClip", "GdipGetClip", "N"),
    St("GetClipBounds", "GdipGetClipBounds", "N"),
    St("GetClipBoundsI", "GdipGetClipBoundsI", "N"),
    St("GetVisibleClipBounds", "GdipGetVisibleClipBounds", "N"),
    St("GetVisibleClipBoundsI", "GdipGetVisibleClipBoundsI", "N"),
    Val("IsClipEmpty", "GdipIsClipEmpty"),
    Val("IsVisibleClipEmpty", "GdipIsVisibleClipEmpty"),
    Val("IsVisible", "GdipIsVisiblePoint", "ff", 0, 3),
    Val("IsVisible", "GdipIsVisibleRect", "ffff", 0, 4),
    Val("IsVisibleI", "GdipIsVisiblePointI", "ii", 0, 3),
    Val("IsVisibleI", "GdipIsVisibleRectI", "iiii", 0, 4),
    // Transforms and states.
    Val("Save", "GdipSaveGraphics"),
    St("Restore", "GdipRestoreGraphics", "u"),
    Val("BeginContainer", "GdipBeginContainer2"),
    Val("BeginContainer", "GdipBeginContainer", "NNi", 0, 2),
    Val("BeginContainerI", "GdipBeginContainerI", "NNi"),
    St("EndContainer", "GdipEndContainer", "u"),
    St("GetTransform", "GdipGetWorldTransform", "N"),
    St("SetTransform", "GdipSetWorldTransform", "N"),
    St("MultiplyTransform", "GdipMultiplyWorldTransform", "Ni"),
    St("ResetTransform", "GdipResetWorldTransform"),
    St("RotateTransform", "GdipRotateWorldTransform", "fi"),
    St("ScaleTransform", "GdipScaleWorldTransform", "ffi"),
    St("TranslateTransform", "GdipTranslateWorldTransform", "ffi"),
    St("TransformPoints", "GdipTransformPoints", "iipi"),
    St("TransformPointsI", "GdipTransformPointsI", "iipi"),
    // Rendering settings.
    Val("GetCompositingMode", "GdipGetCompositingMode"),
    Val("GetCompositingQuality", "GdipGetCompositingQuality"),
    Val("GetDpiX", "GdipGetDpiX"),
    Val("GetDpiY", "GdipGetDpiY"),
    Val("GetInterpolationMode", "GdipGetInterpolationMode", "", -1),
    Val("GetPageScale", "GdipGetPageScale"),
    Val("GetPageUnit", "GdipGetPageUnit"),
    Val("GetPixelOffsetMode", "GdipGetPixelOffsetMode", "", -1),
    Val("GetSmoothingMode", "GdipGetSmoothingMode", "", -1),
    Val("GetTextContrast", "GdipGetTextContrast"),
    Val("GetTextRenderingHint", "GdipGetTextRenderingHint"),
    St("SetCompositingMode", "GdipSetCompositingMode", "i"),
    St("SetCompositingQuality", "GdipSetCompositingQuality", "i"),
    St("SetInterpolationMode", "GdipSetInterpolationMode", "i"),
    St("SetPageScale", "GdipSetPageScale", "f"),
    St("SetPageUnit", "GdipSetPageUnit", "i"),
    St("SetPixelOffsetMode", "GdipSetPixelOffsetMode", "i"),
    St("SetRenderingOrigin", "GdipSetRenderingOrigin", "ii"),
    St("SetSmoothingMode", "GdipSetSmoothingMode", "i"),
    St("SetTextContrast", "GdipSetTextContrast", "u"),
    St("SetTextRenderingHint", "GdipSetTextRenderingHint", "i"),
    St("GetRenderingOrigin", "GdipGetRenderingOrigin", "pp"),
    St("GetNearestColor", "GdipGetNearestColor", "N"),
};

// Runs only in the compiler, so member and overload must be constants and no search is left at run
// time. The reference it gives points into the table above, which lives as long as the program.
consteval const GdiMember& GraphicsRow(std::string_view member, int overload = 1) {
  return GdiRow(kGraphicsMembers, member, overload);
}

// Holds the native graphics in mHandle: the constructors have GDI+ write it and the destructor has
// GDI+ delete it, while the default constructor makes no GDI+ call. GDI+ draws straight into the
// image or window given, so that target has to outlive this object.
class GdiPlusGraphics : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kGraphicsMembers)
  GdiPlusGraphics() = default;
  // On an image's own surface; a missing image leaves 2.
  explicit GdiPlusGraphics(const GdiPlusImage* image);
  // GDI+ writes the new handle straight into mHandle, which is why its address closes the argument
  // list. Overload 2 is the device context row; the image constructor has row 1.
  explicit GdiPlusGraphics(int64_t hdc) { Call(GraphicsRow("Constructor", 2), {GdiArg::I(hdc), GdiArg::Addr(&mHandle)}); }
  // The argument list is empty because GdipDeleteGraphics takes nothing but the handle, which the
  // call routine supplies.
  ~GdiPlusGraphics() override { Call(GraphicsRow("Destructor"), {}); }
  // The device handle goes between the context and the out address, as GdipCreateFromHDC2 expects.
  // Both handles are plain 64-bit integers, so swapping them still compiles.
  GdiPlusGraphics(int64_t hdc, int64_t device) {
    Call(GraphicsRow("Constructor", 3), {GdiArg::I(hdc), GdiArg::I(device), GdiArg::Addr(&mHandle)});
  }
  // On a window's native handle, colour managed or not. The window is looked at only where
  // GDI+ is: a missing one there raises nil-object once the entry point is bound.
  GdiPlusGraphics(const fw::Window* window, bool colourManaged);
  // A pointer that is not null says only that the wrapper was made. Whether GDI+ made a surface
  // has to be read from the object itself, as with the other From functions.
  static std::shared_ptr<GdiPlusGraphics> FromHDC(int64_t hdc) { return std::make_shared<GdiPlusGraphics>(hdc); }
  static std::shared_ptr<GdiPlusGraphics> FromHDC(int64_t hdc, int64_t device) {
    return std::make_shared<GdiPlusGraphics>(hdc, device);
  }
  static std::shared_ptr<GdiPlusGraphics> FromHWND(const fw::Window* window, bool colourManaged = false) {
    return std::make_shared<GdiPlusGraphics>(window, colourManaged);
  }
  static std::shared_ptr<GdiPlusGraphics> FromImage(const GdiPlusImage* image) {
    return std::make_shared<GdiPlusGraphics>(image);
  }
  static int64_t GetHalftonePalette();

  // Gives no status back: the row is written out by hand with the result kind None and a discard
  // flag. 0 is GDI+'s intention that starts the pending drawing without waiting for it, 1 the one
  // that waits.
  void Flush(int32_t intention = 0) { Call(GraphicsRow("Flush"), {GdiArg::I(intention)}); }
  // From here until ReleaseHDC GDI+ treats the surface as busy and refuses other calls on it with
  // status 4, so keep the pair close together. The result starts at 0, so a call that writes
  // nothing gives no device context.
  int64_t GetHDC() {
    int64_t out = 0;
    Call(GraphicsRow("GetHDC"), {}, &out);
    return out;
  }
  // Takes the very value GetHDC returned, and has to run on the same object.
  void ReleaseHDC(int64_t hdc) { Call(GraphicsRow("ReleaseHDC"), {GdiArg::I(hdc)}); }

  // --- outlines
  int32_t DrawArc(const GdiPlusPen* pen, float x, float y, float w, float h, float start, float sweep) {
    // Angles are in degrees, clockwise from the x axis, and sweep is counted from start, not from
    // 0: start 90 with sweep 90 draws the lower left quarter. The box bounds the whole ellipse,
    // not just the arc.
    return Call(GraphicsRow("DrawArc"), {GdiArg::Obj(pen), F(x), F(y), F(w), F(h), F(start), F(sweep)});
  }
  // The curve runs from the first pair to the fourth; the two pairs between are control points
  // that bend it and need not lie on it.
  int32_t DrawBezier(const GdiPlusPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                     float y4) {
    return Call(GraphicsRow("DrawBezier"), {GdiArg::Obj(pen), F(x1), F(y1), F(x2), F(y2), F(x3), F(y3), F(x4), F(y4)});
  }
  // The point forms test the support themselves, and reach the single-precision form.
  int32_t DrawBezier(const GdiPlusPen* pen, const GdiPlusPointF& p1, const GdiPlusPointF& p2, const GdiPlusPointF& p3,
                     const GdiPlusPointF& p4);
  int32_t DrawBezierI(const GdiPlusPen* pen, const GdiPlusPoint& p1, const GdiPlusPoint& p2, const GdiPlusPoint& p3,
                      const GdiPlusPoint& p4);
  // Coordinates come in as 64 bits while GDI+'s integer functions take 32, so only values within
  // the 32-bit range can reach it unchanged. The same holds for the other number forms ending in
  // I.
  int32_t DrawBezierI(const GdiPlusPen* pen, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                      int64_t x4, int64_t y4) {
    return Call(GraphicsRow("DrawBezierI"), {GdiArg::Obj(pen), I(x1), I(y1), I(x2), I(y2), I(x3), I(y3), I(x4), I(y4)});
  }
  int32_t DrawPieI(const GdiPlusPen* pen, int64_t x, int64_t y, int64_t w, int64_t h, float start, float sweep) {
    return Call(GraphicsRow("DrawPieI"), {GdiArg::Obj(pen), I(x), I(y), I(w), I(h), F(start), F(sweep)});
  }
  // GDI+ draws the right and bottom edges at x + w and y + h, so at one unit per pixel a thin pen
  // and a width of 10 cover 11 pixel columns, where FillReectangleI covers 10.
  int32_t DrawReectangleI(const GdiPlusPen* pen, int64_t x, int64_t y, int64_t w, int64_t h) {
    return Call(GraphicsRow("DrawReectangleI"), {GdiArg::Obj(pen), I(x), I(y), I(w), I(h)});
  }
  int32_t DrawEllipseI(const GdiPlusPen* pen, int64_t x, int64_t y, int64_t w, int64_t h) {
    return Call(GraphicsRow("DrawEllipseI"), {GdiArg::Obj(pen), I(x), I(y), I(w), I(h)});
  }
  int32_t DrawEllipse(const GdiPlusPen* pen, float x, float y, float w, float h) {
    return Call(GraphicsRow("DrawEllipse"), {GdiArg::Obj(pen), F(x), F(y), F(w), F(h)});
  }
  int32_t DrawEllipseI(const GdiPlusPen* pen, const GdiPlusRect& r);
  // The name given to GraphicsRow is the key of the table search and must match the row's
  // spelling, here with the doubled i; the row in turn names GDI+'s own GdipDrawLine.
  int32_t DrawLiine(const GdiPlusPen* pen, float x1, float y1, float x2, float y2) {
    return Call(GraphicsRow("DrawLiine"), {GdiArg::Obj(pen), F(x1), F(y1), F(x2), F(y2)});
  }
  int32_t DrawLiineI(const GdiPlusPen* pen, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return Call(GraphicsRow("DrawLiineI"), {GdiArg::Obj(pen), I(x1), I(y1), I(x2), I(y2)});
  }
  int32_t DrawReectangle(const GdiPlusPen* pen, float x, float y, float w, float h) {
    return Call(GraphicsRow("DrawReectangle"), {GdiArg::Obj(pen), F(x), F(y), F(w), F(h)});
  }
  int32_t DrawReectangle(const GdiPlusPen* pen, const GdiPlusRectF& r);
  int32_t DrawArcI(const GdiPlusPen* pen, int64_t x, int64_t y, int64_t w, int64_t h, float start, float sweep) {
    return Call(GraphicsRow("DrawArcI"), {GdiArg::Obj(pen), I(x), I(y), I(w), I(h), F(start), F(sweep)});
  }
  int32_t DrawPie(const GdiPlusPen* pen, float x, float y, float w, float h, float start, float sweep) {
    return Call(GraphicsRow("DrawPie"), {GdiArg::Obj(pen), F(x), F(y), F(w), F(h), F(start), F(sweep)});
  }
  // The object forms: a missing rectangle or point answers 2; they read the coordinates
  // and forward, the integer ones mostly to the single-precision form.
  int32_t DrawArc(const GdiPlusPen* pen, const GdiPlusRectF& r, float start, float sweep);
  int32_t DrawArcI(const GdiPlusPen* pen, const GdiPlusRect& r, float start, float sweep);
  int32_t DrawEllipse(const GdiPlusPen* pen, const GdiPlusRectF& r);
  int32_t DrawLiine(const GdiPlusPen* pen, const GdiPlusPointF& p1, const GdiPlusPointF& p2);
  int32_t DrawLiineI(const GdiPlusPen* pen, const GdiPlusPoint& p1, const GdiPlusPoint& p2);
  int32_t DrawPie(const GdiPlusPen* pen, const GdiPlusRectF& r, float start, float sweep);
  int32_t DrawPieI(const GdiPlusPen* pen, const GdiPlusRect& r, float start, float sweep);
  int32_t DrawReectangleI(const GdiPlusPen* pen, const GdiPlusRect& r);
  int32_t DrawPath(const GdiPlusPen* pen, const GdiPlusGraphicsPath* path) {
    // Both letters of this row are o, so a missing pen or path goes on as 0 and it is GDI+ that
    // gives the answer.
    return Call(GraphicsRow("DrawPath"), {GdiArg::Obj(pen), GdiArg::Obj(path)});
  }

  // --- fills
  int32_t FillEllipseI(const GdiPlusBrush* brush, int64_t x, int64_t y, int64_t w, int64_t h) {
    return Call(GraphicsRow("FillEllipseI"), {GdiArg::Obj(brush), I(x), I(y), I(w), I(h)});
  }
  int32_t FillReectangle(const GdiPlusBrush* brush, float x, float y, float w, float h) {
    return Call(GraphicsRow("FillReectangle"), {GdiArg::Obj(brush), F(x), F(y), F(w), F(h)});
  }
  int32_t FillReectangle(const GdiPlusBrush* brush, const GdiPlusRectF& r);
  int32_t FillReectangleI(const GdiPlusBrush* brush, int64_t x, int64_t y, int64_t w, int64_t h) {
    return Call(GraphicsRow("FillReectangleI"), {GdiArg::Obj(brush), I(x), I(y), I(w), I(h)});
  }
  int32_t FillPie(const GdiPlusBrush* brush, float x, float y, float w, float h, float start, float sweep) {
    return Call(GraphicsRow("FillPie"), {GdiArg::Obj(brush), F(x), F(y), F(w), F(h), F(start), F(sweep)});
  }
  int32_t FillPie(const GdiPlusBrush* brush, const GdiPlusRectF& r, float start, float sweep);
  int32_t FillReectangleI(const GdiPlusBrush* brush, const GdiPlusRect& r);
  int32_t FillEllipse(const GdiPlusBrush* brush, float x, float y, float w, float h) {
    return Call(GraphicsRow("FillEllipse"), {GdiArg::Obj(brush), F(x), F(y), F(w), F(h)});
  }
  int32_t FillEllipse(const GdiPlusBrush* brush, const GdiPlusRectF& r);
  int32_t FillEllipseI(const GdiPlusBrush* brush, const GdiPlusRect& r);
  int32_t FillPieI(const GdiPlusBrush* brush, int64_t x, int64_t y, int64_t w, int64_t h, float start, float sweep) {
    return Call(GraphicsRow("FillPieI"), {GdiArg::Obj(brush), I(x), I(y), I(w), I(h), F(start), F(sweep)});
  }
  int32_t FillPieI(const GdiPlusBrush* brush, const GdiPlusRect& r, float start, float sweep);
  // No argument is tested: a missing brush or path goes to GDI+ as 0.
  int32_t FillPath(const GdiPlusBrush* brush, const GdiPlusGraphicsPath* path) {
    return Call(GraphicsRow("FillPath"), {GdiArg::Obj(brush), GdiArg::Obj(path)});
  }
  int32_t FillRegion(const GdiPlusBrush* brush, const GdiPlusRegion* region) {
    // Unlike FillPath, this row marks both arguments N, so a missing brush or region is answered
    // with 2.
    return Call(GraphicsRow("FillRegion"), {GdiArg::Obj(brush), GdiArg::Obj(region)});
  }
  // Alpha sits in the top byte, then red, green and blue: 0xFFFF0000 is opaque red. A literal 0
  // fits this form and the pointer form below equally well and does not compile; write 0u.
  int32_t Clear(uint32_t argb) { return Call(GraphicsRow("Clear"), {GdiArg::U(argb)}); }
  int32_t Clear(const GdiPlusColor* c);

  // --- lists
  int32_t DrawLiines(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t DrawLiinesI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count);
  // The list is flat, x and y in turn, and shares GdipDrawLinesI with the point form. That
  // function counts points: 0, 0, 10, 0, 10, 10 is six numbers but three points.
  int32_t DrawLiinesII(const GdiPlusPen* pen, const std::vector<int64_t>* coordinates);
  int32_t DrawPoolygonII(const GdiPlusPen* pen, const std::vector<int64_t>* coordinates);
  // The form to override, since the overload without a fill mode calls it through dispatch.
  // Overriding it in a subclass hides that shorter overload by C++ name lookup, unless a using
  // declaration brings it back.
  virtual int32_t FillPoolygon(const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* points, int64_t count,
                               int32_t fillMode);
  // The forms without a fill mode hand on the alternate rule (0).
  int32_t FillPoolygon(const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* points, int64_t count) {
    return FillPoolygon(brush, points, count, 0);
  }
  // With mode 0 a five-pointed star drawn in one line keeps an empty middle, because a ray from
  // there crosses two edges. With 1, GDI+'s winding rule, the middle is filled.
  virtual int32_t FillPoolygonI(const GdiPlusBrush* brush, const std::vector<GdiPlusPoint>* points, int64_t count,
                                int32_t fillMode);
  int32_t FillPoolygonI(const GdiPlusBrush* brush, const std::vector<GdiPlusPoint>* points, int64_t count) {
    return FillPoolygonI(brush, points, count, 0);
  }
  // Each curve starts where the last one ended, so every three points after the first add one: 4
  // points make one curve, 7 make two.
  int32_t DrawBeziers(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t DrawBeziersI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count);
  // GDI+ joins the last point to the first itself, so the list need not repeat the starting point.
  int32_t DrawPoolygon(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t DrawPoolygonI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t DrawReectanglesI(const GdiPlusPen* pen, const std::vector<GdiPlusRect>* rects, int64_t count);
  int32_t FillReectangles(const GdiPlusBrush* brush, const std::vector<GdiPlusRectF>* rects, int64_t count);
  int32_t FillPoolygonII(const GdiPlusBrush* brush, const std::vector<int64_t>* coordinates, int32_t fillMode = 0);
  int32_t DrawReectangles(const GdiPlusPen* pen, const std::vector<GdiPlusRectF>* rects, int64_t count);
  int32_t FillReectanglesI(const GdiPlusBrush* brush, const std::vector<GdiPlusRect>* rects, int64_t count);
  // The operation takes the fill mode before the tension; GDI+ the tension first.
  int32_t FillClosedCurve(const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* points, int64_t count,
                          int32_t fillMode, float tension);
  // Tension sets how tightly the curve is pulled: 0 gives straight lines between the points, and
  // GDI+ uses 0.5 in the form that takes none.
  int32_t DrawCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count, float tension);
  int32_t DrawCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count);
  // offset is the index of the point where drawing starts and segments the number of stretches
  // drawn; the other points still shape the curve. With 5 points, offset 1 and segments 2 it runs
  // from point 1 to point 3. offset plus segments has to stay below count.
  int32_t DrawCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count, int64_t offset,
                    int64_t segments, float tension);
  int32_t DrawCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t DrawCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count, int64_t offset,
                     int64_t segments, float tension);
  // The table's numbers are not GDI+'s: this tension form is overload 3 but runs GdipDrawCurve2I,
  // while the offset form is overload 2 and runs GdipDrawCurve3I.
  int32_t DrawCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count, float tension);
  int32_t DrawClosedCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t DrawClosedCurve(const GdiPlusPen* pen, const std::vector<GdiPlusPointF>* points, int64_t count, float tension);
  int32_t DrawClosedCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t DrawClosedCurveI(const GdiPlusPen* pen, const std::vector<GdiPlusPoint>* points, int64_t count,
                           float tension);
  int32_t FillClosedCurve(const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t FillClosedCurveI(const GdiPlusBrush* brush, const std::vector<GdiPlusPoint>* points, int64_t count);
  // Fill mode and tension convert into each other implicitly, so a call that swaps them compiles.
  // The row Npifi has the single first, so the two have to cross over on their way to GDI+.
  int32_t FillClosedCurveI(const GdiPlusBrush* brush, const std::vector<GdiPlusPoint>* points, int64_t count,
                           int32_t fillMode, float tension);

  // --- images
  int32_t DrawImage(const GdiPlusImage* image, float x, float y) {
    // Without a size GDI+ keeps the image's physical size, not its pixel count: 300 pixels at 300
    // dpi are one inch, hence 96 pixels on a 96 dpi surface. The form with w and h does not depend
    // on the image's dpi.
    return Call(GraphicsRow("DrawImage", 6), {GdiArg::Obj(image), F(x), F(y)});
  }
  int32_t DrawImage(const GdiPlusImage* image, float x, float y, float w, float h) {
    return Call(GraphicsRow("DrawImage", 7), {GdiArg::Obj(image), F(x), F(y), F(w), F(h)});
  }
  // GDI+ maps an image to 3 points (parallelogram) or 4; another count is refused first.
  int32_t DrawImage(const GdiPlusImage* image, const std::vector<GdiPlusPointF>* points, int64_t count);
  // With an abort callback: GDI+ asks the aborter between bands, through the class-wide
  // route this call sets and restores.
  int32_t DrawImage(const GdiPlusImage* image, const GdiPlusRectF& dest, float sx, float sy, float sw, float sh,
                    int32_t unit, const GdiPlusImageAttributes* attributes, ImageAborter* aborter,
                    const std::any& callbackData);
  int32_t DrawImageI(const GdiPlusImage* image, int64_t x, int64_t y, int64_t w, int64_t h) {
    return Call(GraphicsRow("DrawImageI", 6), {GdiArg::Obj(image), I(x), I(y), I(w), I(h)});
  }
  // Three points are the upper left, upper right and lower left corners, and GDI+ works out the
  // fourth: (0,0), (10,0) and (0,5) put the last corner at (10,5).
  int32_t DrawImageI(const GdiPlusImage* image, const std::vector<GdiPlusPoint>* points, int64_t count);
  // The source-rectangle forms onto points take any count, and route the aborter as above.
  int32_t DrawImage(const GdiPlusImage* image, const std::vector<GdiPlusPointF>* points, int64_t count, float sx,
                    float sy, float sw, float sh, int32_t unit, const GdiPlusImageAttributes* attributes,
                    ImageAborter* aborter, const std::any& callbackData);
  // The points say where the image goes, sx to sh which part of it is taken, and unit measures
  // only that part.
  int32_t DrawImageI(const GdiPlusImage* image, const std::vector<GdiPlusPoint>* points, int64_t count, int64_t sx,
                     int64_t sy, int64_t sw, int64_t sh, int32_t unit, const GdiPlusImageAttributes* attributes,
                     ImageAborter* aborter, const std::any& callbackData);
  // The point and rectangle forms read their value and hand on; the integer rectangle
  // reaches the single-precision form.
  int32_t DrawImage(const GdiPlusImage* image, const GdiPlusPointF& point) {
    // A missing point ends here: 2 is stored and returned in one expression without reaching GDI+,
    // so the last result agrees with what the caller got.
    return point.IsNil() ? mLastResult = 2 : DrawImage(image, point.X(), point.Y());
  }
  int32_t DrawImage(const GdiPlusImage* image, const GdiPlusRectF& r) {
    return r.IsNil() ? mLastResult = 2 : DrawImage(image, r.X(), r.Y(), r.Width(), r.Height());
  }
  // Stays with integers, unlike the rectangle form below, and so ends in GdipDrawImageI.
  int32_t DrawImageI(const GdiPlusImage* image, const GdiPlusPoint& point) {
    return point.IsNil() ? mLastResult = 2 : DrawImageI(image, point.X(), point.Y());
  }
  int32_t DrawImageI(const GdiPlusImage* image, const GdiPlusRect& r) {
    // Singles hold whole numbers exactly only up to 16777216, and 16777217 arrives as 16777216.
    // Larger coordinates have to go through the integer form with x, y, w and h.
    return r.IsNil() ? mLastResult = 2
                     : DrawImage(image, float(r.X()), float(r.Y()), float(r.Width()), float(r.Height()));
  }
  // Has a destination point but no destination size: the part of the image given by sx, sy, sw and
  // sh, measured in unit, is not stretched to a box.
  int32_t DrawImage(const GdiPlusImage* image, float x, float y, float sx, float sy, float sw, float sh, int32_t unit) {
    return Call(GraphicsRow("DrawImage", 8), {GdiArg::Obj(image), F(x), F(y), F(sx), F(sy), F(sw), F(sh), I(unit)});
  }
  int32_t DrawImageI(const GdiPlusImage* image, int64_t x, int64_t y) {
    return Call(GraphicsRow("DrawImageI", 5), {GdiArg::Obj(image), I(x), I(y)});
  }
  // Without an aborter: GDI+ gets no callback.
  int32_t DrawImageI(const GdiPlusImage* image, int64_t x, int64_t y, int64_t w, int64_t h, int64_t sx, int64_t sy,
                     int64_t sw, int64_t sh, int32_t unit, const GdiPlusImageAttributes* attributes) {
    // The two null addresses fill the row's closing pp, the callback and its data, and cannot be
    // dropped, as the list has to match the row letter for letter. Missing attributes go through
    // as 0, and GDI+ then draws without colour adjustments.
    return Call(GraphicsRow("DrawImageI", 7), {GdiArg::Obj(image), I(x), I(y), I(w), I(h), I(sx), I(sy), I(sw), I(sh),
                                               I(unit), GdiArg::Obj(attributes), GdiArg::Addr(nullptr),
                                               GdiArg::Addr(nullptr)});
  }
  int32_t DrawImageI(const GdiPlusImage* image, int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t sw, int64_t sh,
                     int32_t unit) {
    return Call(GraphicsRow("DrawImageI", 8), {GdiArg::Obj(image), I(x), I(y), I(sx), I(sy), I(sw), I(sh), I(unit)});
  }
  // GDI+ reads the source rectangle in place; the handles go matrix, effect, attributes.
  int32_t DrawImageFX(const GdiPlusImage* image, const GdiPlusRectF& source, const GdiPlusEffect* effect, int32_t unit,
                      const GdiPlusImageAttributes* attributes, const GdiPlusMatrix* matrix);
  // GDI+ keeps a cached bitmap in the format of the device it was made for. After the display's
  // colour depth changes the draw fails and the bitmap has to be made again; it also fails under a
  // world transform that does more than shift.
  int32_t DrawCachedBitmap(const GdiPlusCachedBitmap* cached, int64_t x, int64_t y) {
    return Call(GraphicsRow("DrawCachedBitmap"), {GdiArg::Obj(cached), I(x), I(y)});
  }

  // --- text: GDI+ reads exactly length UTF-16 units of text; a length beyond it is refused.
  int32_t DrawsString(const std::string& text, int64_t length, const GdiPlusFont* font, const GdiPlusRectF& layout,
                      const GdiPlusStringFormat* format, const GdiPlusBrush* brush);
  // length counts UTF-16 units, not the bytes or characters of text: a character above U+FFFF
  // takes two, so a single one of those needs length 2.
  int32_t DrawsString(const std::string& text, int64_t length, const GdiPlusFont* font, const GdiPlusRectF& layout,
                      const GdiPlusBrush* brush);
  // At an origin: a layout rectangle of no size there.
  int32_t DrawsString(const std::string& text, int64_t length, const GdiPlusFont* font, const GdiPlusPointF& origin,
                      const GdiPlusStringFormat* format, const GdiPlusBrush* brush);
  // Measuring: the forms with an origin and a size, or a size alone, reach the last
  // layout-rectangle form through this class's dispatch; the size forms set the out size
  // only on status 0. The counts GDI+ reports as 32 bits reach the caller sign-extended.
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusPointF& origin, const GdiPlusSizeF& size, const GdiPlusStringFormat* format,
                                GdiPlusRectF& bounds);
  // The count tells how much of the text fitted into the given size; where it is below length, the
  // rest was left out of the measuring.
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusPointF& origin, const GdiPlusSizeF& size, const GdiPlusStringFormat* format,
                                GdiPlusRectF& bounds, int64_t& codepointsFitted);
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusPointF& origin, const GdiPlusSizeF& size, const GdiPlusStringFormat* format,
                                GdiPlusRectF& bounds, int64_t& codepointsFitted, int64_t& linesFilled);
  // The origin form calls GDI+ itself, and needs a font and a format there.
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusPointF& origin, const GdiPlusStringFormat* format, GdiPlusRectF& bounds);
  // GDI+ takes a layout width of 0 as no limit, so the text is not wrapped. With a width of 100 it
  // breaks the lines to fit, unless the format forbids wrapping, and the height grows instead.
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusRectF& layout, const GdiPlusStringFormat* format, GdiPlusRectF& bounds);
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusRectF& layout, const GdiPlusStringFormat* format, GdiPlusRectF& bounds,
                                int64_t& codepointsFitted);
  // The common end of the measuring: the shorter layout forms, the origin and size forms and the
  // size-alone forms come here. Overriding this one changes them all, but not the form with an
  // origin alone, which has its own GDI+ call.
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusRectF& layout, const GdiPlusStringFormat* format, GdiPlusRectF& bounds,
                                int64_t& codepointsFitted, int64_t& linesFilled);
  // Two sizes of one type with opposite roles: size limits the layout, outSize takes the measured
  // extent.
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusSizeF& size, const GdiPlusStringFormat* format, GdiPlusSizeF& outSize);
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusSizeF& size, const GdiPlusStringFormat* format, GdiPlusSizeF& outSize,
                                int64_t& codepointsFitted);
  virtual int32_t MeasureString(const std::string& text, int64_t length, const GdiPlusFont* font,
                                const GdiPlusSizeF& size, const GdiPlusStringFormat* format, GdiPlusSizeF& outSize,
                                int64_t& codepointsFitted, int64_t& linesFilled);
  // GDI+ receives count region handles, 8 bytes each, in a list made for the call.
  int32_t MeasureCharacterRanges(const std::string& text, int64_t length, const GdiPlusFont* font,
                                 const GdiPlusRectF& layout, const GdiPlusStringFormat* format, int64_t count,
                                 const std::vector<const GdiPlusRegion*>* regions);
  // glyphs holds count 16-bit glyph indexes, positions count points: GDI+ reads both.
  int32_t DrawDriverString(const fw::MemoryBlock* glyphs, int64_t count, const GdiPlusFont* font,
                           const GdiPlusBrush* brush, const std::vector<GdiPlusPointF>* positions, int32_t flags,
                           const GdiPlusMatrix* matrix);
  // As the drawing, GDI+ writing the extent into the caller's rectangle in place.
  int32_t MeasureDriverString(const fw::MemoryBlock* glyphs, int64_t count, const GdiPlusFont* font,
                              const std::vector<GdiPlusPointF>* positions, int32_t flags, const GdiPlusMatrix* matrix,
                              GdiPlusRectF& bounds);

  // --- metafiles
  // size bytes of data: a size beyond the block is refused.
  int32_t AddMetafileComment(const fw::MemoryBlock* data, int64_t size);
  // GDI+ hands each record to the enumerator through the class-wide route; a missing
  // enumerator, source rectangle or destination point or rectangle is 2 before anything.
  int32_t EnumerateMetafile(const GdiPlusMetaFile* metafile, const std::vector<GdiPlusPointF>* points, int64_t count,
                            const GdiPlusRectF& src, int32_t unit, MetafileEnumerator* enumerator,
                            const std::any& callbackData, const GdiPlusImageAttributes* attributes);
  // With no source rectangle there is no unit either, and GDI+ maps the whole metafile onto the
  // points.
  int32_t EnumerateMetafile(const GdiPlusMetaFile* metafile, const std::vector<GdiPlusPointF>* points, int64_t count,
                            MetafileEnumerator* enumerator, const std::any& callbackData,
                            const GdiPlusImageAttributes* attributes);
  // unit measures only src; dest is in the surface's world coordinates.
  int32_t EnumerateMetafile(const GdiPlusMetaFile* metafile, const GdiPlusPointF& dest, const GdiPlusRectF& src,
                            int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData,
                            const GdiPlusImageAttributes* attributes);
  // The enumeration is finished when this returns: the enumerator has by then seen the records or
  // stopped the walk, and GDI+ does not call it later.
  int32_t EnumerateMetafile(const GdiPlusMetaFile* metafile, const GdiPlusPointF& dest, MetafileEnumerator* enumerator,
                            const std::any& callbackData, const GdiPlusImageAttributes* attributes);
  // Destination and source have one type and the destination comes first, so swapped rectangles
  // compile but map the wrong way round.
  int32_t EnumerateMetafile(const GdiPlusMetaFile* metafile, const GdiPlusRectF& dest, const GdiPlusRectF& src,
                            int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData,
                            const GdiPlusImageAttributes* attributes);
  int32_t EnumerateMetafile(const GdiPlusMetaFile* metafile, const GdiPlusRectF& dest, MetafileEnumerator* enumerator,
                            const std::any& callbackData, const GdiPlusImageAttributes* attributes);
  // The integer forms repeat the overload numbers 1 to 6 of the singles forms: points, point,
  // rectangle, each first with a source rectangle and then without.
  int32_t EnumerateMetafileI(const GdiPlusMetaFile* metafile, const std::vector<GdiPlusPoint>* points, int64_t count,
                             const GdiPlusRect& src, int32_t unit, MetafileEnumerator* enumerator,
                             const std::any& callbackData, const GdiPlusImageAttributes* attributes);
  int32_t EnumerateMetafileI(const GdiPlusMetaFile* metafile, const std::vector<GdiPlusPoint>* points, int64_t count,
                             MetafileEnumerator* enumerator, const std::any& callbackData,
                             const GdiPlusImageAttributes* attributes);
  int32_t EnumerateMetafileI(const GdiPlusMetaFile* metafile, const GdiPlusPoint& dest, const GdiPlusRect& src,
                             int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData,
                             const GdiPlusImageAttributes* attributes);
  int32_t EnumerateMetafileI(const GdiPlusMetaFile* metafile, const GdiPlusPoint& dest, MetafileEnumerator* enumerator,
                             const std::any& callbackData, const GdiPlusImageAttributes* attributes);
  int32_t EnumerateMetafileI(const GdiPlusMetaFile* metafile, const GdiPlusRect& dest, const GdiPlusRect& src,
                             int32_t unit, MetafileEnumerator* enumerator, const std::any& callbackData,
                             const GdiPlusImageAttributes* attributes);
  int32_t EnumerateMetafileI(const GdiPlusMetaFile* metafile, const GdiPlusRect& dest, MetafileEnumerator* enumerator,
                             const std::any& callbackData, const GdiPlusImageAttributes* attributes);

  // --- clipping
  int32_t SetClip(const GdiPlusGraphics* other, int32_t mode) {
    // Reads the other surface's clip and leaves that surface as it was. The mode is GDI+'s combine
    // mode: 0 replaces the present clip, 1 keeps the overlap, 4 cuts the new shape out.
    return Call(GraphicsRow("SetClip"), {GdiArg::Obj(other), I(mode)});
  }
  int32_t SetClip(const GdiPlusGraphicsPath* path, int32_t mode) {
    return Call(GraphicsRow("SetClip", 2), {GdiArg::Obj(path), I(mode)});
  }
  int32_t SetClip(const GdiPlusRect& rect, int32_t mode) { return ClipRect(GraphicsRow("SetClip", 3), rect, mode); }
  int32_t SetClip(const GdiPlusRectF& rect, int32_t mode) { return ClipRect(GraphicsRow("SetClip", 4), rect, mode); }
  // A bare nullptr fits the graphics, path and region overloads alike and does not compile, so a
  // null argument has to carry its pointer type.
  int32_t SetClip(const GdiPlusRegion* region, int32_t mode) {
    return Call(GraphicsRow("SetClip", 5), {GdiArg::Obj(region), I(mode)});
  }
  // A native region handle, passed as it is.
  int32_t SetClip(int64_t hrgn, int32_t mode) { return Call(GraphicsRow("SetClip", 6), {GdiArg::I(hrgn), I(mode)}); }
  // Takes the rectangle out of the clip: with a clip of 0 to 20 in x, excluding 0 to 10 over its
  // full height leaves 10 to 20.
  int32_t ExcludeClip(const GdiPlusRectF& rect) { return ClipRect(GraphicsRow("ExcludeClip"), rect, 4); }
  int32_t ExcludeClip(const GdiPlusRegion* region) {
    return Call(GraphicsRow("ExcludeClip", 2), {GdiArg::Obj(region), I(4)});
  }
  int32_t ExcludeClipI(const GdiPlusRect& rect) { return ClipRect(GraphicsRow("ExcludeClipI"), rect, 4); }
  // Keeps only what both share: a clip of 0 to 20 in x and a rectangle of 10 to 30 leave 10 to 20.
  // Successive calls can therefore only shrink the clip.
  int32_t IntersectClip(const GdiPlusRectF& rect) { return ClipRect(GraphicsRow("IntersectClip"), rect, 1); }
  int32_t IntersectClip(const GdiPlusRegion* region) {
    return Call(GraphicsRow("IntersectClip", 2), {GdiArg::Obj(region), I(1)});
  }
  int32_t IntersectClipI(const GdiPlusRect& rect) { return ClipRect(GraphicsRow("IntersectClipI"), rect, 1); }
  int32_t ResetClip() { return Call(GraphicsRow("ResetClip"), {}); }
  int32_t TranslateClip(float dx, float dy) { return Call(GraphicsRow("TranslateClip"), {F(dx), F(dy)}); }
  int32_t TranslateClipI(int64_t dx, int64_t dy) { return Call(GraphicsRow("TranslateClipI"), {I(dx), I(dy)}); }
  // GDI+ writes the clip into the caller's region, and bounds into the caller's rectangle.
  int32_t GetClip(GdiPlusRegion* region) { return Call(GraphicsRow("GetClip"), {GdiArg::Obj(region)}); }
  // After ResetClip the clip is unbounded, not empty, and GDI+ reports it as a very large
  // rectangle.
  int32_t GetClipBounds(GdiPlusRectF& rect) { return ClipBounds(GraphicsRow("GetClipBounds"), rect); }
  int32_t GetClipBoundsI(GdiPlusRect& rect) { return ClipBounds(GraphicsRow("GetClipBoundsI"), rect); }
  // The visible clip is the overlap of the clip and the surface's own visible area. On a window
  // 100 pixels wide with no clip set, GDI+ gives about that width here, where GetClipBounds gives
  // a huge one.
  int32_t GetVisibleClipBounds(GdiPlusRectF& rect) { return ClipBounds(GraphicsRow("GetVisibleClipBounds"), rect); }
  int32_t GetVisibleClipBoundsI(GdiPlusRect& rect) { return ClipBounds(GraphicsRow("GetVisibleClipBoundsI"), rect); }
  // GDI+ writes a 32-bit BOOL, so the answer is read as int32_t and compared with 0 instead of
  // being read into a one-byte bool.
  bool IsClipEmpty() { return Value<int32_t>(GraphicsRow("IsClipEmpty"), {}) != 0; }
  bool IsVisibleClipEmpty() { return Value<int32_t>(GraphicsRow("IsVisibleClipEmpty"), {}) != 0; }
  // Numbered 3 because the point and rectangle overloads come first and have no rows; they hand on
  // to this form and the next.
  virtual bool IsVisible(float x, float y) { return Value<int32_t>(GraphicsRow("IsVisible", 3), {F(x), F(y)}) != 0; }
  // Touching is enough: GDI+ tests whether the rectangle meets the visible clip, not whether it
  // lies wholly inside.
  virtual bool IsVisible(float x, float y, float w, float h) {
    return Value<int32_t>(GraphicsRow("IsVisible", 4), {F(x), F(y), F(w), F(h)}) != 0;
  }
  // Goes straight to GDI+'s integer function and is not virtual, so an override of IsVisible is
  // not asked here, although the point and rectangle overloads of this same name do reach it.
  bool IsVisibleI(int64_t x, int64_t y) { return Value<int32_t>(GraphicsRow("IsVisibleI", 3), {I(x), I(y)}) != 0; }
  bool IsVisibleI(int64_t x, int64_t y, int64_t w, int64_t h) {
    return Value<int32_t>(GraphicsRow("IsVisibleI", 4), {I(x), I(y), I(w), I(h)}) != 0;
  }
  // The value forms test their point or rectangle and hand on to the single-precision
  // forms above (an override's, where there is one), integers converted to singles.
  bool IsVisible(const GdiPlusPointF& p) { return p.IsNil() ? Missing() : IsVisible(p.X(), p.Y()); }
  bool IsVisible(const GdiPlusRectF& r) { return r.IsNil() ? Missing() : IsVisible(r.X(), r.Y(), r.Width(), r.Height()); }
  // False alone does not tell a missing point from a hidden one; for the missing one, 2 is left as
  // the last result.
  bool IsVisibleI(const GdiPlusPoint& p) { return p.IsNil() ? Missing() : IsVisible(float(p.X()), float(p.Y())); }
  bool IsVisibleI(const GdiPlusRect& r) {
    return r.IsNil() ? Missing() : IsVisible(float(r.X()), float(r.Y()), float(r.Width()), float(r.Height()));
  }

  // --- transforms and states
  uint32_t Save() { return uint32_t(Value<int32_t>(GraphicsRow("Save"), {})); }
  // Takes a value that Save returned. States are stacked in GDI+: after Save gives A and then B,
  // restoring A also drops B, which can no longer be restored.
  int32_t Restore(uint32_t state) { return Call(GraphicsRow("Restore"), {GdiArg::U(state)}); }
  // The plain form runs GdipBeginContainer2 and the form with rectangles GdipBeginContainer, so
  // GDI+'s numbering does not follow the overloads. The state is read as a signed 32-bit value and
  // the cast keeps its bits: -1 becomes 4294967295.
  uint32_t BeginContainer() { return uint32_t(Value<int32_t>(GraphicsRow("BeginContainer"), {})); }
  // GDI+ reads both rectangles in place.
  uint32_t BeginContainer(const GdiPlusRectF& dest, const GdiPlusRectF& src, int32_t unit) {
    // Inside the container src is mapped onto dest: a source 100 wide on a destination 200 wide
    // doubles what is drawn, until EndContainer.
    return Container(GraphicsRow("BeginContainer", 2), dest, src, unit);
  }
  uint32_t BeginContainerI(const GdiPlusRect& dest, const GdiPlusRect& src, int32_t unit) {
    return Container(GraphicsRow("BeginContainerI"), dest, src, unit);
  }
  // Needs the value the matching BeginContainer returned. GDI+ keeps containers and saved states
  // on one stack, so ending an outer container also drops what was begun or saved inside it.
  int32_t EndContainer(uint32_t state) { return Call(GraphicsRow("EndContainer"), {GdiArg::U(state)}); }
  // GDI+ writes the world transform into the caller's matrix.
  int32_t GetTransform(GdiPlusMatrix* matrix) { return Call(GraphicsRow("GetTransform"), {GdiArg::Obj(matrix)}); }
  // Order 0 is GDI+'s prepend, by which the new matrix acts on a point before the present
  // transform; 1 appends it, so that it acts after.
  int32_t MultiplyTransform(const GdiPlusMatrix* matrix, int32_t order = 0) {
    return Call(GraphicsRow("MultiplyTransform"), {GdiArg::Obj(matrix), I(order)});
  }
  // Replaces the whole transform, where the multiply, rotate, scale and translate calls build on
  // the present one.
  virtual int32_t SetTransform(const GdiPlusMatrix* matrix) { return Call(GraphicsRow("SetTransform"), {GdiArg::Obj(matrix)}); }
  virtual int32_t ResetTransform() { return Call(GraphicsRow("ResetTransform"), {}); }
  // Degrees, clockwise on a surface whose y axis points down: 90 takes the point (1,0) to (0,1).
  int32_t RotateTransform(float angle, int32_t order = 0) { return Call(GraphicsRow("RotateTransform"), {F(angle), I(order)}); }
  // The order changes the result. After a translation by (10,0), scaling by 2 with order 0 takes
  // the point (1,0) to (2,0) and then to (12,0); with order 1 it goes to (11,0) first and then to
  // (22,0).
  int32_t ScaleTransform(float sx, float sy, int32_t order = 0) {
    return Call(GraphicsRow("ScaleTransform"), {F(sx), F(sy), I(order)});
  }
  // With order 0 the shift is measured in the units already in force: after scaling by 2, a dx of
  // 10 moves the drawing by 20.
  int32_t TranslateTransform(float dx, float dy, int32_t order = 0) {
    return Call(GraphicsRow("TranslateTransform"), {F(dx), F(dy), I(order)});
  }
  // The caller's points are replaced by GDI+'s answer only on status 0.
  int32_t TransformPoints(int32_t destSpace, int32_t srcSpace, std::vector<GdiPlusPointF>* points, int64_t count);
  // The destination space comes before the source space, and both are plain integers, so a swap
  // compiles and runs the inverse mapping. GDI+ numbers them 0 world, 1 page and 2 device: 2, 0
  // turns drawing coordinates into pixels.
  int32_t TransformPointsI(int32_t destSpace, int32_t srcSpace, std::vector<GdiPlusPoint>* points, int64_t count);

  // --- rendering settings
  int32_t GetSmoothingMode() { return Value<int32_t>(GraphicsRow("GetSmoothingMode"), {}); }
  // Affects the edges of lines, curves and filled shapes; text edges follow SetTextRenderingHint
  // instead.
  int32_t SetSmoothingMode(int32_t mode) { return Call(GraphicsRow("SetSmoothingMode"), {I(mode)}); }
  // The rows of this mode, the smoothing mode and the pixel offset mode carry -1, which GDI+
  // defines as invalid for the three, while 0 is an ordinary mode.
  int32_t GetInterpolationMode() { return Value<int32_t>(GraphicsRow("GetInterpolationMode"), {}); }
  int32_t SetInterpolationMode(int32_t mode) { return Call(GraphicsRow("SetInterpolationMode"), {I(mode)}); }
  int32_t GetPixelOffsetMode() { return Value<int32_t>(GraphicsRow("GetPixelOffsetMode"), {}); }
  // Decides where a pixel lies in coordinates: normally pixel 0 is centred on 0 and spans -0.5 to
  // 0.5, while in GDI+'s half mode it spans 0 to 1. Changing it can shift filled edges and scaled
  // images by half a pixel.
  int32_t SetPixelOffsetMode(int32_t mode) { return Call(GraphicsRow("SetPixelOffsetMode"), {I(mode)}); }
  int32_t GetTextRenderingHint() { return Value<int32_t>(GraphicsRow("GetTextRenderingHint"), {}); }
  int32_t SetTextRenderingHint(int32_t hint) { return Call(GraphicsRow("SetTextRenderingHint"), {I(hint)}); }
  int32_t SetCompositingQuality(int32_t q) { return Call(GraphicsRow("SetCompositingQuality"), {I(q)}); }
  float GetDpiX() { return Value<float>(GraphicsRow("GetDpiX"), {}); }
  float GetDpiY() { return Value<float>(GraphicsRow("GetDpiY"), {}); }
  int32_t GetCompositingMode() { return Value<int32_t>(GraphicsRow("GetCompositingMode"), {}); }
  // 0 blends new colours over the old by their alpha, 1 overwrites the old ones, alpha included.
  // GDI+ does not combine the overwriting mode with ClearType text.
  int32_t SetCompositingMode(int32_t mode) { return Call(GraphicsRow("SetCompositingMode"), {I(mode)}); }
  int32_t GetCompositingQuality() { return Value<int32_t>(GraphicsRow("GetCompositingQuality"), {}); }
  float GetPageScale() { return Value<float>(GraphicsRow("GetPageScale"), {}); }
  // Multiplies with the page unit: in inches at 96 dpi, a scale of 0.5 makes one unit 48 pixels.
  // The world transform is applied before it.
  int32_t SetPageScale(float scale) { return Call(GraphicsRow("SetPageScale"), {F(scale)}); }
  int32_t GetPageUnit() { return Value<int32_t>(GraphicsRow("GetPageUnit"), {}); }
  // GDI+ numbers the units, with 2 for pixels, 4 for inches and 6 for millimetres, and refuses 0,
  // the world unit, as a page unit.
  int32_t SetPageUnit(int32_t unit) { return Call(GraphicsRow("SetPageUnit"), {I(unit)}); }
  uint32_t GetTextContrast() { return uint32_t(Value<int32_t>(GraphicsRow("GetTextContrast"), {})); }
  int32_t SetTextContrast(uint32_t contrast) { return Call(GraphicsRow("SetTextContrast"), {GdiArg::U(contrast)}); }
  // The origin anchors hatch patterns and dithering, not the coordinates: moving it shifts the
  // pattern inside a shape while the shape stays in place.
  int32_t SetRenderingOrigin(int64_t x, int64_t y) { return Call(GraphicsRow("SetRenderingOrigin"), {I(x), I(y)}); }
  // x and y receive GDI+'s 32-bit answer, sign-extended, whatever the status; they are
  // left alone where GDI+ is missing.
  int32_t GetRenderingOrigin(int64_t& x, int64_t& y);
  // The colour takes GDI+'s nearest value (its own where GDI+ wrote none).
  int32_t GetNearestColor(GdiPlusColor* colour);

  // Class-wide callback routes: one routed call at a time across all graphics objects.
  static inline ImageAborter* mCurrentImageAbortCallback = nullptr;
  // Points at the caller's enumerator without owning it, as the slot above does for the aborter;
  // both start out null.
  static inline MetafileEnumerator* mCurrentMetafileCallback = nullptr;
  // Keeps the caller's data between the call and its callbacks, because GDI+ can carry only a bare
  // pointer. The slots are not thread_local, so the limit of one routed call counts across threads
  // too.
  static inline std::any mStupidCallbackDataHack;
  // GDI+'s callback entries: they answer through the routes; an error raised by the
  // caller's object is held until GDI+ returns and then passes on.
  static int32_t PrivateImageAbort(void* data);
  // Static because GDI+ takes a plain function address with no object. To GDI+ a non-zero answer
  // means go on and 0 means stop, the reverse of the abort callback, where non-zero stops the
  // drawing. Errors have to be held because a C++ exception must not unwind through GDI+'s own
  // frames.
  static int32_t PrivateEnumerateMetafileProc(int32_t type, uint32_t flags, uint32_t size, const uint8_t* data,
                                              void* callbackData);

protected:
  // The enumeration forms: routes set around the one call, the enumerator's error passed on.
  template <typename P, typename R>
  int32_t EnumeratePoints(const GdiMember& row, const GdiPlusMetaFile* metafile, const std::vector<P>* points,
                          int64_t count, const R* src, int32_t unit, MetafileEnumerator* enumerator,
                          const std::any& callbackData, const GdiPlusImageAttributes* attributes);
  // D is a point or a rectangle. src is a pointer and not a reference, as every second enumeration
  // row has no source rectangle.
  template <typename D, typename R>
  int32_t EnumerateAt(const GdiMember& row, const GdiPlusMetaFile* metafile, const D& dest, const R* src, int32_t unit,
                      MetafileEnumerator* enumerator, const std::any& callbackData,
                      const GdiPlusImageAttributes* attributes);
  static GdiArg F(float v) { return GdiArg::F(v); }
  static GdiArg I(int64_t v) { return GdiArg::I(v); }

private:
  // A call whose GDI+ calls back into the caller's object: an error that object raised
  // passes on once GDI+ returns, and the status of the abandoned call is not kept.
  int32_t CallRouted(const GdiMember& row, std::span<const GdiArg> args, int32_t (*lists)(void*) = nullptr,
                     void* listsData = nullptr);
  // A pen's or brush's list call: the tool, the list and its count, then the rest.
  template <typename T>
  int32_t ListCall(const GdiMember& row, const GdiPlusObject* tool, const std::vector<T>* list, int64_t count,
                   std::initializer_list<GdiArg> after = {});
  // source holds the four numbers of the source rectangle already wrapped as singles or integers,
  // so one body can serve DrawImage and DrawImageI, with P the matching point type.
  template <typename P>
  int32_t DrawImagePoints(const GdiMember& row, const GdiPlusImage* image, const std::vector<P>* points, int64_t count,
                          std::initializer_list<GdiArg> source, int32_t unit, const GdiPlusImageAttributes* attributes,
                          ImageAborter* aborter, const std::any& callbackData);
  // The caller's points become GDI+'s answer, only on 0.
  template <typename P>
  int32_t TransformListed(const GdiMember& row, int32_t destSpace, int32_t srcSpace, std::vector<P>* points,
                          int64_t count);
  // Takes the row as an argument because the three DrawsString rows share GDI+ function and
  // letters and differ only in their overload number.
  int32_t DrawText(const GdiMember& row, const std::string& text, int64_t length, const GdiPlusFont* font,
                   const GdiPlusRectF& layout, const GdiPlusStringFormat* format, const GdiPlusBrush* brush);
  template <typename R>
  uint32_t Container(const GdiMember& row, const R& dest, const R& src, int32_t unit) {
    // Both blocks are locals that live until Call has returned, which matters because GDI+ is
    // given their addresses. Each nil flag goes along so that a missing rectangle is noticed at
    // its N slot.
    fw::MemoryBlock d = GdiBlockOf(dest), s = GdiBlockOf(src);
    int64_t out = 0;
    Call(row, {GdiArg::Block(&d, d.IsNil()), GdiArg::Block(&s, s.IsNil()), I(unit)}, &out);
    // The out value has 64 bits for the call routine's sake, while a container state has 32; the
    // cast keeps the low half.
    return uint32_t(out);
  }
  // Lets a test that returns bool report a missing argument: it stores the status GDI+ would use
  // for a bad parameter and answers false, without calling GDI+.
  bool Missing() {
    mLastResult = 2;
    return false;
  }
  template <typename R>
  int32_t ClipRect(const GdiMember& row, const R& rect, int32_t mode) {
    // Splits the rectangle into four separate arguments, as GDI+'s clip functions take no
    // rectangle. In a row such as Nfffi the N stands at the first of the four, so a missing
    // rectangle shows there; fff are the other three and i the mode.
    const auto c = GdiRectArgs(rect);
    return Call(row, {c[0], c[1], c[2], c[3], I(mode)});
  }
  template <typename R>
  int32_t ClipBounds(const GdiMember& row, R& rect) {
    // Nothing is copied back after the call, so the block has to share the rectangle's own storage
    // for GDI+'s answer to reach the caller.
    fw::MemoryBlock block = GdiBlockOf(rect);
    return Call(row, {GdiArg::Block(&block, block.IsNil())});
  }
};
