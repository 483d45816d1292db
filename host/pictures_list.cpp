// The pictures a spot's states show, changed and read by scripts: ADDPIC, ADDPICNAME and
// INSERTPIC add a temporary state, REMOVEPIC takes one out, GETPICNAME reads a state's
// picture name. Changes stay in this client and wait while the room is authored.
#include "core/Globals.h"
#include "host/HostCommandFrame.h"
#include "host/KeldarPictureCommands.h"
#include "host/ScriptPictureAddresses.h"
#include "platform/files/AtomicSave.h"
#include "room/dispatch/RoomText.h"
#include "room/media/MediaFolders.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "script/engine/ZirnHostTokens.h"

using namespace HostFrame;

namespace {

// Room scripts come from servers, and each new picture record starts a download: past
// these, a script's additions do nothing.
constexpr size_t kMaxScriptStates = 256;
constexpr size_t kMaxPictureRecords = 4096;
constexpr int64_t kMaxCopiedPicture = int64_t(64) << 20;

std::shared_ptr<DoorInfo> spotOf(TheRoom* room, int64_t id) { return room ? room->RETURNdoorINDEX(id) : nullptr; }

bool hasRecord(const TheRoom& room, const std::string& text, bool byName) {
  for (const auto& p : room.PICTURES)
    if (RoomText::SameText(byName ? p->name : p->fullname, text)) return true;
  return false;
}

// Whether the spot may take one more state showing the picture of that key (its full
// name, or its name byName with the full name beside it); a refusal is said once a visit.
bool mayAdd(TheRoom& room, const DoorInfo& spot, const std::string& key, bool byName,
            const std::string& fullName = std::string()) {
  const std::string refusal = [&]() -> std::string {
    for (const std::string* name : {&key, byName ? &fullName : nullptr})
      if (name)
        if (std::string named = PictureInfo::NameRefusal(*name); !named.empty()) return named;
    if (spot.stateInfos.size() >= kMaxScriptStates)
      return "scripts may make " + std::to_string(kMaxScriptStates) + " states on one spot";
    if (!key.empty() && !hasRecord(room, key, byName) && room.PICTURES.size() >= kMaxPictureRecords)
      return "scripts may make " + std::to_string(kMaxPictureRecords) + " pictures in one room";
    return {};
  }();
  if (refusal.empty()) return true;
  room.RefuseOnce(refusal);
  return false;
}

// A file the user chose (SELECTFILE) is copied into the server's picture folder under its
// own name, so that the picture record names a media file as every other one does. Empty
// when it cannot be: not a plain file, too large, or no folder to hold it.
std::string copiedIntoMedia(const TheRoom& room, const fw::FolderItem& file) {
  const std::string name = file.Name();
  if (!file.Exists() || file.IsFolder() || file.IsAlias() || !MediaFolders::IsOneComponent(name) ||
      file.Length() > kMaxCopiedPicture || !MediaFolders::IsOneComponent(room.serverMedia))
    return {};
  fw::FolderItem pictures = MediaFolders::Sub(MediaFolders::Sub(MediaFolders::Root(), room.serverMedia), "Pictures");
  if (!pictures) return {};
  try {
    fw::SaveAtomically(pictures.Child(name), MediaFolders::FileBytes(file, kMaxCopiedPicture));
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLogCat(Globals::ZIRN, "[ZIRN] ADDPIC could not copy " + name + ": " + e.Message(),
                         fw::Color::RGB(204, 0, 0));
    return {};
  }
  return name;
}

const HostCommandRow kRows[] = {
    // picture spotid ADDPIC
    {"ADDPICCommand",
     [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       ZirnRef<ZirnToken> picture = c.stack->pop()->dereference();
       TheRoom* room = Room(c);
       auto spot = spotOf(room, id);
       if (!spot || room->isAuthoring()) return;
       std::string text;
       if (picture->tokenType() == ZirnConstants::FileType) {
         const auto& file = static_cast<FileToken&>(*picture).data;
         text = file ? copiedIntoMedia(*room, *file) : std::string();
         if (text.empty()) return;
       } else {
         text = picture->toString();
         // Compared with every picture's name and kept: it costs what any text a host
         // command takes costs.
         ZirnMemory::addReading(text.size(), ZirnMemory::kHostTextReading);
       }
       if (mayAdd(*room, *spot, text, false) && ScriptPictureAddresses::Admit(*room, text, "ADDPIC"))
         PictureInfo::AddPicture(*spot, text, true);
     }},
    // fullname name spotid ADDPICNAME
    {"ADDPICNAMECommand",
     [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       const std::string name = PopText(c);
       const std::string fullName = PopText(c);
       TheRoom* room = Room(c);
       auto spot = spotOf(room, id);
       if (!spot || room->isAuthoring()) return;
       if (mayAdd(*room, *spot, name, true, fullName) && ScriptPictureAddresses::Admit(*room, fullName, "ADDPICNAME"))
         PictureInfo::AddPicture(*spot, fullName, name, true);
     }},
    // picture position spotid INSERTPIC
    {"INSERTPICCommand",
     [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       const int64_t position = PopInt(c);
       const std::string text = PopText(c);
       TheRoom* room = Room(c);
       auto spot = spotOf(room, id);
       if (!spot || position < 0 || position > int64_t(spot->stateInfos.size()) || room->isAuthoring()) return;
       if (mayAdd(*room, *spot, text, false) && ScriptPictureAddresses::Admit(*room, text, "INSERTPIC"))
         PictureInfo::InsertPicture(*room, *spot, text, position, true);
     }},
    // position spotid REMOVEPIC
    {"REMOVEPICCommand",
     [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       const int64_t position = PopInt(c);
       TheRoom* room = Room(c);
       auto spot = spotOf(room, id);
       if (!spot || position < 0 || position >= int64_t(spot->stateInfos.size()) || room->isAuthoring()) return;
       PictureInfo::RemovePicture(*spot, position, true);
     }},
    // state spotid GETPICNAME
    {"GETPICNAMECommand",
     [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       const int64_t state = PopInt(c);
       TheRoom* room = Room(c);
       auto spot = spotOf(room, id);
       auto picture = spot ? room->RETURNdoorpicINDEX(*spot, state < 0 ? spot->state : state) : nullptr;
       PushText(c, picture ? picture->fullname : std::string());
     }},
};

}  // namespace

void KeldarPictureCommands::RegisterPictureListCommands() { HostFrame::Register(kRows); }
