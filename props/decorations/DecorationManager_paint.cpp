// Drawing one user's decoration around the name tag: stretched into a box a little larger
// than the tag and centred on it. Nothing is decoded here beyond one cached first frame;
// what is missing is asked of the store's timers.
#include "core/Pref.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/decorations/DecorationManager.h"

namespace DecorationManager {

namespace {

// Whether this decoration's user is the one under the pointer in the shown room.
bool hovered(const NametagDecoration& deco, int64_t userId) {
  if (!deco.isAnimated || userId <= 0) return false;
  DecorationRoom* room = ShownDecorationRoom();
  return room && room->DecoMouseOverUserId() == userId;
}

// The decoration to draw, or nil after asking for its still picture when it has none yet.
std::shared_ptr<NametagDecoration> drawable(int64_t id) {
  if (id <= 0 || Pref::hideDecorations) return nullptr;
  auto deco = GetByID(id);
  if (!deco || !deco->PIC) return nullptr;
  if (deco->PIC->Width < 2 || deco->PIC->Height < 2) {
    RequestPreviewDecode(id);
    return nullptr;
  }
  return deco;
}

std::shared_ptr<MyPicture> frameAt(const NametagDecoration& deco, int64_t index) {
  if (index < 0 || index >= int64_t(deco.webpFrames.size())) index = 0;
  return deco.webpFrames[size_t(index)];
}

// The surface's transparency as it was found, whatever return the drawing takes.
struct TransparencyKept {
  fw::Graphics& g;
  double was;
  ~TransparencyKept() { g.SetTransparency(was); }
};

}  // namespace

void PaintFor(fw::Graphics& g, int64_t left, int64_t top, int64_t width, int64_t height, int64_t id, int64_t userId,
              double opacity, int64_t frame) {
  auto deco = drawable(id);
  if (!deco) return;
  int64_t x = 0, y = 0, w = 0, h = 0;
  ComputeTargetRect(deco->PIC.get(), left, top, width, height, x, y, w, h);
  TransparencyKept kept {g, g.Transparency()};
  if (opacity < 1.0) g.SetTransparency((1.0 - opacity) * 100.0);
  auto draw = [&](const fw::Picture& pic) {
    g.DrawPicture(pic, double(x), double(y), double(w), double(h), 0, 0, double(pic.Width()), double(pic.Height()));
  };
  if (frame >= 0 && deco->isAnimated && !deco->webpFrames.empty()) {
    auto pic = deco->webpFrames[size_t(frame % int64_t(deco->webpFrames.size()))];
    if (pic && pic->Width > 0) {
      auto native = pic->mNativePic ? pic->mNativePic : pic->RBPicture();
      if (native && native->Width() >= 1) return draw(*native);
    }
  }
  const bool isHovered = hovered(*deco, userId);
  if (isHovered && !deco->framesDecoded) EnsureFullyDecoded(id);
  if (isHovered && deco->isAnimated && !deco->webpFrames.empty()) {
    auto pic = frameAt(*deco, deco->webpFrameIndex);
    if (pic && pic->mNativePic) return draw(*pic->mNativePic);
  }
  auto still = deco->isAnimated && userId > 0 ? deco->GetFrame0RenderPic() : deco->GetRenderPic();
  if (!still || still->Width() < 1) return;
  if (auto scaled = deco->ScaledFor(still, w, h)) g.DrawPicture(*scaled, double(x), double(y));
  else draw(*still);
}

// The program's surface draws on the framework surface it wraps, where the picture is
// chosen and faded as above; it takes no frame index.
void PaintFor(MyGraphics* g, int64_t left, int64_t top, int64_t width, int64_t height, int64_t id, int64_t userId,
              double opacity) {
  if (!g || !g->NativeGraphics()) return;
  PaintFor(*g->NativeGraphics(), left, top, width, height, id, userId, opacity, -1);
}

}  // namespace DecorationManager
