#pragma once
// One name-tag decoration: who it is, where its picture came from, its still picture and
// the state of its animation. The record only builds and caches the pictures the painter
// draws; the store and its decoders fill and advance the other fields directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MyPicture;
namespace fw {
class Picture;
}

class NametagDecoration {
public:
  NametagDecoration(int64_t id, std::string crc, std::string name, std::shared_ptr<MyPicture> picture, bool local);

  int64_t ID { 0 };
  std::string CRC;
  std::string Name;
  std::string Uploader;
  int64_t Created { 0 };
  bool isLocal { false };
  std::string format { "png" };
  double addedAt { 0 };  // seconds since 1970
  std::shared_ptr<MyPicture> PIC;  // a 1 x 1 placeholder while a stored WebP waits for its decode
  std::shared_ptr<MyPicture> frame0Pic;
  std::vector<std::shared_ptr<MyPicture>> webpFrames;
  std::vector<int64_t> webpDelays;  // ms, one per frame
  int64_t webpFrameIndex { 0 };
  double webpLastFrameMicros { 0 };
  bool isAnimated { false };
  bool framesDecoded { true };
  bool hasDiskFile { false };
  std::string rawBytes;
  std::shared_ptr<fw::Picture> mRenderPic;
  std::shared_ptr<fw::Picture> mFrame0RenderPic;
  // The still picture scaled to the box it was last drawn into: a tag's box keeps its size
  // from paint to paint, so a repaint copies pixels instead of scaling them again.
  std::shared_ptr<fw::Picture> mScaledPic, mScaledSource;

  // The native picture of PIC, made once; nil while PIC has no width.
  std::shared_ptr<fw::Picture> GetRenderPic();
  // The first frame of the animation in rawBytes, decoded once; a failed decode caches
  // nothing, so the next call tries again.
  std::shared_ptr<MyPicture> GetFrame0Pic();
  // The first frame's native picture, else GetRenderPic.
  std::shared_ptr<fw::Picture> GetFrame0RenderPic();
  // source scaled to width x height, made once for each new source or size.
  std::shared_ptr<fw::Picture> ScaledFor(const std::shared_ptr<fw::Picture>& source, int64_t width, int64_t height);
};
