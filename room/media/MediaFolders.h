#pragma once
// The media cache under the data folder: "Media" with the shared "Pictures" and "Sounds",
// and one folder per server (the tab's serverMedia) holding its own kinds. Every name
// from outside passes IsOneComponent before it names a file or folder.
#include <string>

#include "platform/files/FolderItem.h"
#include "room/media/PictureProbe.h"

class MyPicture;

namespace MediaFolders {

// A single path component: not blank, no "/" or "\", not "." or "..".
bool IsOneComponent(const std::string& name);

// The longest names a room or a server may give a medium, a picture's or a sound's. A full
// name with "/" or ":\\" (a web address, whose whole query may name the stored file, or a
// path) may hold 8 KiB, many times what a real address needs; any other is a file name of
// the media folder, which no file there can exceed. Names are kept whole; a longer one is
// refused.
constexpr size_t kMaxFullNameBytes = 8192;
constexpr size_t kMaxFileNameBytes = 255;
// Empty when the name may be taken, else the bound it passes, said to the user: "a
// <kind>'s address may hold 8192 bytes" or "a <kind>'s file name may hold 255 bytes".
std::string NameRefusal(const std::string& name, const std::string& kind);

// "Media" in the data folder, made when missing; nil when it cannot be had (a failure to
// make it is reported to the user).
fw::FolderItem Root(bool create = true);
// The child folder, made when missing and create is set; nil when it cannot be had.
fw::FolderItem Sub(const fw::FolderItem& parent, const std::string& name, bool create = true);
// The item renamed to newName in its folder, replacing a file of that name in one rename;
// false when the rename failed (the item and the file of that name stay as they were).
bool RenameOver(fw::FolderItem& item, const std::string& newName);
// The key of the file a transfer brings, whichever road and tab runs it: the folded path of
// its final name (its ".tmp" dropped); empty for nil.
std::string FileKey(const fw::FolderItem& file);
// The name less a final ".tmp" (letter case ignored); empty when it has none.
std::string WithoutTmp(const std::string& name);
// The file's first maxBytes bytes (all of them for -1); empty when it cannot be read, and,
// for all of them, when it is longer than a picture file may be (fw::Picture::kMaxFileBytes).
std::string FileBytes(const fw::FolderItem& file, int64_t maxBytes = -1);
// Whether the picture the file's header describes fits in maxPixels; a file whose size
// the header does not tell passes. A refusal is logged once, here.
bool WithinBudget(const fw::FolderItem& file, int64_t maxPixels);
// Still pictures as the room draws them: PNG, JPEG, GIF's first frame, BMP, ICO and
// still WebP; an animated WebP gives a blank picture of its canvas size. None for a
// file that is missing or does not decode, or a picture over the pixel limit. A picture
// whose header claims more than maxPixels is refused before it is decoded, with one line
// in the debug log.
std::shared_ptr<MyPicture> LoadMyPictureSmart(const fw::FolderItem& file,
                                              int64_t maxPixels = PictureProbe::kPicturePixels);

}  // namespace MediaFolders
