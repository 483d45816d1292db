#include "room/media/MediaFolders.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "graphics/ICOCodec.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/WholeFile.h"

namespace MediaFolders {

bool IsOneComponent(const std::string& name) {
  if (name.find_first_not_of(" \t\r\n") == std::string::npos) return false;
  if (name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string NameRefusal(const std::string& name, const std::string& kind) {
  const bool full = name.find('/') != std::string::npos || name.find(":\\") != std::string::npos;
  if (full && name.size() > kMaxFullNameBytes)
    return "a " + kind + "'s address may hold " + std::to_string(kMaxFullNameBytes) + " bytes";
  if (!full && name.size() > kMaxFileNameBytes)
    return "a " + kind + "'s file name may hold " + std::to_string(kMaxFileNameBytes) + " bytes";
  return {};
}

fw::FolderItem Sub(const fw::FolderItem& parent, const std::string& name, bool create) {
  if (!parent || !IsOneComponent(name)) return {};
  fw::FolderItem child = parent.Child(name);
  if (!child) return {};
  if (!child.Exists()) {
    if (!create) return {};
    child.CreateFolder();
    if (Globals::FolderItemCreateError(child)) return {};
  }
  return child;
}

fw::FolderItem Root(bool create) {
  if (!Globals::App.UserSupport) return {};
  return Sub(Globals::App.UserSupport, "Media", create);
}

bool RenameOver(fw::FolderItem& item, const std::string& newName) {
  if (!item || !IsOneComponent(newName)) return false;
  // One rename replaces the old file: a rename that fails leaves it whole, and no moment
  // passes with the name empty for another tab to fetch it into.
  return item.Rename(newName, true);
}

std::string WithoutTmp(const std::string& name) {
  if (name.size() <= 4) return {};
  const std::string tail = name.substr(name.size() - 4);
  if (!fw::String::Equals(tail, ".tmp")) return {};
  return name.substr(0, name.size() - 4);
}

std::string FileKey(const fw::FolderItem& file) {
  if (!file) return {};
  const std::string base = WithoutTmp(file.Name());
  if (base.empty()) return fw::String::CaseFold(file.NativePath());
  const std::string path = file.NativePath();
  return fw::String::CaseFold(path.substr(0, path.size() - 4));
}

std::string FileBytes(const fw::FolderItem& file, int64_t maxBytes) {
  try {
    if (!file || !file.Exists() || file.IsFolder()) return {};
    // A whole file is a picture or a sound a room or a server supplied: one past what a
    // picture may hold is not read at all.
    if (maxBytes < 0) return fw::ReadWholeFile(file, fw::Picture::kMaxFileBytes);
    auto in = fw::BinaryStream::Open(file);
    const int64_t n = maxBytes < 0 ? in->Length() : std::min(maxBytes, in->Length());
    std::string bytes = in->Read(n);
    in->Close();
    return bytes;
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

bool WithinBudget(const fw::FolderItem& file, int64_t maxPixels) {
  const auto size = PictureProbe::Dimensions(FileBytes(file, PictureProbe::kHeadBytes));
  if (!size || size->Pixels() <= maxPixels) return true;
  Globals::DebugLogCat(Globals::GFX,
                       "[PICFLOOD] refused as unreadable: " + file.Name() + " claims " + std::to_string(size->width) +
                           " x " + std::to_string(size->height) + " pixels, past the budget of " +
                           std::to_string(std::max<int64_t>(maxPixels, 0)),
                       fw::Color::RGB(0xCC, 0, 0));
  return false;
}

std::shared_ptr<MyPicture> LoadMyPictureSmart(const fw::FolderItem& file, int64_t maxPixels) {
  if (!file || !file.Exists() || file.IsFolder()) return nullptr;
  try {
    if (!WithinBudget(file, maxPixels)) return nullptr;
    const std::string bytes = FileBytes(file);
    const bool webp = bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0;
    if (webp) {
      if (WebPCodec::IsAnimated(bytes)) {
        // The canvas size from the container alone: the WebP player decodes frame 0 into
        // the blank itself, so decoding it here too would do that work twice.
        int64_t w = 0, h = 0;
        if (WebPCodec::GetAnimatedSize(bytes, w, h) && w > 0 && h > 0) {
          Globals::DebugLogCat(Globals::WEB,
                               "[webp] LoadMyPictureSmart: animated " + file.Name() + " (" + std::to_string(w) + "x" +
                                   std::to_string(h) + "), placeholder created",
                               fw::Color::RGB(0, 0x88, 0));
          return MyPicture::New(w, h, GdiPlus::Format32bppPARGB);
        }
      } else if (auto still = WebPCodec::Decode(bytes)) {
        Globals::DebugLogCat(Globals::WEB, "[webp] LoadMyPictureSmart: decoded " + file.Name(),
                             fw::Color::RGB(0, 0x88, 0));
        return still;
      }
      Globals::DebugLogCat(Globals::WEB, "[webp] LoadMyPictureSmart: WebP decode failed, falling back to legacy: " + file.Name(),
                           fw::Color::RGB(0xCC, 0x66, 0));
    }
    // Icons (a server's favicon, say) by their content: the entry that suits 16 pixels,
    // within the icon decoder's own limits.
    if (ICOCodec::IsICOFile(file)) {
      if (auto icon = ICOCodec::Decode(file, 16)) return MyPicture::New(icon, GdiPlus::Format32bppARGB);
      Globals::DebugLogCat(Globals::WEB, "[ico] LoadMyPictureSmart: could not decode " + file.Name(),
                           fw::Color::RGB(0xCC, 0x66, 0));
    }
    if (bytes.compare(0, 4, "GIF8") == 0) {
      // Opened from the file, so an animated GIF learns its frames and can play.
      auto gif = MyPicture::New(file, false);
      if (gif && gif->RBPicture() && gif->Width > 0) return gif;
    }
    auto picture = fw::Picture::FromData(bytes);
    if (!picture || picture->Width() < 1) return nullptr;
    return MyPicture::New(picture, GdiPlus::Format32bppPARGB);
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}

}  // namespace MediaFolders
