#include "ui/tabs/TabArt.h"

#include <map>

#include "core/GlobalsHelpers.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"

namespace TabArt {
namespace {
std::map<std::string, std::shared_ptr<fw::Picture>>& found() {
  static std::map<std::string, std::shared_ptr<fw::Picture>> pictures;
  return pictures;
}
}  // namespace

std::shared_ptr<fw::Picture> Get(const std::string& name) {
  auto& pictures = found();
  if (auto it = pictures.find(name); it != pictures.end()) return it->second;
  const fw::FolderItem& folder = Globals::App.ResourceFiles;
  if (folder.IsNil()) return nullptr;
  fw::FolderItem file = folder.Child(name + ".bmp");
  if (file.IsNil() || !file.Exists()) return nullptr;
  std::shared_ptr<fw::Picture> pic;
  try {
    pic = fw::Picture::Open(file.NativePath());
  } catch (...) {
    return nullptr;  // unreadable counts as missing
  }
  if (pic) pictures[name] = pic;
  return pic;
}

int64_t WidthOr(const std::string& name, int64_t fallback) {
  auto p = Get(name);
  return p ? p->Width() : fallback;
}

int64_t HeightOr(const std::string& name, int64_t fallback) {
  auto p = Get(name);
  return p ? p->Height() : fallback;
}

void Forget() { found().clear(); }
}  // namespace TabArt
