#pragma once
// The image side of the binding: images and bitmaps, cached bitmaps, metafiles, image
// effects, image attributes, the matrix and the region. Every member runs the one call
// routine from its row; here every one ends at the support test, and no native object
// is made.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/GdiPlusSizeF.h"
#include "graphics/gdiplus/GdiPlusTools.h"

inline constexpr GdiMember kImageMembers[] = {
    Dtor("GdipDisposeImage"),
    Val("GetEncoderParameterListSize", "GdipGetEncoderParameterListSize", "N"),
    Val("GetFlags", "GdipGetImageFlags"),
    Val("GetFrameCount", "GdipImageGetFrameCount", "N"),
    Val("GetFrameDimensionsCount", "GdipImageGetFrameDimensionsCount"),
    Val("GetHeight", "GdipGetImageHeight"),
    Val("GetWidth", "GdipGetImageWidth"),
    Val("GetHorizontalResolution", "GdipGetImageHorizontalResolution"),
    Val("GetVerticalResolution", "GdipGetImageVerticalResolution"),
    Val("GetPaletteSize", "GdipGetImagePaletteSize"),
    Val("GetPixelFormat", "GdipGetImagePixelFormat"),
    Val("GetPropertyCount", "GdipGetPropertyCount"),
    Val("GetPropertyItemSize", "GdipGetPropertyItemSize", "u"),
    Val("GetType", "GdipGetImageType"),
    St("GetPalette", "GdipGetImagePalette", "pi"),
    St("GetRawFormat", "GdipGetImageRawFormat", "N"),
    St("RemovePropertyItem", "GdipRemovePropertyItem", "u"),
    St("RotateFlip", "GdipImageRotateFlip", "i"),
    St("SetPalette", "GdipSetImagePalette", "N"),
    St("SetPropertyItem", "GdipSetPropertyItem", "N"),
    St("SelectActiveFrame", "GdipImageSelectActiveFrame", "Ni"),
    St("GetPropertyItem", "GdipGetPropertyItem", "uip"),
    // Bitmaps.
    Ctor("GdipCreateBitmapFromScan0", "iiiipp"),
    Ctor("GdipCreateBitmapFromGraphics", "iiNp", 2),
    {"Clone", 1, "GdipCloneBitmapAreaI", "iiiiihp", GdiResult::Status, 0, kGdiHandleAt},
    St("LockBits", "GdipBitmapLockBits", "NiiN"),
    St("UnlockBits", "GdipBitmapUnlockBits", "N"),
    Val("GetPixel", "GdipBitmapGetPixel", "ii"),
    St("SetPixel", "GdipBitmapSetPixel", "iiN"),
    St("SetResolution", "GdipBitmapSetResolution", "ff"),
    St("ApplyEffect", "GdipBitmapApplyEffect", "IN"),  // the effect is looked at once bound
    St("GetHBITMAP", "GdipCreateHBITMAPFromBitmap", "pN"),
    St("GetHICON", "GdipCreateHICONFromBitmap", "p"),
    Ctor("GdipCreateBitmapFromHICON", "Ip", 7),
    Ctor("GdipCreateBitmapFromHBITMAP", "IIp", 8),
    Ctor("GdipCreateBitmapFromResource", "Ipp", 9),
    Ctor("GdipCreateBitmapFromFileICM", "pp", 10),
    St("ApplyEffect", "GdipBitmapCreateApplyEffect", "NiiN", 2),
    // Cached bitmaps.
    Ctor("GdipCreateCachedBitmap", "NNp", 3),
    Ctor("GdipCreateBitmapFromFile", "pp", 4),
    Dtor("GdipDeleteCachedBitmap", 2),
    // The image's own: loading a file, with or without colour management, and the rest.
    Ctor("GdipLoadImageFromFile", "pp", 5),
    Ctor("GdipLoadImageFromFileICM", "pp", 6),
    St("Clone", "GdipCloneImage", "p", 2),
    St("GetAllPropertyItems", "GdipGetAllPropertyItems", "uup"),
    St("GetBounds", "GdipGetImageBounds", "Np"),
    St("GetEncoderParameterList", "GdipGetEncoderParameterList", "puN"),
    St("GetFrameDimensionsList", "GdipImageGetFrameDimensionsList", "pu"),
    St("GetPhysicalDimension", "GdipGetImageDimension", "Np"),
    St("GetPropertyIdList", "GdipGetPropertyIdList", "up"),
    St("GetPropertySize", "GdipGetPropertySize", "pp"),
    St("GetThumbnailImage", "GdipGetImageThumbnail", "uuppp"),
    St("Save", "GdipSaveImageToFile", "ppp"),
    St("SaveAdd", "GdipSaveAdd", "p"),
    St("SaveAdd", "GdipSaveAddImage", "Np", 2),
};

// Asked by GDI+, through the image's or the graphics' class-wide route, whether to stop a
// long image operation.
class ImageAborter {
public:
  virtual ~ImageAborter() = default;
  virtual bool ImageAbort(const std::any& data) = 0;
};

class GdiPlusImage : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kImageMembers)
  GdiPlusImage() = default;
  // Loads an image file; the path goes to GDI+ as a zero-ended UTF-16 copy.
  GdiPlusImage(const std::string& path, bool useColourManagement);
  static std::shared_ptr<GdiPlusImage> FromFile(const std::string& path, bool useColourManagement = false);
  ~GdiPlusImage() override { Call(GdiRow(kImageMembers, "Destructor"), {}); }
  // The object owns the handle given; the one it held is not released.
  void SetHandle(int64_t h) { mHandle = h; }
  // A plain image owning a native one GDI+ handed out, with the status it came with.
  static std::shared_ptr<GdiPlusImage> Wrap(int64_t handle, int32_t status) {
    return std::shared_ptr<GdiPlusImage>(new GdiPlusImage(handle, status));
  }
  // A plain image owning GDI+'s copy; none where GDI+ gives none.
  std::shared_ptr<GdiPlusImage> Clone();
  // The 18-byte records GDI+ writes, read back on status 0.
  int32_t GetAllPropertyItems(int64_t totalBufferSize, int64_t numProperties, std::vector<GdiPlus::PropertyItem>& items);
  // GDI+ writes the bounds into the caller's rectangle and its unit.
  int32_t GetBounds(GdiPlusRectF& rect, int32_t& unit);
  // size bytes of the buffer's block for GDI+ to fill: a size beyond it is refused (2).
  int32_t GetEncoderParameterList(const GdiPlus::CLSID& encoder, int64_t size, GdiPlusEncoderParameters* buffer);
  // count identifiers written over the caller's first count elements on status 0; a
  // count beyond the array raises out-of-bounds before GDI+ is called.
  int32_t GetFrameDimensionsList(std::vector<GdiPlus::CLSID>& dimensions, int64_t count);
  // Sets the size from what GDI+ wrote, whatever its status.
  int32_t GetPhysicalDimension(GdiPlusSizeF& size);
  int32_t GetPropertyIdList(int64_t numProperties, std::vector<uint32_t>& list);
  int32_t GetPropertySize(int64_t& totalBufferSize, int64_t& numProperties);
  // A plain image of GDI+'s thumbnail; an aborter answers GDI+ through the class-wide
  // route while the call lasts.
  std::shared_ptr<GdiPlusImage> GetThumbnailImage(int64_t width, int64_t height, ImageAborter* aborter = nullptr,
                                                  const std::any& callbackData = {});
  int32_t Save(const std::string& file, const GdiPlus::CLSID& encoder, const GdiPlusEncoderParameters* parameters);
  int32_t SaveAdd(const GdiPlusEncoderParameters* parameters);
  int32_t SaveAdd(const GdiPlusImage* image, const GdiPlusEncoderParameters* parameters);
  // GDI+'s abort callback: it answers through the route, false without one.
  static int32_t PrivateImageAbort(void* data);
  static inline ImageAborter* mCurrentImageAbortCallback = nullptr;
  static inline std::any mStupidCallbackDataHack;
  int64_t GetWidth() { return Value<int32_t>(GdiRow(kImageMembers, "GetWidth"), {}); }
  int64_t GetHeight() { return Value<int32_t>(GdiRow(kImageMembers, "GetHeight"), {}); }
  int32_t GetPixelFormat() { return Value<int32_t>(GdiRow(kImageMembers, "GetPixelFormat"), {}); }
  int64_t GetFrameCount(const GdiPlus::CLSID* dimension) {
    return Value<int32_t>(GdiRow(kImageMembers, "GetFrameCount"), {GdiArg::Addr(dimension)});
  }
  int64_t GetPaletteSize() { return Value<int32_t>(GdiRow(kImageMembers, "GetPaletteSize"), {}); }
  // GDI+ fills the caller's block in place, size bytes of it.
  int32_t GetPalette(fw::MemoryBlock* palette, int64_t size);
  int32_t GetPropertyItem(uint32_t id, int64_t size, fw::MemoryBlock* buffer);
  int32_t RotateFlip(int32_t kind) { return Call(GdiRow(kImageMembers, "RotateFlip"), {GdiArg::I(kind)}); }
  int64_t GetEncoderParameterListSize(const GdiPlus::CLSID* encoder) {
    return Value<uint32_t>(GdiRow(kImageMembers, "GetEncoderParameterListSize"), {GdiArg::Addr(encoder)});
  }
  int32_t GetFlags() { return Value<int32_t>(GdiRow(kImageMembers, "GetFlags"), {}); }
  int64_t GetFrameDimensionsCount() { return Value<uint32_t>(GdiRow(kImageMembers, "GetFrameDimensionsCount"), {}); }
  float GetHorizontalResolution() { return Value<float>(GdiRow(kImageMembers, "GetHorizontalResolution"), {}); }
  float GetVerticalResolution() { return Value<float>(GdiRow(kImageMembers, "GetVerticalResolution"), {}); }
  int64_t GetPropertyCount() { return Value<uint32_t>(GdiRow(kImageMembers, "GetPropertyCount"), {}); }
  int64_t GetPropertyItemSize(uint32_t id) {
    return Value<uint32_t>(GdiRow(kImageMembers, "GetPropertyItemSize"), {GdiArg::U(id)});
  }
  int32_t GetType() { return Value<int32_t>(GdiRow(kImageMembers, "GetType"), {}); }
  // GDI+ fills the caller's structure in place.
  int32_t GetRawFormat(GdiPlus::CLSID* format) {
    return Call(GdiRow(kImageMembers, "GetRawFormat"), {GdiArg::Addr(format ? format->bytes.data() : nullptr)});
  }
  int32_t RemovePropertyItem(uint32_t id) { return Call(GdiRow(kImageMembers, "RemovePropertyItem"), {GdiArg::U(id)}); }
  int32_t SetPalette(const GdiPlus::ColorPalette* palette) {
    return Call(GdiRow(kImageMembers, "SetPalette"), {GdiArg::Addr(palette ? palette->bytes.data() : nullptr)});
  }
  int32_t SetPropertyItem(const GdiPlus::PropertyItem* item) {
    return Call(GdiRow(kImageMembers, "SetPropertyItem"), {GdiArg::Addr(item ? item->bytes.data() : nullptr)});
  }
  int32_t SelectActiveFrame(const GdiPlus::CLSID* dimension, int64_t index) {
    return Call(GdiRow(kImageMembers, "SelectActiveFrame"), {GdiArg::Addr(dimension), GdiArg::I(index)});
  }

protected:
  GdiPlusImage(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}
};

class GdiPlusEffect;
class MyPicture;
class GdiPlusBitmap : public GdiPlusImage {
public:
  using GdiPlusImage::Clone;
  // A native device bitmap and its palette, for the constructor that copies them.
  struct HBitmap {
    int64_t bitmap;
    int64_t palette = 0;
  };
  GdiPlusBitmap() = default;
  // A bitmap of that size and pixel format, over the caller's pixels when given.
  GdiPlusBitmap(int64_t width, int64_t height, int64_t stride, int32_t format, const void* pixels) {
    Call(GdiRow(kImageMembers, "Constructor"), {GdiArg::I(width), GdiArg::I(height), GdiArg::I(stride), GdiArg::I(format),
                                                GdiArg::Addr(pixels), GdiArg::Addr(&mHandle)});
  }
  // GDI+ makes the pixels itself.
  GdiPlusBitmap(int64_t width, int64_t height, int32_t format) : GdiPlusBitmap(width, height, 0, format, nullptr) {}
  GdiPlusBitmap(int64_t width, int64_t height, const GdiPlusObject* graphics) {
    Call(GdiRow(kImageMembers, "Constructor", 2),
         {GdiArg::I(width), GdiArg::I(height), GdiArg::Obj(graphics), GdiArg::Addr(&mHandle)});
  }
  explicit GdiPlusBitmap(int64_t icon) { Call(GdiRow(kImageMembers, "Constructor", 7), {GdiArg::I(icon), GdiArg::Addr(&mHandle)}); }
  explicit GdiPlusBitmap(HBitmap handles) {
    Call(GdiRow(kImageMembers, "Constructor", 8),
         {GdiArg::I(handles.bitmap), GdiArg::I(handles.palette), GdiArg::Addr(&mHandle)});
  }
  // A program resource by name, and a file; the strings go to GDI+ as UTF-16 copies.
  GdiPlusBitmap(int64_t instance, const std::string& name);
  GdiPlusBitmap(const std::string& path, bool useColourManagement);
  static std::shared_ptr<GdiPlusImage> FromFile(const std::string& path, bool useColourManagement = false);
  static std::shared_ptr<GdiPlusBitmap> FromHBITMAP(int64_t bitmap, int64_t palette);
  // A picture through its one-handle constructor.
  static std::shared_ptr<MyPicture> FromHICON(int64_t icon);
  static std::shared_ptr<GdiPlusBitmap> FromResource(int64_t instance, const std::string& name);
  // A copy of an area in another format; none where GDI+ gives none (status kept).
  std::shared_ptr<GdiPlusBitmap> Clone(int64_t x, int64_t y, int64_t width, int64_t height, int32_t format);
  // The other area copies and the conversions do nothing and ask nothing of GDI+.
  std::shared_ptr<GdiPlusBitmap> Clone(const GdiPlusRect&, int32_t) { return nullptr; }
  std::shared_ptr<GdiPlusBitmap> Clone(const GdiPlusRectF&, int32_t) { return nullptr; }
  std::shared_ptr<GdiPlusBitmap> CloneS(float, float, float, float, int32_t) { return nullptr; }
  int32_t ConvertFormat(int32_t, int32_t, int32_t, GdiPlus::ColorPalette*, float) { return 0; }
  int32_t InitializePalette(int32_t, int32_t, GdiPlus::ColorPalette*) { return 0; }
  // The native bitmap and icon GDI+ makes land in the caller's variable.
  int32_t GetHBITMAP(const GdiPlusColor* background, int64_t& bitmap) {
    return Call(GdiRow(kImageMembers, "GetHBITMAP"), {GdiArg::Addr(&bitmap), GdiArg::Colour(background)});
  }
  int32_t GetHICON(int64_t& icon) { return Call(GdiRow(kImageMembers, "GetHICON"), {GdiArg::Addr(&icon)}); }
  int32_t SetResolution(float horizontal, float vertical) {
    return Call(GdiRow(kImageMembers, "SetResolution"), {GdiArg::F(horizontal), GdiArg::F(vertical)});
  }
  // Creates and applies an effect over the area; no area answers 2.
  int32_t ApplyEffect(const GdiPlusRect* area, int32_t mode, int32_t format, GdiPlus::BitmapData* data) {
    fw::MemoryBlock rect = area ? GdiBlockOf(*area) : fw::MemoryBlock();
    return Call(GdiRow(kImageMembers, "ApplyEffect", 2),
                {GdiArg::Block(&rect, rect.IsNil()), GdiArg::I(mode), GdiArg::I(format), GdiArg::Addr(data)});
  }
  int32_t LockBits(const GdiPlusRect* area, int32_t mode, int32_t format, GdiPlus::BitmapData* data) {
    fw::MemoryBlock rect = area && !area->IsNil() ? area->Operator_Convert() : fw::MemoryBlock();
    return Call(GdiRow(kImageMembers, "LockBits"),
                {GdiArg::Block(&rect, rect.IsNil()), GdiArg::I(mode), GdiArg::I(format), GdiArg::Addr(data)});
  }
  int32_t UnlockBits(GdiPlus::BitmapData* data) {
    return Call(GdiRow(kImageMembers, "UnlockBits"), {GdiArg::Addr(data)});
  }
  // The caller's colour receives what GDI+ wrote; 0 where it wrote nothing.
  int32_t GetPixel(int64_t x, int64_t y, GdiPlusColor* colour);
  int32_t SetPixel(int64_t x, int64_t y, const GdiPlusColor* colour) {
    return Call(GdiRow(kImageMembers, "SetPixel"), {GdiArg::I(x), GdiArg::I(y), GdiArg::Colour(colour)});
  }
  int32_t ApplyEffect(const GdiPlusEffect* effect, const GdiPlusRect* area);

protected:
  GdiPlusBitmap(int64_t handle, int32_t status) : GdiPlusImage(handle, status) {}
  // The file constructor's GDI+ half.
  void OpenNative(const std::string& path);
};

class GdiPlusCachedBitmap : public GdiPlusObject {
public:
  GdiPlusCachedBitmap(const GdiPlusBitmap* bitmap, const GdiPlusObject* graphics) {
    Call(GdiRow(kImageMembers, "Constructor", 3), {GdiArg::Obj(bitmap), GdiArg::Obj(graphics), GdiArg::Addr(&mHandle)});
  }
  ~GdiPlusCachedBitmap() override { Call(GdiRow(kImageMembers, "Destructor", 2), {}); }
};

inline constexpr GdiMember kMetafileMembers[] = {
    Ctor("GdipCreateMetafileFromEmf", "Iip", 1),
    Ctor("GdipRecordMetafileI", "Iipipp", 2),
    Ctor("GdipRecordMetafile", "Iipipp", 3),
    Ctor("GdipRecordMetafile", "Iipipp", 4),
    Ctor("GdipCreateMetafileFromWmf", "Iipp", 5),
    Ctor("GdipCreateMetafileFromFile", "pp", 6),
    Ctor("GdipRecordMetafileFileNameI", "pIipipp", 7),
    Ctor("GdipRecordMetafileFileName", "pIipipp", 8),
    Ctor("GdipRecordMetafileFileName", "pIipipp", 9),
    Ctor("GdipCreateMetafileFromWmfFile", "ppp", 10),
    Val("GetDownLevelRasterizationLimit", "GdipGetMetafileDownLevelRasterizationLimit"),
    St("SetDownLevelRasterizationLimit", "GdipSetMetafileDownLevelRasterizationLimit", "i"),
    Val("GetHENHMETAFILE", "GdipGetHemfFromMetafile"),
    St("GdipGetMetafileHeaderFromMetafile", "GdipGetMetafileHeaderFromMetafile", "N"),
    // The shared members: a handle or file of their own goes first.
    {"EmfToWmfBits", 1, "GdipEmfToWmfBits", "IuNii", GdiResult::Status, 0, kGdiShared},
    {"GetMetafileHeader", 1, "GdipGetMetafileHeaderFromEmf", "IN", GdiResult::Status, 0, kGdiShared},
    {"GetMetafileHeader", 2, "GdipGetMetafileHeaderFromWmf", "IpN", GdiResult::Status, 0, kGdiShared},
    {"GetMetafileHeader", 3, "GdipGetMetafileHeaderFromFile", "pN", GdiResult::Status, 0, kGdiShared},
    St("PlayRecord", "GdipPlayMetafileRecord", "iiip"),
};

class GdiPlusMetaFile : public GdiPlusImage {
public:
  explicit GdiPlusMetaFile(const std::string& file);
  GdiPlusMetaFile(int64_t emf, bool deleteEmf);
  GdiPlusMetaFile(int64_t wmf, const Metafile::WmfPlaceableFileHeader& header, bool deleteWmf);
  GdiPlusMetaFile(const std::string& file, const Metafile::WmfPlaceableFileHeader& header);
  // Recording into memory or into a file, against a reference device context; without a
  // frame GDI+ takes the frame from what is drawn, in millimetres (unit 6).
  GdiPlusMetaFile(int64_t referenceDc, const GdiPlusRect& frame, int64_t frameUnit, int64_t type,
                  const std::string& description);
  GdiPlusMetaFile(int64_t referenceDc, const GdiPlusRectF& frame, int64_t frameUnit, int64_t type,
                  const std::string& description);
  GdiPlusMetaFile(int64_t referenceDc, int64_t type, const std::string& description);
  GdiPlusMetaFile(const std::string& file, int64_t referenceDc, const GdiPlusRect& frame, int64_t frameUnit,
                  int64_t type, const std::string& description);
  GdiPlusMetaFile(const std::string& file, int64_t referenceDc, const GdiPlusRectF& frame, int64_t frameUnit,
                  int64_t type, const std::string& description);
  GdiPlusMetaFile(const std::string& file, int64_t referenceDc, int64_t type, const std::string& description);
  // GDI+ fills the header's own block.
  int32_t GdipGetMetafileHeaderFromMetafile(GdiPlusMetafileHeader* header);
  int64_t GetDownLevelRasterizationLimit() { return Value64(GdiRow(kMetafileMembers, "GetDownLevelRasterizationLimit")); }
  int64_t GetHENHMETAFILE() { return Value64(GdiRow(kMetafileMembers, "GetHENHMETAFILE")); }
  // The shared members: GDI+'s answer, or 2 for a missing buffer or header; nothing is
  // recorded anywhere.
  static int32_t EmfToWmfBits(int64_t emf, uint32_t bufferSize, fw::MemoryBlock* buffer, int64_t mapMode,
                              int64_t flags);
  static int32_t GetMetafileHeader(int64_t emf, GdiPlusMetafileHeader* header);
  static int32_t GetMetafileHeader(int64_t wmf, const Metafile::WmfPlaceableFileHeader& placeable,
                                   GdiPlusMetafileHeader* header);
  static int32_t GetMetafileHeader(const std::string& file, GdiPlusMetafileHeader* header);
  // size bytes of data for GDI+ to read: a size beyond the block is refused (2); with no
  // block the record plays empty.
  int32_t PlayRecord(int32_t type, int64_t flags, int64_t size, const fw::MemoryBlock* data);
  int32_t SetDownLevelRasterizationLimit(int64_t limit) {
    return Call(GdiRow(kMetafileMembers, "SetDownLevelRasterizationLimit"), {GdiArg::I(limit)});
  }

private:
  int64_t Value64(const GdiMember& row) {
    int64_t out = 0;
    Call(row, {}, &out);
    return out;
  }
  // The recording constructors' one call; file null for a metafile in memory, framed false
  // for the forms that let GDI+ take the frame from what is drawn.
  void Record(const GdiMember& row, const std::string* file, int64_t dc, int64_t type, bool framed,
              const fw::MemoryBlock& frame, int64_t unit, const std::string& description);
};

inline constexpr GdiMember kEffectMembers[] = {
    Ctor("GdipCreateEffect", "Np"),
    Dtor("GdipDeleteEffect"),
    {"SetParameters", 1, "GdipSetEffectParameters", "pu", GdiResult::Status, 0, uint8_t(kGdiNoSupportTest | kGdiDiscard)},
    {"GetParameterSize", 1, "GdipGetParameterSize", "", GdiResult::Value, 0, kGdiNoSupportTest},
    {"GetAuxDataSize", 1, "GdipGetAuxDataSize", "", GdiResult::Value, 0, kGdiNoSupportTest},
    {"GetAuxData", 1, "GdipGetAuxData", "p", GdiResult::Status, 0, uint8_t(kGdiNoSupportTest | kGdiDiscard)},
    {"UseAuxData", 1, "GdipGetAuxData", "i", GdiResult::Status, 0, uint8_t(kGdiNoSupportTest | kGdiDiscard)},
};

class GdiPlusEffect : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kEffectMembers)
  explicit GdiPlusEffect(const GdiPlus::CLSID& id) : mId(id) {
    Call(GdiRow(kEffectMembers, "Constructor"), {GdiArg::Addr(&mId), GdiArg::Addr(&mHandle)});
  }
  ~GdiPlusEffect() override { Call(GdiRow(kEffectMembers, "Destructor"), {}); }
  int64_t GetParameterSize() { return Value<int32_t>(GdiRow(kEffectMembers, "GetParameterSize"), {}); }
  int64_t RawHandle() const { return mHandle; }
  const GdiPlus::CLSID& Id() const { return mId; }
  // The effect's auxiliary data, a block of the size GDI+ gives it (nil for none).
  fw::MemoryBlock GetAuxData();
  // Tells GDI+ whether to keep the auxiliary data; neither answer nor status is kept.
  void UseAuxData(bool use) { Call(GdiRow(kEffectMembers, "UseAuxData"), {GdiArg::I(use ? 1 : 0)}); }

protected:
  // A copy of exactly the structure's bytes; GDI+'s status comes back unrecorded.
  template <typename P>
  int32_t SetParams(const P& params) {
    P copy = params;
    return Call(GdiRow(kEffectMembers, "SetParameters"), {GdiArg::Addr(copy.bytes.data()), GdiArg::U(uint32_t(P::Size))});
  }

private:
  int64_t GetAuxDataSize() {
    int64_t size = 0;
    Call(GdiRow(kEffectMembers, "GetAuxDataSize"), {}, &size);
    return size;
  }
  GdiPlus::CLSID mId;
};

class GdiPlusBlurEffect : public GdiPlusEffect {
public:
  GdiPlusBlurEffect() : GdiPlusEffect(GdiPlus::BlurEffectGuid()) {}
  int32_t SetParameters(const GdiPlus::BlurParams& p) { return SetParams(p); }
};
class GdiPlusSharpenEffect : public GdiPlusEffect {
public:
  GdiPlusSharpenEffect() : GdiPlusEffect(GdiPlus::SharpenEffectGuid()) {}
  int32_t SetParameters(const GdiPlus::SharpenParams& p) { return SetParams(p); }
};
class GdiPlusHSLEffect : public GdiPlusEffect {
public:
  GdiPlusHSLEffect() : GdiPlusEffect(GdiPlus::HueSaturationLightnessEffectGuid()) {}
  int32_t SetParameters(const GdiPlus::HueSaturationLightnessParams& p) { return SetParams(p); }
};

inline constexpr GdiMember kAttributesMembers[] = {
    Ctor("GdipCreateImageAttributes", "p"),
    St("Clone", "GdipCloneImageAttributes", "p"),
    Dtor("GdipDisposeImageAttributes"),
    St("Reset", "GdipResetImageAttributes", "i"),
    St("SetToIdentity", "GdipSetImageAttributesToIdentity", "i"),
    St("SetColorMatrix", "GdipSetImageAttributesColorMatrix", "iiNpi"),
    St("SetColorMatrices", "GdipSetImageAttributesColorMatrix", "iiNNi"),
    St("ClearColorMatrix", "GdipSetImageAttributesColorMatrix", "iippi"),
    St("ClearColorMatrices", "GdipSetImageAttributesColorMatrix", "iippi"),
    St("SetThreshold", "GdipSetImageAttributesThreshold", "iif"),
    St("ClearThreshold", "GdipSetImageAttributesThreshold", "iif"),
    St("SetGamma", "GdipSetImageAttributesGamma", "iif"),
    St("ClearGamma", "GdipSetImageAttributesGamma", "iif"),
    St("SetNoOp", "GdipSetImageAttributesNoOp", "ii"),
    St("ClearNoOp", "GdipSetImageAttributesNoOp", "ii"),
    St("SetColorKey", "GdipSetImageAttributesColorKeys", "iiNN"),
    St("ClearColorKey", "GdipSetImageAttributesColorKeys", "iiuu"),
    St("SetOutputChannel", "GdipSetImageAttributesOutputChannel", "iii"),
    St("ClearOutputChannel", "GdipSetImageAttributesOutputChannel", "iii"),
    St("SetOutputChannelColorProfile", "GdipSetImageAttributesOutputChannelColorProfile", "iip"),
    St("ClearOutputChannelColorProfile", "GdipSetImageAttributesOutputChannelColorProfile", "iip"),
    St("SetRemapTable", "GdipSetImageAttributesRemapTable", "iiip"),
    St("ClearRemapTable", "GdipSetImageAttributesRemapTable", "iiip"),
    St("SetWrapMode", "GdipSetImageAttributesWrapMode", "iui"),
    St("GetAdjustedPalette", "GdipGetImageAttributesAdjustedPalette", "Ni"),
};

consteval const GdiMember& AttributesRow(std::string_view member) { return GdiRow(kAttributesMembers, member); }

class GdiPlusImageAttributes : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kAttributesMembers)
  GdiPlusImageAttributes() { Call(GdiRow(kAttributesMembers, "Constructor"), {GdiArg::Addr(&mHandle)}); }
  ~GdiPlusImageAttributes() override { Call(GdiRow(kAttributesMembers, "Destructor"), {}); }
  // Attributes owning GDI+'s copy; none where GDI+ gives none.
  std::shared_ptr<GdiPlusImageAttributes> Clone() {
    int64_t handle = 0;
    if (Call(GdiRow(kAttributesMembers, "Clone"), {GdiArg::Addr(&handle)}) != 0) return nullptr;
    return std::shared_ptr<GdiPlusImageAttributes>(new GdiPlusImageAttributes(handle, mLastResult));
  }
  int32_t SetColorMatrix(const GdiPlusColorMatrix* matrix, int32_t flags = 0, int32_t type = 0);
  int32_t SetColorKey(const GdiPlusColor* low, const GdiPlusColor* high, int32_t type = 0) {
    return Call(GdiRow(kAttributesMembers, "SetColorKey"),
                {GdiArg::I(type), GdiArg::I(1), GdiArg::Colour(low), GdiArg::Colour(high)});
  }
  // GDI+ adjusts the caller's palette in place.
  int32_t GetAdjustedPalette(GdiPlus::ColorPalette* palette, int32_t type) {
    return Call(AttributesRow("GetAdjustedPalette"),
                {GdiArg::Addr(palette ? palette->bytes.data() : nullptr), GdiArg::I(type)});
  }
  int32_t SetWrapMode(int32_t mode, const GdiPlusColor* colour = nullptr, bool clamp = false) {
    return Call(GdiRow(kAttributesMembers, "SetWrapMode"),
                {GdiArg::I(mode), GdiArg::U(colour ? colour->GetValue() : 0), GdiArg::I(clamp)});
  }
  // count colour maps for GDI+ to read; a count beyond the array is refused first.
  virtual int32_t SetRemapTable(int64_t count, const std::vector<GdiPlus::ColorMap>* map, int32_t type = 0);
  int32_t SetColorMatrices(const GdiPlusColorMatrix* colour, const GdiPlusColorMatrix* grey, int32_t flags = 0,
                           int32_t type = 0);
  int32_t Reset(int32_t type = 0) { return Call(AttributesRow("Reset"), {GdiArg::I(type)}); }
  int32_t SetToIdentity(int32_t type = 0) { return Call(AttributesRow("SetToIdentity"), {GdiArg::I(type)}); }
  int32_t SetThreshold(float threshold, int32_t type = 0) {
    return Call(AttributesRow("SetThreshold"), {GdiArg::I(type), GdiArg::I(1), GdiArg::F(threshold)});
  }
  int32_t SetGamma(float gamma, int32_t type = 0) {
    return Call(AttributesRow("SetGamma"), {GdiArg::I(type), GdiArg::I(1), GdiArg::F(gamma)});
  }
  int32_t SetNoOp(int32_t type = 0) { return Call(AttributesRow("SetNoOp"), {GdiArg::I(type), GdiArg::I(1)}); }
  int32_t SetOutputChannel(int32_t channel, int32_t type = 0) {
    return Call(AttributesRow("SetOutputChannel"), {GdiArg::I(type), GdiArg::I(1), GdiArg::I(channel)});
  }
  // The profile's name goes to GDI+ as a zero-ended UTF-16 copy made for the call.
  int32_t SetOutputChannelColorProfile(const std::string& profile, int32_t type = 0);
  // The clears: the same functions with the enable flag off and empty values.
  int32_t ClearColorMatrix(int32_t type = 0) { return ClearMatrices(AttributesRow("ClearColorMatrix"), type); }
  int32_t ClearColorMatrices(int32_t type = 0) { return ClearMatrices(AttributesRow("ClearColorMatrices"), type); }
  int32_t ClearThreshold(int32_t type = 0) {
    return Call(AttributesRow("ClearThreshold"), {GdiArg::I(type), GdiArg::I(0), GdiArg::F(0)});
  }
  int32_t ClearGamma(int32_t type = 0) { return Call(AttributesRow("ClearGamma"), {GdiArg::I(type), GdiArg::I(0), GdiArg::F(0)}); }
  int32_t ClearNoOp(int32_t type = 0) { return Call(AttributesRow("ClearNoOp"), {GdiArg::I(type), GdiArg::I(0)}); }
  int32_t ClearColorKey(int32_t type = 0) {
    return Call(AttributesRow("ClearColorKey"), {GdiArg::I(type), GdiArg::I(0), GdiArg::U(0), GdiArg::U(0)});
  }
  // 4 ends GDI+'s list of channels: no channel.
  int32_t ClearOutputChannel(int32_t type = 0) {
    return Call(AttributesRow("ClearOutputChannel"), {GdiArg::I(type), GdiArg::I(0), GdiArg::I(4)});
  }
  int32_t ClearOutputChannelColorProfile(int32_t type = 0) {
    return Call(AttributesRow("ClearOutputChannelColorProfile"), {GdiArg::I(type), GdiArg::I(0), GdiArg::Addr(nullptr)});
  }
  virtual int32_t ClearRemapTable(int32_t type = 0) {
    return Call(AttributesRow("ClearRemapTable"), {GdiArg::I(type), GdiArg::I(0), GdiArg::I(0), GdiArg::Addr(nullptr)});
  }
  // The brush shortcuts go through this class's own remap members.
  int32_t SetBrushRemapTable(int64_t count, const std::vector<GdiPlus::ColorMap>* map) {
    return SetRemapTable(count, map, 2);
  }
  int32_t ClearBrushRemapTable() { return ClearRemapTable(2); }

protected:
  GdiPlusImageAttributes(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}

private:
  int32_t ClearMatrices(const GdiMember& row, int32_t type) {
    return Call(row,
                {GdiArg::I(type), GdiArg::I(0), GdiArg::Addr(nullptr), GdiArg::Addr(nullptr), GdiArg::I(0)});
  }
};

inline constexpr GdiMember kMatrixMembers[] = {
    Ctor("GdipCreateMatrix", "p"),
    // The rectangle and the points are read only once GDI+ is there.
    Ctor("GdipCreateMatrix3I", "ppp", 2),
    Ctor("GdipCreateMatrix3", "ppp", 3),
    Ctor("GdipCreateMatrix2", "ffffffp", 4),
    Dtor("GdipDeleteMatrix"),
    St("Clone", "GdipCloneMatrix", "p"),
    Val("Equals", "GdipIsMatrixEqual", "N"),
    St("GetElements", "GdipGetMatrixElements", "p"),
    St("Invert", "GdipInvertMatrix"),
    Val("IsIdentity", "GdipIsMatrixIdentity"),
    Val("IsInvertible", "GdipIsMatrixInvertible"),
    St("Multiply", "GdipMultiplyMatrix", "Ni"),
    St("Rotate", "GdipRotateMatrix", "fi"),
    St("Scale", "GdipScaleMatrix", "ffi"),
    St("SetElements", "GdipSetMatrixElements", "ffffff"),
    St("Shear", "GdipShearMatrix", "ffi"),
    St("Translate", "GdipTranslateMatrix", "ffi"),
    // Single-precision points, then integer ones.
    St("TransformPoints", "GdipTransformMatrixPoints", "pi"),
    St("TransformPoints", "GdipTransformMatrixPointsI", "pi", 2),
    St("TransformVectors", "GdipVectorTransformMatrixPoints", "pi"),
    St("TransformVectors", "GdipVectorTransformMatrixPointsI", "pi", 2),
};

class GdiPlusMatrix : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kMatrixMembers)
  GdiPlusMatrix() { Call(GdiRow(kMatrixMembers, "Constructor"), {GdiArg::Addr(&mHandle)}); }
  GdiPlusMatrix(float m11, float m12, float m21, float m22, float dx, float dy) {
    Call(GdiRow(kMatrixMembers, "Constructor", 4), {GdiArg::F(m11), GdiArg::F(m12), GdiArg::F(m21), GdiArg::F(m22),
                                                    GdiArg::F(dx), GdiArg::F(dy), GdiArg::Addr(&mHandle)});
  }
  // The three points GDI+ maps the rectangle to: exactly three are read, so one point is
  // refused (2) rather than leaving GDI+ to read past it.
  GdiPlusMatrix(const GdiPlusRectF& rect, const std::vector<GdiPlusPointF>* points);
  GdiPlusMatrix(const GdiPlusRect& rect, const std::vector<GdiPlusPoint>* points);
  // Owns a native matrix (a clone's) with the status it came with; nothing is called.
  GdiPlusMatrix(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}
  ~GdiPlusMatrix() override { Call(GdiRow(kMatrixMembers, "Destructor"), {}); }
  // A matrix owning GDI+'s copy; none where GDI+ gives none.
  virtual std::shared_ptr<GdiPlusMatrix> Clone();
  // GDI+'s answer, true when it wrote one other than 0.
  virtual bool Equals(const GdiPlusMatrix* other) {
    return Value<int32_t>(GdiRow(kMatrixMembers, "Equals"), {GdiArg::Obj(other)}) != 0;
  }
  virtual bool IsInvertible() { return Value<int32_t>(GdiRow(kMatrixMembers, "IsInvertible"), {}) != 0; }
  virtual int32_t Invert() { return Call(GdiRow(kMatrixMembers, "Invert"), {}); }
  virtual int32_t Multiply(const GdiPlusMatrix* other, int32_t order = 0) {
    return Call(GdiRow(kMatrixMembers, "Multiply"), {GdiArg::Obj(other), GdiArg::I(order)});
  }
  virtual int32_t SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
    return Call(GdiRow(kMatrixMembers, "SetElements"),
                {GdiArg::F(m11), GdiArg::F(m12), GdiArg::F(m21), GdiArg::F(m22), GdiArg::F(dx), GdiArg::F(dy)});
  }
  virtual int32_t Shear(float shearX, float shearY, int32_t order = 0) {
    return Call(GdiRow(kMatrixMembers, "Shear"), {GdiArg::F(shearX), GdiArg::F(shearY), GdiArg::I(order)});
  }
  // The translation elements, read through GetElements: 0 where it fails.
  float OffsetX() { return Element(4); }
  float OffsetY() { return Element(5); }
  // Back to the identity, through SetElements.
  int32_t Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
  int32_t Rotate(float angle, int32_t order = 0) {
    this->angle = angle;
    return Call(GdiRow(kMatrixMembers, "Rotate"), {GdiArg::F(angle), GdiArg::I(order)});
  }
  // Translate to the centre, rotate, translate back (the translations change places for
  // an appended rotation); all three calls are made.
  int32_t RotateAt(float angle, const GdiPlusPointF* centre, int32_t order = 0);
  int32_t Translate(float dx, float dy, int32_t order = 0) {
    return Call(GdiRow(kMatrixMembers, "Translate"), {GdiArg::F(dx), GdiArg::F(dy), GdiArg::I(order)});
  }
  int32_t Scale(float sx, float sy, int32_t order = 0) {
    return Call(GdiRow(kMatrixMembers, "Scale"), {GdiArg::F(sx), GdiArg::F(sy), GdiArg::I(order)});
  }
  bool IsIdentity() { return Value<int32_t>(GdiRow(kMatrixMembers, "IsIdentity"), {}) != 0; }
  // Emptied and refilled with six elements only on status 0.
  int32_t GetElements(std::vector<float>& elements);
  // The points are replaced by GDI+'s answer only on status 0.
  int32_t TransformPoints(std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t TransformPoints(std::vector<GdiPlusPoint>* points, int64_t count);
  // As the points, without the translation.
  int32_t TransformVectors(std::vector<GdiPlusPointF>* points, int64_t count);
  int32_t TransformVectors(std::vector<GdiPlusPoint>* points, int64_t count);
  // Takes a native matrix, releasing the one held first.
  void SetHandle(int64_t h) {
    if (mHandle != 0) Call(GdiRow(kMatrixMembers, "Destructor"), {});
    mHandle = h;
  }

  float angle = 0;  // the angle of the latest rotation asked for

private:
  float Element(size_t i) {
    std::vector<float> elements;
    return GetElements(elements) == 0 && elements.size() > i ? elements[i] : 0.0f;
  }
  template <typename P>
  int32_t Mapped(const GdiMember& row, std::vector<P>* points, int64_t count);
  // The constructors from a rectangle and the three points it maps to.
  template <typename R, typename P>
  void Map(const GdiMember& row, const R& rect, const std::vector<P>* points);
};

// The region's rows. A combine binds the function of its argument's kind (path, integer
// rectangle, single rectangle, region: overloads 1 to 4) and passes the mode of its name.
inline constexpr GdiMember kRegionMembers[] = {
    Ctor("GdipCreateRegion", "p"),
    Ctor("GdipCreateRegionPath", "Np", 2),
    Ctor("GdipCreateRegionRectI", "Np", 3),
    Ctor("GdipCreateRegionRect", "Np", 4),
    Ctor("GdipCreateRegionHrgn", "Ip", 5),
    // 6 wraps a handle and a status and calls nothing.
    Ctor("GdipCreateRegionRgnData", "Nip", 7),
    Dtor("GdipDeleteRegion"),
    St("Clone", "GdipCloneRegion", "p"),
    St("Complement", "GdipCombineRegionPath", "Ni"),
    St("Complement", "GdipCombineRegionRectI", "Ni", 2),
    St("Complement", "GdipCombineRegionRect", "Ni", 3),
    St("Complement", "GdipCombineRegionRegion", "Ni", 4),
    St("Exclude", "GdipCombineRegionPath", "Ni"),
    St("Exclude", "GdipCombineRegionRectI", "Ni", 2),
    St("Exclude", "GdipCombineRegionRect", "Ni", 3),
    St("Exclude", "GdipCombineRegionRegion", "Ni", 4),
    St("ExclusiveOr", "GdipCombineRegionPath", "Ni"),
    St("ExclusiveOr", "GdipCombineRegionRectI", "Ni", 2),
    St("ExclusiveOr", "GdipCombineRegionRect", "Ni", 3),
    St("ExclusiveOr", "GdipCombineRegionRegion", "Ni", 4),
    St("Intersect", "GdipCombineRegionPath", "Ni"),
    St("Intersect", "GdipCombineRegionRectI", "Ni", 2),
    St("Intersect", "GdipCombineRegionRect", "Ni", 3),
    St("Intersect", "GdipCombineRegionRegion", "Ni", 4),
    St("Union", "GdipCombineRegionPath", "Ni"),
    St("Union", "GdipCombineRegionRectI", "Ni", 2),
    St("Union", "GdipCombineRegionRect", "Ni", 3),
    St("Union", "GdipCombineRegionRegion", "Ni", 4),
    Val("Equals", "GdipIsEqualRegion", "NN"),
    St("GetBounds", "GdipGetRegionBoundsI", "NN"),
    St("GetBounds", "GdipGetRegionBounds", "NN", 2),
    St("GetData", "GdipGetRegionData", "Nup"),
    Val("GetDataSize", "GdipGetRegionDataSize"),
    Val("GetHRGN", "GdipGetRegionHRgn", "N"),
    St("GetRegionScans", "GdipGetRegionScansI", "ppN"),
    St("GetRegionScans", "GdipGetRegionScans", "ppN", 2),
    Val("GetRegionScansCount", "GdipGetRegionScansCount", "rN"),
    Val("IsEmpty", "GdipIsEmptyRegion", "N"),
    Val("IsInfinite", "GdipIsInfiniteRegion", "N"),
    Val("IsVisible", "GdipIsVisibleRegionPointI", "NiN"),
    Val("IsVisible", "GdipIsVisibleRegionPoint", "NfN", 0, 2),
    Val("IsVisible", "GdipIsVisibleRegionRectI", "NiiiN", 0, 3),
    Val("IsVisible", "GdipIsVisibleRegionRect", "NfffN", 0, 4),
    St("MakeEmpty", "GdipSetEmpty"),
    St("MakeInfinite", "GdipSetInfinite"),
    St("Transform", "GdipTransformRegion", "N"),
    St("Translate", "GdipTranslateRegionI", "ii"),
    St("Translate", "GdipTranslateRegion", "ff", 2),
};

// The five combines with a path, an integer rectangle, a single rectangle or a region;
// mode is GDI+'s combine mode (1 intersect, 2 union, 3 exclusive or, 4 exclude, 5 complement).
#define GDIPLUS_REGION_COMBINE(name, mode)                                                        \
  int32_t name(const GdiPlusGraphicsPath* path) {                                                 \
    return Call(GdiRow(kRegionMembers, #name), {GdiArg::Obj(path), GdiArg::I(mode)});           \
  }                                                                                               \
  int32_t name(const GdiPlusRect& rect) { return CombineRect(GdiRow(kRegionMembers, #name, 2), rect, mode); } \
  int32_t name(const GdiPlusRectF& rect) { return CombineRect(GdiRow(kRegionMembers, #name, 3), rect, mode); } \
  int32_t name(const GdiPlusRegion* region) {                                                     \
    return Call(GdiRow(kRegionMembers, #name, 4), {GdiArg::Obj(region), GdiArg::I(mode)});      \
  }

class GdiPlusRegion : public GdiPlusObject {
public:
  GDIPLUS_TABLE(kRegionMembers)
  GdiPlusRegion() { Call(GdiRow(kRegionMembers, "Constructor"), {GdiArg::Addr(&mHandle)}); }
  explicit GdiPlusRegion(const GdiPlusGraphicsPath* path) {
    Call(GdiRow(kRegionMembers, "Constructor", 2), {GdiArg::Obj(path), GdiArg::Addr(&mHandle)});
  }
  // A region of one rectangle: GDI+ reads the rectangle's own 16 bytes.
  explicit GdiPlusRegion(const GdiPlusRect& rect) { FromRect(GdiRow(kRegionMembers, "Constructor", 3), rect); }
  explicit GdiPlusRegion(const GdiPlusRectF& rect) { FromRect(GdiRow(kRegionMembers, "Constructor", 4), rect); }
  explicit GdiPlusRegion(int64_t hrgn) {
    Call(GdiRow(kRegionMembers, "Constructor", 5), {GdiArg::I(hrgn), GdiArg::Addr(&mHandle)});
  }
  // A region from the serialised form GetData gave: GDI+ reads size bytes of data, so a
  // size beyond the block is refused (2).
  GdiPlusRegion(const fw::MemoryBlock& data, int64_t size);
  static std::shared_ptr<GdiPlusRegion> FromHRGN(int64_t hrgn) { return std::make_shared<GdiPlusRegion>(hrgn); }
  ~GdiPlusRegion() override { Call(GdiRow(kRegionMembers, "Destructor"), {}); }

  // Assigning a handle releases the one held first; no status is stored.
  void SetHandle(int64_t h) {
    Call(GdiRow(kRegionMembers, "Destructor"), {});
    mHandle = h;
  }
  // A new region of this class owning GDI+'s copy; none where GDI+ gives none.
  std::shared_ptr<GdiPlusRegion> Clone();

  GDIPLUS_REGION_COMBINE(Complement, 5)
  GDIPLUS_REGION_COMBINE(Exclude, 4)
  GDIPLUS_REGION_COMBINE(ExclusiveOr, 3)
  GDIPLUS_REGION_COMBINE(Intersect, 1)
  GDIPLUS_REGION_COMBINE(Union, 2)

  bool Equals(const GdiPlusRegion* other, const GdiPlusObject* graphics) {
    return Value<int32_t>(GdiRow(kRegionMembers, "Equals"), {GdiArg::Obj(other), GdiArg::Obj(graphics)}) != 0;
  }
  // GDI+ writes the bounds into the caller's rectangle itself; it is never replaced.
  int32_t GetBounds(GdiPlusRect& rect, const GdiPlusObject* graphics) {
    return Bounds(GdiRow(kRegionMembers, "GetBounds"), rect, graphics);
  }
  int32_t GetBounds(GdiPlusRectF& rect, const GdiPlusObject* graphics) {
    return Bounds(GdiRow(kRegionMembers, "GetBounds", 2), rect, graphics);
  }
  // GDI+ writes at most bufferSize bytes into the caller's block and the number written
  // into sizeFilled; a size beyond the block is refused (2).
  int32_t GetData(fw::MemoryBlock& buffer, int64_t bufferSize, int64_t& sizeFilled);
  int64_t GetDataSize() { return Value<uint32_t>(GdiRow(kRegionMembers, "GetDataSize"), {}); }
  int64_t GetHRGN(const GdiPlusObject* graphics) {
    int64_t hrgn = 0;
    Call(GdiRow(kRegionMembers, "GetHRGN"), {GdiArg::Obj(graphics)}, &hrgn);
    return hrgn;
  }
  // The scan rectangles: with an empty array only the count is asked for; else count
  // places, the array refilled only on 0. A count below the region's is refused (2):
  // GDI+ writes every scan.
  int32_t GetRegionScans(const GdiPlusMatrix* matrix, std::vector<GdiPlusRect>& rects, int64_t& count) {
    return Scans(GdiRow(kRegionMembers, "GetRegionScans"), matrix, rects, count);
  }
  int32_t GetRegionScans(const GdiPlusMatrix* matrix, std::vector<GdiPlusRectF>& rects, int64_t& count) {
    return Scans(GdiRow(kRegionMembers, "GetRegionScans", 2), matrix, rects, count);
  }
  int64_t GetRegionScansCount(const GdiPlusMatrix* matrix) {
    return Value<uint32_t>(GdiRow(kRegionMembers, "GetRegionScansCount"), {GdiArg::I(0), GdiArg::Obj(matrix)});
  }
  bool IsEmpty(const GdiPlusObject* graphics) {
    return Value<int32_t>(GdiRow(kRegionMembers, "IsEmpty"), {GdiArg::Obj(graphics)}) != 0;
  }
  bool IsInfinite(const GdiPlusObject* graphics) {
    return Value<int32_t>(GdiRow(kRegionMembers, "IsInfinite"), {GdiArg::Obj(graphics)}) != 0;
  }
  // The coordinates go to GDI+ one by one.
  bool IsVisible(const GdiPlusPoint& point, const GdiPlusObject* graphics);
  bool IsVisible(const GdiPlusPointF& point, const GdiPlusObject* graphics);
  bool IsVisible(const GdiPlusRect& rect, const GdiPlusObject* graphics);
  bool IsVisible(const GdiPlusRectF& rect, const GdiPlusObject* graphics);
  int32_t MakeEmpty() { return Call(GdiRow(kRegionMembers, "MakeEmpty"), {}); }
  int32_t MakeInfinite() { return Call(GdiRow(kRegionMembers, "MakeInfinite"), {}); }
  int32_t Transform(const GdiPlusMatrix* matrix) {
    return Call(GdiRow(kRegionMembers, "Transform"), {GdiArg::Obj(matrix)});
  }
  int32_t Translate(int64_t dx, int64_t dy) {
    return Call(GdiRow(kRegionMembers, "Translate"), {GdiArg::I(dx), GdiArg::I(dy)});
  }
  int32_t Translate(float dx, float dy) {
    return Call(GdiRow(kRegionMembers, "Translate", 2), {GdiArg::F(dx), GdiArg::F(dy)});
  }

protected:
  GdiPlusRegion(int64_t handle, int32_t status) : GdiPlusObject(handle, status) {}

private:
  template <typename R>
  void FromRect(const GdiMember& row, const R& rect) {
    fw::MemoryBlock block = GdiBlockOf(rect);
    Call(row, {GdiArg::Block(&block, block.IsNil()), GdiArg::Addr(&mHandle)});
  }
  template <typename R>
  int32_t CombineRect(const GdiMember& row, const R& rect, int32_t mode) {
    fw::MemoryBlock block = GdiBlockOf(rect);
    return Call(row, {GdiArg::Block(&block, block.IsNil()), GdiArg::I(mode)});
  }
  template <typename R>
  int32_t Bounds(const GdiMember& row, R& rect, const GdiPlusObject* graphics) {
    fw::MemoryBlock block = GdiBlockOf(rect);
    return Call(row, {GdiArg::Obj(graphics), GdiArg::Block(&block, block.IsNil())});
  }
  template <typename P>
  bool VisibleAt(const GdiMember& row, const P& point, const GdiPlusObject* graphics);
  template <typename R>
  bool VisibleIn(const GdiMember& row, const R& rect, const GdiPlusObject* graphics);
  template <typename R>
  int32_t Scans(const GdiMember& row, const GdiPlusMatrix* matrix, std::vector<R>& rects, int64_t& count);
};
#undef GDIPLUS_REGION_COMBINE
