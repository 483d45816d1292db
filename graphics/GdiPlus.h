#pragma once
// The picture model's one include of the GDI+ binding (graphics/gdiplus/): the wrapper
// classes, the module's enumerations and records, and the value types that work here.
// This platform has no GDI+: every wrapper call stores status 17 (unsupported GDI+
// version), or 2 for a missing argument, and does nothing.
#include <cstdint>

namespace GdiPlus {
enum Status : int32_t {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};
using PixelFormat = int32_t;
constexpr PixelFormat Format24bppRGB = 137224;
constexpr PixelFormat Format32bppRGB = 139273;
constexpr PixelFormat Format32bppARGB = 2498570;
constexpr PixelFormat Format32bppPARGB = 925707;
enum ImageLockMode : int32_t { LockRead = 1, LockWrite = 2, LockUserInputBuffer = 4 };
enum FontStyle : int32_t { Regular = 0, Bold = 1, Italic = 2, Underline = 4, Strikeout = 8 };
enum LineCap : int32_t { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3, LineCapNoAnchor = 16 };
enum DashCap : int32_t { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum LineJoin : int32_t { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2 };
enum CombineMode : int32_t {
  CombineReplace = 0,
  CombineIntersect = 1,
  CombineUnion = 2,
  CombineXor = 3,
  CombineExclude = 4,
  CombineComplement = 5
};
enum FillMode : int32_t { FillModeAlternate = 0, FillModeWinding = 1 };
enum MatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum SmoothingMode : int32_t {
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4
};
enum TextRenderingHint : int32_t { TextRenderingHintSystemDefault = 0, TextRenderingHintAntiAlias = 4 };
enum Unit : int32_t { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };
enum ColorAdjustType : int32_t { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1 };
enum MetaFileType : int32_t { MetafileTypeInvalid = 0, MetafileTypeWmf = 1, MetafileTypeWmfPlaceable = 2,
                              MetafileTypeEmf = 3, MetafileTypeEmfPlusOnly = 4, MetafileTypeEmfPlusDual = 5 };
// The picture model's blur, sharpen and hue/saturation/lightness act only when it is set;
// nothing in the program sets it.
inline bool IsGdiPlus11 = false;
}  // namespace GdiPlus

#include "graphics/gdiplus/GdiPlusGraphics.h"
