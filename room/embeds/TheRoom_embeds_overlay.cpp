// The composition overlay: after a room paint, what stands in front of each live web
// embed is drawn into a transparent room-size picture that the embed's overlay canvas
// shows over the page; a canvas with nothing over its embed is hidden, so the page gets
// its clicks.
#include <cmath>

#include <algorithm>
#include <array>

#include "core/Globals.h"
#include "core/PerfLog.h"
#include "graphics/MyGraphics.h"
#include "graphics/PicturePlus.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/embeds/WebViewService.h"
#include "room/model/RoomViewState.h"
#include "room/paint/PaintHooks.h"

namespace {
void ovlLog(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::FromInteger(65280)); }
void diagLog(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::FromInteger(35020)); }
const char* yesNo(bool v) { return v ? "True" : "False"; }
std::string num(int64_t v) { return std::to_string(v); }

// The composition overlays run while this is on ("~webcomp on" / "~webcomp off").
bool compositionOn() { return WebViewService::Get().CompositionMode(); }
}  // namespace

void PaintHooks::RenderCompositionOverlay(TheRoom& room) { room.RenderCompositionOverlay(); }
void PaintHooks::RefreshSeeThroughEmbeds(TheRoom& room) { room.RefreshSeeThroughEmbeds(); }

// One counter for the whole program, not one per room, so the pause between diagnostic dumps holds
// across all rooms. The reference lets the caller both read and set it.
int64_t& TheRoom::LastOverlayDiagTicks() {
  static int64_t ticks = 0;
  return ticks;
}

// Passes start at least 80 ms apart. A call that comes sooner draws nothing itself but arms a
// one-shot timer that calls back here, so the last change of a burst still reaches the canvases.
// Closed embeds are released before the early returns, so that happens even with composition off.
void TheRoom::RenderCompositionOverlay() {
  ReleaseClosedEmbedPictures();
  if (!compositionOn() || !CurrentBG) return;
  const double since = fw::Microseconds() - mLastCompMicros;
  if (since < 80000) {
    if (!mCompTrailing) {
      mCompTrailing = std::make_unique<fw::Timer>();
      mCompTrailing->Action = [this](fw::Timer&) { RenderCompositionOverlay(); };
    }
    // A timer already running is left alone. Restarting it on each call would let a steady run of
    // paints push the trailing pass back.
    if (mCompTrailing->RunMode() == fw::Timer::Mode::Off) {
      // The division drops the fraction and the added 1 makes up for it, so the period ends no
      // earlier than the 80 ms. With since = 30000 the rest is 50000 microseconds, giving 51 ms.
      mCompTrailing->SetPeriod(std::max<int64_t>(1, int64_t((80000 - since) / 1000) + 1));
      mCompTrailing->SetRunMode(fw::Timer::Mode::Single);
    }
    return;
  }
  // This pass shows the current state, so a trailing pass still waiting has nothing left to do.
  if (mCompTrailing) mCompTrailing->SetRunMode(fw::Timer::Mode::Off);
  mLastCompMicros = fw::Microseconds();
  const auto spots = door;  // a canvas painting at once must not see the list change under the pass
  int64_t live = 0;
  for (const auto& d : spots) live += d && d->WebViewLive();
  int64_t& lastDiag = LastOverlayDiagTicks();
  if (live >= 2 && fw::Ticks() - lastDiag > 180) {
    std::vector<std::shared_ptr<DoorInfo>> embeds;
    for (const auto& d : spots)
      if (d && d->WebViewLive()) embeds.push_back(d);
    for (size_t i = 0; i < spots.size(); ++i) {
      const auto& d = spots[i];
      if (!d || !d->WebViewLive()) continue;
      // The raw layer is logged here, while the drawing uses EmbedLayer, which clamps it to 0..3.
      const int64_t layer = d->embedLayerOverride >= 0 ? int64_t(d->embedLayerOverride) : int64_t(d->drawlayer);
      diagLog("[OVL] emb h=" + num(d->webViewHandle) + " idx=" + num(int64_t(i)) + " L=" + num(layer) + " box=(" +
              num(d->LeftEdge) + "," + num(d->TopEdge) + "," + num(d->RightEdge) + "," + num(d->BottomEdge) +
              ") transp=" + yesNo(d->webViewTransparent));
    }
    for (const auto& u : userLayered) {
      if (!u) continue;
      int64_t shown = 0;
      for (const auto& p : u->props) shown += p && p->PROP;
      std::string over;
      for (const auto& d : embeds)
        if (d->LeftEdge <= u->x && u->x <= d->RightEdge && d->TopEdge <= u->y && u->y <= d->BottomEdge)
          over += (over.empty() ? "" : " ") + num(d->webViewHandle);
      diagLog("[OVL] usr " + u->name + " @(" + num(u->x) + "," + num(u->y) + ") props=" + num(shown) + "/" +
              num(int64_t(u->props.size())) + " muted=" + yesNo(u->propmuted) + " overEmb=[" + over + "]");
    }
    lastDiag = fw::Ticks();
  }
  for (size_t i = 0; i < spots.size(); ++i) {
    const auto& d = spots[i];
    if (d && d->WebViewLive()) RenderOneCompositionEmbed(d, d->webViewHandle, int64_t(i));
  }
}

// A slot whose embed has closed keeps no picture, and with no embed open neither does the
// room: a room that opened and closed embeds would else hold their pictures for good.
void TheRoom::ReleaseClosedEmbedPictures() {
  // One flag per slot, and a slot is its handle less one: handle 1 marks live[0], handle 16
  // live[15]. The loop below indexes this array by mMacCompSlots, so that table must not grow past
  // 16 entries.
  std::array<bool, 16> live {};
  bool any = false;
  for (const auto& d : door)
    if (d && d->WebViewLive()) {
      any = true;
      if (d->webViewHandle >= 1 && d->webViewHandle <= int64_t(live.size())) live[size_t(d->webViewHandle - 1)] = true;
    }
  for (size_t slot = 0; slot < mMacCompSlots.size(); ++slot)
    if (!live[slot]) mMacCompSlots[slot] = {};
  if (!any) {
    mMacCompOverlayBuf.reset();
    mMacCompOverlay.reset();
  }
}

// Draws into the shared buffer what stands in front of one embed, keeps a copy for its slot, then
// shows or hides the slot's canvas. spotIndex must be the embed's place in door, since
// DoorInFrontOfEmbed settles equal layers by list order.
void TheRoom::RenderOneCompositionEmbed(const std::shared_ptr<DoorInfo>& d, int64_t handle, int64_t spotIndex) {
  if (!d || !CurrentBG) return;
  const int64_t E = EmbedLayer(*d);
  const int64_t W = CurrentBG->Width(), H = CurrentBG->Height();
  if (W <= 0 || H <= 0) return;
  PerfLog::OvCall();
  double t = fw::Microseconds();
  const int64_t slot = handle - 1;
  const bool inTable = slot >= 0 && slot < int64_t(mMacCompHadContent.size());
  const bool had = inTable && mMacCompHadContent[size_t(slot)];
  const bool has = CompEmbedHasContent(d.get());
  auto& svc = WebViewService::Get();
  // Only a visible canvas that is not enabled is hidden. An enabled one takes the clicks for its
  // embed, so it has to stay even with nothing to show.
  auto hideIdle = [&] {
    if (slot < 0) return;
    const auto c = svc.Overlay(slot);
    if (c.exists && c.visible && !c.enabled) {
      svc.SetOverlayVisible(slot, false);
      ovlLog("[MAC-OVL] Canvas slot=" + num(slot) + " set Visible=False (nothing over the embed; its clicks work again)");
    }
  };
  // When the content has just gone, has is false but had still true, and one more pass runs to
  // wipe the old drawing off the canvas. The next pass finds both false and hides it.
  if (!has && !had) {
    hideIdle();
    return;
  }

  // One drawing buffer for all the room's embeds, counted with the room's pictures: past the
  // room's budget nothing is drawn over its embeds.
  std::shared_ptr<fw::Picture> buf = mMacCompOverlayBuf;
  if (!buf || buf->Width() != W || buf->Height() != H) {
    // The room's references to the outgrown picture are dropped before a new one is made, so two
    // room-size buffers need not exist at once.
    mMacCompOverlayBuf.reset();
    if (mMacCompOverlay == buf) mMacCompOverlay.reset();
    buf.reset();
    if (!PicturePixelsFit(W * H, nullptr)) {
      hideIdle();
      return;
    }
    buf = fw::Picture::New(W, H, 32);
  } else {
    // The buffer is reused from embed to embed, so without clearing, the previous embed's drawing
    // would show over this one.
    buf->Graphics()->ClearRect(0, 0, double(W), double(H));
  }
  // Set only once there is a buffer. If the budget turned the pass away, the old value stays and
  // the wipe is still owed.
  if (inTable) mMacCompHadContent[size_t(slot)] = has;
  mMacCompOverlayBuf = buf;
  MyGraphics surface(buf->Graphics());
  fw::Graphics& g = *surface.NativeGraphics();
  g.SetTransparency(0);
  t = PerfLog::OvPhase(0, t);

  // From here the room is painted bottom to top, leaving out what lies below the embed. For E = 2
  // that means layer 2 spots later in the list than the embed, then bubbles, then layer 3 spots.
  // For E = 0 loose props, users and name tags come in too. DrawBelowEmbedLayers draws the other
  // side, so the layer tests in both must agree.
  DrawDoorLayerInto(g, 0, 0, spotIndex, true);
  if (E == 0) PaintLoosePropsMac(g);
  t = PerfLog::OvPhase(1, t);
  if (E == 0 && !hideUsers) PaintUsersMac(g, OccupantLook::kAsTheyAre);
  t = PerfLog::OvPhase(2, t);
  DrawDoorLayerInto(g, 1, 1, spotIndex, true);
  if (RoomViewState::Shared().showNames && !hideUsers && E <= 1) PaintNameTagsMac(g, &surface);
  DrawDoorLayerInto(g, 2, 2, spotIndex, true);
  if (E <= 2) {
    BubbleDraw how;
    how.tails = BubbleDraw::kOpaqueTails;
    how.thoughtDots = false;
    PaintBubblesMac(g, how);
  }
  DrawDoorLayerInto(g, 3, 3, spotIndex, true);
  DrawStatusBandNative(&g);
  PerfLog::OvPhase(3, t);

  mMacCompOverlay = buf;
  mMacCompOverlaySlot = slot;
  mMacCompOverlayOffsetX = d->LeftEdge;
  mMacCompOverlayOffsetY = d->TopEdge;
  // The copy has to be taken now, because the next embed's pass clears the shared buffer.
  if (inTable) KeepSlotDrawing(*d, slot, buf);

  if (slot < 0) return;
  const auto c = svc.Overlay(slot);
  if (!c.exists) return;
  // A canvas that would swallow clicks meant for the page is hidden, even though the room content
  // over the embed is then not seen.
  if (!c.enabled && svc.OverlayBlocksClicks(slot)) {
    if (c.visible) svc.SetOverlayVisible(slot, false);
    return;
  }
  if (!c.visible) {
    svc.SetOverlayVisible(slot, true);
    ovlLog("[MAC-OVL] Canvas slot=" + num(slot) + " set Visible=True bounds=(" + num(c.left) + "," + num(c.top) + ") " +
           num(c.width) + "x" + num(c.height));
  }
  svc.SetOverlayInputPassThrough(slot, !c.enabled);
  // Asked again, since the answer may differ now that the canvas is shown and pass-through is set.
  if (!c.enabled && svc.OverlayBlocksClicks(slot)) svc.SetOverlayVisible(slot, false);
  else if (inPaintEvent) svc.RefreshOverlay(slot);  // the slot keeps its own drawing till then
  else svc.RepaintOverlayNow(slot);
}

// The slot keeps what its canvas can show of the drawing, the embed's own rectangle, so a
// canvas that paints late still shows its own embed; past the room's budget it keeps none,
// and only the last drawn slot's canvas paints.
void TheRoom::KeepSlotDrawing(const DoorInfo& d, int64_t slot, const std::shared_ptr<fw::Picture>& drawing) {
  auto& own = mMacCompSlots[size_t(slot)];
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  EmbedPixelRect(d, drawing->Width(), drawing->Height(), left, top, right, bottom, 1.0);
  const int64_t w = right - left, h = bottom - top;
  if (!own.picture || own.picture->Width() != w || own.picture->Height() != h) {
    // Emptied before the budget check, so a refusal leaves no picture of the wrong size and
    // PaintCompositionOverlay falls back to the shared one.
    own = {};
    if (!PicturePixelsFit(w * h, nullptr)) return;
    own.picture = fw::Picture::New(w, h, 32);
  }
  // The copy is cut out by shifting the drawing. An embed at LeftEdge 100 gives left = 98, so the
  // drawing goes to x = -98 and offsetX is 2, the embed's edge within the copy.
  own.picture->Graphics()->ReplaceWithPicture(*drawing, double(-left), double(-top));
  own.offsetX = d.LeftEdge - left;
  own.offsetY = d.TopEdge - top;
}

// Returns false with g untouched when there is no drawing for this slot. The offsets are the
// embed's corner within the picture, so drawing at their negative puts that corner at the canvas's
// origin.
bool TheRoom::PaintCompositionOverlay(fw::Graphics& g, int64_t slot) {
  const std::string head = "[MAC-OVL] Paint slot=" + num(slot);
  std::shared_ptr<fw::Picture> pic;
  int64_t ox = 0, oy = 0;
  if (slot >= 0 && slot < int64_t(mMacCompSlots.size()) && mMacCompSlots[size_t(slot)].picture) {
    const auto& s = mMacCompSlots[size_t(slot)];
    pic = s.picture;
    ox = s.offsetX;
    oy = s.offsetY;
  } else if (mMacCompOverlaySlot != slot) {
    ovlLog(head + ": stored=" + num(mMacCompOverlaySlot) + " (wanted " + num(slot) + ") -> skip");
    return false;
  } else if (!mMacCompOverlay) {
    ovlLog(head + ": overlay nil -> skip");
    return false;
  } else {
    pic = mMacCompOverlay;
    ox = mMacCompOverlayOffsetX;
    oy = mMacCompOverlayOffsetY;
  }
  g.SetTransparency(0);
  const double z = double(zoom);
  if (z == 1.0) {
    g.DrawPicture(*pic, double(-ox), double(-oy));
  } else {
    g.DrawPicture(*pic, std::round(-double(ox) * z), std::round(-double(oy) * z), std::round(double(pic->Width()) * z),
                  std::round(double(pic->Height()) * z));
  }
  return true;
}

// Rounds outward and adds 2 pixels on each side, clipped to the given size. At scale 1.5, edges
// 101 and 201 become 149 and 304.
void TheRoom::EmbedPixelRect(const DoorInfo& d, int64_t maxWidth, int64_t maxHeight, int64_t& left, int64_t& top,
                             int64_t& right, int64_t& bottom, double scale) {
  left = std::max<int64_t>(0, int64_t(std::floor(double(d.LeftEdge) * scale)) - 2);
  top = std::max<int64_t>(0, int64_t(std::floor(double(d.TopEdge) * scale)) - 2);
  right = std::min<int64_t>(maxWidth, int64_t(std::ceil(double(d.RightEdge) * scale)) + 2);
  bottom = std::min<int64_t>(maxHeight, int64_t(std::ceil(double(d.BottomEdge) * scale)) + 2);
  // An embed wholly outside the picture, or with inverted edges, gets the whole area, so callers
  // never see an empty rectangle as long as the maximum sizes are positive.
  if (right <= left || bottom <= top) {
    left = top = 0;
    right = maxWidth;
    bottom = maxHeight;
  }
}
