#pragma once
// What the room view asks of parts of the program that are built beside or above it: the
// room's composed picture and overlays, room input, the paint tools and layout helper
// windows, the prop bag, the script host and the spots' web views. Each hook left empty
// does nothing and answers "no" (false, nil, -1), and none of the defaults throws, so
// the room view works with none of them. The owners install theirs at start-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class TheRoom;
class UserInfo;
class DoorInfo;
struct PropDragRecord;
namespace fw {
class Graphics;
class Picture;
}  // namespace fw

struct RoomViewHooks {
  // ---- room painting: the composed room picture (the room's bufferDbl) and its
  //      off-screen buffer's picture (its buffer), the download bar and the canvas tip
  std::function<std::shared_ptr<fw::Picture>(TheRoom&)> ComposedPicture;
  std::function<void(TheRoom&)> DropComposedPicture;  // bufferDbl = nil, made anew by the next composition
  std::function<std::shared_ptr<fw::Picture>(TheRoom&)> OffscreenPicture;
  std::function<void(TheRoom&, fw::Graphics&)> Downloadfileprogress;
  std::function<void(TheRoom&, fw::Graphics&, int64_t width, int64_t height)> PaintCanvasTip;

  // ---- paint tools window (only asked while its Draw item is ticked)
  std::function<bool()> TextToolOn, StampToolOn;
  std::function<void(fw::Graphics&, double zoom)> DrawTextGhost, DrawStampGhost;
  std::function<void()> HoverOff;

  // ---- room input: presses and drags in canvas pixels, moves and releases in room pixels
  std::function<bool(TheRoom&, int64_t x, int64_t y)> bgmousedown;
  std::function<void(TheRoom&, int64_t x, int64_t y)> bgmousedrag, BGmousemove, bgmouseup;
  std::function<void(TheRoom&, int64_t x, int64_t y)> MouseOverUser, MouseOverDoor;
  std::function<std::shared_ptr<UserInfo>(TheRoom&, int64_t x, int64_t y)> MouseOverUserINDEX;

  // ---- layout helper window
  std::function<void(TheRoom&, int64_t x, int64_t y)> LayoutAddPin;

  // ---- prop bag: an entry's id and checksum by index (absent: {0, 0})
  std::function<std::pair<int32_t, uint32_t>(int64_t index)> BagEntry;
  // Several bag props dropped on the own avatar; the drag as it was when dropped.
  std::function<bool(UserInfo& own, const PropDragRecord& drag)> WearDragged;
  std::function<void(TheRoom&, int64_t propId)> DONPROP;
  std::function<bool(int32_t id, uint32_t checksum, bool toCategory)> PropBagSaveFav;
  std::function<void()> updatepropwindow;
  std::function<void(const std::shared_ptr<fw::Picture>&)> makepasteprops;
  std::function<void(const std::string& path)> CreateAvatarFromFile;

  // ---- script host: fetches the address as the user's own script would with HTTPGET,
  //      the address handed over as a string value, never as script text
  std::function<void(TheRoom&, const std::string& address)> HTTPGET;

  // ---- web view layer and the spots' web embeds (the poll timer)
  struct SpotWeb {
    int64_t handle { -1 };           // the spot's view handle, slot + 1; -1: none
    double pageZoomApplied { 0 };    // the page zoom last set; 0: none yet
    bool roomBgDirty { false };      // the room picture behind a see-through page is out of date
  };
  std::function<SpotWeb(DoorInfo&)> WebState;
  std::function<bool(DoorInfo&)> RoomBgRefreshDue;
  std::function<void(DoorInfo&)> RefreshTransparentRoomBg;
  std::function<void(DoorInfo&, bool force)> applyWebPageZoom;
  std::function<double(int64_t handle)> GetZoomView;  // 0: no view, or the engine cannot tell

  // The hooks of the running program.
  static RoomViewHooks& Current() {
    static RoomViewHooks hooks;
    return hooks;
  }
};
