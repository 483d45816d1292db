// Room sounds: a plain name from the media cache (fetched when missing and allowed), or
// an address cached per server, or streamed when it names no sound file; an address only
// from the media host or a host out on the network.
#include <array>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/ScriptHosts.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "platform/loop/Loop.h"
#include "platform/media/MediaPlayer.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomMediaHooks.h"

namespace {
constexpr std::array<const char*, 12> kSoundKinds = {"mp3", "wav", "ogg", "aac", "m4a", "mid",
                                                     "midi", "flac", "aif", "aiff", "caf", "mp2"};

// Every player the tab starts is charged to its one budget of sound starts, whoever named the
// sound (a script's start comes charged already); past it the sound is not played, and that
// is said once a visit.
bool MayStart(TheRoom& room) {
  if (room.soundStartCharged || room.soundStarts.TryCharge()) return true;
  room.RefuseOnce("a room may start " + std::to_string(int64_t(TheRoom::kSoundStartsPerSecond)) + " sounds a second");
  return false;
}

// The sounds started by file: each ends the stream playing, so a stream whose host was
// still being looked up when one started is not started after it.
uint64_t soundsPlayed = 0;

void Play(const fw::FolderItem& file, int64_t volume, bool midi, const std::string& format, bool loop) {
  auto& h = RoomMediaHooks::Current();
  if (midi) {
    if (h.midiplay) h.midiplay(file, volume, loop);
  } else if (h.play) {
    ++soundsPlayed;
    h.play(file, volume, format, loop);
  }
}

void RefusePrivateHost(TheRoom& room, const std::string& url) {
  Globals::AppendCrashLog("SEC", "sound blocked private host: " + fw::CutUTF8(url, 96));
  room.RefuseOnce(TheRoom::kPrivateMediaRefusal);
}

// An address a room's scripts or a chat line name goes where a script's requests may: the
// media host, or a host out on the network (the media queue then holds each connection to
// the chat server's range).
bool HostAllowed(TheRoom& room, const std::string& url) {
  if (Globals::IsAllowedScriptHost(url, Globals::ScriptHostOf(room.serverhttp))) return true;
  RefusePrivateHost(room, url);
  return false;
}

// A failure while an address is played is logged with its own kind.
template <typename Fn>
void LoggingFailures(const std::string& url, Fn&& fn) {
  try {
    fn();
  } catch (const fw::OutOfBoundsException& e) {
    Globals::DebugLog("playsound URL OOB: url=" + url + " msg=" + e.Message(), fw::Color::RGB(255, 48, 48));
  } catch (const fw::NilObjectException& e) {
    Globals::DebugLog("playsound URL Nil: url=" + url + " msg=" + e.Message(), fw::Color::RGB(255, 48, 48));
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLog("playsound URL Exception: url=" + url + " class=" + e.TypeName() + " msg=" + e.Message(),
                      fw::Color::RGB(255, 48, 48));
  }
}

void StartStream(const std::string& url) {
  auto& h = RoomMediaHooks::Current();
  const int64_t volume = h.appVolume ? h.appVolume() : 0;
  if (volume > 0 && h.streamplay) LoggingFailures(url, [&] { h.streamplay(url, volume); });
}

// The player connects by itself, past the queue's rule. The media host and a number the
// host check let through start at once; a name is looked up first, and its stream starts
// only when none of its addresses is one the chat server's range keeps out, within the
// visit that named it and unless a sound has started since (which would have ended it).
// Only the latest stream waits for a look-up.
//
// The player looks the name up again itself: its look-ups of it meet the same rule, so that a
// name answering otherwise by then reaches nothing.
void PlayStream(TheRoom& room, const std::string& url) {
  const std::string host = Globals::ScriptHostOf(url), media = Globals::ScriptHostOf(room.serverhttp);
  if (host == media || Globals::AddressRange(host) != "invalid") {
    fw::MediaPlayer::HoldLookUpsOf("", nullptr);
    return StartStream(url);
  }
  if (!room.mStreamLookups) room.mStreamLookups = std::make_shared<Globals::ScriptHostLookups>();
  room.mStreamLookups->ForVisit(room.roomVisit);
  Globals::CheckScriptHost(
      url, media, room.ResolvedAddress(), room.mStreamLookups,
      [life = std::weak_ptr<char>(room.mMediaLife), at = &room, visit = room.roomVisit, played = soundsPlayed,
       url, host, chat = room.ResolvedAddress()](Globals::ScriptHostAnswer answer) {
        if (life.expired() || at->roomVisit != visit) return;
        if (answer == Globals::ScriptHostAnswer::Refused) return RefusePrivateHost(*at, url);
        if (answer != Globals::ScriptHostAnswer::Allowed || played != soundsPlayed) return;
        fw::MediaPlayer::HoldLookUpsOf(host, [chat, url](const std::string& address) {
          if (Globals::ScriptAddressAllowed(address, chat)) return true;
          // Asked on the resolver's thread: the line is written on the loop.
          fw::CallLater(0, [line = "stream refused at its look-up: " + fw::CutUTF8(url, 96) + " (" + address + ")"] {
            Globals::AppendCrashLog("SEC", line);
          });
          return false;
        });
        StartStream(url);
      },
      Globals::ScriptHostWhenFull::WaitLatest);
}
}  // namespace

void TheRoom::playsound(const std::string& name, bool loop, bool midi, bool download) {
  auto& h = RoomMediaHooks::Current();
  const int64_t volume = h.appVolume ? h.appVolume() : 0;
  if (volume <= 0) return;
  // Every sound a room names comes here (its scripts, its chat lines, a finished download):
  // a name past the media folder's bound is refused before anything looks for it, asks for
  // it, keeps it or logs it, and the refusal is said once a visit.
  if (RefusedMediaName(name, "sound")) return;
  if (name.find('/') != std::string::npos) {
    LoggingFailures(name, [&] {
      const std::string url = name.find("://") != std::string::npos ? name : serverhttp + name;
      // A relative name with no media address names no host: its file comes over the chat
      // connection, and the stream player opens nothing but web addresses.
      const bool hosted = url.find("://") != std::string::npos;
      if (hosted && !HostAllowed(*this, url)) return;
      std::string file = url.substr(url.rfind('/') + 1);
      if (auto q = file.find('?'); q != std::string::npos) file.resize(q);
      if (auto hash = file.find('#'); hash != std::string::npos) file.resize(hash);
      const auto dot = file.rfind('.');
      const std::string ext = dot == std::string::npos ? std::string() : fw::String::Lowercase(file.substr(dot + 1));
      if (std::find(kSoundKinds.begin(), kSoundKinds.end(), ext) == kSoundKinds.end()) {
        if (h.streamplay && MayStart(*this)) hosted ? PlayStream(*this, url) : StartStream(url);
        return;
      }
      std::string local = file;
      for (char& c : local)
        if (c == ':' || c == '\\' || c == '/') c = '_';
      if (RefusedMediaName(local, "sound")) return;  // the file it would be stored in
      fw::FolderItem sounds =
          MediaFolders::Sub(MediaFolders::Sub(MediaFolders::Root(), serverMedia.empty() ? "default" : serverMedia), "Sounds");
      fw::FolderItem target = sounds ? sounds.Child(local) : fw::FolderItem();
      if (!target) return;
      if (target.Exists() && target.Length() >= 1) {
        if (!MayStart(*this)) return;
        Play(target, volume, midi, midi ? std::string() : Globals::whatFormat(target), loop);
        return;
      }
      RoomMedia::soundstopped = false;
      DownloadKeldarFile(target, false, url);
    });
    return;
  }
  if (!MediaFolders::IsOneComponent(name)) return;
  fw::FolderItem media = MediaFolders::Root();
  fw::FolderItem shared = MediaFolders::Sub(media, "Sounds");
  if (!shared) return;
  fw::FolderItem found;
  for (const std::string& n : {name, name + ".wav"})
    if (fw::FolderItem f = shared.Child(n); f && f.Exists()) {
      found = f;
      break;
    }
  if (!found) {
    fw::FolderItem server = MediaFolders::Sub(MediaFolders::Sub(media, serverMedia, false), "Sounds", false);
    if (server)
      for (const std::string& n : {name, name + ".wav"})
        if (fw::FolderItem f = server.Child(n); f && f.Exists()) {
          found = f;
          break;
        }
  }
  if (found) {
    if (!MayStart(*this)) return;
    const std::string format = Globals::whatFormat(found);
    if (midi || format == "MID") Play(found, volume, true, format, loop);
    else Play(found, volume, false, format, false);
    return;
  }
  if (!download) return;
  // An empty server folder name has no folder of its own: nothing is fetched then.
  fw::FolderItem server = MediaFolders::Sub(MediaFolders::Sub(media, serverMedia), "Sounds");
  fw::FolderItem target = server ? server.Child(name) : fw::FolderItem();
  if (!target || target.Exists()) return;
  if (DownloadKeldarFile(target, false, serverhttp + target.Name())) RoomMedia::soundstopped = true;
}

void ChatHooks::playsound(TheRoom& room, const std::string& name, bool loop, bool midi, bool download) {
  room.playsound(name, loop, midi, download);
}

void ChatHooks::SoundStopped(bool stopped) { RoomMedia::soundstopped = stopped; }
