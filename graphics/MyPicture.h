#pragma once
// The program's picture: a framework picture (mNativePic) with an optional grey mask
// beside it (mNativeMask, white clear, black opaque), its logical size, the adjustment
// settings that drawing honours (opacity, brightness) or only stores (contrast,
// saturation, blur), a drawing surface, and the frame state of animated pictures.
//
// Members that only GDI+ could carry out (Clone, ConvertToPARGB, DiscardChannel,
// InvertColor's matrix, HueSaturationLightness, colour keys, transforms, sharpening, the
// bit lock and palette) go to the GDI+ bitmap binding it derives from, and change no
// pixel here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GdiPlus.h"
#include "graphics/MyColor.h"
#include "platform/base/Color.h"
#include "platform/base/MemoryBlock.h"
#include "platform/files/FolderItem.h"

namespace fw {
class Picture;
class PixbufAnimation;
}
class MyGraphics;
class LinuxGifStream;

class MyPicture : public GdiPlusBitmap, public std::enable_shared_from_this<MyPicture> {
public:
  // --- constructors
  // An empty picture (the GDI+ handle form: nothing to wrap here).
  MyPicture() = default;
  // Opens the file; an unreadable or missing file leaves the picture empty. The frame
  // check runs on a later turn of the event loop.
  MyPicture(const fw::FolderItem& file, bool flag);
  // From a buffer of 4 bytes a pixel (blue, green, red, alpha; 255 opaque), rows stride
  // bytes apart; a mask is built from the alpha. A buffer too short for its size, or a
  // stride below 4 × width, is refused (InvalidArgumentException) before any pixel is
  // written. Nil data or a side below 1 leaves the picture empty with that size.
  MyPicture(int64_t width, int64_t height, int64_t stride, GdiPlus::PixelFormat format, const fw::MemoryBlock& data,
            bool flag);
  // A native bitmap handle's picture: GDI+ would copy it (with no palette) and give its
  // size; here the picture is empty with size 0.
  explicit MyPicture(int64_t handle);
  // Fully transparent black of that size; a side below 1 leaves it empty with that size.
  MyPicture(int64_t width, int64_t height, GdiPlus::PixelFormat format = GdiPlus::Format32bppPARGB);
  // Wraps the framework picture itself (shared) with its own mask, or a mask built from
  // its alpha. A nil picture raises NilObjectException.
  MyPicture(std::shared_ptr<fw::Picture> picture, GdiPlus::PixelFormat format);
  ~MyPicture();

  template <typename... A>
  static std::shared_ptr<MyPicture> New(A&&... args) {
    return std::make_shared<MyPicture>(std::forward<A>(args)...);
  }

  // --- the native picture
  std::shared_ptr<fw::Picture> RBPicture(bool flag = true) const;
  void ResetTransparentMac();
  void MakeNativeWritableMac();
  // A copy in another pixel format through GDI+: none here (status 17).
  std::shared_ptr<MyPicture> Clone(GdiPlus::PixelFormat format);
  void ConvertToPARGB();
  uint32_t getFormat() { return 0; }
  int64_t GetFrameCount();
  void InvalidateCache() {
    gHandle = 0;
    cachedCopy = false;
  }
  std::shared_ptr<MyGraphics> Graphics();
  void SetGraphics(std::shared_ptr<MyGraphics> g) { PicGraphics = std::move(g); }
  // PNG into a new file, or over an existing one through name + ".tmp" and a rename;
  // a failed write keeps the old file. False when nothing was written: no file, a picture
  // without pixels, an encoding or I/O failure.
  bool SaveToFile(const fw::FolderItem& file);
  std::string toPngData();

  // --- frames (the animation players fill these in)
  void EnsureMacFramesLoaded();
  bool isAnimated() const { return mMacFrames.size() > 1; }
  // Makes every frame slot hold a picture, decoding the whole file now when one is missing.
  void EnsureAllFramesSync();
  // The frame-delay property (id 0x5100): 12 + 4 × frames bytes, or 0 without delays.
  int64_t GetPropertyItemSize(uint32_t id) const;
  // Writes the frame-delay property into buffer; 2 no buffer, 19 other id or no delays,
  // 5 buffer too small, 0 done.
  int32_t GetPropertyItem(uint32_t id, int64_t size, fw::MemoryBlock* buffer) const;
  // Makes frame index the image in use when that frame exists; else only ShownFrame moves.
  void SelectFrame(int64_t index);
  bool IsAsyncDecoding() const { return mLinuxAsyncAnim != nullptr; }
  // Runs done once when the stepwise decode ends, after the frame selected meanwhile has
  // become the image in use; dropped when no stepwise decode is to come.
  void WhenDecoded(std::function<void()> done);
  // A streamed GIF gives back the frames it kept.
  void DropKeptFramesLinux();
  // Highest slot holding a picture; -1 for none.
  int64_t GetMaxDecodedFrame() const;
  // The delays of a GIF file in hundredths of a second, one per image (at most 500), read
  // from its block structure without decoding any image.
  static std::vector<int64_t> ParseGifFrameDelays(const fw::FolderItem& file);
  // The stepwise decode: one frame per 16 ms step from the file's animation.
  void StartLinuxFramesAsync();

  // --- pixels
  void StartRGBSurface(int32_t lockMode);
  void EndRGBSurface();
  // The picture's one colour object, refilled by every read.
  std::shared_ptr<MyColor> Pixel(int64_t x, int64_t y);
  void SetPixel(int64_t x, int64_t y, const MyColor& colour);
  // The ARGB values Pixel gives for the top-left width × height pixels, row by row, in
  // one pass (0 where the native picture does not reach).
  std::vector<uint32_t> PixelValues(int64_t width, int64_t height);
  uint32_t Pixel2(int64_t x, int64_t y);
  void SetPixel2(int64_t x, int64_t y, uint32_t argb);
  std::string GetRawPixels();
  bool HasTransparency();
  bool hitTest(int64_t x, int64_t y);
  static bool CheckColor(const MyColor& a, const MyColor& b, int64_t tolerance) {
    return a.Red >= int64_t(b.Red) - tolerance && a.Red <= int64_t(b.Red) + tolerance &&
           a.Green >= int64_t(b.Green) - tolerance && a.Green <= int64_t(b.Green) + tolerance &&
           a.Blue >= int64_t(b.Blue) - tolerance && a.Blue <= int64_t(b.Blue) + tolerance &&
           a.Alpha >= int64_t(b.Alpha) - tolerance && a.Alpha <= int64_t(b.Alpha) + tolerance;
  }
  std::shared_ptr<MyColor> GetPaletteIndexColor(int64_t index);

  // --- adjustment settings
  float Brightness() const { return brightnessValue; }
  void SetBrightness(float v);
  float Contrast() const { return contrastValue; }
  void SetContrast(float v);
  float Saturation() const { return saturationValue; }
  void SetSaturation(float v);
  float Opacity() const { return opacityValue; }
  void SetOpacity(float v);
  float Blur() const { return blurAmount; }
  void SetBlur(float) {}
  bool DeleteMatrix();
  void CreateAttribs();
  void SetMatrix();
  // The native picture with amount × 255 added to each colour channel, transparency of
  // the more transparent of mask and alpha; the native picture itself for amount 0.
  std::shared_ptr<fw::Picture> MakeBrightPic(float amount);
  void setAngle(float angle);
  void Sharpen(float, float) {}
  void ApplyColorAdjust(float, float, float, float) {}
  void ShadowCopy(float, float, float) {}
  void concat(const GdiPlusColorMatrix&) {}

  // --- copies and masks
  std::shared_ptr<MyPicture> MakeCopy(float opacity, GdiPlus::PixelFormat format = GdiPlus::Format32bppPARGB);
  std::shared_ptr<MyPicture> maketransparency(const MyColor* colour, int64_t tolerance);
  void setTransparency(const MyColor* colour, int64_t tolerance);
  void DrawMaskInto(const std::shared_ptr<MyPicture>& mask);

  // --- geometry
  std::shared_ptr<MyPicture> Resize(int64_t width, int64_t height, int32_t interpolation = 7, bool edge = false);
  void Rotate(bool clockwise);
  void Flip(bool horizontal);
  std::shared_ptr<MyPicture> CropDeadPixels();
  std::shared_ptr<MyPicture> ContentFitSquare(int64_t side);
  static int64_t bilerpCh(int64_t c00, int64_t c10, int64_t c01, int64_t c11, double fx, double fy);
  std::shared_ptr<MyPicture> MakeIcon(int64_t side);

  // --- pixel edits
  void FloodFill(int64_t x, int64_t y, const MyColor* colour, int64_t tolerance);
  void DiscardChannel(uint32_t channel);
  void InvertColor();
  void HueSaturationLightness(int64_t hue, int64_t saturation, int64_t lightness);

  // --- public fields
  int64_t Width = 0;
  int64_t Height = 0;
  std::shared_ptr<fw::Picture> mNativePic;
  std::shared_ptr<fw::Picture> mNativeMask;
  fw::MemoryBlock PixelData;  // the view of locked bitmap data: never holds memory here
  std::shared_ptr<GdiPlusColorMatrix> colormatrix;
  std::shared_ptr<GdiPlusImageAttributes> ima;
  std::shared_ptr<GdiPlusEffect> effect;
  int64_t ShownFrame = 0;
  int64_t gHandle = 0;
  bool cachedCopy = false;  // the GDI+ cached bitmap: never made here
  bool useCachedBitmap = true;
  GdiPlus::BitmapData bmd;

  // Frame state.
  std::vector<std::shared_ptr<fw::Picture>> mMacFrames;
  std::vector<int64_t> mMacFrameDelays;
  fw::FolderItem mMacFramesFile;
  bool mMacFramesLoaded = false;
  bool mLinuxStreamOn = false;
  int64_t mMacShownFrame = -1;
  int64_t mLinuxShownIdx = -1;
  int64_t mLinuxLastIdx = -1;
  std::shared_ptr<fw::PixbufAnimation> mLinuxAsyncAnim;
  std::shared_ptr<void> mLinuxAsyncIter;  // the decode's fw::PixbufAnimation::Iterator
  int64_t mLinuxAsyncFrameIdx = 0;
  int64_t mLinuxAsyncCumMicros = 0;
  int64_t mLinuxAsyncDecoded = 0;
  int64_t mLinuxAsyncStartMs = 0;
  int64_t mLinuxAsyncStartWallMicros = 0;
  std::shared_ptr<LinuxGifStream> mLinuxStream;
  int64_t mLinuxRunFrom = 0;
  int64_t mLinuxLoops = 0;
  bool mLinuxKeep = false;
  bool mLinuxKeepDone = false;
  int64_t mLinuxKeptN = 0;
  double mLinuxKeptBytes = 0;
  double mLinuxLoadAnimUs = 0;
  double mLinuxLoadFirstUs = 0;
  double mLinuxLoadDelaysUs = 0;

  // True when drawing the native picture's own alpha shows what MakeCopy would: no
  // framework mask, and a stored mask (if any) nowhere more transparent than the alpha.
  // Remembered until either picture changes.
  bool AlphaCarriesTheMask();

  // Read by tests and the colour dialogs.
  int64_t HueValue() const { return hueValue; }
  bool TransparencySet() const { return transparencySet; }
  bool HasPixelView() const { return pixelViewOpen; }

private:
  std::shared_ptr<MyGraphics> PicGraphics;
  std::shared_ptr<MyColor> acolor;
  float brightnessValue = 0;
  float contrastValue = 1;
  float saturationValue = 1;
  float opacityValue = 1;
  int64_t hueValue = 0;
  float blurAmount = 0;
  bool transparencySet = false;
  bool pixelViewOpen = false;
  std::shared_ptr<bool> lifeToken;
  struct MaskCheck {
    const fw::Picture* pic = nullptr;
    const fw::Picture* mask = nullptr;
    uint64_t picCount = 0, maskCount = 0;
    bool result = false;
  } maskCheck;  // expires with the picture, for its delayed frame check

  std::shared_ptr<bool> asyncToken;  // expires with the picture, for its decode steps
  std::vector<std::function<void()>> whenDecoded;
  void DecodeOneLinuxFrame();
  void ShowStreamFrameLinux(int64_t index);
  void ReleaseKeptBudget();
  void LoadLinuxFrames(const fw::FolderItem& file);
  void writeNative(int64_t x, int64_t y, fw::Color c);
  template <typename F>
  void setAdjustment(float& field, float v, F writeEntries);
};

// What the animation players install: the frame decoding that EnsureMacFramesLoaded
// starts, and the frame metadata of a file opened by the file constructor.
namespace MyPictureHooks {
extern std::function<void(MyPicture&)> StartLinuxFramesAsync;
extern std::function<void(MyPicture&, const fw::FolderItem&)> LoadLinuxFramesMetadata;
extern std::function<void(MyPicture&, const fw::FolderItem&, double elapsedMicros)> ReportLinuxGifLoad;
}  // namespace MyPictureHooks
