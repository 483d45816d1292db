// Picture and sound files: the interface pictures, and sound files told apart by their first bytes.
#include "core/Globals.h"
#include "platform/files/BinaryStream.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/gui/FileDialogs.h"

namespace Globals {

std::function<std::shared_ptr<fw::Picture>(const MyPicture&)> MyPictureFramework;

const std::array<const char*, 17> kInterfaceIconNames = {
    "back",        "forward", "userlist", "roomlist", "browser", "sounds", "paint",      "door",     "nametagson",
    "smiley",      "propbag", "preferences", "logicon", "author", "home",  "zirneditor", "translate"};

namespace {
// The decoded picture, or none when the file is missing or does not decode.
std::shared_ptr<fw::Picture> decodeResource(const fw::FolderItem& file) {
  if (!file || !file.Exists()) return nullptr;
  try {
    return fw::Picture::Open(file.NativePath());
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}
}  // namespace

void InitInterfaceResources() {
  fw::FolderItem resources = App.ResourceFiles;
  bookmark.reset();
  iconCache.clear();
  if (!resources) return;
  bookmark = decodeResource(resources.Child("bookmark.png"));
  for (const char* name : kInterfaceIconNames) {
    fw::FolderItem file = resources.Child(std::string(name) + ".png");
    if (file.Exists()) iconCache[name] = decodeResource(file);
  }
}

std::string GetPictureName(const std::string& serverMediaName) {
  fw::FileDialog dialog(fw::FileDialog::Kind::Open);
  // A media name that is no plain folder name gives no child, and the dialog opens where
  // the desktop chooses, as it does for a folder that does not exist yet.
  fw::FolderItem start = App.UserSupport ? App.UserSupport.Child("Media") : fw::FolderItem();
  if (start) start = start.Child(serverMediaName);
  if (start) start = start.Child("Pictures");
  if (start && start.IsFolder()) dialog.InitialFolder = start.NativePath();
  dialog.Title = Strings::selectfiletousefilename();
  std::string chosen = dialog.ShowModal();
  return chosen.empty() ? std::string() : fw::FolderItem(chosen).Name();
}

std::string whatFormat(const fw::FolderItem& file) {
  if (!file || !file.Exists()) return {};
  std::shared_ptr<fw::BinaryStream> in;
  try {
    in = fw::BinaryStream::Open(file);
  } catch (const fw::IOException&) {
    return {};
  }
  // Eleven bytes at least, although four decide: shorter files are no sound of ours.
  if (in->Length() < 11) return {};
  in->SetLittleEndian(false);
  uint32_t magic = in->ReadUInt32();
  in->Close();
  switch (magic) {
    case 0x4D546864: return "MID";  // "MThd"
    case 0x52494646: return "WAV";  // "RIFF", whatever the RIFF holds
    case 0x49443303: return "MP3";  // an ID3 tag of major version 3
    default: return {};
  }
}

}  // namespace Globals

namespace FileTypes {

const std::vector<fw::FileType>& GDIplusImages() {
  static const std::vector<fw::FileType> types {
      {"Images", {"png", "jpg", "jpeg", "gif", "bmp", "ico", "tif", "tiff", "wmf", "emf", "webp", "mp4", "avi", "mov",
                  "wmv", "mkv", "m4v", "mpg", "mpeg", "webm"}}};
  return types;
}

}  // namespace FileTypes
