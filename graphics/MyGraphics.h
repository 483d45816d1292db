#pragma once
// The program's drawing surface over a framework graphics context. Lines, rectangle
// outlines, rectangle fills (solid or 32-band gradients), text and pictures reach the
// context; the outlines and fills that only GDI+ has (ovals, polygons, paths, rounded
// rectangles, clouds, clip paths, transforms) go to the GDI+ binding, which draws nothing here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/GdiPlus.h"
#include "platform/base/Color.h"

namespace fw {
class Graphics;
}
class MyPicture;

class MyGraphics : public GdiPlusGraphics {
public:
  // A surface that draws on g; a nil g raises NilObjectException.
  explicit MyGraphics(std::shared_ptr<fw::Graphics> g);
  // The surface of a picture (MyPicture::Graphics points it at the native picture).
  struct ForPicture {};
  explicit MyGraphics(ForPicture) : GdiPlusGraphics(int64_t(0)) {}

  int64_t SourceHdc() const { return mSourceHdc; }
  const std::shared_ptr<fw::Graphics>& NativeGraphics() const { return mNativeG; }
  float BaseScale() const { return mBaseSX > 0 ? mBaseSX : 1.0f; }

  // --- outlines
  void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  void DrawRect(int64_t x, int64_t y, int64_t width, int64_t height);
  void DrawLineFloat(float x1, float y1, float x2, float y2);
  void DrawLines(const std::vector<int64_t>& points);
  void DrawPolygon(const std::vector<int64_t>& points);
  void DrawOval(int64_t x, int64_t y, int64_t width, int64_t height);
  void DrawPath(const GdiPlusGraphicsPath* path);
  void DrawRoundedRect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t diameter);
  bool AntiAlias();
  void SetAntiAlias(bool on);
  bool TextAntiAlias();
  void SetTextAntiAlias(bool on);

  // --- text
  void DrawString(const std::string& text, float x, float y, float width = 0, float height = 0);
  // (width, height) the text needs, wrapped to width when it is wider.
  std::vector<float> StringSize(const std::string& text, float width = 0, float height = 0);
  int32_t MyFontStyle() const;

  // --- colours and fills
  void FillColor(uint32_t argb);
  void FillColor(uint8_t alpha, fw::Color colour);
  void FillColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
  void LineColor(int64_t alpha, uint8_t red, uint8_t green, uint8_t blue);
  void LineColor(uint32_t argb);
  void LineColor(uint8_t alpha, fw::Color colour);
  void LineWidth(float width);
  void SetLineCaps(bool rounded);
  std::shared_ptr<GdiPlusBrush> MyBrush();
  void SetMyBrush(std::shared_ptr<GdiPlusBrush> b) { brush = std::move(b); }
  std::shared_ptr<GdiPlusPen> MyPen();
  void SetMyPen(std::shared_ptr<GdiPlusPen> p) { pen = std::move(p); }
  void FillRect(int64_t x, int64_t y, int64_t width, int64_t height);
  void GradientLinear(float x1, float y1, float x2, float y2, uint8_t alpha1, fw::Color colour1, uint8_t alpha2,
                      fw::Color colour2, int64_t mode);
  void SetGradient() {}
  void FillOval(int64_t x, int64_t y, int64_t width, int64_t height);
  void FillPath(const GdiPlusGraphicsPath* path);
  void FillPolygon(const std::vector<int64_t>& points);
  void FillRoundedRect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t diameter);
  void RoundedRect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t diameter);
  void FillCloud(int64_t width, int64_t height, bool outline, int64_t radius);
  void SetClipPath(const GdiPlusGraphicsPath* path, bool exclude);
  void setScale(float sx, float sy);
  void setRotate(float angle);
  int32_t SetTransform(const GdiPlusMatrix* matrix) override;
  int32_t ResetTransform() override;

  // --- pictures. destWidth 0: the picture at its own size; else sourceWidth 0: the
  // whole picture into the destination; else the source rectangle into it. The
  // picture's opacity and brightness apply.
  void DrawPicture(bool flag, const std::shared_ptr<MyPicture>& picture, int64_t x, int64_t y, int64_t destWidth,
                   int64_t destHeight, int64_t sourceX, int64_t sourceY, int64_t sourceWidth, int64_t sourceHeight);
  void DrawPicture1(const std::shared_ptr<MyPicture>& picture, float x, float y, float destWidth, float destHeight,
                    float sourceX, float sourceY, float sourceWidth, float sourceHeight);
  void DrawPictureDevice(const std::shared_ptr<MyPicture>& picture, int64_t x, int64_t y);
  void DrawPictureDevicePart(const std::shared_ptr<MyPicture>&, int64_t, int64_t, int64_t, int64_t,
                             const GdiPlusImageAttributes*) {}
  void DrawPictureDeviceRect(const std::shared_ptr<MyPicture>&, int64_t, int64_t, int64_t, int64_t) {}

  // Lines of text as DrawString wraps them to width on g.
  static std::vector<std::string> WrapTextLinesMac(fw::Graphics& g, const std::string& text, float width);
  // The same lines handed one at a time to line, cut only until it answers false: a text
  // drawn where few of its lines can show is wrapped no further than they reach.
  static void WrapTextLinesEach(fw::Graphics& g, std::string_view text, float width,
                                const std::function<bool(std::string_view line)>& line);

  // --- state the program's code sets directly
  bool bold = false;
  int8_t center = 0;
  bool italic = false;
  bool MeasureTrailingSpaces = false;
  bool Strikeout = false;
  std::string TextFont;
  float TextSize = 12.0f;
  bool Underline = false;
  bool wrap = true;

  fw::Color mLineColor{};
  bool mLineColorSet = false;
  float mLineWidth = 1.0f;
  std::shared_ptr<fw::Graphics> mNativeG;
  fw::Color mCurrentColor{};
  bool mCurrentColorSet = false;

  std::shared_ptr<GdiPlusBrush> brush;
  std::shared_ptr<GdiPlusPen> pen;

private:
  static std::shared_ptr<GdiPlusGraphicsPath> RoundedPath(int64_t x, int64_t y, int64_t width, int64_t height,
                                                          int64_t diameter);
  void fontSetUp(fw::Graphics& g) const;
  void prepareOutline(fw::Graphics& g);
  void FillRectGradient(fw::Graphics& g, int64_t x, int64_t y, int64_t width, int64_t height);
  template <typename N>
  void drawPictureAs(const std::shared_ptr<MyPicture>& picture, N x, N y, N dw, N dh, N sx, N sy, N sw, N sh);

  int64_t mSourceHdc = 0;
  float mBaseSX = 0, mBaseSY = 0;
  bool mGradHasGradient = false;
  fw::Color mGradStartColor{}, mGradEndColor{};
  int64_t mGradX1 = 0, mGradY1 = 0, mGradX2 = 0, mGradY2 = 0;

public:
  // Read by tests: the gradient's direction as FillRect paints it.
  bool GradientIsHorizontal() const { return mGradY1 == mGradY2 && mGradX1 != mGradX2; }
  bool HasGradient() const { return mGradHasGradient; }
};
