#pragma once
// One picture record of a room: a picture that the room's spots can show through their
// states, which name it by id. Names compare with letter case ignored.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Picture.h"

class TheRoomModel;
class DoorInfo;

class PictureInfo {
public:
  virtual ~PictureInfo() = default;

  int64_t id { 1 };
  std::string name;       // the local media file name
  std::string fullname;   // the source: media file name, web address or local path
  int64_t transparency { -1 };
  std::shared_ptr<fw::Picture> image;
  bool loaded { false };
  std::string f;          // the file it was loaded from; empty for none
  bool hasAlpha { false };
  std::shared_ptr<fw::Picture> mAlphaNativePic;

  virtual std::shared_ptr<PictureInfo> clone() const;  // an unloaded copy
  virtual bool IDExists(const TheRoomModel& room) const;
  virtual std::shared_ptr<PictureInfo> NameExists(const TheRoomModel& room) const;
  virtual void RetrievePicture(DoorInfo& spot, int64_t stateIndex);
  virtual void SetUniqueID(const TheRoomModel& room, DoorInfo* spot);
  virtual void specialrequest(TheRoomModel& room);
  virtual std::shared_ptr<fw::Picture> AlphaNativePic();
  virtual void InvalidateAlpha() { mAlphaNativePic.reset(); }
  virtual void SetAlphaPicDirect(std::shared_ptr<fw::Picture> pic) { mAlphaNativePic = std::move(pic); }

  // Empty when the name may be taken, else the bound it passes, said to the user: the
  // media folder's name rule (MediaFolders::NameRefusal) for a picture.
  static std::string NameRefusal(const std::string& name);
  // Whether a picture's source is a local path (a colon and a backslash anywhere): such a
  // picture is looked for in the media folders only, never opened where it points nor asked for.
  static bool IsLocalPath(const std::string& source) { return source.find(":\\") != std::string::npos; }

  static std::shared_ptr<PictureInfo> GetPicInfo(TheRoomModel& room, const std::string& source);
  static std::shared_ptr<PictureInfo> GetPicInfo(TheRoomModel& room, const std::string& source,
                                                 const std::string& localName);
  static void AddPicture(DoorInfo& spot, const std::string& source, bool temporary);
  static void AddPicture(DoorInfo& spot, const std::string& source, const std::string& localName, bool temporary);
  static void InsertPicture(TheRoomModel& room, DoorInfo& spot, const std::string& source, int64_t index,
                            bool temporary);
  static void RemovePicture(DoorInfo& spot, int64_t index, bool repaint);
  static void CopyPictures(const TheRoomModel& room, const DoorInfo& spot);
  static void PastePictures(TheRoomModel& room, DoorInfo& spot);
  // The picture copy buffer shared by every tab.
  static std::vector<std::shared_ptr<PictureInfo>>& PictureCopy();

private:
  static void addState(DoorInfo& spot, const std::shared_ptr<PictureInfo>& record, bool temporary);
};
