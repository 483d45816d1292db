#pragma once
// A data folder of its own for room media tests, with the media hooks reset around each
// test, and small files of chosen bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GlobalsHelpers.h"
#include "room/media/MediaPreload.h"
#include "room/media/RoomMediaHooks.h"
#include "room/TheRoom.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "tests/support/TestEnv.h"

namespace kc_test {

struct MediaFolderScope {
  std::filesystem::path root;
  fw::FolderItem saved;
  explicit MediaFolderScope(const std::string& name) : root(FreshFolder(name)), saved(Globals::App.UserSupport) {
    Globals::App.UserSupport = fw::FolderItem(root.string());
    RoomMediaHooks::Current() = RoomMediaHooks();
    RoomMedia::soundstopped = false;
    MediaPreload::Reset();
  }
  ~MediaFolderScope() {
    Globals::App.UserSupport = saved;
    RoomMediaHooks::Current() = RoomMediaHooks();
    RoomMedia::soundstopped = false;
    MediaPreload::Reset();
  }
  // Media/<parts...>/name holding bytes, folders made on the way.
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& bytes) const {
    const auto path = root / "Media" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path Path(const std::filesystem::path& relative) const { return root / "Media" / relative; }
};

// Spot 1 of the room showing picture 1, the record of that name, waiting for its file.
inline void AddSpotPicture(TheRoom& room, const std::string& name) {
  auto record = std::make_shared<PictureInfo>();
  record->id = 1;
  record->name = record->fullname = name;
  room.PICTURES.push_back(record);
  auto spot = std::make_shared<DoorInfo>();
  spot->parentroom = &room;
  spot->id = 1;
  spot->AddStatePic(1, 0, 0, false);
  room.door.push_back(spot);
}

// The same, with the file loaded as its picture.
inline void LoadSpotPicture(TheRoom& room, const std::string& name, const fw::FolderItem& file) {
  AddSpotPicture(room, name);
  room.LoadDoorPic(file, false);
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kc_test
