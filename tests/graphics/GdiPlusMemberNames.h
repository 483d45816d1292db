/*
 * Builds a constant table of class and member-name pairs, each with a flag worked out by the
 * compiler, so that code including it can loop over the rows and report a pair whose flag is
 * false. It works in two passes over macro lists. The first list turns each member name into a
 * detector template, and the second applies those detectors to particular classes to fill the
 * rows. A name therefore has to stand in the first list before a row can use it. Nothing is called
 * and no object of the tested classes is created, so the check covers names alone, not behaviour.
 * Both helper macros are undefined after their lists, so they do not leak into files that include
 * this one.
 */
#pragma once
// The members the binding's classes must have, by name, and whether each class has it:
// found while compiling, so that taking a member away shows here as a missing name.
#include <string_view>

#include "graphics/GdiPlus.h"

namespace gdiplus_names {

// HasName<T>: T has a member of that name (any overload, inherited or its own). A class
// deriving from T and from a holder of the name finds it twice, so naming it is ambiguous.
#define KC_GDI_NAME(Name)                                                \
  struct Holder_##Name {                                                 \
    int Name;                                                            \
  };                                                                     \
  template <typename T>                                                  \
  struct Both_##Name : T, Holder_##Name {};                              \
  template <typename T>                                                  \
  constexpr bool Has_##Name = !requires { &Both_##Name<T>::Name; };
// Each entry defines three templates or types named after the member, so a name is entered once
// however many classes share it; a second entry would redefine its Holder_ struct. For AddArc on
// GdiPlusGraphicsPath, a member of the class and the holder's int clash, the address cannot be
// formed, the requires test is false and Has_AddArc is true. Without such a member only the int is
// found, the test succeeds and the result is false. Lookup clashes before access is checked, so a
// private member counts too. Entries take no semicolon, as the macro supplies its own.
KC_GDI_NAME(AddArc)
KC_GDI_NAME(AddArcI)
KC_GDI_NAME(AddBezier)
KC_GDI_NAME(AddBezierI)
KC_GDI_NAME(AddBezierI2)
KC_GDI_NAME(AddClosedCurve)
KC_GDI_NAME(AddClosedCurveI)
KC_GDI_NAME(AddClosedCurveI2)
KC_GDI_NAME(AddCurve)
KC_GDI_NAME(AddCurveI)
KC_GDI_NAME(AddEllipse)
KC_GDI_NAME(AddEllipseI)
KC_GDI_NAME(AddLine)
KC_GDI_NAME(AddLineI)
KC_GDI_NAME(AddLines)
KC_GDI_NAME(AddLinesI)
KC_GDI_NAME(AddLinesI2)
KC_GDI_NAME(AddMetafileComment)
KC_GDI_NAME(AddPie)
KC_GDI_NAME(AddPieI)
KC_GDI_NAME(AddPolygon)
KC_GDI_NAME(AddPolygonI)
KC_GDI_NAME(AddPolygonI2)
KC_GDI_NAME(AddRectangle)
KC_GDI_NAME(AddRectangleI)
KC_GDI_NAME(AddRectangles)
KC_GDI_NAME(AddRectanglesI)
KC_GDI_NAME(AddString)
KC_GDI_NAME(Alloc)
KC_GDI_NAME(ApplyEffect)
KC_GDI_NAME(BeginContainer)
KC_GDI_NAME(BeginContainerI)
KC_GDI_NAME(Bottom)
KC_GDI_NAME(BoundingBox)
KC_GDI_NAME(Checksum)
KC_GDI_NAME(Clear)
KC_GDI_NAME(ClearBrushRemapTable)
KC_GDI_NAME(ClearColorKey)
KC_GDI_NAME(ClearColorMatrices)
KC_GDI_NAME(ClearColorMatrix)
KC_GDI_NAME(ClearGamma)
KC_GDI_NAME(ClearMarkers)
KC_GDI_NAME(ClearNoOp)
KC_GDI_NAME(ClearOutputChannel)
KC_GDI_NAME(ClearOutputChannelColorProfile)
KC_GDI_NAME(ClearRemapTable)
KC_GDI_NAME(ClearThreshold)
KC_GDI_NAME(Clone)
KC_GDI_NAME(CloneS)
KC_GDI_NAME(CloseAllFigures)
KC_GDI_NAME(CloseFigure)
KC_GDI_NAME(Complement)
KC_GDI_NAME(ConvertFormat)
KC_GDI_NAME(DrawArc)
KC_GDI_NAME(DrawArcI)
KC_GDI_NAME(DrawBezier)
KC_GDI_NAME(DrawBezierI)
KC_GDI_NAME(DrawBeziers)
KC_GDI_NAME(DrawBeziersI)
KC_GDI_NAME(DrawCachedBitmap)
KC_GDI_NAME(DrawClosedCurve)
KC_GDI_NAME(DrawClosedCurveI)
KC_GDI_NAME(DrawCurve)
KC_GDI_NAME(DrawCurveI)
KC_GDI_NAME(DrawDriverString)
KC_GDI_NAME(DrawEllipse)
KC_GDI_NAME(DrawEllipseI)
KC_GDI_NAME(DrawImage)
KC_GDI_NAME(DrawImageFX)
KC_GDI_NAME(DrawImageI)
KC_GDI_NAME(DrawLiine)
KC_GDI_NAME(DrawLiineI)
KC_GDI_NAME(DrawLiines)
KC_GDI_NAME(DrawLiinesI)
KC_GDI_NAME(DrawLiinesII)
KC_GDI_NAME(DrawPath)
KC_GDI_NAME(DrawPie)
KC_GDI_NAME(DrawPieI)
KC_GDI_NAME(DrawPoolygon)
KC_GDI_NAME(DrawPoolygonI)
KC_GDI_NAME(DrawPoolygonII)
KC_GDI_NAME(DrawReectangle)
KC_GDI_NAME(DrawReectangleI)
KC_GDI_NAME(DrawReectangles)
KC_GDI_NAME(DrawReectanglesI)
KC_GDI_NAME(DrawsString)
KC_GDI_NAME(EmfHeader)
KC_GDI_NAME(EmfPlusHeaderSize)
KC_GDI_NAME(EmfToWmfBits)
KC_GDI_NAME(EndContainer)
KC_GDI_NAME(EnumerateMetafile)
KC_GDI_NAME(EnumerateMetafileI)
KC_GDI_NAME(Equals)
KC_GDI_NAME(Exclude)
KC_GDI_NAME(ExcludeClip)
KC_GDI_NAME(ExcludeClipI)
KC_GDI_NAME(ExclusiveOr)
KC_GDI_NAME(FillClosedCurve)
KC_GDI_NAME(FillClosedCurveI)
KC_GDI_NAME(FillEllipse)
KC_GDI_NAME(FillEllipseI)
KC_GDI_NAME(FillPath)
KC_GDI_NAME(FillPie)
KC_GDI_NAME(FillPieI)
KC_GDI_NAME(FillPoolygon)
KC_GDI_NAME(FillPoolygonI)
KC_GDI_NAME(FillPoolygonII)
KC_GDI_NAME(FillReectangle)
KC_GDI_NAME(FillReectangleI)
KC_GDI_NAME(FillReectangles)
KC_GDI_NAME(FillReectanglesI)
KC_GDI_NAME(FillRegion)
KC_GDI_NAME(Flatten)
KC_GDI_NAME(Flush)
KC_GDI_NAME(Free)
KC_GDI_NAME(FromFile)
KC_GDI_NAME(FromHDC)
KC_GDI_NAME(FromHWND)
KC_GDI_NAME(FromImage)
KC_GDI_NAME(GdipGetMetafileHeaderFromMetafile)
KC_GDI_NAME(GeneicDefault)
KC_GDI_NAME(GenericMonospace)
KC_GDI_NAME(GenericSansSerif)
KC_GDI_NAME(GenericSerif)
KC_GDI_NAME(GenericTypographic)
KC_GDI_NAME(GetAdjustedPalette)
KC_GDI_NAME(GetAlignment)
KC_GDI_NAME(GetAllPropertyItems)
KC_GDI_NAME(GetAlpha)
KC_GDI_NAME(GetAuxData)
KC_GDI_NAME(GetAuxDataSize)
KC_GDI_NAME(GetBackgroundColor)
KC_GDI_NAME(GetBaseCap)
KC_GDI_NAME(GetBaseInset)
KC_GDI_NAME(GetBlend)
KC_GDI_NAME(GetBlendCount)
KC_GDI_NAME(GetBlue)
KC_GDI_NAME(GetBounds)
KC_GDI_NAME(GetBoundsI)
KC_GDI_NAME(GetBrush)
KC_GDI_NAME(GetCellAscent)
KC_GDI_NAME(GetCellDescent)
KC_GDI_NAME(GetClip)
KC_GDI_NAME(GetClipBounds)
KC_GDI_NAME(GetClipBoundsI)
KC_GDI_NAME(GetColor)
KC_GDI_NAME(GetCompositingMode)
KC_GDI_NAME(GetCompositingQuality)
KC_GDI_NAME(GetCompoundArray)
KC_GDI_NAME(GetCompoundArrayCount)
KC_GDI_NAME(GetCustomEndCap)
KC_GDI_NAME(GetCustomStartCap)
KC_GDI_NAME(GetDashCap)
KC_GDI_NAME(GetDashOffset)
KC_GDI_NAME(GetDashPattern)
KC_GDI_NAME(GetDashPatternCount)
KC_GDI_NAME(GetDashStyle)
KC_GDI_NAME(GetData)
KC_GDI_NAME(GetDataSize)
KC_GDI_NAME(GetDigitSubstitutionLanguage)
KC_GDI_NAME(GetDigitSubstitutionMethod)
KC_GDI_NAME(GetDownLevelRasterizationLimit)
KC_GDI_NAME(GetDpiX)
KC_GDI_NAME(GetDpiY)
KC_GDI_NAME(GetElements)
KC_GDI_NAME(GetEmHeight)
KC_GDI_NAME(GetEmfHeader)
KC_GDI_NAME(GetEmfPlusFlags)
KC_GDI_NAME(GetEncoderParameterList)
KC_GDI_NAME(GetEncoderParameterListSize)
KC_GDI_NAME(GetEndCap)
KC_GDI_NAME(GetFamilies)
KC_GDI_NAME(GetFamily)
KC_GDI_NAME(GetFamilyCount)
KC_GDI_NAME(GetFamilyName)
KC_GDI_NAME(GetFillMode)
KC_GDI_NAME(GetFlags)
KC_GDI_NAME(GetForegroundColor)
KC_GDI_NAME(GetFormatFlags)
KC_GDI_NAME(GetFrameCount)
KC_GDI_NAME(GetFrameDimensionsCount)
KC_GDI_NAME(GetFrameDimensionsList)
KC_GDI_NAME(GetGammaCorrection)
KC_GDI_NAME(GetGreen)
KC_GDI_NAME(GetHBITMAP)
KC_GDI_NAME(GetHDC)
KC_GDI_NAME(GetHENHMETAFILE)
KC_GDI_NAME(GetHICON)
KC_GDI_NAME(GetHRGN)
KC_GDI_NAME(GetHalftonePalette)
KC_GDI_NAME(GetHatchStyle)
KC_GDI_NAME(GetHeight)
KC_GDI_NAME(GetHorizontalResolution)
KC_GDI_NAME(GetHotkeyPrefix)
KC_GDI_NAME(GetImage)
KC_GDI_NAME(GetInterpolationColorCount)
KC_GDI_NAME(GetInterpolationColors)
KC_GDI_NAME(GetInterpolationMode)
KC_GDI_NAME(GetLastPoint)
KC_GDI_NAME(GetLastStatus)
KC_GDI_NAME(GetLineAlignment)
KC_GDI_NAME(GetLineJoin)
KC_GDI_NAME(GetLineSpacing)
KC_GDI_NAME(GetLinearColors)
KC_GDI_NAME(GetMeasurableCharacterRangeCount)
KC_GDI_NAME(GetMetafileHeader)
KC_GDI_NAME(GetMetafileSize)
KC_GDI_NAME(GetMiterLimit)
KC_GDI_NAME(GetNearestColor)
KC_GDI_NAME(GetPageScale)
KC_GDI_NAME(GetPageUnit)
KC_GDI_NAME(GetPalette)
KC_GDI_NAME(GetPaletteSize)
KC_GDI_NAME(GetParameter)
KC_GDI_NAME(GetParameterSize)
KC_GDI_NAME(GetPathData)
KC_GDI_NAME(GetPathPoints)
KC_GDI_NAME(GetPathPointsI)
KC_GDI_NAME(GetPathTypes)
KC_GDI_NAME(GetPenType)
KC_GDI_NAME(GetPhysicalDimension)
KC_GDI_NAME(GetPixel)
KC_GDI_NAME(GetPixelFormat)
KC_GDI_NAME(GetPixelOffsetMode)
KC_GDI_NAME(GetPointCount)
KC_GDI_NAME(GetPropertyCount)
KC_GDI_NAME(GetPropertyIdList)
KC_GDI_NAME(GetPropertyItem)
KC_GDI_NAME(GetPropertyItemSize)
KC_GDI_NAME(GetPropertySize)
KC_GDI_NAME(GetRawFormat)
KC_GDI_NAME(GetRectangle)
KC_GDI_NAME(GetRed)
KC_GDI_NAME(GetRegionScans)
KC_GDI_NAME(GetRegionScansCount)
KC_GDI_NAME(GetRenderingOrigin)
KC_GDI_NAME(GetSize)
KC_GDI_NAME(GetSmoothingMode)
KC_GDI_NAME(GetStartCap)
KC_GDI_NAME(GetStrokeCaps)
KC_GDI_NAME(GetStrokeJoin)
KC_GDI_NAME(GetStyle)
KC_GDI_NAME(GetTabStopCount)
KC_GDI_NAME(GetTabStops)
KC_GDI_NAME(GetTextContrast)
KC_GDI_NAME(GetTextRenderingHint)
KC_GDI_NAME(GetThumbnailImage)
KC_GDI_NAME(GetToColor)
KC_GDI_NAME(GetTransform)
KC_GDI_NAME(GetTrimming)
KC_GDI_NAME(GetType)
KC_GDI_NAME(GetUnit)
KC_GDI_NAME(GetValue)
KC_GDI_NAME(GetVersion)
KC_GDI_NAME(GetVerticalResolution)
KC_GDI_NAME(GetVisibleClipBounds)
KC_GDI_NAME(GetVisibleClipBoundsI)
KC_GDI_NAME(GetWidth)
KC_GDI_NAME(GetWidthScale)
KC_GDI_NAME(GetWmfHeader)
KC_GDI_NAME(GetWrapMode)
KC_GDI_NAME(Handle)
KC_GDI_NAME(Height)
KC_GDI_NAME(Hmf)
KC_GDI_NAME(Inch)
KC_GDI_NAME(InitializePalette)
KC_GDI_NAME(Intersect)
KC_GDI_NAME(IntersectClip)
KC_GDI_NAME(IntersectClipI)
KC_GDI_NAME(Invert)
KC_GDI_NAME(IsAvailable)
KC_GDI_NAME(IsClipEmpty)
KC_GDI_NAME(IsDisplay)
KC_GDI_NAME(IsEmf)
KC_GDI_NAME(IsEmfOrEmfPlus)
KC_GDI_NAME(IsEmfPlus)
KC_GDI_NAME(IsEmfPlusDual)
KC_GDI_NAME(IsEmfPlusOnly)
KC_GDI_NAME(IsEmpty)
KC_GDI_NAME(IsIdentity)
KC_GDI_NAME(IsInfinite)
KC_GDI_NAME(IsInvertible)
KC_GDI_NAME(IsOutlineVisible)
KC_GDI_NAME(IsOutlineVisibleI)
KC_GDI_NAME(IsStyleAvailable)
KC_GDI_NAME(IsVisible)
KC_GDI_NAME(IsVisibleClipEmpty)
KC_GDI_NAME(IsVisibleI)
KC_GDI_NAME(IsWmf)
KC_GDI_NAME(IsWmfPlaceable)
KC_GDI_NAME(Key)
KC_GDI_NAME(Left)
KC_GDI_NAME(LockBits)
KC_GDI_NAME(LogicalDpiX)
KC_GDI_NAME(LogicalDpiY)
KC_GDI_NAME(MakeARGB)
KC_GDI_NAME(MakeEmpty)
KC_GDI_NAME(MakeInfinite)
KC_GDI_NAME(MeasureCharacterRanges)
KC_GDI_NAME(MeasureDriverString)
KC_GDI_NAME(MeasureString)
KC_GDI_NAME(Multiply)
KC_GDI_NAME(MultiplyTransform)
KC_GDI_NAME(OffsetX)
KC_GDI_NAME(OffsetY)
KC_GDI_NAME(Operator_Convert)
KC_GDI_NAME(Outline)
KC_GDI_NAME(PlayRecord)
KC_GDI_NAME(PrivateEnumerateMetafileProc)
KC_GDI_NAME(PrivateImageAbort)
KC_GDI_NAME(ReleaseHDC)
KC_GDI_NAME(RemovePropertyItem)
KC_GDI_NAME(Reserved)
KC_GDI_NAME(Reset)
KC_GDI_NAME(ResetClip)
KC_GDI_NAME(ResetTransform)
KC_GDI_NAME(Restore)
KC_GDI_NAME(Reverse)
KC_GDI_NAME(Right)
KC_GDI_NAME(Rotate)
KC_GDI_NAME(RotateAt)
KC_GDI_NAME(RotateFlip)
KC_GDI_NAME(RotateTransform)
KC_GDI_NAME(Save)
KC_GDI_NAME(SaveAdd)
KC_GDI_NAME(Scale)
KC_GDI_NAME(ScaleTransform)
KC_GDI_NAME(SelectActiveFrame)
KC_GDI_NAME(SetAlignment)
KC_GDI_NAME(SetBaseCap)
KC_GDI_NAME(SetBaseInset)
KC_GDI_NAME(SetBlend)
KC_GDI_NAME(SetBlendBellShape)
KC_GDI_NAME(SetBlendTriangularShape)
KC_GDI_NAME(SetBounds)
KC_GDI_NAME(SetBrush)
KC_GDI_NAME(SetBrushRemapTable)
KC_GDI_NAME(SetClip)
KC_GDI_NAME(SetColor)
KC_GDI_NAME(SetColorKey)
KC_GDI_NAME(SetColorMatrices)
KC_GDI_NAME(SetColorMatrix)
KC_GDI_NAME(SetCompositingMode)
KC_GDI_NAME(SetCompositingQuality)
KC_GDI_NAME(SetCompoundArray)
KC_GDI_NAME(SetCustomEndCap)
KC_GDI_NAME(SetCustomStartCap)
KC_GDI_NAME(SetDashCap)
KC_GDI_NAME(SetDashOffset)
KC_GDI_NAME(SetDashPattern)
KC_GDI_NAME(SetDashStyle)
KC_GDI_NAME(SetDigitSubstitution)
KC_GDI_NAME(SetDownLevelRasterizationLimit)
KC_GDI_NAME(SetDpiX)
KC_GDI_NAME(SetDpiY)
KC_GDI_NAME(SetElements)
KC_GDI_NAME(SetEmfHeader)
KC_GDI_NAME(SetEmfPlusFlags)
KC_GDI_NAME(SetEmfPlusHeaderSize)
KC_GDI_NAME(SetEndCap)
KC_GDI_NAME(SetFillMode)
KC_GDI_NAME(SetFormatFlags)
KC_GDI_NAME(SetFromColor)
KC_GDI_NAME(SetGamma)
KC_GDI_NAME(SetGammaCorrection)
KC_GDI_NAME(SetHandle)
KC_GDI_NAME(SetHotkeyPrefix)
KC_GDI_NAME(SetInterpolationColors)
KC_GDI_NAME(SetInterpolationMode)
KC_GDI_NAME(SetLineAlignment)
KC_GDI_NAME(SetLineCap)
KC_GDI_NAME(SetLineJoin)
KC_GDI_NAME(SetLinearColors)
KC_GDI_NAME(SetLogicalDpiX)
KC_GDI_NAME(SetLogicalDpiY)
KC_GDI_NAME(SetMarker)
KC_GDI_NAME(SetMeasurableCharacterRanges)
KC_GDI_NAME(SetMetafileSize)
KC_GDI_NAME(SetMiterLimit)
KC_GDI_NAME(SetNoOp)
KC_GDI_NAME(SetOutputChannel)
KC_GDI_NAME(SetOutputChannelColorProfile)
KC_GDI_NAME(SetPageScale)
KC_GDI_NAME(SetPageUnit)
KC_GDI_NAME(SetPalette)
KC_GDI_NAME(SetParameter)
KC_GDI_NAME(SetPixel)
KC_GDI_NAME(SetPixelOffsetMode)
KC_GDI_NAME(SetPropertyItem)
KC_GDI_NAME(SetRemapTable)
KC_GDI_NAME(SetRenderingOrigin)
KC_GDI_NAME(SetResolution)
KC_GDI_NAME(SetSmoothingMode)
KC_GDI_NAME(SetStartCap)
KC_GDI_NAME(SetStrokeCaps)
KC_GDI_NAME(SetStrokeJoin)
KC_GDI_NAME(SetTabStops)
KC_GDI_NAME(SetTextContrast)
KC_GDI_NAME(SetTextRenderingHint)
KC_GDI_NAME(SetThreshold)
KC_GDI_NAME(SetToIdentity)
KC_GDI_NAME(SetTransform)
KC_GDI_NAME(SetTrimming)
KC_GDI_NAME(SetType)
KC_GDI_NAME(SetVal)
KC_GDI_NAME(SetValue)
KC_GDI_NAME(SetVersion)
KC_GDI_NAME(SetWidth)
KC_GDI_NAME(SetWidthScale)
KC_GDI_NAME(SetWmfHeader)
KC_GDI_NAME(SetWrapMode)
KC_GDI_NAME(Shear)
KC_GDI_NAME(StartFigure)
KC_GDI_NAME(Top)
KC_GDI_NAME(Transform)
KC_GDI_NAME(TransformPoints)
KC_GDI_NAME(TransformPointsI)
KC_GDI_NAME(TransformVectors)
KC_GDI_NAME(Translate)
KC_GDI_NAME(TranslateClip)
KC_GDI_NAME(TranslateClipI)
KC_GDI_NAME(TranslateTransform)
KC_GDI_NAME(Type)
KC_GDI_NAME(Union)
KC_GDI_NAME(UnlockBits)
KC_GDI_NAME(UseAuxData)
KC_GDI_NAME(Warp)
KC_GDI_NAME(Widen)
KC_GDI_NAME(Width)
KC_GDI_NAME(WmfHeader)
KC_GDI_NAME(X)
KC_GDI_NAME(Y)
KC_GDI_NAME(bottom)
KC_GDI_NAME(cx)
KC_GDI_NAME(cy)
KC_GDI_NAME(dSignature)
KC_GDI_NAME(iType)
KC_GDI_NAME(left)
KC_GDI_NAME(m)
KC_GDI_NAME(mArray)
KC_GDI_NAME(mtHeaderSize)
KC_GDI_NAME(mtMaxRecord)
KC_GDI_NAME(mtNoObjects)
KC_GDI_NAME(mtNoParameters)
KC_GDI_NAME(mtSize)
KC_GDI_NAME(mtType)
KC_GDI_NAME(mtVersion)
KC_GDI_NAME(nBytes)
KC_GDI_NAME(nDescription)
KC_GDI_NAME(nHandles)
KC_GDI_NAME(nPalEntries)
KC_GDI_NAME(nRecords)
KC_GDI_NAME(nSize)
KC_GDI_NAME(nVersion)
KC_GDI_NAME(offDescription)
KC_GDI_NAME(rclBounds)
KC_GDI_NAME(rclFrame)
KC_GDI_NAME(right)
KC_GDI_NAME(sReserved)
KC_GDI_NAME(szlDevice)
KC_GDI_NAME(szlMillimeters)
KC_GDI_NAME(top)
#undef KC_GDI_NAME

struct Name {
  // The class as it is spelled in the row, made by stringizing the macro argument, so a nested
  // type keeps its qualifier, as in "Metafile::RECTL". It views a string literal, which lives for
  // the whole program, so a row owns nothing and may be copied freely.
  std::string_view cls;
  // The member exactly as spelled in the code, case included: "Top" in the Metafile::PWMFRect16
  // rows and "top" in the Metafile::RECTL rows are different names with different detectors. Many
  // classes share a name such as "Alloc", so a message about a row needs cls as well to say which
  // member is meant. Unusual spellings such as "GeneicDefault" are the names being tested;
  // changing one here tests for a different member.
  std::string_view name;
  // True when the class or one of its bases has the name. False does not stop the build: the row
  // stays in the table, and the absence is noticed only by code that reads this flag. It says
  // nothing of whether the name is a function or a field, of its parameters, or of how many
  // overloads there are, so a changed signature leaves it true.
  bool present;
};

// Writes one row, with the values in the order of Name's fields, since the braces fill them by
// position. KC_GDI_HAS(GdiPlusBitmap, LockBits) becomes {"GdiPlusBitmap", "LockBits",
// Has_LockBits<GdiPlusBitmap>}, so the text and the test come from the same words and cannot drift
// apart. The class must be complete and not final, because the detector derives from it. Taking
// away or renaming a whole class therefore breaks the build here, while taking away one member
// only turns a flag false.
#define KC_GDI_HAS(Class, Name) {#Class, #Name, Has_##Name<Class>}
// The rows are grouped by class under a comment naming it, and the array's size follows from them.
// Being inline, the table is one object shared by all the sources that include it. Only listed
// pairs are tested: a short group such as GdiPlusHatchBrush's makes no claim about the class's
// other members, and deleting a row ends its check without any error. Since inherited names count,
// a row for a derived class, such as GdiPlusLinearGradientBrush with Clone, stays true if the
// member is dropped there but a base still has one. To add a row, first make sure its name has a
// KC_GDI_NAME entry above, or the Has_ template will not exist.
inline constexpr Name kNames[] = {
    // GdiPlusGraphics
    KC_GDI_HAS(GdiPlusGraphics, Alloc),
    KC_GDI_HAS(GdiPlusGraphics, Free),
    KC_GDI_HAS(GdiPlusGraphics, AddMetafileComment),
    KC_GDI_HAS(GdiPlusGraphics, BeginContainer),
    KC_GDI_HAS(GdiPlusGraphics, BeginContainerI),
    KC_GDI_HAS(GdiPlusGraphics, Clear),
    KC_GDI_HAS(GdiPlusGraphics, DrawArc),
    KC_GDI_HAS(GdiPlusGraphics, DrawArcI),
    KC_GDI_HAS(GdiPlusGraphics, DrawBezier),
    KC_GDI_HAS(GdiPlusGraphics, DrawBezierI),
    KC_GDI_HAS(GdiPlusGraphics, DrawBeziers),
    KC_GDI_HAS(GdiPlusGraphics, DrawBeziersI),
    KC_GDI_HAS(GdiPlusGraphics, DrawCachedBitmap),
    KC_GDI_HAS(GdiPlusGraphics, DrawClosedCurve),
    KC_GDI_HAS(GdiPlusGraphics, DrawClosedCurveI),
    KC_GDI_HAS(GdiPlusGraphics, DrawCurve),
    KC_GDI_HAS(GdiPlusGraphics, DrawCurveI),
    KC_GDI_HAS(GdiPlusGraphics, DrawDriverString),
    KC_GDI_HAS(GdiPlusGraphics, DrawEllipse),
    KC_GDI_HAS(GdiPlusGraphics, DrawEllipseI),
    KC_GDI_HAS(GdiPlusGraphics, DrawImage),
    KC_GDI_HAS(GdiPlusGraphics, DrawImageFX),
    KC_GDI_HAS(GdiPlusGraphics, DrawImageI),
    KC_GDI_HAS(GdiPlusGraphics, DrawLiine),
    KC_GDI_HAS(GdiPlusGraphics, DrawLiineI),
    KC_GDI_HAS(GdiPlusGraphics, DrawLiines),
    KC_GDI_HAS(GdiPlusGraphics, DrawLiinesI),
    KC_GDI_HAS(GdiPlusGraphics, DrawLiinesII),
    KC_GDI_HAS(GdiPlusGraphics, DrawPath),
    KC_GDI_HAS(GdiPlusGraphics, DrawPie),
    KC_GDI_HAS(GdiPlusGraphics, DrawPieI),
    KC_GDI_HAS(GdiPlusGraphics, DrawPoolygon),
    KC_GDI_HAS(GdiPlusGraphics, DrawPoolygonI),
    KC_GDI_HAS(GdiPlusGraphics, DrawPoolygonII),
    KC_GDI_HAS(GdiPlusGraphics, DrawReectangle),
    KC_GDI_HAS(GdiPlusGraphics, DrawReectangleI),
    KC_GDI_HAS(GdiPlusGraphics, DrawReectangles),
    KC_GDI_HAS(GdiPlusGraphics, DrawReectanglesI),
    KC_GDI_HAS(GdiPlusGraphics, DrawsString),
    KC_GDI_HAS(GdiPlusGraphics, EndContainer),
    KC_GDI_HAS(GdiPlusGraphics, EnumerateMetafile),
    KC_GDI_HAS(GdiPlusGraphics, EnumerateMetafileI),
    KC_GDI_HAS(GdiPlusGraphics, ExcludeClip),
    KC_GDI_HAS(GdiPlusGraphics, ExcludeClipI),
    KC_GDI_HAS(GdiPlusGraphics, FillClosedCurve),
    KC_GDI_HAS(GdiPlusGraphics, FillClosedCurveI),
    KC_GDI_HAS(GdiPlusGraphics, FillEllipse),
    KC_GDI_HAS(GdiPlusGraphics, FillEllipseI),
    KC_GDI_HAS(GdiPlusGraphics, FillPath),
    KC_GDI_HAS(GdiPlusGraphics, FillPie),
    KC_GDI_HAS(GdiPlusGraphics, FillPieI),
    KC_GDI_HAS(GdiPlusGraphics, FillPoolygon),
    KC_GDI_HAS(GdiPlusGraphics, FillPoolygonI),
    KC_GDI_HAS(GdiPlusGraphics, FillPoolygonII),
    KC_GDI_HAS(GdiPlusGraphics, FillReectangle),
    KC_GDI_HAS(GdiPlusGraphics, FillReectangleI),
    KC_GDI_HAS(GdiPlusGraphics, FillReectangles),
    KC_GDI_HAS(GdiPlusGraphics, FillReectanglesI),
    KC_GDI_HAS(GdiPlusGraphics, FillRegion),
    KC_GDI_HAS(GdiPlusGraphics, Flush),
    KC_GDI_HAS(GdiPlusGraphics, GetClip),
    KC_GDI_HAS(GdiPlusGraphics, GetClipBounds),
    KC_GDI_HAS(GdiPlusGraphics, GetClipBoundsI),
    KC_GDI_HAS(GdiPlusGraphics, GetCompositingMode),
    KC_GDI_HAS(GdiPlusGraphics, GetCompositingQuality),
    KC_GDI_HAS(GdiPlusGraphics, GetDpiX),
    KC_GDI_HAS(GdiPlusGraphics, GetDpiY),
    KC_GDI_HAS(GdiPlusGraphics, GetHDC),
    KC_GDI_HAS(GdiPlusGraphics, GetInterpolationMode),
    KC_GDI_HAS(GdiPlusGraphics, GetLastStatus),
    KC_GDI_HAS(GdiPlusGraphics, GetNearestColor),
    KC_GDI_HAS(GdiPlusGraphics, GetPageScale),
    KC_GDI_HAS(GdiPlusGraphics, GetPageUnit),
    KC_GDI_HAS(GdiPlusGraphics, GetPixelOffsetMode),
    KC_GDI_HAS(GdiPlusGraphics, GetRenderingOrigin),
    KC_GDI_HAS(GdiPlusGraphics, GetSmoothingMode),
    KC_GDI_HAS(GdiPlusGraphics, GetTextContrast),
    KC_GDI_HAS(GdiPlusGraphics, GetTextRenderingHint),
    KC_GDI_HAS(GdiPlusGraphics, GetTransform),
    KC_GDI_HAS(GdiPlusGraphics, GetVisibleClipBounds),
    KC_GDI_HAS(GdiPlusGraphics, GetVisibleClipBoundsI),
    KC_GDI_HAS(GdiPlusGraphics, Handle),
    KC_GDI_HAS(GdiPlusGraphics, IntersectClip),
    KC_GDI_HAS(GdiPlusGraphics, IntersectClipI),
    KC_GDI_HAS(GdiPlusGraphics, IsClipEmpty),
    KC_GDI_HAS(GdiPlusGraphics, IsVisible),
    KC_GDI_HAS(GdiPlusGraphics, IsVisibleClipEmpty),
    KC_GDI_HAS(GdiPlusGraphics, IsVisibleI),
    KC_GDI_HAS(GdiPlusGraphics, MeasureCharacterRanges),
    KC_GDI_HAS(GdiPlusGraphics, MeasureDriverString),
    KC_GDI_HAS(GdiPlusGraphics, MeasureString),
    KC_GDI_HAS(GdiPlusGraphics, MultiplyTransform),
    KC_GDI_HAS(GdiPlusGraphics, ReleaseHDC),
    KC_GDI_HAS(GdiPlusGraphics, ResetClip),
    KC_GDI_HAS(GdiPlusGraphics, ResetTransform),
    KC_GDI_HAS(GdiPlusGraphics, Restore),
    KC_GDI_HAS(GdiPlusGraphics, RotateTransform),
    KC_GDI_HAS(GdiPlusGraphics, Save),
    KC_GDI_HAS(GdiPlusGraphics, ScaleTransform),
    KC_GDI_HAS(GdiPlusGraphics, SetClip),
    KC_GDI_HAS(GdiPlusGraphics, SetCompositingMode),
    KC_GDI_HAS(GdiPlusGraphics, SetCompositingQuality),
    KC_GDI_HAS(GdiPlusGraphics, SetInterpolationMode),
    KC_GDI_HAS(GdiPlusGraphics, SetPageScale),
    KC_GDI_HAS(GdiPlusGraphics, SetPageUnit),
    KC_GDI_HAS(GdiPlusGraphics, SetPixelOffsetMode),
    KC_GDI_HAS(GdiPlusGraphics, SetRenderingOrigin),
    KC_GDI_HAS(GdiPlusGraphics, SetSmoothingMode),
    KC_GDI_HAS(GdiPlusGraphics, SetTextContrast),
    KC_GDI_HAS(GdiPlusGraphics, SetTextRenderingHint),
    KC_GDI_HAS(GdiPlusGraphics, SetTransform),
    KC_GDI_HAS(GdiPlusGraphics, TransformPoints),
    KC_GDI_HAS(GdiPlusGraphics, TransformPointsI),
    KC_GDI_HAS(GdiPlusGraphics, TranslateClip),
    KC_GDI_HAS(GdiPlusGraphics, TranslateClipI),
    KC_GDI_HAS(GdiPlusGraphics, TranslateTransform),
    KC_GDI_HAS(GdiPlusGraphics, FromHDC),
    KC_GDI_HAS(GdiPlusGraphics, FromHWND),
    KC_GDI_HAS(GdiPlusGraphics, FromImage),
    KC_GDI_HAS(GdiPlusGraphics, GetHalftonePalette),
    KC_GDI_HAS(GdiPlusGraphics, PrivateImageAbort),
    KC_GDI_HAS(GdiPlusGraphics, PrivateEnumerateMetafileProc),
    // GdiPlusGraphicsPath
    KC_GDI_HAS(GdiPlusGraphicsPath, Alloc),
    KC_GDI_HAS(GdiPlusGraphicsPath, Free),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddArc),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddArcI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddBezier),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddBezierI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddBezierI2),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddClosedCurve),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddClosedCurveI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddClosedCurveI2),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddCurve),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddCurveI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddEllipse),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddEllipseI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddLine),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddLineI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddLines),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddLinesI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddLinesI2),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddPie),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddPieI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddPolygon),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddPolygonI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddPolygonI2),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddRectangle),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddRectangleI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddRectangles),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddRectanglesI),
    KC_GDI_HAS(GdiPlusGraphicsPath, AddString),
    KC_GDI_HAS(GdiPlusGraphicsPath, ClearMarkers),
    KC_GDI_HAS(GdiPlusGraphicsPath, Clone),
    KC_GDI_HAS(GdiPlusGraphicsPath, CloseAllFigures),
    KC_GDI_HAS(GdiPlusGraphicsPath, CloseFigure),
    KC_GDI_HAS(GdiPlusGraphicsPath, Flatten),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetBounds),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetBoundsI),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetFillMode),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetLastPoint),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetLastStatus),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetPathData),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetPathPoints),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetPathPointsI),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetPathTypes),
    KC_GDI_HAS(GdiPlusGraphicsPath, GetPointCount),
    KC_GDI_HAS(GdiPlusGraphicsPath, Handle),
    KC_GDI_HAS(GdiPlusGraphicsPath, SetHandle),
    KC_GDI_HAS(GdiPlusGraphicsPath, IsOutlineVisible),
    KC_GDI_HAS(GdiPlusGraphicsPath, IsOutlineVisibleI),
    KC_GDI_HAS(GdiPlusGraphicsPath, IsVisible),
    KC_GDI_HAS(GdiPlusGraphicsPath, IsVisibleI),
    KC_GDI_HAS(GdiPlusGraphicsPath, Outline),
    KC_GDI_HAS(GdiPlusGraphicsPath, Reset),
    KC_GDI_HAS(GdiPlusGraphicsPath, Reverse),
    KC_GDI_HAS(GdiPlusGraphicsPath, SetFillMode),
    KC_GDI_HAS(GdiPlusGraphicsPath, SetMarker),
    KC_GDI_HAS(GdiPlusGraphicsPath, StartFigure),
    KC_GDI_HAS(GdiPlusGraphicsPath, Transform),
    KC_GDI_HAS(GdiPlusGraphicsPath, Warp),
    KC_GDI_HAS(GdiPlusGraphicsPath, Widen),
    // GdiPlusImage
    KC_GDI_HAS(GdiPlusImage, Alloc),
    KC_GDI_HAS(GdiPlusImage, Free),
    KC_GDI_HAS(GdiPlusImage, Clone),
    KC_GDI_HAS(GdiPlusImage, GetAllPropertyItems),
    KC_GDI_HAS(GdiPlusImage, GetBounds),
    KC_GDI_HAS(GdiPlusImage, GetEncoderParameterList),
    KC_GDI_HAS(GdiPlusImage, GetEncoderParameterListSize),
    KC_GDI_HAS(GdiPlusImage, GetFlags),
    KC_GDI_HAS(GdiPlusImage, GetFrameCount),
    KC_GDI_HAS(GdiPlusImage, GetFrameDimensionsCount),
    KC_GDI_HAS(GdiPlusImage, GetFrameDimensionsList),
    KC_GDI_HAS(GdiPlusImage, GetHeight),
    KC_GDI_HAS(GdiPlusImage, GetHorizontalResolution),
    KC_GDI_HAS(GdiPlusImage, GetLastStatus),
    KC_GDI_HAS(GdiPlusImage, GetPalette),
    KC_GDI_HAS(GdiPlusImage, GetPaletteSize),
    KC_GDI_HAS(GdiPlusImage, GetPhysicalDimension),
    KC_GDI_HAS(GdiPlusImage, GetPixelFormat),
    KC_GDI_HAS(GdiPlusImage, GetPropertyCount),
    KC_GDI_HAS(GdiPlusImage, GetPropertyIdList),
    KC_GDI_HAS(GdiPlusImage, GetPropertyItem),
    KC_GDI_HAS(GdiPlusImage, GetPropertyItemSize),
    KC_GDI_HAS(GdiPlusImage, GetPropertySize),
    KC_GDI_HAS(GdiPlusImage, GetRawFormat),
    KC_GDI_HAS(GdiPlusImage, GetThumbnailImage),
    KC_GDI_HAS(GdiPlusImage, GetType),
    KC_GDI_HAS(GdiPlusImage, GetVerticalResolution),
    KC_GDI_HAS(GdiPlusImage, GetWidth),
    KC_GDI_HAS(GdiPlusImage, Handle),
    KC_GDI_HAS(GdiPlusImage, SetHandle),
    KC_GDI_HAS(GdiPlusImage, RemovePropertyItem),
    KC_GDI_HAS(GdiPlusImage, RotateFlip),
    KC_GDI_HAS(GdiPlusImage, Save),
    KC_GDI_HAS(GdiPlusImage, SaveAdd),
    KC_GDI_HAS(GdiPlusImage, SelectActiveFrame),
    KC_GDI_HAS(GdiPlusImage, SetPalette),
    KC_GDI_HAS(GdiPlusImage, SetPropertyItem),
    KC_GDI_HAS(GdiPlusImage, FromFile),
    // GdiPlusBitmap
    KC_GDI_HAS(GdiPlusBitmap, ApplyEffect),
    KC_GDI_HAS(GdiPlusBitmap, Clone),
    KC_GDI_HAS(GdiPlusBitmap, CloneS),
    KC_GDI_HAS(GdiPlusBitmap, ConvertFormat),
    KC_GDI_HAS(GdiPlusBitmap, GetHBITMAP),
    KC_GDI_HAS(GdiPlusBitmap, GetHICON),
    KC_GDI_HAS(GdiPlusBitmap, GetPixel),
    KC_GDI_HAS(GdiPlusBitmap, InitializePalette),
    KC_GDI_HAS(GdiPlusBitmap, LockBits),
    KC_GDI_HAS(GdiPlusBitmap, SetPixel),
    KC_GDI_HAS(GdiPlusBitmap, SetResolution),
    KC_GDI_HAS(GdiPlusBitmap, UnlockBits),
    // GdiPlusCachedBitmap
    KC_GDI_HAS(GdiPlusCachedBitmap, Alloc),
    KC_GDI_HAS(GdiPlusCachedBitmap, Free),
    KC_GDI_HAS(GdiPlusCachedBitmap, GetLastStatus),
    KC_GDI_HAS(GdiPlusCachedBitmap, Handle),
    // GdiPlusEncoderParameters
    KC_GDI_HAS(GdiPlusEncoderParameters, GetParameter),
    KC_GDI_HAS(GdiPlusEncoderParameters, Operator_Convert),
    KC_GDI_HAS(GdiPlusEncoderParameters, SetParameter),
    // GdiPlusEffect
    KC_GDI_HAS(GdiPlusEffect, Alloc),
    KC_GDI_HAS(GdiPlusEffect, Free),
    KC_GDI_HAS(GdiPlusEffect, GetAuxData),
    KC_GDI_HAS(GdiPlusEffect, GetParameterSize),
    KC_GDI_HAS(GdiPlusEffect, UseAuxData),
    KC_GDI_HAS(GdiPlusEffect, GetAuxDataSize),
    // GdiPlusColorMatrix
    KC_GDI_HAS(GdiPlusColorMatrix, m),
    KC_GDI_HAS(GdiPlusColorMatrix, mArray),
    KC_GDI_HAS(GdiPlusColorMatrix, Operator_Convert),
    // GdiPlusImageAttributes
    KC_GDI_HAS(GdiPlusImageAttributes, Alloc),
    KC_GDI_HAS(GdiPlusImageAttributes, Free),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearBrushRemapTable),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearColorKey),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearColorMatrices),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearColorMatrix),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearGamma),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearNoOp),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearOutputChannel),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearOutputChannelColorProfile),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearRemapTable),
    KC_GDI_HAS(GdiPlusImageAttributes, ClearThreshold),
    KC_GDI_HAS(GdiPlusImageAttributes, Clone),
    KC_GDI_HAS(GdiPlusImageAttributes, GetAdjustedPalette),
    KC_GDI_HAS(GdiPlusImageAttributes, GetLastStatus),
    KC_GDI_HAS(GdiPlusImageAttributes, Handle),
    KC_GDI_HAS(GdiPlusImageAttributes, Reset),
    KC_GDI_HAS(GdiPlusImageAttributes, SetBrushRemapTable),
    KC_GDI_HAS(GdiPlusImageAttributes, SetColorKey),
    KC_GDI_HAS(GdiPlusImageAttributes, SetColorMatrices),
    KC_GDI_HAS(GdiPlusImageAttributes, SetColorMatrix),
    KC_GDI_HAS(GdiPlusImageAttributes, SetGamma),
    KC_GDI_HAS(GdiPlusImageAttributes, SetNoOp),
    KC_GDI_HAS(GdiPlusImageAttributes, SetOutputChannel),
    KC_GDI_HAS(GdiPlusImageAttributes, SetOutputChannelColorProfile),
    KC_GDI_HAS(GdiPlusImageAttributes, SetRemapTable),
    KC_GDI_HAS(GdiPlusImageAttributes, SetThreshold),
    KC_GDI_HAS(GdiPlusImageAttributes, SetToIdentity),
    KC_GDI_HAS(GdiPlusImageAttributes, SetWrapMode),
    // GdiPlusMatrix
    KC_GDI_HAS(GdiPlusMatrix, Alloc),
    KC_GDI_HAS(GdiPlusMatrix, Free),
    KC_GDI_HAS(GdiPlusMatrix, Clone),
    KC_GDI_HAS(GdiPlusMatrix, Equals),
    KC_GDI_HAS(GdiPlusMatrix, GetElements),
    KC_GDI_HAS(GdiPlusMatrix, GetLastStatus),
    KC_GDI_HAS(GdiPlusMatrix, Handle),
    KC_GDI_HAS(GdiPlusMatrix, Invert),
    KC_GDI_HAS(GdiPlusMatrix, IsIdentity),
    KC_GDI_HAS(GdiPlusMatrix, IsInvertible),
    KC_GDI_HAS(GdiPlusMatrix, Multiply),
    KC_GDI_HAS(GdiPlusMatrix, OffsetX),
    KC_GDI_HAS(GdiPlusMatrix, OffsetY),
    KC_GDI_HAS(GdiPlusMatrix, Reset),
    KC_GDI_HAS(GdiPlusMatrix, Rotate),
    KC_GDI_HAS(GdiPlusMatrix, RotateAt),
    KC_GDI_HAS(GdiPlusMatrix, Scale),
    KC_GDI_HAS(GdiPlusMatrix, SetElements),
    KC_GDI_HAS(GdiPlusMatrix, Shear),
    KC_GDI_HAS(GdiPlusMatrix, TransformPoints),
    KC_GDI_HAS(GdiPlusMatrix, TransformVectors),
    KC_GDI_HAS(GdiPlusMatrix, Translate),
    // GdiPlusRegion
    KC_GDI_HAS(GdiPlusRegion, Alloc),
    KC_GDI_HAS(GdiPlusRegion, Free),
    KC_GDI_HAS(GdiPlusRegion, Clone),
    KC_GDI_HAS(GdiPlusRegion, Complement),
    KC_GDI_HAS(GdiPlusRegion, Equals),
    KC_GDI_HAS(GdiPlusRegion, Exclude),
    KC_GDI_HAS(GdiPlusRegion, ExclusiveOr),
    KC_GDI_HAS(GdiPlusRegion, GetBounds),
    KC_GDI_HAS(GdiPlusRegion, GetData),
    KC_GDI_HAS(GdiPlusRegion, GetDataSize),
    KC_GDI_HAS(GdiPlusRegion, GetHRGN),
    KC_GDI_HAS(GdiPlusRegion, GetLastStatus),
    KC_GDI_HAS(GdiPlusRegion, GetRegionScans),
    KC_GDI_HAS(GdiPlusRegion, GetRegionScansCount),
    KC_GDI_HAS(GdiPlusRegion, Handle),
    KC_GDI_HAS(GdiPlusRegion, SetHandle),
    KC_GDI_HAS(GdiPlusRegion, Intersect),
    KC_GDI_HAS(GdiPlusRegion, IsEmpty),
    KC_GDI_HAS(GdiPlusRegion, IsInfinite),
    KC_GDI_HAS(GdiPlusRegion, IsVisible),
    KC_GDI_HAS(GdiPlusRegion, MakeEmpty),
    KC_GDI_HAS(GdiPlusRegion, MakeInfinite),
    KC_GDI_HAS(GdiPlusRegion, Transform),
    KC_GDI_HAS(GdiPlusRegion, Translate),
    KC_GDI_HAS(GdiPlusRegion, Union),
    // GdiPlusMetafileHeader
    KC_GDI_HAS(GdiPlusMetafileHeader, EmfHeader),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetBounds),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetDpiX),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetDpiY),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetEmfHeader),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetEmfPlusFlags),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetMetafileSize),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetType),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetVersion),
    KC_GDI_HAS(GdiPlusMetafileHeader, GetWmfHeader),
    KC_GDI_HAS(GdiPlusMetafileHeader, IsDisplay),
    KC_GDI_HAS(GdiPlusMetafileHeader, IsEmf),
    KC_GDI_HAS(GdiPlusMetafileHeader, IsEmfOrEmfPlus),
    KC_GDI_HAS(GdiPlusMetafileHeader, IsEmfPlus),
    KC_GDI_HAS(GdiPlusMetafileHeader, IsEmfPlusDual),
    KC_GDI_HAS(GdiPlusMetafileHeader, IsEmfPlusOnly),
    KC_GDI_HAS(GdiPlusMetafileHeader, IsWmf),
    KC_GDI_HAS(GdiPlusMetafileHeader, IsWmfPlaceable),
    KC_GDI_HAS(GdiPlusMetafileHeader, Operator_Convert),
    KC_GDI_HAS(GdiPlusMetafileHeader, WmfHeader),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetType),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetMetafileSize),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetVersion),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetEmfPlusFlags),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetDpiX),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetDpiY),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetBounds),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetEmfPlusHeaderSize),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetLogicalDpiX),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetLogicalDpiY),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetEmfHeader),
    KC_GDI_HAS(GdiPlusMetafileHeader, SetWmfHeader),
    KC_GDI_HAS(GdiPlusMetafileHeader, X),
    KC_GDI_HAS(GdiPlusMetafileHeader, Y),
    KC_GDI_HAS(GdiPlusMetafileHeader, Width),
    KC_GDI_HAS(GdiPlusMetafileHeader, Height),
    KC_GDI_HAS(GdiPlusMetafileHeader, EmfPlusHeaderSize),
    KC_GDI_HAS(GdiPlusMetafileHeader, LogicalDpiX),
    KC_GDI_HAS(GdiPlusMetafileHeader, LogicalDpiY),
    // GdiPlusMetaFile
    KC_GDI_HAS(GdiPlusMetaFile, GdipGetMetafileHeaderFromMetafile),
    KC_GDI_HAS(GdiPlusMetaFile, GetDownLevelRasterizationLimit),
    KC_GDI_HAS(GdiPlusMetaFile, GetHENHMETAFILE),
    KC_GDI_HAS(GdiPlusMetaFile, PlayRecord),
    KC_GDI_HAS(GdiPlusMetaFile, SetDownLevelRasterizationLimit),
    KC_GDI_HAS(GdiPlusMetaFile, EmfToWmfBits),
    KC_GDI_HAS(GdiPlusMetaFile, GetMetafileHeader),
    // GdiPlusBrush
    KC_GDI_HAS(GdiPlusBrush, Alloc),
    KC_GDI_HAS(GdiPlusBrush, Free),
    KC_GDI_HAS(GdiPlusBrush, Clone),
    KC_GDI_HAS(GdiPlusBrush, GetLastStatus),
    KC_GDI_HAS(GdiPlusBrush, Handle),
    KC_GDI_HAS(GdiPlusBrush, SetHandle),
    KC_GDI_HAS(GdiPlusBrush, Type),
    // GdiPlusHatchBrush
    KC_GDI_HAS(GdiPlusHatchBrush, GetBackgroundColor),
    KC_GDI_HAS(GdiPlusHatchBrush, GetForegroundColor),
    KC_GDI_HAS(GdiPlusHatchBrush, GetHatchStyle),
    // GdiPlusLinearGradientBrush
    KC_GDI_HAS(GdiPlusLinearGradientBrush, Alloc),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, Free),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, Clone),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetLastStatus),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, Handle),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetHandle),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, Type),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetBlend),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetBlendCount),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetGammaCorrection),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetInterpolationColorCount),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetInterpolationColors),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetLinearColors),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetRectangle),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetTransform),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, GetWrapMode),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, MultiplyTransform),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, ResetTransform),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, RotateTransform),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, ScaleTransform),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetBlend),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetBlendBellShape),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetBlendTriangularShape),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetGammaCorrection),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetInterpolationColors),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetLinearColors),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetTransform),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, SetWrapMode),
    KC_GDI_HAS(GdiPlusLinearGradientBrush, TranslateTransform),
    // GdiPlusPen
    KC_GDI_HAS(GdiPlusPen, Alloc),
    KC_GDI_HAS(GdiPlusPen, Free),
    KC_GDI_HAS(GdiPlusPen, Clone),
    KC_GDI_HAS(GdiPlusPen, GetAlignment),
    KC_GDI_HAS(GdiPlusPen, GetBrush),
    KC_GDI_HAS(GdiPlusPen, GetColor),
    KC_GDI_HAS(GdiPlusPen, GetCompoundArray),
    KC_GDI_HAS(GdiPlusPen, GetCompoundArrayCount),
    KC_GDI_HAS(GdiPlusPen, GetCustomEndCap),
    KC_GDI_HAS(GdiPlusPen, GetCustomStartCap),
    KC_GDI_HAS(GdiPlusPen, GetDashCap),
    KC_GDI_HAS(GdiPlusPen, GetDashOffset),
    KC_GDI_HAS(GdiPlusPen, GetDashPattern),
    KC_GDI_HAS(GdiPlusPen, GetDashPatternCount),
    KC_GDI_HAS(GdiPlusPen, GetDashStyle),
    KC_GDI_HAS(GdiPlusPen, GetEndCap),
    KC_GDI_HAS(GdiPlusPen, GetLastStatus),
    KC_GDI_HAS(GdiPlusPen, GetLineJoin),
    KC_GDI_HAS(GdiPlusPen, GetMiterLimit),
    KC_GDI_HAS(GdiPlusPen, GetPenType),
    KC_GDI_HAS(GdiPlusPen, GetStartCap),
    KC_GDI_HAS(GdiPlusPen, GetTransform),
    KC_GDI_HAS(GdiPlusPen, GetWidth),
    KC_GDI_HAS(GdiPlusPen, Handle),
    KC_GDI_HAS(GdiPlusPen, MultiplyTransform),
    KC_GDI_HAS(GdiPlusPen, ResetTransform),
    KC_GDI_HAS(GdiPlusPen, RotateTransform),
    KC_GDI_HAS(GdiPlusPen, ScaleTransform),
    KC_GDI_HAS(GdiPlusPen, SetAlignment),
    KC_GDI_HAS(GdiPlusPen, SetBrush),
    KC_GDI_HAS(GdiPlusPen, SetColor),
    KC_GDI_HAS(GdiPlusPen, SetCompoundArray),
    KC_GDI_HAS(GdiPlusPen, SetCustomEndCap),
    KC_GDI_HAS(GdiPlusPen, SetCustomStartCap),
    KC_GDI_HAS(GdiPlusPen, SetDashCap),
    KC_GDI_HAS(GdiPlusPen, SetDashOffset),
    KC_GDI_HAS(GdiPlusPen, SetDashPattern),
    KC_GDI_HAS(GdiPlusPen, SetDashStyle),
    KC_GDI_HAS(GdiPlusPen, SetEndCap),
    KC_GDI_HAS(GdiPlusPen, SetLineCap),
    KC_GDI_HAS(GdiPlusPen, SetLineJoin),
    KC_GDI_HAS(GdiPlusPen, SetMiterLimit),
    KC_GDI_HAS(GdiPlusPen, SetStartCap),
    KC_GDI_HAS(GdiPlusPen, SetTransform),
    KC_GDI_HAS(GdiPlusPen, SetWidth),
    KC_GDI_HAS(GdiPlusPen, TranslateTransform),
    // GdiPlusColor
    KC_GDI_HAS(GdiPlusColor, GetAlpha),
    KC_GDI_HAS(GdiPlusColor, GetBlue),
    KC_GDI_HAS(GdiPlusColor, GetGreen),
    KC_GDI_HAS(GdiPlusColor, GetRed),
    KC_GDI_HAS(GdiPlusColor, GetToColor),
    KC_GDI_HAS(GdiPlusColor, GetValue),
    KC_GDI_HAS(GdiPlusColor, SetFromColor),
    KC_GDI_HAS(GdiPlusColor, SetVal),
    KC_GDI_HAS(GdiPlusColor, SetValue),
    KC_GDI_HAS(GdiPlusColor, MakeARGB),
    // GdiPlusSolidBrush
    KC_GDI_HAS(GdiPlusSolidBrush, GetColor),
    KC_GDI_HAS(GdiPlusSolidBrush, SetColor),
    // GdiPlusTextureBrush
    KC_GDI_HAS(GdiPlusTextureBrush, GetImage),
    KC_GDI_HAS(GdiPlusTextureBrush, GetTransform),
    KC_GDI_HAS(GdiPlusTextureBrush, GetWrapMode),
    KC_GDI_HAS(GdiPlusTextureBrush, MultiplyTransform),
    KC_GDI_HAS(GdiPlusTextureBrush, ResetTransform),
    KC_GDI_HAS(GdiPlusTextureBrush, RotateTransform),
    KC_GDI_HAS(GdiPlusTextureBrush, ScaleTransform),
    KC_GDI_HAS(GdiPlusTextureBrush, SetTransform),
    KC_GDI_HAS(GdiPlusTextureBrush, SetWrapMode),
    KC_GDI_HAS(GdiPlusTextureBrush, TranslateTransform),
    // GdiPlusCustomLineCap
    KC_GDI_HAS(GdiPlusCustomLineCap, Alloc),
    KC_GDI_HAS(GdiPlusCustomLineCap, Free),
    KC_GDI_HAS(GdiPlusCustomLineCap, Clone),
    KC_GDI_HAS(GdiPlusCustomLineCap, GetBaseCap),
    KC_GDI_HAS(GdiPlusCustomLineCap, GetBaseInset),
    KC_GDI_HAS(GdiPlusCustomLineCap, GetLastStatus),
    KC_GDI_HAS(GdiPlusCustomLineCap, GetStrokeCaps),
    KC_GDI_HAS(GdiPlusCustomLineCap, GetStrokeJoin),
    KC_GDI_HAS(GdiPlusCustomLineCap, GetWidthScale),
    KC_GDI_HAS(GdiPlusCustomLineCap, Handle),
    KC_GDI_HAS(GdiPlusCustomLineCap, SetHandle),
    KC_GDI_HAS(GdiPlusCustomLineCap, SetBaseCap),
    KC_GDI_HAS(GdiPlusCustomLineCap, SetBaseInset),
    KC_GDI_HAS(GdiPlusCustomLineCap, SetStrokeCaps),
    KC_GDI_HAS(GdiPlusCustomLineCap, SetStrokeJoin),
    KC_GDI_HAS(GdiPlusCustomLineCap, SetWidthScale),
    // GdiPlusStringFormat
    KC_GDI_HAS(GdiPlusStringFormat, Alloc),
    KC_GDI_HAS(GdiPlusStringFormat, Free),
    KC_GDI_HAS(GdiPlusStringFormat, Clone),
    KC_GDI_HAS(GdiPlusStringFormat, GeneicDefault),
    KC_GDI_HAS(GdiPlusStringFormat, GenericTypographic),
    KC_GDI_HAS(GdiPlusStringFormat, GetAlignment),
    KC_GDI_HAS(GdiPlusStringFormat, GetDigitSubstitutionLanguage),
    KC_GDI_HAS(GdiPlusStringFormat, GetDigitSubstitutionMethod),
    KC_GDI_HAS(GdiPlusStringFormat, GetFormatFlags),
    KC_GDI_HAS(GdiPlusStringFormat, GetHotkeyPrefix),
    KC_GDI_HAS(GdiPlusStringFormat, GetLastStatus),
    KC_GDI_HAS(GdiPlusStringFormat, GetLineAlignment),
    KC_GDI_HAS(GdiPlusStringFormat, GetMeasurableCharacterRangeCount),
    KC_GDI_HAS(GdiPlusStringFormat, GetTabStopCount),
    KC_GDI_HAS(GdiPlusStringFormat, GetTabStops),
    KC_GDI_HAS(GdiPlusStringFormat, GetTrimming),
    KC_GDI_HAS(GdiPlusStringFormat, Handle),
    KC_GDI_HAS(GdiPlusStringFormat, SetAlignment),
    KC_GDI_HAS(GdiPlusStringFormat, SetDigitSubstitution),
    KC_GDI_HAS(GdiPlusStringFormat, SetFormatFlags),
    KC_GDI_HAS(GdiPlusStringFormat, SetHotkeyPrefix),
    KC_GDI_HAS(GdiPlusStringFormat, SetLineAlignment),
    KC_GDI_HAS(GdiPlusStringFormat, SetMeasurableCharacterRanges),
    KC_GDI_HAS(GdiPlusStringFormat, SetTabStops),
    KC_GDI_HAS(GdiPlusStringFormat, SetTrimming),
    // GdiPlusCharacterRange
    KC_GDI_HAS(GdiPlusCharacterRange, Operator_Convert),
    // GdiPlusFont
    KC_GDI_HAS(GdiPlusFont, Alloc),
    KC_GDI_HAS(GdiPlusFont, Free),
    KC_GDI_HAS(GdiPlusFont, Clone),
    KC_GDI_HAS(GdiPlusFont, GetFamily),
    KC_GDI_HAS(GdiPlusFont, GetHeight),
    KC_GDI_HAS(GdiPlusFont, GetLastStatus),
    KC_GDI_HAS(GdiPlusFont, GetSize),
    KC_GDI_HAS(GdiPlusFont, GetStyle),
    KC_GDI_HAS(GdiPlusFont, GetUnit),
    KC_GDI_HAS(GdiPlusFont, Handle),
    KC_GDI_HAS(GdiPlusFont, IsAvailable),
    // GdiPlusFontFamily
    KC_GDI_HAS(GdiPlusFontFamily, Alloc),
    KC_GDI_HAS(GdiPlusFontFamily, Free),
    KC_GDI_HAS(GdiPlusFontFamily, Clone),
    KC_GDI_HAS(GdiPlusFontFamily, GetCellAscent),
    KC_GDI_HAS(GdiPlusFontFamily, GetCellDescent),
    KC_GDI_HAS(GdiPlusFontFamily, GetEmHeight),
    KC_GDI_HAS(GdiPlusFontFamily, GetFamilyName),
    KC_GDI_HAS(GdiPlusFontFamily, GetLastStatus),
    KC_GDI_HAS(GdiPlusFontFamily, GetLineSpacing),
    KC_GDI_HAS(GdiPlusFontFamily, Handle),
    KC_GDI_HAS(GdiPlusFontFamily, IsAvailable),
    KC_GDI_HAS(GdiPlusFontFamily, IsStyleAvailable),
    KC_GDI_HAS(GdiPlusFontFamily, GenericMonospace),
    KC_GDI_HAS(GdiPlusFontFamily, GenericSansSerif),
    KC_GDI_HAS(GdiPlusFontFamily, GenericSerif),
    // GdiPlusFontCollection
    KC_GDI_HAS(GdiPlusFontCollection, Alloc),
    KC_GDI_HAS(GdiPlusFontCollection, Free),
    KC_GDI_HAS(GdiPlusFontCollection, GetFamilies),
    KC_GDI_HAS(GdiPlusFontCollection, GetFamilyCount),
    KC_GDI_HAS(GdiPlusFontCollection, GetLastStatus),
    KC_GDI_HAS(GdiPlusFontCollection, Handle),
    // GdiPlusInstalledFontCollection
    // Metafile::RECTL
    KC_GDI_HAS(Metafile::RECTL, left),
    KC_GDI_HAS(Metafile::RECTL, top),
    KC_GDI_HAS(Metafile::RECTL, right),
    KC_GDI_HAS(Metafile::RECTL, bottom),
    // Metafile::SIZEL
    KC_GDI_HAS(Metafile::SIZEL, cx),
    KC_GDI_HAS(Metafile::SIZEL, cy),
    // Metafile::PWMFRect16
    KC_GDI_HAS(Metafile::PWMFRect16, Left),
    KC_GDI_HAS(Metafile::PWMFRect16, Top),
    KC_GDI_HAS(Metafile::PWMFRect16, Right),
    KC_GDI_HAS(Metafile::PWMFRect16, Bottom),
    // Metafile::WmfPlaceableFileHeader
    KC_GDI_HAS(Metafile::WmfPlaceableFileHeader, Key),
    KC_GDI_HAS(Metafile::WmfPlaceableFileHeader, Hmf),
    KC_GDI_HAS(Metafile::WmfPlaceableFileHeader, BoundingBox),
    KC_GDI_HAS(Metafile::WmfPlaceableFileHeader, Inch),
    KC_GDI_HAS(Metafile::WmfPlaceableFileHeader, Reserved),
    KC_GDI_HAS(Metafile::WmfPlaceableFileHeader, Checksum),
    // Metafile::METAHEADER
    KC_GDI_HAS(Metafile::METAHEADER, mtType),
    KC_GDI_HAS(Metafile::METAHEADER, mtHeaderSize),
    KC_GDI_HAS(Metafile::METAHEADER, mtVersion),
    KC_GDI_HAS(Metafile::METAHEADER, mtSize),
    KC_GDI_HAS(Metafile::METAHEADER, mtNoObjects),
    KC_GDI_HAS(Metafile::METAHEADER, mtMaxRecord),
    KC_GDI_HAS(Metafile::METAHEADER, mtNoParameters),
    // Metafile::ENHMETAHEADER3
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, iType),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, nSize),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, rclBounds),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, rclFrame),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, dSignature),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, nVersion),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, nBytes),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, nRecords),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, nHandles),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, sReserved),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, nDescription),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, offDescription),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, nPalEntries),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, szlDevice),
    KC_GDI_HAS(Metafile::ENHMETAHEADER3, szlMillimeters),
};
#undef KC_GDI_HAS

}  // namespace gdiplus_names
