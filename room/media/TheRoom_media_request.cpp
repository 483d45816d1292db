// Where a room picture lives in the media cache, whether it is shown at once or fetched
// first, and the reload that throws the server's copies away and asks again.
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"

// Looks for the picture in the shared folder, then in the server's own, and either shows it or
// starts a download. Only a background can give true, from LoadBackgroundPic; false also covers a
// spot picture passed on to LoadDoorPic and a file still to be fetched.
bool TheRoom::RequestPicture(const std::string& filen, bool bg, const std::string& customurl) {
  // Every picture of a room comes here by its file name, wherever its full name came from.
  if (RefusedMediaName(filen, "picture")) return false;
  Globals::DebugLogCat(Globals::GFX,
                       "[PICFLOOD] RequestPicture filen=" + filen + " customurl=" + customurl +
                           " bg=" + (bg ? "True" : "False"),
                       fw::Color::RGB(0xFF, 0x88, 0));
  if (!MediaFolders::IsOneComponent(filen)) return false;
  fw::FolderItem shared = MediaFolders::Sub(MediaFolders::Root(), "Pictures");
  if (!shared) return false;
  fw::FolderItem file = shared.Child(filen);
  if (!file || !file.Exists()) file = RequestMediaDirectory(filen, "Pictures");
  if (!file) return false;
  // The name is appended as it stands, so serverhttp has to bring its own closing slash.
  const std::string url = !customurl.empty() ? customurl : serverhttp + filen;
  // An empty file counts as missing and is fetched again.
  if (!file.Exists() || file.Length() == 0) {
    // A picture the room names by a path of its own machine is the user's to put in the
    // media folder: the server's file of that name is another picture.
    if (!PictureInfo::IsLocalPath(customurl)) DownloadKeldarFile(file, bg, url);
    return false;
  }
  // The icon goes to the tab and bookmarks and is never loaded as a spot or background picture.
  if (fw::String::Equals(filen, "favicon.ico")) {
    LoadFavIcon(file);
    return false;
  }
  if (bg) {
    if (IsVideoFile(file)) return LoadBackgroundPic(nullptr, false, file);
    // When the decoding is taken on elsewhere there is no picture yet, hence false; otherwise it
    // is decoded right here.
    if (DecodeOffLoop(file, true, false)) return false;
    auto picture = LoadRoomPicture(file, true);
    if (picture && picture->Width >= 1) return LoadBackgroundPic(picture, false, file);
    return false;
  }
  LoadDoorPic(file, false);
  return false;
}

void TheRoom::RequestEntryBackground() {
  mBackgroundReadThisRead = ReceivingMessages();
  const bool shown = SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(*this);
  // False means no background was set by this call, so the room is painted without it, but only if
  // its tab is the one showing.
  if (!RequestPicture(ROOMINFObgname, true, customBGurl) && shown) PAINTROOMAtMostOncePerPeriod();
}

// Gives the place in the server's own folder, whether or not the file exists; the result is empty
// if the name is not a single path component or the folder can't be had.
fw::FolderItem TheRoom::RequestMediaDirectory(const std::string& filen, const std::string& subfolder) {
  if (!MediaFolders::IsOneComponent(filen)) return {};
  fw::FolderItem folder = MediaFolders::Sub(MediaFolders::Sub(MediaFolders::Root(), serverMedia), subfolder);
  return folder ? folder.Child(filen) : fw::FolderItem();
}

void TheRoom::ReloadMedia() {
  Globals::DebugLogCat(Globals::GFX,
                       "[PICFLOOD] ReloadMedia called \u2014 PICTURES count=" + std::to_string(PICTURES.size()),
                       fw::Color::RGB(0xFF, 0, 0x88));
  // Only the server's folder is emptied. Copies in the shared folder stay, and RequestPicture
  // finds those first.
  fw::FolderItem folder = MediaFolders::Sub(MediaFolders::Sub(MediaFolders::Root(false), serverMedia, false),
                                            "Pictures", false);
  if (backgroundAnimation) backgroundAnimation->parentroom = nullptr;
  backgroundAnimation.reset();
  if (backgroundWebPAnimation) backgroundWebPAnimation->parentroom = nullptr;
  backgroundWebPAnimation.reset();
  doorAnimations.clear();
  doorWebPAnimations.clear();
  doorWebPDecoders.clear();
  doorWebPCacheReaders.clear();
  doorVideoPlayers.clear();
  // Without a working login the copies are still dropped, but nothing is requested.
  const bool ask = !error && fullyloggedin;
  auto dropCopy = [&](const std::string& name) {
    if (!folder || !MediaFolders::IsOneComponent(name)) return;
    fw::FolderItem f = folder.Child(name);
    if (f && f.Exists() && !f.IsFolder()) f.Delete();
  };
  // Loops over a copy, so a change to PICTURES during a request can't upset the loop.
  const auto records = PICTURES;
  for (const auto& p : records) {
    if (!p) continue;
    p->image.reset();
    p->InvalidateAlpha();
    p->f.clear();
    p->loaded = false;
    // Must come before the request, which would otherwise find the old copy and show it instead of
    // downloading.
    dropCopy(p->name);
    // A web address is passed on as the source, and a local path so that RequestPicture knows not
    // to download. Any other full name becomes empty, which means serverhttp plus the file name.
    if (ask)
      RequestPicture(p->name, false,
                     StringUtils::isHTTPurl(p->fullname) || PictureInfo::IsLocalPath(p->fullname) ? p->fullname
                                                                                                    : std::string());
  }
  dropCopy(ROOMINFObgname);
  if (ask)
    RequestPicture(ROOMINFObgname, true, StringUtils::isHTTPurl(ROOMINFObgfullname) ? ROOMINFObgfullname : customBGurl);
  if (auto& update = RoomModelHooks::Current().UpdateEnvironment) update();
}
