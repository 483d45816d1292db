#pragma once
// The drawing tools of the binding: brushes, the pen, custom line caps, string formats,
// fonts and font families, and the graphics path. Each member runs the one call routine
// from its row in its class's table; here every one ends at the support test.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/gdiplus/GdiPlusCall.h"
#include "graphics/gdiplus/GdiPlusColor.h"
#include "graphics/gdiplus/GdiPlusLists.h"
#include "graphics/gdiplus/GdiPlusRecords.h"

class GdiPlusMatrix;
class GdiPlusImage;
class GdiPlusImageAttributes;

// Gives a class its table for the generic runs.
#define GDIPLUS_TABLE(table) \
  static std::span<const GdiMember> Members() { return table; }

inline constexpr GdiMember kBrushMembers[] = {
    // The two answer their status and keep it nowhere.
    {"Clone", 1, "GdipCloneBrush", "p", GdiResult::Status, 0, uint8_t(kGdiQuietUnsupported | kGdiDiscard)},
    {"Type", 1, "GdipGetBrushType", "p", GdiResult::Status, 0, uint8_t(kGdiQuietUnsupported | kGdiDiscard)},
    Dtor("GdipDeleteBrush"),
    QuietCtor("GdipCreateSolidFill", "up"),
    St("GetColor", "GdipGetSolidFillColor", "N"),
    St("SetColor", "GdipSetSolidFillColor", "N"),
    Ctor("GdipCreateHatchBrush", "iuup", 2),
    Val("GetHatchStyle", "GdipGetHatchStyle"),
    St("GetForegroundColor", "GdipGetHatchForegroundColor", "N"),
    St("GetBackgroundColor", "GdipGetHatchBackgroundColor", "N"),
    // The texture's: image and wrap mode (3); in an integer or single-precision rectangle
    // with image attributes (4, 5); in a rectangle or at numbers with a wrap mode (6 to 9).
    // A missing rectangle answers 2 at its first coordinate.
    Ctor("GdipCreateTexture", "Nip", 3),
    Ctor("GdipCreateTextureIAI", "NoNiiip", 4),
    Ctor("GdipCreateTextureIA", "NoNfffp", 5),
    Ctor("GdipCreateTexture2I", "NiNiiip", 6),
    Ctor("GdipCreateTexture2", "NiNfffp", 7),
    Ctor("GdipCreateTexture2I", "Niiiiip", 8),
    Ctor("GdipCreateTexture2", "Nifffffp", 9),
    St("GetImage", "GdipGetTextureImage", "p"),
    Val("GetWrapMode", "GdipGetTextureWrapMode"),
    St("SetWrapMode", "GdipSetTextureWrapMode", "i"),
    St("SetTransform", "GdipSetTextureTransform", "N"),
    St("GetTransform", "GdipGetTextureTransform", "N"),
    St("MultiplyTransform", "GdipMultiplyTextureTransform", "Ni"),
    St("ResetTransform", "GdipResetTextureTransform"),
    St("RotateTransform", "GdipRotateTextureTransform", "fi"),
    St("ScaleTransform", "GdipScaleTextureTransform", "ffi"),
    St("TranslateTransform", "GdipTranslateTextureTransform", "ffi"),
};

class GdiPlusBrush : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kBrushMembers)
  GdiPlusBrush() = default;
  ~GdiPlusBrush() override { Call(GdiRow(kBrushMembers, "Destructor"), {}); }
  // Sets a native handle (the pen's brush query wraps what GDI+ hands back).
  void SetHandle(int64_t h) { mHandle = h; }

protected:
  // A colour GDI+ writes as ARGB: the caller's colour takes it (always, or only on 0).
  int32_t ReadColour(const GdiMember& row, GdiPlusColor* colour, bool whateverTheStatus);

public:
  // GDI+ writes the type straight into the caller's variable.
  int32_t Type(int32_t& type) { return Call(GdiRow(kBrushMembers, "Type"), {GdiArg::Addr(&type)}); }
  // Where GDI+ answers, target becomes a plain brush holding its copy (none on a failure);
  // here it keeps what it held.
  int32_t Clone(std::shared_ptr<GdiPlusBrush>& target);

protected:
  GdiPlusBrush(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}
};

class GdiPlusSolidBrush : public GdiPlusBrush {
public:
  GdiPlusSolidBrush() = default;  // no native brush, as every brush's plain constructor
  explicit GdiPlusSolidBrush(const GdiPlusColor& c) : GdiPlusSolidBrush(c.GetValue()) {}
  explicit GdiPlusSolidBrush(uint32_t argb) {
    Call(GdiRow(kBrushMembers, "Constructor"), {GdiArg::U(argb), GdiArg::Addr(&mHandle)});
  }
  int32_t SetColor(const GdiPlusColor* c) { return Call(GdiRow(kBrushMembers, "SetColor"), {GdiArg::Colour(c)}); }
  int32_t SetColor(const GdiPlusColor& c) { return SetColor(&c); }
  // The caller's colour receives what GDI+ wrote, whatever the status.
  int32_t GetColor(GdiPlusColor* c);
};

class GdiPlusHatchBrush : public GdiPlusBrush {
public:
  GdiPlusHatchBrush() = default;
  // No background: transparent black. A missing foreground matters only where GDI+ is:
  // there it raises nil-object once the entry point is bound.
  GdiPlusHatchBrush(int32_t style, const GdiPlusColor* fore, const GdiPlusColor* back = nullptr) {
    const GdiMember& row = GdiRow(kBrushMembers, "Constructor", 2);
    auto foreground = [&]() -> int32_t {
      if (fore) return 0;
      GdiPlus::BindNow(row.entry);
      throw fw::NilObjectException("No foreground colour for the hatch");
    };
    CallListed(row, {GdiArg::I(style), GdiArg::Colour(fore), GdiArg::Colour(back), GdiArg::Addr(&mHandle)},
               foreground);
  }
  int32_t GetHatchStyle() { return Value<int32_t>(GdiRow(kBrushMembers, "GetHatchStyle"), {}); }
  // On 0 the caller's colour takes GDI+'s value; otherwise it keeps its own.
  int32_t GetForegroundColor(GdiPlusColor* colour) {
    return ReadColour(GdiRow(kBrushMembers, "GetForegroundColor"), colour, false);
  }
  int32_t GetBackgroundColor(GdiPlusColor* colour) {
    return ReadColour(GdiRow(kBrushMembers, "GetBackgroundColor"), colour, false);
  }
};

class GdiPlusTextureBrush : public GdiPlusBrush {
public:
  GdiPlusTextureBrush() = default;
  GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode);
  GdiPlusTextureBrush(const GdiPlusImage* image, const GdiPlusRect& rect, const GdiPlusImageAttributes* attributes);
  GdiPlusTextureBrush(const GdiPlusImage* image, const GdiPlusRectF& rect, const GdiPlusImageAttributes* attributes);
  GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode, const GdiPlusRect& rect);
  GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode, const GdiPlusRectF& rect);
  GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode, int64_t x, int64_t y, int64_t w, int64_t h);
  GdiPlusTextureBrush(const GdiPlusImage* image, int32_t wrapMode, float x, float y, float w, float h);
  // The image the brush paints with, holding GDI+'s answer; none unless GDI+ gave one.
  std::shared_ptr<GdiPlusImage> GetImage();
  int32_t GetWrapMode() { return Value<int32_t>(GdiRow(kBrushMembers, "GetWrapMode"), {}); }
  int32_t SetWrapMode(int32_t mode) { return Call(GdiRow(kBrushMembers, "SetWrapMode"), {GdiArg::I(mode)}); }
  // GDI+ writes the brush's transform into the caller's matrix.
  int32_t GetTransform(GdiPlusMatrix* matrix);
  int32_t SetTransform(const GdiPlusMatrix* matrix);
  int32_t MultiplyTransform(const GdiPlusMatrix* matrix, int32_t order = 0);
  int32_t ResetTransform() { return Call(GdiRow(kBrushMembers, "ResetTransform"), {}); }
  int32_t RotateTransform(float angle, int32_t order = 0) {
    return Call(GdiRow(kBrushMembers, "RotateTransform"), {GdiArg::F(angle), GdiArg::I(order)});
  }
  int32_t ScaleTransform(float sx, float sy, int32_t order = 0) {
    return Call(GdiRow(kBrushMembers, "ScaleTransform"), {GdiArg::F(sx), GdiArg::F(sy), GdiArg::I(order)});
  }
  int32_t TranslateTransform(float dx, float dy, int32_t order = 0) {
    return Call(GdiRow(kBrushMembers, "TranslateTransform"), {GdiArg::F(dx), GdiArg::F(dy), GdiArg::I(order)});
  }

private:
  template <typename R>
  void Make(const GdiMember& row, const GdiPlusImage* image, GdiArg second, const R& rect);
};

inline constexpr GdiMember kLineBrushMembers[] = {
    // Two points or a rectangle and two colours; only the float points take a wrap mode,
    // the others ask for 0.
    Ctor("GdipCreateLineBrushI", "NNNNip"),
    Ctor("GdipCreateLineBrush", "NNNNip", 2),
    Ctor("GdipCreateLineBrushFromRectI", "NNNiip", 3),
    Ctor("GdipCreateLineBrushFromRectWithAngleI", "NNNfiip", 4),
    Ctor("GdipCreateLineBrushFromRect", "NNNiip", 5),
    Ctor("GdipCreateLineBrushFromRectWithAngle", "NNNfiip", 6),
    St("GetBlend", "GdipGetLineBlend", "ppi"),
    St("GetInterpolationColors", "GdipGetLinePresetBlend", "ppi"),
    St("GetLinearColors", "GdipGetLineColors", "p"),
    St("SetInterpolationColors", "GdipSetLinePresetBlend", "ppi"),
    St("GetRectangle", "GdipGetLineRectI", "N", 2),
    Val("GetBlendCount", "GdipGetLineBlendCount"),
    Val("GetGammaCorrection", "GdipGetLineGammaCorrection"),
    Val("GetInterpolationColorCount", "GdipGetLinePresetBlendCount"),
    Val("GetWrapMode", "GdipGetLineWrapMode"),
    St("GetRectangle", "GdipGetLineRect", "N"),
    St("GetTransform", "GdipGetLineTransform", "N"),
    St("MultiplyTransform", "GdipMultiplyLineTransform", "Ni"),
    St("ResetTransform", "GdipResetLineTransform"),
    St("RotateTransform", "GdipRotateLineTransform", "fi"),
    St("ScaleTransform", "GdipScaleLineTransform", "ffi"),
    St("TranslateTransform", "GdipTranslateLineTransform", "ffi"),
    St("SetBlend", "GdipSetLineBlend", "ppi"),
    St("SetBlendBellShape", "GdipSetLineSigmaBlend", "ff"),
    St("SetBlendTriangularShape", "GdipSetLineLinearBlend", "ff"),
    St("SetGammaCorrection", "GdipSetLineGammaCorrection", "i"),
    St("SetLinearColors", "GdipSetLineColors", "NN"),
    St("SetTransform", "GdipSetLineTransform", "N"),
    St("SetWrapMode", "GdipSetLineWrapMode", "i"),
};

class GdiPlusLinearGradientBrush : public GdiPlusBrush {
public:
  GDIPLUS_TABLE(kLineBrushMembers)
  GdiPlusLinearGradientBrush() = default;
  GdiPlusLinearGradientBrush(const GdiPlusPoint& p1, const GdiPlusPoint& p2, const GdiPlusColor* c1,
                             const GdiPlusColor* c2);
  GdiPlusLinearGradientBrush(const GdiPlusPointF& p1, const GdiPlusPointF& p2, const GdiPlusColor* c1,
                             const GdiPlusColor* c2, int32_t wrapMode);
  GdiPlusLinearGradientBrush(const GdiPlusRect& rect, const GdiPlusColor* c1, const GdiPlusColor* c2, int32_t mode);
  GdiPlusLinearGradientBrush(const GdiPlusRect& rect, const GdiPlusColor* c1, const GdiPlusColor* c2, float angle,
                             bool scalable);
  GdiPlusLinearGradientBrush(const GdiPlusRectF& rect, const GdiPlusColor* c1, const GdiPlusColor* c2, int32_t mode);
  GdiPlusLinearGradientBrush(const GdiPlusRectF& rect, const GdiPlusColor* c1, const GdiPlusColor* c2, float angle,
                             bool scalable);
  // count factors and positions (or colours and positions) from GDI+: both arrays hold
  // exactly count on 0 and keep what they held otherwise.
  int32_t GetBlend(std::vector<float>* factors, std::vector<float>* positions, int64_t count);
  int32_t GetInterpolationColors(std::vector<GdiPlusColor>* colours, std::vector<float>* positions, int64_t count);
  // Exactly the two line colours on 0.
  int32_t GetLinearColors(std::vector<GdiPlusColor>& colours);
  int32_t SetInterpolationColors(const std::vector<GdiPlusColor>* colours, const std::vector<float>* positions,
                                 int64_t count);
  // GDI+ fills the caller's rectangle itself.
  int32_t GetRectangle(GdiPlusRect& rect) { return Filled(GdiRow(kLineBrushMembers, "GetRectangle", 2), rect); }
  int32_t GetRectangle(GdiPlusRectF& rect) { return Filled(GdiRow(kLineBrushMembers, "GetRectangle"), rect); }
  int32_t GetTransform(GdiPlusMatrix* matrix);
  int32_t SetTransform(const GdiPlusMatrix* matrix);
  int32_t MultiplyTransform(const GdiPlusMatrix* matrix, int32_t order = 0);
  int32_t ResetTransform() { return Call(GdiRow(kLineBrushMembers, "ResetTransform"), {}); }
  int32_t RotateTransform(float angle, int32_t order = 0) {
    return Call(GdiRow(kLineBrushMembers, "RotateTransform"), {GdiArg::F(angle), GdiArg::I(order)});
  }
  int32_t ScaleTransform(float sx, float sy, int32_t order = 0) {
    return Call(GdiRow(kLineBrushMembers, "ScaleTransform"), {GdiArg::F(sx), GdiArg::F(sy), GdiArg::I(order)});
  }
  int32_t TranslateTransform(float dx, float dy, int32_t order = 0) {
    return Call(GdiRow(kLineBrushMembers, "TranslateTransform"), {GdiArg::F(dx), GdiArg::F(dy), GdiArg::I(order)});
  }
  int32_t SetBlendBellShape(float focus, float scale) {
    return Call(GdiRow(kLineBrushMembers, "SetBlendBellShape"), {GdiArg::F(focus), GdiArg::F(scale)});
  }
  int32_t SetBlendTriangularShape(float focus, float scale) {
    return Call(GdiRow(kLineBrushMembers, "SetBlendTriangularShape"), {GdiArg::F(focus), GdiArg::F(scale)});
  }
  int32_t SetGammaCorrection(bool use) {
    return Call(GdiRow(kLineBrushMembers, "SetGammaCorrection"), {GdiArg::I(use ? 1 : 0)});
  }
  int64_t GetInterpolationColorCount() {
    return Value<int32_t>(GdiRow(kLineBrushMembers, "GetInterpolationColorCount"), {});
  }
  int32_t SetLinearColors(const GdiPlusColor* c1, const GdiPlusColor* c2) {
    return Call(GdiRow(kLineBrushMembers, "SetLinearColors"), {GdiArg::Colour(c1), GdiArg::Colour(c2)});
  }
  int32_t SetWrapMode(int32_t mode) { return Call(GdiRow(kLineBrushMembers, "SetWrapMode"), {GdiArg::I(mode)}); }
  int32_t GetWrapMode() { return Value<int32_t>(GdiRow(kLineBrushMembers, "GetWrapMode"), {}); }
  int64_t GetBlendCount() { return Value<int32_t>(GdiRow(kLineBrushMembers, "GetBlendCount"), {}); }
  bool GetGammaCorrection() { return Value<int32_t>(GdiRow(kLineBrushMembers, "GetGammaCorrection"), {}) != 0; }
  int32_t SetBlend(const std::vector<float>* factors, const std::vector<float>* positions, int64_t count);

private:
  template <typename R>
  int32_t Filled(const GdiMember& row, R& rect) {
    fw::MemoryBlock block = GdiBlockOf(rect);
    return Call(row, {GdiArg::Block(&block, block.IsNil())});
  }
  template <typename V>
  void Make(const GdiMember& row, const V& a, const V* b, const GdiPlusColor* c1, const GdiPlusColor* c2,
            std::initializer_list<GdiArg> rest);
};

inline constexpr GdiMember kPenMembers[] = {
    // The creating constructors ask about support before they look at their argument.
    Ctor("GdipCreatePen1", "Afip"),
    Ctor("GdipCreatePen2", "Afip", 2),
    St("Clone", "GdipClonePen", "p"),
    St("GetBrush", "GdipGetPenBrushFill", "p"),
    St("GetColor", "GdipGetPenColor", "A"),
    St("GetCompoundArray", "GdipGetPenCompoundArray", "pi"),
    St("GetDashPattern", "GdipGetPenDashArray", "pi"),
    Dtor("GdipDeletePen"),
    St("SetColor", "GdipSetPenColor", "N"),
    St("SetBrush", "GdipSetPenBrushFill", "N"),
    St("SetTransform", "GdipSetPenTransform", "N"),
    St("GetTransform", "GdipGetPenTransform", "N"),
    St("MultiplyTransform", "GdipMultiplyPenTransform", "Ni"),
    St("SetAlignment", "GdipSetPenMode", "i"),
    St("SetDashCap", "GdipSetPenDashCap197819", "i"),
    St("SetDashStyle", "GdipSetPenDashStyle", "i"),
    St("SetStartCap", "GdipSetPenStartCap", "i"),
    St("SetEndCap", "GdipSetPenEndCap", "i"),
    St("SetLineCap", "GdipSetPenLineCap197819", "iii"),
    St("SetLineJoin", "GdipSetPenLineJoin", "i"),
    St("SetDashOffset", "GdipSetPenDashOffset", "f"),
    St("SetMiterLimit", "GdipSetPenMiterLimit", "f"),
    St("SetWidth", "GdipSetPenWidth", "f"),
    St("SetCustomStartCap", "GdipSetPenCustomStartCap", "o"),
    St("SetCustomEndCap", "GdipSetPenCustomEndCap", "o"),
    St("GetCustomStartCap", "GdipGetPenCustomStartCap", "N"),
    St("GetCustomEndCap", "GdipGetPenCustomEndCap", "N"),
    St("SetDashPattern", "GdipSetPenDashArray", "pi"),
    St("SetCompoundArray", "GdipSetPenCompoundArray", "pi"),
    St("ResetTransform", "GdipResetPenTransform"),
    St("RotateTransform", "GdipRotatePenTransform", "fi"),
    St("ScaleTransform", "GdipScalePenTransform", "ffi"),
    St("TranslateTransform", "GdipTranslatePenTransform", "ffi"),
    Val("GetAlignment", "GdipGetPenMode"),
    Val("GetDashCap", "GdipGetPenDashCap197819"),
    Val("GetDashStyle", "GdipGetPenDashStyle"),
    Val("GetStartCap", "GdipGetPenStartCap"),
    Val("GetEndCap", "GdipGetPenEndCap"),
    Val("GetLineJoin", "GdipGetPenLineJoin"),
    Val("GetPenType", "GdipGetPenFillType"),
    Val("GetDashOffset", "GdipGetPenDashOffset"),
    Val("GetMiterLimit", "GdipGetPenMiterLimit"),
    Val("GetWidth", "GdipGetPenWidth"),
    Val("GetCompoundArrayCount", "GdipGetPenCompoundCount"),
    Val("GetDashPatternCount", "GdipGetPenDashCount"),
};

class GdiPlusCustomLineCap;

class GdiPlusPen : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kPenMembers)
  GdiPlusPen(const GdiPlusColor* c, float width) {
    if (c) color = *c;
    Call(GdiRow(kPenMembers, "Constructor"), {GdiArg::Colour(c), GdiArg::F(width), GdiArg::I(0), GdiArg::Addr(&mHandle)});
  }
  GdiPlusPen(const GdiPlusColor& c, float width) : GdiPlusPen(&c, width) {}
  GdiPlusPen(const GdiPlusBrush* brush, float width) {
    Call(GdiRow(kPenMembers, "Constructor", 2),
         {GdiArg::Obj(brush), GdiArg::F(width), GdiArg::I(0), GdiArg::Addr(&mHandle)});
  }
  ~GdiPlusPen() override { Call(GdiRow(kPenMembers, "Destructor"), {}); }

  // No colour: 2, here too, and the kept colour stays.
  int32_t SetColor(const GdiPlusColor* c) {
    if (c) color = *c;
    return Call(GdiRow(kPenMembers, "SetColor"), {GdiArg::Colour(c)});
  }
  int32_t SetColor(const GdiPlusColor& c) { return SetColor(&c); }
  int32_t SetBrush(const GdiPlusBrush* b) { return Call(GdiRow(kPenMembers, "SetBrush"), {GdiArg::Obj(b)}); }
  int32_t SetWidth(float w) { return Call(GdiRow(kPenMembers, "SetWidth"), {GdiArg::F(w)}); }
  int32_t SetLineCap(int32_t start, int32_t end, int32_t dash) {
    return Call(GdiRow(kPenMembers, "SetLineCap"), {GdiArg::I(start), GdiArg::I(end), GdiArg::I(dash)});
  }
  int32_t SetLineJoin(int32_t join) { return Call(GdiRow(kPenMembers, "SetLineJoin"), {GdiArg::I(join)}); }
  int32_t SetDashStyle(int32_t style) { return Call(GdiRow(kPenMembers, "SetDashStyle"), {GdiArg::I(style)}); }
  int32_t SetAlignment(int32_t alignment) { return PenSet(GdiRow(kPenMembers, "SetAlignment"), alignment); }
  int32_t SetDashCap(int32_t cap) { return PenSet(GdiRow(kPenMembers, "SetDashCap"), cap); }
  int32_t SetStartCap(int32_t cap) { return PenSet(GdiRow(kPenMembers, "SetStartCap"), cap); }
  int32_t SetEndCap(int32_t cap) { return PenSet(GdiRow(kPenMembers, "SetEndCap"), cap); }
  int32_t SetDashOffset(float offset) { return Call(GdiRow(kPenMembers, "SetDashOffset"), {GdiArg::F(offset)}); }
  int32_t SetMiterLimit(float limit) { return Call(GdiRow(kPenMembers, "SetMiterLimit"), {GdiArg::F(limit)}); }
  int32_t GetAlignment() { return Value<int32_t>(GdiRow(kPenMembers, "GetAlignment"), {}); }
  int32_t GetDashCap() { return Value<int32_t>(GdiRow(kPenMembers, "GetDashCap"), {}); }
  int32_t GetDashStyle() { return Value<int32_t>(GdiRow(kPenMembers, "GetDashStyle"), {}); }
  int32_t GetStartCap() { return Value<int32_t>(GdiRow(kPenMembers, "GetStartCap"), {}); }
  int32_t GetEndCap() { return Value<int32_t>(GdiRow(kPenMembers, "GetEndCap"), {}); }
  float GetDashOffset() { return Value<float>(GdiRow(kPenMembers, "GetDashOffset"), {}); }
  float GetMiterLimit() { return Value<float>(GdiRow(kPenMembers, "GetMiterLimit"), {}); }
  // The custom caps: a missing one is sent as 0; on 0 the caller's cap takes the native
  // cap GDI+ hands out (releasing the one it held).
  int32_t SetCustomStartCap(const GdiPlusCustomLineCap* cap);
  int32_t SetCustomEndCap(const GdiPlusCustomLineCap* cap);
  int32_t GetCustomStartCap(GdiPlusCustomLineCap* cap);
  int32_t GetCustomEndCap(GdiPlusCustomLineCap* cap);
  // GDI+ writes the pen's transform into the caller's matrix.
  int32_t GetTransform(GdiPlusMatrix* matrix);
  int32_t SetTransform(const GdiPlusMatrix* matrix);
  int32_t MultiplyTransform(const GdiPlusMatrix* matrix, int32_t order = 0);
  int32_t ResetTransform() { return Call(GdiRow(kPenMembers, "ResetTransform"), {}); }
  int32_t RotateTransform(float angle, int32_t order = 0) {
    return Call(GdiRow(kPenMembers, "RotateTransform"), {GdiArg::F(angle), GdiArg::I(order)});
  }
  int32_t ScaleTransform(float sx, float sy, int32_t order = 0) {
    return Call(GdiRow(kPenMembers, "ScaleTransform"), {GdiArg::F(sx), GdiArg::F(sy), GdiArg::I(order)});
  }
  int32_t TranslateTransform(float dx, float dy, int32_t order = 0) {
    return Call(GdiRow(kPenMembers, "TranslateTransform"), {GdiArg::F(dx), GdiArg::F(dy), GdiArg::I(order)});
  }
  float GetWidth() { return Value<float>(GdiRow(kPenMembers, "GetWidth"), {}); }
  int32_t GetLineJoin() { return Value<int32_t>(GdiRow(kPenMembers, "GetLineJoin"), {}); }
  virtual int32_t GetPenType() { return Value<int32_t>(GdiRow(kPenMembers, "GetPenType"), {}); }
  int64_t GetCompoundArrayCount() { return Value<int32_t>(GdiRow(kPenMembers, "GetCompoundArrayCount"), {}); }
  int64_t GetDashPatternCount() { return Value<int32_t>(GdiRow(kPenMembers, "GetDashPatternCount"), {}); }
  // count singles for GDI+ to read; a count below 0 answers 2 before anything else.
  int32_t SetDashPattern(const std::vector<float>* values, int64_t count);
  int32_t SetCompoundArray(const std::vector<float>* values, int64_t count);
  // count singles from GDI+, the caller's array refilled only on 0.
  int32_t GetDashPattern(std::vector<float>* values, int64_t count);
  int32_t GetCompoundArray(std::vector<float>* values, int64_t count);
  // A plain pen owning GDI+'s copy; none where GDI+ gives none.
  std::shared_ptr<GdiPlusPen> Clone();
  // The brush the pen fills with, of the class its pen type names; none here.
  std::shared_ptr<GdiPlusBrush> GetBrush();
  // Only a solid-colour pen has a colour (8 for any other); set into the caller's colour on 0.
  int32_t GetColor(GdiPlusColor* colour);

  GdiPlusColor color;  // the colour last asked for, kept for the caller

protected:
  GdiPlusPen(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}

private:
  int32_t PenSet(const GdiMember& row, int32_t value) { return Call(row, {GdiArg::I(value)}); }
  int32_t CustomCap(const GdiMember& row, GdiPlusCustomLineCap* cap);
  int32_t ReadSingles(const GdiMember& row, std::vector<float>* values, int64_t count);
  int32_t WriteSingles(const GdiMember& row, const std::vector<float>* values, int64_t count);
};

inline constexpr GdiMember kLineCapMembers[] = {
    Ctor("GdipCreateCustomLineCap", "ooifp"),
    St("Clone", "GdipCloneCustomLineCap", "p"),
    St("GetStrokeCaps", "GdipGetCustomLineCapStrokeCaps", "pp"),
    Dtor("GdipDeleteCustomLineCap"),
    Val("GetBaseCap", "GdipGetCustomLineCapBaseCap"),
    Val("GetBaseInset", "GdipGetCustomLineCapBaseInset"),
    Val("GetStrokeJoin", "GdipGetCustomLineCapStrokeJoin"),
    Val("GetWidthScale", "GdipGetCustomLineCapWidthScale"),
    St("SetBaseCap", "GdipSetCustomLineCapBaseCap", "i"),
    St("SetBaseInset", "GdipSetCustomLineCapBaseInset", "f"),
    St("SetStrokeCaps", "GdipSetCustomLineCapStrokeCaps", "ii"),
    St("SetStrokeJoin", "GdipSetCustomLineCapStrokeJoin", "i"),
    St("SetWidthScale", "GdipSetCustomLineCapWidthScale", "f"),
};

class GdiPlusGraphicsPath;
class GdiPlusCustomLineCap : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kLineCapMembers)
  GdiPlusCustomLineCap() = default;
  GdiPlusCustomLineCap(const GdiPlusGraphicsPath* fill, const GdiPlusGraphicsPath* stroke, int32_t baseCap,
                       float inset);
  ~GdiPlusCustomLineCap() override { Call(GdiRow(kLineCapMembers, "Destructor"), {}); }
  // Deletes the native cap it held first.
  void SetHandle(int64_t h) {
    Call(GdiRow(kLineCapMembers, "Destructor"), {});
    mHandle = h;
  }
  int32_t GetBaseCap() { return Value<int32_t>(GdiRow(kLineCapMembers, "GetBaseCap"), {}); }
  int32_t SetStrokeCaps(int32_t start, int32_t end) {
    return Call(GdiRow(kLineCapMembers, "SetStrokeCaps"), {GdiArg::I(start), GdiArg::I(end)});
  }
  // GDI+ writes both caps straight into the caller's variables.
  int32_t GetStrokeCaps(int32_t& start, int32_t& end) {
    return Call(GdiRow(kLineCapMembers, "GetStrokeCaps"), {GdiArg::Addr(&start), GdiArg::Addr(&end)});
  }
  float GetBaseInset() { return Value<float>(GdiRow(kLineCapMembers, "GetBaseInset"), {}); }
  int32_t GetStrokeJoin() { return Value<int32_t>(GdiRow(kLineCapMembers, "GetStrokeJoin"), {}); }
  float GetWidthScale() { return Value<float>(GdiRow(kLineCapMembers, "GetWidthScale"), {}); }
  int32_t SetBaseCap(int32_t cap) { return Call(GdiRow(kLineCapMembers, "SetBaseCap"), {GdiArg::I(cap)}); }
  int32_t SetBaseInset(float inset) { return Call(GdiRow(kLineCapMembers, "SetBaseInset"), {GdiArg::F(inset)}); }
  int32_t SetStrokeJoin(int32_t join) { return Call(GdiRow(kLineCapMembers, "SetStrokeJoin"), {GdiArg::I(join)}); }
  int32_t SetWidthScale(float scale) { return Call(GdiRow(kLineCapMembers, "SetWidthScale"), {GdiArg::F(scale)}); }
  // A cap owning GDI+'s copy; none where GDI+ gives none.
  std::shared_ptr<GdiPlusCustomLineCap> Clone();

protected:
  GdiPlusCustomLineCap(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}
};

inline constexpr GdiMember kStringFormatMembers[] = {
    Ctor("GdipCloneStringFormat", "op"),
    // The copy of the source alone: this format's handle is not passed.
    {"Clone", 1, "GdipCloneStringFormat", "op", GdiResult::Status, 0, kGdiHandleAt},
    // Both digit-substitution getters read the one call's language and method.
    St("GetDigitSubstitutionLanguage", "GdipGetStringFormatDigitSubstitution", "pp"),
    St("GetDigitSubstitutionMethod", "GdipGetStringFormatDigitSubstitution", "pp"),
    St("GetTabStops", "GdipGetStringFormatTabStops", "ipp"),
    Ctor("GdipCreateStringFormat", "iip", 2),
    Dtor("GdipDeleteStringFormat"),
    Val("GetAlignment", "GdipGetStringFormatAlign"),
    Val("GetFormatFlags", "GdipGetStringFormatFlags"),
    Val("GetHotkeyPrefix", "GdipGetStringFormatHotkeyPrefix"),
    Val("GetLineAlignment", "GdipGetStringFormatLineAlign"),
    Val("GetMeasurableCharacterRangeCount", "GdipGetStringFormatMeasurableCharacterRangeCount"),
    Val("GetTabStopCount", "GdipGetStringFormatTabStopCount"),
    Val("GetTrimming", "GdipGetStringFormatTrimming"),
    St("SetAlignment", "GdipSetStringFormatAlign", "i"),
    St("SetDigitSubstitution", "GdipSetStringFormatDigitSubstitution", "ii"),
    St("SetFormatFlags", "GdipSetStringFormatFlags", "i"),
    St("SetHotkeyPrefix", "GdipSetStringFormatHotkeyPrefix", "i"),
    St("SetLineAlignment", "GdipSetStringFormatLineAlign", "i"),
    St("SetMeasurableCharacterRanges", "GdipSetStringFormatMeasurableCharacterRanges", "ip"),
    St("SetTabStops", "GdipSetStringFormatTabStops", "fip"),
    St("SetTrimming", "GdipSetStringFormatTrimming", "i"),
    {"GeneicDefault", 1, "GdipStringFormatGetGenericDefault", "p", GdiResult::Status, 0, kGdiNoSupportTest},
    {"GenericTypographic", 1, "GdipStringFormatGetGenericTypographic", "p", GdiResult::Status, 0, kGdiNoSupportTest},
};

class GdiPlusStringFormat : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kStringFormatMembers)
  GdiPlusStringFormat(int32_t flags = 0, int32_t language = 0) {
    Call(GdiRow(kStringFormatMembers, "Constructor", 2), {GdiArg::I(flags), GdiArg::I(language), GdiArg::Addr(&mHandle)});
  }
  ~GdiPlusStringFormat() override { Call(GdiRow(kStringFormatMembers, "Destructor"), {}); }
  int32_t SetAlignment(int32_t a) { return Call(GdiRow(kStringFormatMembers, "SetAlignment"), {GdiArg::I(a)}); }
  int32_t GetAlignment() { return Value<int32_t>(GdiRow(kStringFormatMembers, "GetAlignment"), {}); }
  int32_t GetFormatFlags() { return Value<int32_t>(GdiRow(kStringFormatMembers, "GetFormatFlags"), {}); }
  int32_t SetFormatFlags(int32_t flags) { return FormatSet(GdiRow(kStringFormatMembers, "SetFormatFlags"), flags); }
  int32_t GetHotkeyPrefix() { return Value<int32_t>(GdiRow(kStringFormatMembers, "GetHotkeyPrefix"), {}); }
  int32_t SetHotkeyPrefix(int32_t prefix) { return FormatSet(GdiRow(kStringFormatMembers, "SetHotkeyPrefix"), prefix); }
  int32_t GetLineAlignment() { return Value<int32_t>(GdiRow(kStringFormatMembers, "GetLineAlignment"), {}); }
  int32_t SetLineAlignment(int32_t alignment) { return FormatSet(GdiRow(kStringFormatMembers, "SetLineAlignment"), alignment); }
  int32_t GetTrimming() { return Value<int32_t>(GdiRow(kStringFormatMembers, "GetTrimming"), {}); }
  int32_t SetTrimming(int32_t trimming) { return FormatSet(GdiRow(kStringFormatMembers, "SetTrimming"), trimming); }
  int64_t GetMeasurableCharacterRangeCount() {
    return Value<int32_t>(GdiRow(kStringFormatMembers, "GetMeasurableCharacterRangeCount"), {});
  }
  int64_t GetTabStopCount() { return Value<int32_t>(GdiRow(kStringFormatMembers, "GetTabStopCount"), {}); }
  int32_t SetDigitSubstitution(int64_t language, int32_t method) {
    return Call(GdiRow(kStringFormatMembers, "SetDigitSubstitution"), {GdiArg::I(language), GdiArg::I(method)});
  }
  // The ranges GDI+ measures: count × 8 bytes, each range's own conversion.
  int32_t SetMeasurableCharacterRanges(int64_t count, const std::vector<GdiPlusCharacterRange>* ranges);
  int32_t SetTabStops(float firstOffset, int64_t count, const std::vector<float>* stops);
  // The caller's array is emptied first and then holds the count values GDI+ gave
  // (none here); GDI+ writes the first offset into the caller's variable.
  int32_t GetTabStops(int64_t count, float& firstOffset, std::vector<float>* stops);
  // A copy of source (0 for none) in a new format, whatever GDI+ answered; none here.
  std::shared_ptr<GdiPlusStringFormat> Clone(const GdiPlusStringFormat* source);
  explicit GdiPlusStringFormat(const GdiPlusStringFormat* source) {
    Call(GdiRow(kStringFormatMembers, "Constructor"), {GdiArg::Obj(source), GdiArg::Addr(&mHandle)});
  }
  int64_t GetDigitSubstitutionLanguage() { return DigitSubstitution(GdiRow(kStringFormatMembers, "GetDigitSubstitutionLanguage")).first; }
  int32_t GetDigitSubstitutionMethod() { return DigitSubstitution(GdiRow(kStringFormatMembers, "GetDigitSubstitutionMethod")).second; }
  // The shared generic formats: bound at once, each kept once made.
  static std::shared_ptr<GdiPlusStringFormat> GeneicDefault();
  static std::shared_ptr<GdiPlusStringFormat> GenericTypographic();

protected:
  GdiPlusStringFormat(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}

private:
  int32_t FormatSet(const GdiMember& row, int32_t value) { return Call(row, {GdiArg::I(value)}); }
  std::pair<uint16_t, int32_t> DigitSubstitution(const GdiMember& row) {
    uint16_t language = 0;
    int32_t method = 0;
    Call(row, {GdiArg::Addr(&language), GdiArg::Addr(&method)});
    return {language, method};
  }
};

inline constexpr GdiMember kFontMembers[] = {
    Ctor("GdipCreateFont", "ofiip"),
    Ctor("GdipCreateFontFromDC", "Ip", 2),
    // From a device context and the 60-byte logical font "GetObjectA" filled.
    Ctor("GdipCreateFontFromLogfontA", "Ipp", 4),
    // From a family name: the family first, then this call with its handle.
    Ctor("GdipCreateFont", "ofiip", 5),
    Dtor("GdipDeleteFont"),
    Val("GetHeight", "GdipGetFontHeight", "o"),
    Val("GetHeight", "GdipGetFontHeightGivenDPI", "f", 0, 2),
    Val("GetSize", "GdipGetFontSize"),
    Val("GetStyle", "GdipGetFontStyle"),
    Val("GetUnit", "GdipGetFontUnit"),
    St("GetFamily", "GdipGetFamily", "p"),
    Ctor("GdipCreateFontFamilyFromName", "pop", 3),
    Dtor("GdipDeleteFontFamily", 2),
    Val("GetCellAscent", "GdipGetCellAscent", "i"),
    Val("GetCellDescent", "GdipGetCellDescent", "i"),
    Val("GetEmHeight", "GdipGetEmHeight", "i"),
    Val("GetLineSpacing", "GdipGetLineSpacing", "i"),
    Val("IsStyleAvailable", "GdipIsStyleAvailable", "i"),
    St("GetFamilyName", "GdipGetFamilyName", "pi"),
    // A font's clone keeps the font's own status as it was.
    {"Clone", 1, "GdipCloneFont", "p", GdiResult::Status, 0, kGdiDiscard},
    St("Clone", "GdipCloneFontFamily", "p", 2),
    // The generic families record nothing anywhere.
    {"GenericMonospace", 1, "GdipGetGenericFontFamilyMonospace", "p", GdiResult::Status, 0, kGdiQuietUnsupported},
    {"GenericSansSerif", 1, "GdipGetGenericFontFamilySansSerif", "p", GdiResult::Status, 0, kGdiQuietUnsupported},
    {"GenericSerif", 1, "GdipGetGenericFontFamilySerif", "p", GdiResult::Status, 0, kGdiQuietUnsupported},
};

inline constexpr GdiMember kFontCollectionMembers[] = {
    // Number sought, the block of family addresses, the number found.
    St("GetFamilies", "GdipGetFontCollectionFamilyList", "ipp"),
    Val("GetFamilyCount", "GdipGetFontCollectionFamilyCount"),
    Ctor("GdipNewInstalledFontCollection", "p"),
};

class GdiPlusFontFamily;

// A set of families. A plain one has handle 0; no native collection is ever deleted.
class GdiPlusFontCollection : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kFontCollectionMembers)
  GdiPlusFontCollection() = default;
  int64_t GetFamilyCount() { return Value<int32_t>(GdiRow(kFontCollectionMembers, "GetFamilyCount"), {}); }
  // Appends a family for each of the (at most sought) families GDI+ lists, each holding
  // GDI+'s copy with its copy's status; found says how many. Where GDI+ is missing the
  // caller's found and families are left as they were.
  int32_t GetFamilies(int64_t sought, std::vector<std::shared_ptr<GdiPlusFontFamily>>* families, int64_t& found);
};

class GdiPlusInstalledFontCollection : public GdiPlusFontCollection {
public:
  GdiPlusInstalledFontCollection() {
    Call(GdiRow(kFontCollectionMembers, "Constructor"), {GdiArg::Addr(&mHandle)});
  }
};

class GdiPlusFontFamily : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kFontMembers)
  GdiPlusFontFamily() = default;
  GdiPlusFontFamily(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}
  // The name goes to GDI+ as a zero-ended UTF-16 copy. Without a collection a name GDI+
  // does not know is sought among the installed fonts, and failing that the family is
  // the generic sans-serif one.
  explicit GdiPlusFontFamily(const std::string& name, const GdiPlusFontCollection* collection = nullptr);
  // Forgets the shared generic families and installed collection (a fresh start for tests).
  static void ResetSharedForTests();
  bool IsAvailable() const { return mHandle != 0; }
  // A family holding GDI+'s copy, made only on 0.
  std::shared_ptr<GdiPlusFontFamily> Clone();
  // The shared generic families, each kept once GDI+ gave it; none here.
  static std::shared_ptr<GdiPlusFontFamily> GenericMonospace();
  static std::shared_ptr<GdiPlusFontFamily> GenericSansSerif();
  static std::shared_ptr<GdiPlusFontFamily> GenericSerif();
  ~GdiPlusFontFamily() override { Call(GdiRow(kFontMembers, "Destructor", 2), {}); }
  // The design metrics of a style, in GDI+'s 16-bit design units.
  int64_t GetEmHeight(int32_t style) { return Metric(GdiRow(kFontMembers, "GetEmHeight"), style); }
  int64_t GetCellAscent(int32_t style) { return Metric(GdiRow(kFontMembers, "GetCellAscent"), style); }
  int64_t GetCellDescent(int32_t style) { return Metric(GdiRow(kFontMembers, "GetCellDescent"), style); }
  int64_t GetLineSpacing(int32_t style) { return Metric(GdiRow(kFontMembers, "GetLineSpacing"), style); }
  bool IsStyleAvailable(int32_t style) {
    return Value<int32_t>(GdiRow(kFontMembers, "IsStyleAvailable"), {GdiArg::I(style)}) != 0;
  }
  // Reads at most the 32 wide characters of GDI+'s buffer, up to the first zero.
  int32_t GetFamilyName(std::string& name, int32_t language = 0);

private:
  int64_t Metric(const GdiMember& row, int32_t style) { return uint16_t(Value<int32_t>(row, {GdiArg::I(style)})); }
};

class GdiPlusFont : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kFontMembers)
  GdiPlusFont(const GdiPlusFontFamily* family, float emSize, int32_t style = 0, int32_t unit = 3) {
    Call(GdiRow(kFontMembers, "Constructor"),
         {GdiArg::Obj(family), GdiArg::F(emSize), GdiArg::I(style), GdiArg::I(unit), GdiArg::Addr(&mHandle)});
  }
  explicit GdiPlusFont(int64_t deviceContext) {
    Call(GdiRow(kFontMembers, "Constructor", 2), {GdiArg::I(deviceContext), GdiArg::Addr(&mHandle)});
  }
  // The font a native font handle names (0: the context's own font).
  GdiPlusFont(int64_t deviceContext, int64_t font);
  // From the named family in collection (nil: the installed fonts); the generic serif,
  // then the generic sans-serif family stand in where the name or the font fails.
  GdiPlusFont(const std::string& familyName, float emSize, int32_t style = 0, int32_t unit = 3,
              const GdiPlusFontCollection* collection = nullptr);
  ~GdiPlusFont() override { Call(GdiRow(kFontMembers, "Destructor"), {}); }
  bool IsAvailable() const { return mHandle != 0; }
  // A font holding GDI+'s copy with the call's status, whatever it is; none here.
  std::shared_ptr<GdiPlusFont> Clone();
  // On 0 the caller's family is replaced by one holding the font's family.
  int32_t GetFamily(std::shared_ptr<GdiPlusFontFamily>& family);
  float GetSize() { return Value<float>(GdiRow(kFontMembers, "GetSize"), {}); }
  int32_t GetStyle() { return Value<int32_t>(GdiRow(kFontMembers, "GetStyle"), {}); }
  int32_t GetUnit() { return Value<int32_t>(GdiRow(kFontMembers, "GetUnit"), {}); }
  // The line height on a drawing surface (0 when none is given), or at a resolution.
  float GetHeight(const GdiPlusObject* graphics) {
    return Value<float>(GdiRow(kFontMembers, "GetHeight"), {GdiArg::Obj(graphics)});
  }
  float GetHeight(float dpi) { return Value<float>(GdiRow(kFontMembers, "GetHeight", 2), {GdiArg::F(dpi)}); }

protected:
  GdiPlusFont() = default;
};

inline constexpr GdiMember kPathMembers[] = {
    Ctor("GdipCreatePath", "ip"),
    // From point and type arrays: integer points, then single-precision ones.
    Ctor("GdipCreatePath2I", "ppiip", 2),
    Ctor("GdipCreatePath2", "ppiip", 3),
    Dtor("GdipDeletePath"),
    St("Clone", "GdipClonePath", "p"),
    St("AddArc", "GdipAddPathArc", "ffffff"),
    St("AddArcI", "GdipAddPathArcI", "iiiiff"),
    St("AddBezier", "GdipAddPathBeziers", "pi"),
    St("AddBezier", "GdipAddPathBezier", "ffffffff", 3),
    St("AddBezierI", "GdipAddPathBeziersI", "pi"),
    St("AddBezierI", "GdipAddPathBezierI", "iiiiiiii", 3),
    St("AddBezierI2", "GdipAddPathBeziersI", "pi"),
    St("AddClosedCurve", "GdipAddPathClosedCurve", "pi"),
    St("AddClosedCurve", "GdipAddPathClosedCurve2", "pif", 2),
    St("AddClosedCurveI", "GdipAddPathClosedCurveI", "pi"),
    St("AddClosedCurveI", "GdipAddPathClosedCurve2I", "pif", 2),
    St("AddClosedCurveI2", "GdipAddPathClosedCurve2I", "pif"),
    St("AddCurve", "GdipAddPathCurve", "pi"),
    St("AddCurve", "GdipAddPathCurve3", "piiif", 2),
    St("AddCurve", "GdipAddPathCurve2", "pif", 3),
    St("AddCurveI", "GdipAddPathCurveI", "pi"),
    St("AddCurveI", "GdipAddPathCurve3I", "piiif", 2),
    St("AddCurveI", "GdipAddPathCurve2I", "pif", 3),
    St("AddEllipse", "GdipAddPathEllipse", "ffff"),
    St("AddEllipseI", "GdipAddPathEllipseI", "iiii"),
    St("AddLine", "GdipAddPathLine", "ffff"),
    St("AddLineI", "GdipAddPathLineI", "iiii"),
    St("AddLines", "GdipAddPathLine2", "pi"),
    St("AddLinesI", "GdipAddPathLine2I", "pi"),
    St("AddLinesI2", "GdipAddPathLine2I", "pi"),
    St("AddPath", "GdipAddPathPath", "Ni"),
    St("AddPie", "GdipAddPathPie", "ffffff"),
    St("AddPieI", "GdipAddPathPieI", "iiiiff"),
    St("AddPolygon", "GdipAddPathPolygon", "pi"),
    St("AddPolygonI", "GdipAddPathPolygonI", "pi"),
    St("AddPolygonI2", "GdipAddPathPolygonI", "pi"),
    // A missing rectangle answers 2 at its first coordinate.
    St("AddRectangle", "GdipAddPathRectangle", "Nfff"),
    St("AddRectangleI", "GdipAddPathRectangleI", "Niii"),
    St("AddRectangles", "GdipAddPathRectangles", "pi"),
    St("AddRectanglesI", "GdipAddPathRectanglesI", "pi"),
    // Text in a layout rectangle: integer, then single precision.
    St("AddString", "GdipAddPathStringI", "pioifNo", 3),
    St("AddString", "GdipAddPathString", "pioifNo", 4),
    St("ClearMarkers", "GdipClearPathMarkers"),
    St("CloseFigure", "GdipClosePathFigure"),
    St("CloseAllFigures", "GdipClosePathFigures"),
    St("StartFigure", "GdipStartPathFigure"),
    St("SetMarker", "GdipSetPathMarker"),
    St("Reset", "GdipResetPath"),
    St("Reverse", "GdipReversePath"),
    St("SetFillMode", "GdipSetPathFillMode", "i"),
    Val("GetFillMode", "GdipGetPathFillMode"),
    Val("GetPointCount", "GdipGetPointCount"),
    St("GetPathData", "GdipGetPathData", "N"),
    St("GetPathPoints", "GdipGetPathPoints", "pi"),
    St("GetPathPointsI", "GdipGetPathPointsI", "pi"),
    St("GetPathTypes", "GdipGetPathTypes", "pi"),
    St("GetLastPoint", "GdipGetPathLastPoint", "N"),
    St("Warp", "GdipWarpPath", "opiNfffif"),
    St("Transform", "GdipTransformPath", "N"),
    St("Flatten", "GdipFlattenPath", "of"),
    St("Widen", "GdipWidenPath", "Nof"),
    St("Outline", "GdipWindingModeOutline", "of"),
    St("GetBounds", "GdipGetPathWorldBounds", "Noo"),
    St("GetBoundsI", "GdipGetPathWorldBoundsI", "Noo"),
    Val("IsVisible", "GdipIsVisiblePathPoint", "ffo", 0, 2),
    Val("IsVisibleI", "GdipIsVisiblePathPointI", "iio", 0, 2),
    Val("IsOutlineVisible", "GdipIsOutlineVisiblePathPoint", "ffoo", 0, 2),
    Val("IsOutlineVisibleI", "GdipIsOutlineVisiblePathPointI", "iioo", 0, 2),
};

class GdiPlusGraphicsPath : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kPathMembers)
  explicit GdiPlusGraphicsPath(int32_t fillMode = 0) {
    Call(GdiRow(kPathMembers, "Constructor"), {GdiArg::I(fillMode), GdiArg::Addr(&mHandle)});
  }
  // From count points and their type bytes (each cut to 8 bits), read only where GDI+ is.
  GdiPlusGraphicsPath(const std::vector<GdiPlusPoint>* points, const std::vector<int32_t>* types, int64_t count,
                      int32_t fillMode);
  GdiPlusGraphicsPath(const std::vector<GdiPlusPointF>* points, const std::vector<int32_t>* types, int64_t count,
                      int32_t fillMode);
  // Wraps a native path (a clone's) with the status it came with; nothing is called.
  GdiPlusGraphicsPath(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}
  ~GdiPlusGraphicsPath() override { Call(GdiRow(kPathMembers, "Destructor"), {}); }
  // Replaces the native path, deleting the one held first where GDI+ is.
  void SetHandle(int64_t handle) {
    Call(GdiRow(kPathMembers, "Destructor"), {});
    mHandle = handle;
  }
  // A path holding GDI+'s copy, made only on 0; none here.
  std::shared_ptr<GdiPlusGraphicsPath> Clone();

  // --- figures from numbers
  virtual int32_t AddArc(float x, float y, float w, float h, float start, float sweep) {
    return Call(GdiRow(kPathMembers, "AddArc"), {F(x), F(y), F(w), F(h), F(start), F(sweep)});
  }
  virtual int32_t AddArcI(int64_t x, int64_t y, int64_t w, int64_t h, float start, float sweep) {
    return Call(GdiRow(kPathMembers, "AddArcI"), {I(x), I(y), I(w), I(h), F(start), F(sweep)});
  }
  virtual int32_t AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return Call(GdiRow(kPathMembers, "AddBezier", 3), {F(x1), F(y1), F(x2), F(y2), F(x3), F(y3), F(x4), F(y4)});
  }
  virtual int32_t AddBezierI(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4,
                             int64_t y4) {
    return Call(GdiRow(kPathMembers, "AddBezierI", 3), {I(x1), I(y1), I(x2), I(y2), I(x3), I(y3), I(x4), I(y4)});
  }
  virtual int32_t AddEllipse(float x, float y, float w, float h) {
    return Call(GdiRow(kPathMembers, "AddEllipse"), {F(x), F(y), F(w), F(h)});
  }
  virtual int32_t AddEllipseI(int64_t x, int64_t y, int64_t w, int64_t h) {
    return Call(GdiRow(kPathMembers, "AddEllipseI"), {I(x), I(y), I(w), I(h)});
  }
  virtual int32_t AddLine(float x1, float y1, float x2, float y2) {
    return Call(GdiRow(kPathMembers, "AddLine"), {F(x1), F(y1), F(x2), F(y2)});
  }
  virtual int32_t AddLineI(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return Call(GdiRow(kPathMembers, "AddLineI"), {I(x1), I(y1), I(x2), I(y2)});
  }
  virtual int32_t AddPie(float x, float y, float w, float h, float start, float sweep) {
    return Call(GdiRow(kPathMembers, "AddPie"), {F(x), F(y), F(w), F(h), F(start), F(sweep)});
  }
  virtual int32_t AddPieI(int64_t x, int64_t y, int64_t w, int64_t h, float start, float sweep) {
    return Call(GdiRow(kPathMembers, "AddPieI"), {I(x), I(y), I(w), I(h), F(start), F(sweep)});
  }
  int32_t AddRectangle(float x, float y, float w, float h) {
    return Call(GdiRow(kPathMembers, "AddRectangle"), {F(x), F(y), F(w), F(h)});
  }

  // --- figures from points and rectangles: a missing one answers 2; they hand on to the
  // number forms, the integer Bézier, ellipse and line to the single-precision ones.
  int32_t AddArc(const GdiPlusRectF& r, float start, float sweep) {
    return r.IsNil() ? mLastResult = 2 : mLastResult = AddArc(r.X(), r.Y(), r.Width(), r.Height(), start, sweep);
  }
  int32_t AddArcI(const GdiPlusRect& r, float start, float sweep) {
    return r.IsNil() ? mLastResult = 2 : mLastResult = AddArcI(r.X(), r.Y(), r.Width(), r.Height(), start, sweep);
  }
  int32_t AddBezier(const GdiPlusPointF& p1, const GdiPlusPointF& p2, const GdiPlusPointF& p3, const GdiPlusPointF& p4);
  int32_t AddBezierI(const GdiPlusPoint& p1, const GdiPlusPoint& p2, const GdiPlusPoint& p3, const GdiPlusPoint& p4);
  int32_t AddEllipse(const GdiPlusRectF& r) {
    return r.IsNil() ? mLastResult = 2 : mLastResult = AddEllipse(r.X(), r.Y(), r.Width(), r.Height());
  }
  int32_t AddEllipseI(const GdiPlusRect& r) {
    return r.IsNil() ? mLastResult = 2
                     : mLastResult = AddEllipse(float(r.X()), float(r.Y()), float(r.Width()), float(r.Height()));
  }
  int32_t AddLine(const GdiPlusPointF& p1, const GdiPlusPointF& p2) {
    return p1.IsNil() || p2.IsNil() ? mLastResult = 2 : mLastResult = AddLine(p1.X(), p1.Y(), p2.X(), p2.Y());
  }
  int32_t AddLineI(const GdiPlusPoint& p1, const GdiPlusPoint& p2) {
    return p1.IsNil() || p2.IsNil()
               ? mLastResult = 2
               : mLastResult = AddLine(float(p1.X()), float(p1.Y()), float(p2.X()), float(p2.Y()));
  }
  int32_t AddPie(const GdiPlusRectF& r, float start, float sweep) {
    return r.IsNil() ? mLastResult = 2 : mLastResult = AddPie(r.X(), r.Y(), r.Width(), r.Height(), start, sweep);
  }
  int32_t AddPieI(const GdiPlusRect& r, float start, float sweep) {
    return r.IsNil() ? mLastResult = 2 : mLastResult = AddPieI(r.X(), r.Y(), r.Width(), r.Height(), start, sweep);
  }
  int32_t AddRectangle(const GdiPlusRectF& r) { return Rectangle(GdiRow(kPathMembers, "AddRectangle"), r); }
  int32_t AddRectangleI(const GdiPlusRect& r) { return Rectangle(GdiRow(kPathMembers, "AddRectangleI"), r); }

  // --- figures from arrays: the first count elements, read only where GDI+ is.
  int32_t AddBezier(const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t AddBezierI(const std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t AddClosedCurve(const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t AddClosedCurve(const std::vector<GdiPlusPointF>* points, int64_t count, float tension);
  int32_t AddClosedCurveI(const std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t AddClosedCurveI(const std::vector<GdiPlusPoint>* points, int64_t count, float tension);
  int32_t AddCurve(const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t AddCurve(const std::vector<GdiPlusPointF>* points, int64_t count, int64_t offset, int64_t segments,
                   float tension);
  int32_t AddCurve(const std::vector<GdiPlusPointF>* points, int64_t count, float tension);
  int32_t AddCurveI(const std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t AddCurveI(const std::vector<GdiPlusPoint>* points, int64_t count, int64_t offset, int64_t segments,
                    float tension);
  int32_t AddCurveI(const std::vector<GdiPlusPoint>* points, int64_t count, float tension);
  int32_t AddLines(const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t AddLinesI(const std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t AddPolygon(const std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t AddPolygonI(const std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t AddRectangles(const std::vector<GdiPlusRectF>* rects, int64_t count);
  int32_t AddRectanglesI(const std::vector<GdiPlusRect>* rects, int64_t count);

  // --- figures from the room's flat lists: element 0 unused, then X, Y of each point,
  // shifted by dx, dy. An odd last index (an X without its Y) is refused as out of range.
  int32_t AddBezierI2(const std::vector<int64_t>* list, int64_t dx, int64_t dy);
  int32_t AddClosedCurveI2(const std::vector<int64_t>* list, int64_t dx, int64_t dy, float tension);
  int32_t AddLinesI2(const std::vector<int64_t>* list);
  int32_t AddPolygonI2(const std::vector<int64_t>* list, int64_t dx, int64_t dy);

  // --- text outlines: an origin lays the text out in 32000 square from there.
  int32_t AddString(const std::string& text, int64_t length, const GdiPlusFontFamily* family, int32_t style,
                    float emSize, const GdiPlusPoint& origin, const GdiPlusStringFormat* format);
  int32_t AddString(const std::string& text, int64_t length, const GdiPlusFontFamily* family, int32_t style,
                    float emSize, const GdiPlusPointF& origin, const GdiPlusStringFormat* format);
  virtual int32_t AddString(const std::string& text, int64_t length, const GdiPlusFontFamily* family, int32_t style,
                            float emSize, const GdiPlusRect& layout, const GdiPlusStringFormat* format);
  virtual int32_t AddString(const std::string& text, int64_t length, const GdiPlusFontFamily* family, int32_t style,
                            float emSize, const GdiPlusRectF& layout, const GdiPlusStringFormat* format);

  int32_t AddPath(const GdiPlusGraphicsPath* other, bool connect) {
    return Call(GdiRow(kPathMembers, "AddPath"), {GdiArg::Obj(other), I(connect ? 1 : 0)});
  }
  int32_t ClearMarkers() { return Call(GdiRow(kPathMembers, "ClearMarkers"), {}); }
  int32_t CloseFigure() { return Call(GdiRow(kPathMembers, "CloseFigure"), {}); }
  int32_t CloseAllFigures() { return Call(GdiRow(kPathMembers, "CloseAllFigures"), {}); }
  int32_t StartFigure() { return Call(GdiRow(kPathMembers, "StartFigure"), {}); }
  int32_t SetMarker() { return Call(GdiRow(kPathMembers, "SetMarker"), {}); }
  int32_t Reset() { return Call(GdiRow(kPathMembers, "Reset"), {}); }
  int32_t Reverse() { return Call(GdiRow(kPathMembers, "Reverse"), {}); }
  int32_t SetFillMode(int32_t mode) { return Call(GdiRow(kPathMembers, "SetFillMode"), {I(mode)}); }
  int32_t GetFillMode() { return Value<int32_t>(GdiRow(kPathMembers, "GetFillMode"), {}); }

  // --- queries
  int64_t GetPointCount() { return Value<int32_t>(GdiRow(kPathMembers, "GetPointCount"), {}); }
  // Clears the record for an empty path or one of fewer points than the path's, sizes an
  // empty one to the path's points, and fills it from GDI+ on status 0.
  int32_t GetPathData(GdiPlusPathData* data);
  // count points (or type bytes) from GDI+: the caller's array holds exactly them on
  // status 0 and is kept on any other.
  int32_t GetPathPoints(std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t GetPathPointsI(std::vector<GdiPlusPoint>* points, int64_t count);
  int32_t GetPathTypes(std::vector<int32_t>* types, int64_t count);
  // GDI+ writes into the caller's point or rectangle in place.
  int32_t GetLastPoint(GdiPlusPointF& point) { return InPlace(GdiRow(kPathMembers, "GetLastPoint"), point, {}); }
  int32_t GetBounds(GdiPlusRectF& bounds, const GdiPlusMatrix* matrix = nullptr, const GdiPlusPen* pen = nullptr);
  int32_t GetBoundsI(GdiPlusRect& bounds, const GdiPlusMatrix* matrix = nullptr, const GdiPlusPen* pen = nullptr);

  // --- changes as a whole
  // Maps the source rectangle onto count destination points (3 or 4 for GDI+).
  int32_t Warp(const std::vector<GdiPlusPointF>* points, int64_t count, const GdiPlusRectF& src,
               const GdiPlusMatrix* matrix, int32_t mode, float flatness);
  int32_t Transform(const GdiPlusMatrix* matrix);
  int32_t Flatten(const GdiPlusMatrix* matrix, float flatness);
  int32_t Widen(const GdiPlusPen* pen, const GdiPlusMatrix* matrix, float flatness);
  int32_t Outline(const GdiPlusMatrix* matrix, float flatness);

  // --- hit tests. The room keeps its own; here a point is never inside. The point forms
  // hand on to the single-precision number forms.
  virtual bool IsVisible(float x, float y, const GdiPlusObject* graphics = nullptr) {
    return Value<int32_t>(GdiRow(kPathMembers, "IsVisible", 2), {F(x), F(y), GdiArg::Obj(graphics)}) != 0;
  }
  bool IsVisibleI(int64_t x, int64_t y, const GdiPlusObject* graphics = nullptr) {
    return Value<int32_t>(GdiRow(kPathMembers, "IsVisibleI", 2), {I(x), I(y), GdiArg::Obj(graphics)}) != 0;
  }
  bool IsVisible(const GdiPlusPointF& p, const GdiPlusObject* graphics = nullptr) {
    return p.IsNil() ? Missing() : IsVisible(p.X(), p.Y(), graphics);
  }
  bool IsVisibleI(const GdiPlusPoint& p, const GdiPlusObject* graphics = nullptr) {
    return p.IsNil() ? Missing() : IsVisible(float(p.X()), float(p.Y()), graphics);
  }
  virtual bool IsOutlineVisible(float x, float y, const GdiPlusPen* pen, const GdiPlusObject* graphics = nullptr);
  bool IsOutlineVisibleI(int64_t x, int64_t y, const GdiPlusPen* pen, const GdiPlusObject* graphics = nullptr);
  bool IsOutlineVisible(const GdiPlusPointF& p, const GdiPlusPen* pen, const GdiPlusObject* graphics = nullptr) {
    return p.IsNil() ? Missing() : IsOutlineVisible(p.X(), p.Y(), pen, graphics);
  }
  bool IsOutlineVisibleI(const GdiPlusPoint& p, const GdiPlusPen* pen, const GdiPlusObject* graphics = nullptr) {
    return p.IsNil() ? Missing() : IsOutlineVisible(float(p.X()), float(p.Y()), pen, graphics);
  }

private:
  static GdiArg F(float v) { return GdiArg::F(v); }
  static GdiArg I(int64_t v) { return GdiArg::I(v); }
  bool Missing() {
    mLastResult = 2;
    return false;
  }
  template <typename R>
  int32_t Rectangle(const GdiMember& row, const R& r) {
    const auto c = GdiRectArgs(r);
    return Call(row, {c[0], c[1], c[2], c[3]});
  }
  template <typename V>
  int32_t InPlace(const GdiMember& row, V& value, std::initializer_list<GdiArg> rest) {
    fw::MemoryBlock block = GdiBlockOf(value);
    std::vector<GdiArg> args = {GdiArg::Block(&block, block.IsNil())};
    args.insert(args.end(), rest.begin(), rest.end());
    return Call(row, std::span<const GdiArg>(args), nullptr, nullptr, nullptr);
  }
  template <typename T>
  int32_t Listed(const GdiMember& row, const std::vector<T>* list, int64_t count, std::initializer_list<GdiArg> rest = {});
  int32_t Flat(const GdiMember& row, const std::vector<int64_t>* list, int64_t dx, int64_t dy,
               std::initializer_list<GdiArg> rest = {});
  template <typename P>
  void Make(const GdiMember& row, const std::vector<P>* points, const std::vector<int32_t>* types, int64_t count,
            int32_t fillMode);
  template <typename R>
  int32_t Text(const GdiMember& row, const std::string& text, int64_t length, const GdiPlusFontFamily* family,
               int32_t style, float emSize, const R& layout, const GdiPlusStringFormat* format);
  template <typename P>
  int32_t ReadPoints(const GdiMember& row, std::vector<P>* points, int64_t count);
};
