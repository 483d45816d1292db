#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/files/FolderItem.h"
#include "room/model/TheRoomModel.h"

bool TheRoomModel::exportavatar() {
  if (!currentUser) return false;
  auto canvas = MyPicture::New(int64_t(220), int64_t(220), GdiPlus::Format32bppPARGB);
  auto g = canvas->mNativePic->Graphics();
  for (auto& p : currentUser->props)
    if (p->PROP) g->DrawPicture(*p->PROP, double(p->OffX + 110), double(p->OffY + 110));
  auto cropped = canvas->CropDeadPixels();
  auto& dialog = RoomModelHooks::Current().SavePngDialog;
  std::string path = dialog ? dialog(Strings::untitled() + ".png") : std::string();
  if (path.empty()) return false;
  // A place that cannot be written keeps what it held, and the export says nothing of it.
  return cropped->SaveToFile(fw::FolderItem(path));
}
