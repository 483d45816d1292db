#include "core/Strings.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/RGBSurface.h"
#include "room/model/TheRoomModel.h"

namespace {
// The smallest part of the picture that holds every pixel not wholly clear; the picture
// itself when all are clear.
std::shared_ptr<fw::Picture> cropDeadPixels(const std::shared_ptr<fw::Picture>& pic) {
  auto* s = pic->RGBSurface();
  int64_t w = pic->Width(), h = pic->Height();
  int64_t minX = w, minY = h, maxX = -1, maxY = -1;
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x)
      if (s->Pixel(x, y).Opacity() != 0) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  if (maxX < 0) return pic;
  auto out = fw::Picture::New(maxX - minX + 1, maxY - minY + 1, 32);
  out->Graphics()->DrawPicture(*pic, 0, 0, fw::Graphics::kWhole, fw::Graphics::kWhole, double(minX), double(minY));
  return out;
}
}  // namespace

bool TheRoomModel::exportavatar() {
  if (!currentUser) return false;
  auto canvas = fw::Picture::New(220, 220, 32);
  auto g = canvas->Graphics();
  for (auto& p : currentUser->props)
    if (p->PROP) g->DrawPicture(*p->PROP, double(p->OffX + 110), double(p->OffY + 110));
  auto cropped = cropDeadPixels(canvas);
  auto& dialog = RoomModelHooks::Current().SavePngDialog;
  std::string path = dialog ? dialog(Strings::untitled() + ".png") : std::string();
  if (path.empty()) return false;
  fw::SaveAtomically(fw::FolderItem(path), cropped->ToData(fw::Picture::FormatPNG).ToString());
  return true;
}
