#include "ui/toolbar/tBarItem.h"

#include <map>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"

namespace {
// One program picture for each cached icon, so that its opacity and brightness show on
// every entry that uses it.
std::map<std::string, std::shared_ptr<MyPicture>, Globals::NoCaseLess>& shared() {
  static std::map<std::string, std::shared_ptr<MyPicture>, Globals::NoCaseLess> icons;
  return icons;
}
}  // namespace

tBarItem::tBarItem(const std::string& n, const std::string& iconName) : name(n) {
  iconname = iconName.empty() || iconName == "-" || iconName == "~" || iconName == " " ? n : iconName;
  SetIcon(iconName);
}

void tBarItem::SetIcon(const std::string& iconName) {
  if (auto it = Globals::iconCache.find(iconName); it != Globals::iconCache.end() && it->second) {
    auto& pic = shared()[iconName];
    if (!pic || pic->RBPicture() != it->second) pic = MyPicture::New(it->second, GdiPlus::Format32bppPARGB);
    icon = pic;
    return;
  }
  const fw::FolderItem& folder = Globals::App.ResourceFiles;
  fw::FolderItem f = folder.IsNil() || iconName.empty() ? fw::FolderItem() : folder.Child(iconName + ".png");
  if (!f.IsNil() && f.Exists()) {
    auto pic = MyPicture::New(f, false);
    // A file that does not decode is taken as a missing one.
    if (pic->RBPicture()) {
      icon = pic;
      return;
    }
  }
  icon = MyPicture::New(int64_t(32), int64_t(32), GdiPlus::Format32bppPARGB);
}

void tBarItem::ForgetSharedIcons() { shared().clear(); }
