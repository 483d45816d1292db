// Picture files that scripts store in the server's media folder (IMAGETOMEDIA, pictures a
// room script's web request received): written beside the old file and renamed over it,
// then shown again in every open tab of the same room.
#include <algorithm>

#include "core/Globals.h"
#include "core/ScriptFilename.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptMediaBudget.h"
#include "platform/base/String.h"
#include "platform/files/AtomicSave.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"

namespace {

// The open tabs in the same room of the same media server as this one, this one first.
std::vector<TheRoom*> tabsShowingRoom(TheRoom& room) {
  std::vector<TheRoom*> out {&room};
  for (TheRoom* other : SessionHooks::Get<SessionHooks::Tabs>().Rooms())
    if (other && other != &room && other->serverMedia == room.serverMedia && other->ROOMINFOid == room.ROOMINFOid)
      out.push_back(other);
  return out;
}

// The room lets go of its picture of that name, so that the new file is loaded afresh:
// the spots showing it are marked for repaint and its players stop, its GIF player with them.
void forgetPicture(TheRoom& room, const std::string& name) {
  for (const auto& record : std::vector(room.PICTURES)) {
    if (!record || !fw::String::Equals(record->name, name)) continue;
    for (const auto& spot : std::vector(room.door)) {
      auto state = spot ? spot->getStateInfo() : nullptr;
      if (state && state->picId == record->id) spot->PictureDrawprep(record, false);
    }
    room.StopSpotMediaNamed(record->name);
    // The GIF player of the old file goes too: kept, it would stand for the name and the
    // new file's frames would never play.
    if (auto& drop = RoomModelHooks::Current().RemoveAnimationsShowing; drop && record->image) drop(room, record->image);
    record->image.reset();
    record->InvalidateAlpha();
    record->f.clear();
    record->loaded = false;
  }
}

}  // namespace

fw::FolderItem KeldarController::MediaFileFor(TheRoom& room, const std::string& name, const std::string& kind) {
  if (!Globals::ValidateScriptFilename(name) || !MediaFolders::IsOneComponent(room.serverMedia)) return {};
  fw::FolderItem at = MediaFolders::Sub(MediaFolders::Sub(MediaFolders::Root(), room.serverMedia), kind);
  std::vector<std::string> parts = fw::String::Split(fw::String::ReplaceAllB(name, "\\", "/"), "/", true);
  for (size_t i = 0; at && i + 1 < parts.size(); ++i) at = MediaFolders::Sub(at, parts[i]);
  return at && !parts.empty() ? at.Child(parts.back()) : fw::FolderItem();
}

void KeldarController::SaveMediaPicture(const std::string& label, const std::string& name, const std::string& data) {
  if (!Globals::ValidateScriptFilename(name)) {
    Globals::AppendCrashLog("SEC", label + " rejected filename: " + fw::String::Left(name, 64));
    return;
  }
  if (!parentroom) return;
  fw::FolderItem file = HostHooks::Get().MediaFile(*parentroom, name, "Pictures");
  std::string failure = file ? std::string() : "no media folder";
  if (failure.empty() && !ScriptMediaBudget::Admit(*parentroom, file, int64_t(data.size()), label)) return;
  if (failure.empty()) {
    try {
      fw::SaveAtomically(file, data);
    } catch (const fw::RuntimeException& e) {
      failure = e.Message();
    }
  }
  if (!failure.empty()) {
    Globals::DebugLogCat(Globals::ZIRN, "[ZIRN] " + label + " could not write " + name + ": " + failure,
                         fw::Color::RGB(204, 0, 0));
    return;
  }
  const std::vector<TheRoom*> rooms = tabsShowingRoom(*parentroom);
  for (TheRoom* room : rooms) forgetPicture(*room, file.Name());
  for (TheRoom* room : rooms) room->LoadDoorPic(file, true);
  if (parentroom) parentroom->PAINTROOMAtMostOncePerPeriod();
}
