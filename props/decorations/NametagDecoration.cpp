/*
 * Makes the pictures to draw for one decoration on first request and keeps them in the record.
 * GetFrame0RenderPic prefers the animation's first frame and falls back to the still picture.
 * Nothing here notices a changed PIC or rawBytes, so code that replaces either must also clear the
 * pictures cached from it.
 */
#include "props/decorations/NametagDecoration.h"

#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/decorations/DecorationManager.h"

NametagDecoration::NametagDecoration(int64_t id, std::string crc, std::string name, std::shared_ptr<MyPicture> picture,
                                     bool local)
    : ID(id), CRC(std::move(crc)), Name(std::move(name)), isLocal(local) {
  PIC = std::move(picture);
}

std::shared_ptr<fw::Picture> NametagDecoration::GetRenderPic() {
  if (mRenderPic) return mRenderPic;
  if (!PIC || PIC->Width <= 0) return nullptr;
  mRenderPic = PIC->RBPicture();
  return mRenderPic;
}

std::shared_ptr<MyPicture> NametagDecoration::GetFrame0Pic() {
  if (frame0Pic) return frame0Pic;
  if (rawBytes.empty()) return nullptr;
  // The bytes passed the canvas check when they were stored; looking again costs a header read.
  if (!DecorationManager::CanvasAllowed(rawBytes)) return nullptr;
  frame0Pic = WebPCodec::DecodeAnimatedFrame0(rawBytes);
  return frame0Pic;
}

std::shared_ptr<fw::Picture> NametagDecoration::GetFrame0RenderPic() {
  if (mFrame0RenderPic) return mFrame0RenderPic;
  auto frame = GetFrame0Pic();
  // The fallback is not stored in mFrame0RenderPic, so a later successful decode can still take
  // its place.
  if (!frame || frame->Width < 1) return GetRenderPic();
  mFrame0RenderPic = frame->RBPicture();
  return mFrame0RenderPic;
}

std::shared_ptr<fw::Picture> NametagDecoration::ScaledFor(const std::shared_ptr<fw::Picture>& source, int64_t width,
                                                          int64_t height) {
  if (!source || width < 1 || height < 1 || width > fw::Picture::kMaxSide || height > fw::Picture::kMaxSide)
    return nullptr;
  // The source is compared by pointer. Holding it in mScaledSource keeps it alive, so a new
  // picture cannot turn up at the same address and match by mistake.
  if (mScaledPic && mScaledSource == source && mScaledPic->Width() == width && mScaledPic->Height() == height)
    return mScaledPic;
  auto scaled = fw::Picture::New(width, height, 32);
  scaled->Graphics()->DrawPicture(*source, 0, 0, double(width), double(height), 0, 0, double(source->Width()),
                                  double(source->Height()));
  mScaledPic = scaled;
  mScaledSource = source;
  return scaled;
}
