#pragma once
// The script host of one tab: runs the server's cached script, the spots' scripts and the
// user's own script for the room's events, keeps which kind of script runs (room or user,
// and for which spot), arms alarms, folds and colours script errors for the error window,
// and carries out what the host commands ask of the room.
//
// Edges:
// - Every handler runs to its end inside the call that raised its event; runs nest.
// - A nested run sets the script kind for itself only: the outer run's kind comes back
//   when it returns, so a user script called inside a room event never keeps room rights.
// - Dispatch to all spots walks a copy of the spot list taken before the first handler, and
//   holds each handler list, so handlers that remove spots or replace scripts are safe. The
//   walk ends when the room's visit ends under it (a box let the tab go on meanwhile).
// - After Destroy (the room's tear-down) every operation does nothing and answers 0 or "".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Color.h"
#include "platform/files/FolderItem.h"
#include "script/engine/ZirnEventHandlers.h"
#include "core/ScriptHosts.h"
#include "host/KeldarZirnManager.h"

class TheRoom;
class DoorInfo;
class ScriptDownloader;
class RoomScriptDownloader;
class CyborgScriptDownloader;
namespace fw {
class MouseCursor;
}

class KeldarController {
public:
  static constexpr int64_t kCachedSpot = -999999999;

  explicit KeldarController(TheRoom* room);
  ~KeldarController();
  KeldarController(const KeldarController&) = delete;
  KeldarController& operator=(const KeldarController&) = delete;

  // The controller of a room, made on first use.
  static KeldarController& Of(TheRoom& room);

  // ---- dispatch
  bool triggerEvent(int64_t spotId, ZirnTokenList& handler, const std::string& eventName);
  bool triggerCachedScript(const std::string& eventName);
  bool triggerHotspotEvent(DoorInfo& spot, const std::string& eventName);
  bool triggerHotspotEvent(int64_t spotId, const std::string& eventName);
  bool triggerHotspotEvents(const std::string& eventName);
  bool triggerCyborgEvent(const std::string& eventName);
  bool triggerEvents(const std::string& eventName);
  void executeScript(const std::string& text, bool semicolonComments);

  // The spot's parsed handlers (parsed from its script when first asked, or again when the
  // script changed), none when it has no script.
  std::shared_ptr<ZirnEventHandlers> SpotHandlers(DoorInfo& spot);
  // Whether the event runs a handler of the spot (one a script installed, or its script's).
  bool hasSpotHandler(DoorInfo& spot, const std::string& eventName) { return spotHandler(spot, eventName) != nullptr; }
  // The user's own script parsed on this tab's manager.
  std::shared_ptr<ZirnEventHandlers> parseCYBORG(const std::string& script);
  // The server's cached handlers (CACHESCRIPT); none until a script caches some.
  std::shared_ptr<ZirnEventHandlers> CachedZirnEvents;

  // ---- alarms
  // The list runs after ticks as spot spotId (ME); alarmSpot says which kind runs it: 0 the
  // user's own script, else a room script of that spot.
  void setScriptAlarm(ZirnTokenList& list, int64_t spotId, int64_t ticks) { setScriptAlarm(list, spotId, ticks, spotId); }
  void setScriptAlarm(ZirnTokenList& list, int64_t spotId, int64_t ticks, int64_t alarmSpot);
  void setSpotAlarm(bool roomKind, int64_t spotId, int64_t ticks);

  // ---- errors
  void logError(const std::string& text);
  // The error window's fold state is one for the program; tests start afresh.
  static void ResetErrorFold();

  // ---- life
  void ConnectReset();  // at connect: the cached handlers go
  void RoomCleared();   // entry to another room: every alarm goes
  // The tab has logged on: a move its NETGOTO made is over, and the visit it left, like any
  // other left, answers nothing more.
  void LoggedOn() { mMovedFromVisit = -1; }
  void Destroy();       // the room's tear-down

  // ---- host operations the commands call
  void SAY(const std::string& text);
  void LOCALMSG(const std::string& text);
  void LOGMSG(const std::string& text);
  void GLOBALMSG(const std::string& text);
  void ROOMMSG(const std::string& text);
  void PRIVATEMSG(int64_t target, const std::string& text);
  void GOTOROOM(int64_t roomId);
  void MACRO(int64_t slot);
  void LOCK(int64_t doorId);
  void SETLOC(int64_t spotId, int64_t x, int64_t y);
  void SETPICLOC(int64_t spotId, int64_t x, int64_t y);
  // ---- the room, spot, user and message commands' operations (host_ops.cpp)
  void SAYAT(const std::string& text, int64_t x, int64_t y);
  int64_t WHOME();
  std::string USERNAME();
  int64_t WHOCHAT();
  int64_t WHOTARGET();
  std::string WHONAME(int64_t userId);
  void SETSPOTNAME(int64_t spotId, const std::string& name);
  void SETSPOTSTATE(int64_t spotId, int64_t state);
  void SETSPOTSTATELOCAL(int64_t spotId, int64_t state);
  int64_t SPOTDEST(int64_t spotId);
  int64_t SPOTIDX(int64_t index);
  std::string SPOTNAME(int64_t spotId);
  void UNLOCK(int64_t doorId);
  void SETLOCLOCAL(int64_t spotId, int64_t x, int64_t y);
  void SETPICLOCLOCAL(int64_t spotId, int64_t x, int64_t y);
  void STATUSMSG(const std::string& text);
  void STATUSMSGEX(const std::string& text, const std::string& colour, int64_t seconds);
  void SUSRMSG(const std::string& text);
  void NETGOTO(const std::string& address);
  void GOTOURL(const std::string& address);
  void KILLUSER(int64_t userId);
  // The spot of that id, first from the list's start; none in a stale run.
  std::shared_ptr<DoorInfo> scanSpot(int64_t spotId);
  bool isShownRoom();   // the main window shows this tab
  bool isAuthoring();   // shown and the authoring mode is on
  // Whether a script may send the user to the address's host as written (not this machine,
  // not a private network).
  static bool ScriptHostAllowed(const std::string& address);
  // Runs go on a later turn of the loop once the address's host is found one a script may
  // reach from this tab: the host check, then every address its name resolves to, off the
  // loop, against this tab's chat server (Globals::CheckScriptHost). Refused, the crash ring
  // gets the refusal line under "SEC", and refused, when given, runs while the tab is still
  // on the visit that asked, shown or not. Neither happens once the tab is closed; go needs
  // the tab still shown and on the visit that asked (a late answer is dropped, said in the
  // debug log). With WaitLatest, an address asked while the tab's look-ups are full
  // waits for one to end, in place of any address waiting so (a page: the latest asked wins).
  void WhenHostAllowed(const std::string& address, const std::string& refusal,
                       std::function<void(KeldarController&)> go,
                       Globals::ScriptHostWhenFull whenFull = Globals::ScriptHostWhenFull::Refuse,
                       std::function<void(KeldarController&)> refused = nullptr);
  // The check a page this tab named meets before each address it goes on to (a redirect, a link):
  // the same rule, against this tab's chat server, the media host exempt when given; a refusal
  // goes to the crash ring under "SEC". Outlives the tab.
  std::function<void(const std::string& url, std::function<void(bool allowed)> done)> PageCheck(
      const std::string& mediaHost);
  // A move the room asked for and the program refused, said in the tab's chat log once a visit.
  void sayMoveRefused(const std::string& line);
  // This tab's name look-ups for those checks.
  std::shared_ptr<Globals::ScriptHostLookups> hostLookups { std::make_shared<Globals::ScriptHostLookups>() };

  // ---- worn props, loose props and the avatar's look (props_controller.cpp). Dressing
  //      always goes through the room's Setprops without the prop lock.
  int64_t getPropIdByName(const std::string& name);
  void DONPROP(int64_t propId);
  void DONPROP(const std::string& name);
  void DOFFPROP();
  void REMOVEPROP(int64_t propId);
  void REMOVEPROP(const std::string& name);
  void NAKED();
  void SETPROPS(std::vector<int64_t>& ids);  // keeps the first 9 of the caller's list
  int64_t TOPPROP();
  int64_t HASPROP(int64_t propId);
  int64_t HASPROP(const std::string& name);
  int64_t NBRUSERPROPS();
  int64_t USERPROP(int64_t position);  // counted from 1
  void ADDLOOSEPROP(int64_t propId, int64_t x, int64_t y);
  void ADDLOOSEPROP(const std::string& name, int64_t x, int64_t y);
  void DROPPROP(int64_t x, int64_t y);
  void CLEARLOOSEPROPS();
  void MOVELOOSEPROP(int64_t x, int64_t y, int64_t index);
  void REMOVELOOSEPROP(int64_t index);
  int64_t LOOSEPROP(int64_t index);
  int64_t LOOSEPROPIDX(int64_t propId);
  int64_t LOOSEPROPX(int64_t index);
  int64_t LOOSEPROPY(int64_t index);
  int64_t NBRLOOSEPROPS();
  void SHOWLOOSEPROPS();
  // The props the own avatar wears join the bag's current category (none while a prop
  // editor is open).
  void SAVEAVATAR();
  void HIDEAVATARS();
  void SHOWAVATARS();
  void SETCOLOR(int64_t colour);
  void SETFACE(int64_t face);
  void SETDECO(int64_t decorationId);

  // ---- the program-wide pen and drawing (pen_controller.cpp): strokes only leave as
  //      'draw' messages; the room paints what the server sends back
  void PENPOS(uint16_t x, uint16_t y);  // kept inside the room's background picture
  void DRAWLINE(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  void LINETO(int64_t dx, int64_t dy);
  void DRAWOVAL(int64_t x, int64_t y, int64_t w, int64_t h);
  void DRAWSTRING(int64_t x, int64_t y, const std::string& text);
  void CLEARPAINT();
  void UNDOPAINT();

  // ---- room sound and music (sound_controller.cpp)
  void PLAYSOUND(const std::string& name);
  void MIDIPLAY(const std::string& name);
  void MIDILOOP(int64_t count, const std::string& name);
  void MIDISTOP();

  // ---- media pictures from scripts (KeldarController_media.cpp)
  // The bytes become the picture file of that name in the room's server "Pictures" media
  // folder, and every open tab of the same room on the same media server shows it again.
  // A name that fails the script file name check is one SEC line, label first; a failed
  // write leaves the old file and the rooms as they were.
  void SaveMediaPicture(const std::string& label, const std::string& name, const std::string& data);
  // The file of a checked script name below the folder kind of the room's server media
  // folder, subfolders made part by part; nil when it cannot be had.
  static fw::FolderItem MediaFileFor(TheRoom& room, const std::string& name, const std::string& kind);

  // Whether the tab is still on the room visit given (TheRoom::roomVisit). A room's handlers
  // answer the events of their own visit only: an event's walk held over a box, and a run set
  // aside by one, stop once the tab has gone on to another room (or server) meanwhile.
  bool inVisit(int64_t visit) const;
  // Whether what the visit asked (a move, a page) may still act: the tab is on that visit, or
  // on the move it made; otherwise the one debug line saying it was dropped. shown: the
  // address as the line gives it.
  bool answersFor(int64_t visit, const std::string& shown) const;

  bool isRoomScript() const { return misRoomScript; }
  void setIsRoomScript(bool v) { misRoomScript = v; }

  TheRoom* parentroom;
  std::unique_ptr<KeldarZirnManager> scriptManager;
  bool misRoomScript { false };
  // NETGOTOs of this tab: the last asked, and the last whose check answered and went on.
  int64_t mNetgotoAsked { 0 }, mNetgotoAnswered { 0 };
  // The visit this tab's own NETGOTO took it from, while that move is under way (its goodbye
  // said, not yet logged on again): what the same visit asked may still answer in it.
  int64_t mMovedFromVisit { -1 };
  int64_t lastParsedSpotid { 0 };
  bool staleRun { false };
  int64_t staleSkips { 0 };
  bool cantEscape { false };
  // ---- script boxes (host/interface/ScriptModal): one open at a time in a tab; a room
  //      whose scripts keep opening them gets them answered at once for the visit
  int64_t modalBoxes { 0 };
  std::vector<int64_t> roomBoxTimesUs;
  int64_t roomBoxTimesVisit { -1 };  // the visit whose boxes roomBoxTimesUs holds
  int64_t boxesMutedVisit { -1 };
  // A manager torn down while a box of its run is open: the box's guard lets it go.
  std::shared_ptr<KeldarZirnManager> retiredManager;
  // The cursor the room's scripts chose for the room view; none until one does, and again
  // when another room is entered or the connection closes.
  std::shared_ptr<fw::MouseCursor> customCursor;

  // Sets the script kind for one run, or for what the user does in a window (never a room
  // script's), and puts the outer kind back after it.
  class KindScope {
  public:
    KindScope(KeldarController& c, bool room, int64_t spot)
        : c_(c), room_(c.misRoomScript), spot_(c.lastParsedSpotid) {
      c.misRoomScript = room;
      c.lastParsedSpotid = spot;
    }
    ~KindScope() {
      c_.misRoomScript = room_;
      c_.lastParsedSpotid = spot_;
    }
    KindScope(const KindScope&) = delete;
    KindScope& operator=(const KindScope&) = delete;

  private:
    KeldarController& c_;
    bool room_;
    int64_t spot_;
  };

  // Runs the room's own events of a stale run (a downloaded script of a room left that
  // moves the user, say) as ordinary runs: they belong to the room now shown and must find
  // its spots. The stale mode comes back when they return.
  class FreshRun {
  public:
    explicit FreshRun(KeldarController& kc) : kc_(kc), was_(kc.staleRun) { kc.staleRun = false; }
    ~FreshRun() { kc_.staleRun = was_; }
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;

  private:
    KeldarController& kc_;
    bool was_;
  };

  // ---- web transfers: one downloader per script kind, made on first use
  ScriptDownloader& initScriptLoader();
  std::shared_ptr<RoomScriptDownloader> ScriptLoader;
  std::shared_ptr<CyborgScriptDownloader> CyborgScriptLoader;
  // What the downloader of a kind reports of the answer under way (none: empty).
  struct DownloadState {
    std::string typemime;
    int64_t bytesDone { 0 };
    int64_t bytesLeft { 0 };
  };
  DownloadState download(bool roomKind) const;

private:
  // A room-script text that the server would take as a command line is not sent.
  bool blockedServerCommand(const char* what, const std::string& text);
  struct SpotScript {
    std::string script;
    std::shared_ptr<ZirnEventHandlers> handlers;
    // The last event asked of this spot and its handler: most events come again and again.
    std::string lastEvent;
    ZirnRef<ZirnTokenList> lastHandler;
  };
  SpotScript* spotEntry(DoorInfo& spot);
  ZirnTokenList* spotHandler(DoorInfo& spot, const std::string& eventName);
  std::unordered_map<const DoorInfo*, SpotScript> mSpotScripts;
};
