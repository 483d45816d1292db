#pragma once
// Room media of one tab: the chat-road transfers, the spot media players, the background
// players, the not-found rate limit and the preload counters.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "room/media/KeldarFiler.h"
#include "room/media/MediaPlayer.h"

class HTTPFileManager;
class MyPicture;
namespace Globals {
struct ScriptHostLookups;
}

struct TheRoomStateMedia {
  std::vector<std::shared_ptr<KeldarFiler>> keldarfile;
  // Lower-cased key -> microsecond clock of the last not-found line allowed for it.
  std::unique_ptr<std::map<std::string, int64_t>> mRecentMissLog;

  std::vector<std::shared_ptr<MediaPlayer>> doorAnimations;
  std::vector<std::shared_ptr<MediaPlayer>> doorWebPAnimations;
  std::vector<std::shared_ptr<MediaPlayer>> doorWebPDecoders;
  std::vector<std::shared_ptr<MediaPlayer>> doorWebPCacheReaders;
  std::vector<std::shared_ptr<MediaPlayer>> doorVideoPlayers;

  std::shared_ptr<MediaPlayer> videoBGPlayer;
  std::shared_ptr<MediaPlayer> backgroundAnimation;
  std::shared_ptr<MediaPlayer> backgroundWebPAnimation;
  std::shared_ptr<MediaPlayer> backgroundWebPDecoder;
  std::shared_ptr<MediaPlayer> mWebPCacheReader;
  std::string mBgLoadedFor;

  // Names of spot GIFs freed while out of sight (lower-cased); none while empty.
  std::unique_ptr<std::set<std::string>> mFreedHiddenGifs;
  bool mHiddenGifCheckPending { false };

  // The server's default room scripts; made on the first request.
  std::shared_ptr<HTTPFileManager> defaultScriptLoader;

  int64_t mPreloadAsked { 0 };
  int64_t mPreloadPending { 0 };
  int64_t mPreloadOk { 0 };
  int64_t mPreloadFailed { 0 };
  bool mPreloadCheckArmed { false };

  // Fetches of each picture (lower-cased name) in this room visit, on either road and with
  // every retry: a picture that fails or never fits is not asked for without end.
  std::map<std::string, int64_t> mPictureFetches;
  uint64_t mMediaVisit { 0 };
  uint64_t mTabDownloads { 0 };  // the owner of the tab's own downloads; 0 until one is asked
  // The visit's pictures and sounds (folded names) that it found under way in the shared
  // queue and so did not ask for: one of them that another visit leaves goes on for this one.
  std::set<std::string> mJoinedDownloads;
  // What the tab found under way in another tab's transfer, or on another road, by the
  // file's key (MediaFolders::FileKey): asked for again as it was when that transfer ends
  // without the file.
  struct AwaitedMedium {
    fw::FolderItem target;
    bool background { false };
    std::string address;
    uint64_t owner { 0 };  // the visit, or the tab's own downloads, it was asked for
  };
  std::map<std::string, AwaitedMedium> mAwaitedMedia;
  size_t mPictureFetchBytes { 0 };  // the bytes of those names
  // The bounds said in the chat log, and the visit they were said in.
  std::set<std::string> mRefusalsSaid;
  int64_t mRefusalsVisit { -1 };
  // Said once a visit when a picture, a sound or a stream the room names would come from
  // this machine or a private network (RefuseOnce).
  static constexpr const char* kPrivateMediaRefusal = "media from a host on this machine or a private network";
  // The name look-ups of the streams the tab's rooms name, made on the first.
  std::shared_ptr<Globals::ScriptHostLookups> mStreamLookups;

  // Large still spot pictures decoded off the loop: the paths under way with the pixels
  // they hold in the room's budget, the pictures come back (handed on one a loop turn),
  // and the one being handed on now (its picture none when the decode failed).
  std::map<std::string, int64_t> mOffLoopDecodes;
  std::map<std::string, bool> mOffLoopFromNetwork;  // backgrounds: whether they were downloaded
  std::vector<std::pair<std::string, std::shared_ptr<MyPicture>>> mOffLoopDecoded;
  std::optional<std::pair<std::string, std::shared_ptr<MyPicture>>> mOffLoopTaken;
  bool mOffLoopDrainArmed { false };
  // Those waiting on a decode under way, by its key.
  std::map<std::string, std::vector<std::function<void(bool)>>> mOffLoopWaiters;
  // Expires with the room, so work coming back from another thread finds it gone.
  std::shared_ptr<char> mMediaLife { std::make_shared<char>() };
};
