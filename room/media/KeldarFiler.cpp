#include "room/media/KeldarFiler.h"

#include <algorithm>
#include <unordered_map>

#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/MediaPreload.h"
#include "room/model/PictureInfo.h"
#include "room/session/SessionHooks.h"

namespace {
bool SameText(const std::string& a, const std::string& b) { return fw::String::Equals(a, b); }
std::string Last3(const std::string& s) { return s.size() >= 3 ? s.substr(s.size() - 3) : s; }

// The running chat-road transfers of every tab, by the file they write.
std::unordered_map<std::string, KeldarFiler*>& Running() {
  static std::unordered_map<std::string, KeldarFiler*> running;
  return running;
}
}  // namespace

KeldarFiler::~KeldarFiler() { Unregister(); }

KeldarFiler* KeldarFiler::Writing(const fw::FolderItem& file) {
  auto it = Running().find(MediaFolders::FileKey(file));
  return it == Running().end() ? nullptr : it->second;
}

void KeldarFiler::Register(const fw::FolderItem& file) {
  if (!mKey.empty()) return;
  mKey = MediaFolders::FileKey(file);
  if (!mKey.empty()) Running().emplace(mKey, this);
}

void KeldarFiler::Unregister() {
  if (mKey.empty()) return;
  auto it = Running().find(mKey);
  if (it != Running().end() && it->second == this) Running().erase(it);
  mKey.clear();
}

void KeldarFiler::RequestFile(const std::string& name, const fw::FolderItem& file) {
  fname = name;
  writeFile = file;
  closeup();
  Register(file);
  // The file is made empty and closed at once: a server that takes its time, or never
  // answers, holds none of the program's open files.
  mReceiving = false;
  try {
    if (writeFile.Exists()) writeFile.Delete();
    fw::BinaryStream::Create(writeFile, true)->Close();
    mReceiving = true;
  } catch (const fw::RuntimeException&) {
  }
  if (!mReceiving) {
    if (parentroom) parentroom->logmsg(Strings::unabletorequestfile() + " " + filename + ".");
    DownloadFileClose(true);
    return;
  }
  if (parentroom) parentroom->sendFileQuery(name);
}

void KeldarFiler::AddToFile(std::string_view data) {
  if (!mReceiving) return;
  if (size < 0 || size > kMaxFileSize || currentsize + int64_t(data.size()) > size) {
    // More than the server stated, or a size no room medium has: the transfer ends here.
    DownloadFileClose(true);
    return;
  }
  // Open for this chunk alone, so no transfer holds a file between two chunks.
  try {
    FileStream = fw::BinaryStream::Open(writeFile, true);
    FileStream->SetPosition(FileStream->Length());
    FileStream->Write(data);
    currentsize = FileStream->Length();
    FileStream->Close();
    FileStream.reset();
  } catch (const fw::RuntimeException&) {
    closeup();
    if (parentroom) parentroom->logmsg(Strings::unabletorequestfile() + " " + filename + ".");
    DownloadFileClose(true);
    return;
  }
  if (parentroom) parentroom->Downloadfileprogress(nullptr);
  if (size <= currentsize) {
    mReceiving = false;
    Finished();
  }
}

void KeldarFiler::Finished() {
  TheRoom* room = parentroom;
  fw::FolderItem file = writeFile;
  const std::string finalName = MediaFolders::WithoutTmp(file.Name());
  if (!finalName.empty() && !MediaFolders::RenameOver(file, finalName)) {
    // The picture of that name, if any, stays as it was.
    if (room) room->logmsg(Strings::unabletorequestfile() + " " + filename + ".");
    DownloadFileClose(true);
    return;
  }
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  fw::FolderItem parent = file.Parent();
  if (!parent || !SameText(parent.Name(), "Pictures")) {
    for (TheRoom* tab : tabs.Rooms())
      if (tab && tabs.IsCurrentRoom(*tab)) tab->playsound(file.Name(), false, false, true);
  } else {
    fw::FolderItem mediaFolder = parent.Parent();
    const std::string media = mediaFolder ? mediaFolder.Name() : std::string();
    std::vector<TheRoom*> rooms = tabs.Rooms();
    if (room && std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.insert(rooms.begin(), room);
    for (TheRoom* tab : rooms) {
      if (!tab || !SameText(tab->serverMedia, media)) continue;
      // The server's icon goes on its tabs, as when it comes over HTTP.
      if (SameText(file.Name(), "favicon.ico")) tab->LoadFavIcon(file);
      if (SameText(tab->ROOMINFObgname, file.Name()) && (TheRoom::IsVideoFile(file) || !tab->DecodeOffLoop(file, true, true)))
        tab->LoadBackgroundPic(tab->LoadRoomPicture(file, true), true, file);
      const bool spotPicture = std::any_of(tab->PICTURES.begin(), tab->PICTURES.end(),
                                           [&](const auto& p) { return p && SameText(p->name, file.Name()); });
      if (spotPicture) tab->LoadDoorPic(file, true);
    }
  }
  if (room) room->logmsg(Strings::receivedfile() + " " + file.Name());
  writeFile = file;
  DownloadFileClose(false);
}

void KeldarFiler::retry() {
  closeup();
  const std::string fe = Last3(fname), we = Last3(filename);
  if (SameText(fe, "png")) {
    RequestFile(fname.substr(0, fname.size() - 3) + "jpg", writeFile);
    return;
  }
  if (!SameText(fe, we) && !SameText(we, "png")) {
    RequestFile(filename, writeFile);
    return;
  }
  const std::string key = fw::String::Lowercase(filename);
  if (key != "favicon.ico" && parentroom && parentroom->ShouldLogImageMiss(key))
    parentroom->logmsg(Strings::file() + " " + filename + " " + Strings::wasnotfound());
  DownloadFileClose(true);
}

void KeldarFiler::closeup() {
  if (FileStream && !FileStream->IsClosed()) {
    try {
      FileStream->Close();
    } catch (const fw::RuntimeException&) {
    }
  }
  FileStream.reset();
}

void KeldarFiler::DownloadFileClose(bool deleteFile) {
  closeup();
  mReceiving = false;
  // A preload waiting for this file is settled by the chat road as by the HTTP road.
  bool quiet = false;
  if (writeFile)
    for (const auto& waiting : MediaPreload::Take(writeFile, quiet))
      waiting->PreloadFinished(!deleteFile && MediaPreload::ContentMatches(writeFile));
  if (deleteFile && writeFile && writeFile.Exists() && !writeFile.IsFolder()) writeFile.Delete();
  // The file is no longer under way: a tab that waited for it asks for it itself when it
  // did not come.
  Unregister();
  if (writeFile) TheRoom::MediumEnded(writeFile);
  TheRoom* room = parentroom;
  parentroom = nullptr;
  if (!room) return;
  auto& list = room->keldarfile;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& f) { return f.get() == this; });
  if (it != list.end()) {
    auto keep = *it;  // this record lives to the end of the call
    list.erase(it);
  }
}
