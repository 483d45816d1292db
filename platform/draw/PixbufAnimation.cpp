/*
 * Wraps a gdk-pixbuf animation and its iterators; each wrapper holds one GObject reference and
 * drops it in its destructor. Open gives the animation, IterAt starts an iterator at a time the
 * caller supplies in microseconds, and Advance moves it before the frame getters read what is on
 * show. Frames leave as pixel copies or PNG bytes, so they outlast the iterator's next step.
 */
#include "platform/draw/PixbufAnimation.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/draw/Picture.h"

namespace fw {

// gdk-pixbuf's animation iterators take only the old time value type; nothing newer replaces it.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace {
// Splits microseconds into whole seconds and the remainder: 2500000 gives 2 s and 500000
// microseconds.
GTimeVal ToTimeVal(int64_t micros) {
  GTimeVal tv;
  tv.tv_sec = decltype(tv.tv_sec)(micros / 1000000);
  tv.tv_usec = decltype(tv.tv_usec)(micros % 1000000);
  return tv;
}
}  // namespace

PixbufAnimation::~PixbufAnimation() {
  if (anim_) g_object_unref(anim_);
}

std::shared_ptr<PixbufAnimation> PixbufAnimation::Open(const std::string& path) {
  GError* err = nullptr;
  GdkPixbufAnimation* anim = gdk_pixbuf_animation_new_from_file(path.c_str(), &err);
  // The reason for a failure is dropped here; the caller sees only nil.
  if (err) g_error_free(err);
  if (!anim) return nullptr;
  return std::shared_ptr<PixbufAnimation>(new PixbufAnimation(anim));
}

bool PixbufAnimation::ProbeSize(const std::string& path, int64_t& width, int64_t& height) {
  gint w = 0, h = 0;
  // On failure width and height keep the values the caller had in them.
  if (!gdk_pixbuf_get_file_info(path.c_str(), &w, &h)) return false;
  width = w;
  height = h;
  return true;
}

int64_t PixbufAnimation::WallClockMicros() { return g_get_real_time(); }

int64_t PixbufAnimation::Width() const { return gdk_pixbuf_animation_get_width(GDK_PIXBUF_ANIMATION(anim_)); }
int64_t PixbufAnimation::Height() const { return gdk_pixbuf_animation_get_height(GDK_PIXBUF_ANIMATION(anim_)); }
bool PixbufAnimation::IsStaticImage() const {
  return gdk_pixbuf_animation_is_static_image(GDK_PIXBUF_ANIMATION(anim_));
}

std::shared_ptr<Picture> PixbufAnimation::StaticPicture() const {
  GdkPixbuf* still = gdk_pixbuf_animation_get_static_image(GDK_PIXBUF_ANIMATION(anim_));
  // The still image is borrowed from the animation, so it is copied and not unreferenced here.
  return still ? Picture::FromNativePixbuf(still) : nullptr;
}

std::unique_ptr<PixbufAnimation::Iterator> PixbufAnimation::IterAt(int64_t wallMicros) const {
  GTimeVal tv = ToTimeVal(wallMicros);
  GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(GDK_PIXBUF_ANIMATION(anim_), &tv);
  if (!iter) return nullptr;
  return std::unique_ptr<Iterator>(new Iterator(iter));
}

PixbufAnimation::Iterator::~Iterator() {
  if (iter_) g_object_unref(iter_);
}

bool PixbufAnimation::Iterator::Advance(int64_t wallMicros) {
  GTimeVal tv = ToTimeVal(wallMicros);
  return gdk_pixbuf_animation_iter_advance(GDK_PIXBUF_ANIMATION_ITER(iter_), &tv);
}

int64_t PixbufAnimation::Iterator::DelayMs() const {
  return gdk_pixbuf_animation_iter_get_delay_time(GDK_PIXBUF_ANIMATION_ITER(iter_));
}

bool PixbufAnimation::Iterator::HasFrame() const {
  return gdk_pixbuf_animation_iter_get_pixbuf(GDK_PIXBUF_ANIMATION_ITER(iter_)) != nullptr;
}

std::shared_ptr<Picture> PixbufAnimation::Iterator::FramePicture() const {
  GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(GDK_PIXBUF_ANIMATION_ITER(iter_));
  // The iterator owns the frame and may reuse it on the next Advance, hence the copy; a pixbuf
  // that is not 8-bit RGB throws.
  return frame ? Picture::FromNativePixbuf(frame) : nullptr;
}

std::string PixbufAnimation::Iterator::FramePNG() const {
  GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(GDK_PIXBUF_ANIMATION_ITER(iter_));
  if (!frame) return {};
  gchar* buf = nullptr;
  gsize len = 0;
  GError* err = nullptr;
  std::string out;
  // PNG data contains zero bytes, so the length is passed along; on failure buf stays null, which
  // g_free accepts, and out stays empty.
  if (gdk_pixbuf_save_to_buffer(frame, &buf, &len, "png", &err, nullptr)) out.assign(buf, len);
  if (err) g_error_free(err);
  g_free(buf);
  return out;
}

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace fw
