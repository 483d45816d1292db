#pragma once
// A picture file opened as gdk-pixbuf animation: its size, whether it is a still image,
// the still image, and iterators that the caller moves by its own clock (the frame delays
// the program reads itself), each frame turned into a framework picture.
#include <cstdint>
#include <memory>
#include <string>

namespace fw {

class Picture;

class PixbufAnimation {
public:
  class Iterator {
  public:
    ~Iterator();
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;
    // Moves the iterator's clock to wallMicros; true when the frame changed.
    bool Advance(int64_t wallMicros);
    // gdk-pixbuf's delay of the frame on show in ms (-1: shown for ever).
    int64_t DelayMs() const;
    bool HasFrame() const;
    // The frame on show as a picture of its own; nil when there is no frame.
    std::shared_ptr<Picture> FramePicture() const;
    // The same frame through a PNG encoding of it (empty when it cannot be encoded).
    std::string FramePNG() const;

  private:
    friend class PixbufAnimation;
    explicit Iterator(void* iter) : iter_(iter) {}
    void* iter_;
  };

  ~PixbufAnimation();
  PixbufAnimation(const PixbufAnimation&) = delete;
  PixbufAnimation& operator=(const PixbufAnimation&) = delete;

  // Nil when gdk-pixbuf cannot open the file; never throws for an unreadable file.
  static std::shared_ptr<PixbufAnimation> Open(const std::string& path);
  // The picture size from the file's header alone (nothing decoded); false when gdk-pixbuf
  // does not know the file.
  static bool ProbeSize(const std::string& path, int64_t& width, int64_t& height);
  // GLib's real-time clock, the time base of iterators.
  static int64_t WallClockMicros();

  int64_t Width() const;
  int64_t Height() const;
  bool IsStaticImage() const;
  // The animation's still image (frame 0 for GIFs); nil when it has none.
  std::shared_ptr<Picture> StaticPicture() const;
  // An iterator whose clock starts at wallMicros; nil when gdk-pixbuf gives none.
  std::unique_ptr<Iterator> IterAt(int64_t wallMicros) const;

private:
  explicit PixbufAnimation(void* anim) : anim_(anim) {}
  void* anim_;
};

}  // namespace fw
