// The room view laid out for the shown room at its zoom and the window's size: the room
// canvas at the room's display size, the snap of the window to the room when asked for,
// the two scroll bars over a room larger than the view, their themed skins, and the
// frame around the chat field.
#include <algorithm>

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/fit/ScrollMath.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"

namespace {
fw::Color themeColor(const char* slot) { return Theme::GetColor(slot); }

ScrollMath::Range rangeOf(const fw::RangeControl& bar) {
  return {double(bar.Minimum()), double(bar.Maximum()), double(bar.PageStep()), double(bar.Value())};
}

template <class C>
void setVisible(C& c, bool shown) {
  if (c.Visible() != shown) c.SetVisible(shown);
}
}  // namespace

void Main::Resizer(bool userSized, bool withScrollBars, bool forceSnap) {
  // The snap lets the loop run, and a resize event it handles may lay out again: only the
  // outermost relayout clears the busy flag and the snap guard.
  ++mResizerDepth;
  struct Leave {
    Main& w;
    ~Leave() {
      if (--w.mResizerDepth == 0) {
        w.fuckerSnatch = false;
        w.interfaceBusy = false;
      }
    }
  } leave {*this};
  interfaceBusy = true;
  auto snap = ViewSnapWindowtoRoomSize();
  const bool snapWanted = snap && snap->Checked() && !Pref::Maximized && !userSized;
  const int64_t dispW = roomDisplayWidth(), dispH = roomDisplayHeight();
  if (!userSized) fuckerSnatch = true;
  auto view = ChatEnvironment1();
  auto people = population();
  auto status = StaticText2();
  auto field = TextField2();
  const bool chatHidden = snapWanted && view && view->bg && dispH != view->bg->Height();
  if (chatHidden) {
    if (people) people->SetVisible(false);
    if (status) status->SetVisible(false);
    if (field) field->SetVisible(false);
  }
  if (view && view->bg && dispW > 0 && dispH > 0) view->bg->SetBounds(view->bg->Left(), view->bg->Top(), dispW, dispH);
  if (view) {
    auto strip = CustomTabPanelTabs1();
    view->SetTop((strip ? strip->Height() : 0) + ToolbarHeight());
  }
  if (snapWanted && currentroom) SnapWindowSize(forceSnap);
  if (withScrollBars) SetScrollBars();
  if (view && view->bg) view->SetEnvoLocation(view->bg->Left(), view->bg->Top(), userSized);
  if (withScrollBars) SetScrollBars();
  if (chatHidden) {
    if (!Pref::chatBarCompact) {
      if (people) people->SetVisible(true);
      if (status) status->SetVisible(true);
    }
    if (field) {
      field->SetVisible(true);
      FocusChatField();
    }
  }
  if (field) {
    const int64_t fieldTop = field->Top(), fieldH = field->Height();
    for (const auto& button : {btnEmojiPicker(), btnTranslate(), btnGroupPM(), btnWhisperPill()})
      if (button) {
        const int64_t top = fieldTop + (fieldH - button->Height()) / 2;
        if (button->Top() != top) button->SetTop(top);
      }
  }
  RepairChatBarIfLost();
}

void Main::SetScrollBars() {
  // Busy while the bars and the room view change; on every way out, an exception too, the
  // flag is as it was found, so a layout pass around this keeps its own and a call alone
  // does not leave the room view unpainted.
  struct Busy {
    bool& flag;
    const bool was;
    ~Busy() { flag = was; }
  } busy {interfaceBusy, interfaceBusy};
  interfaceBusy = true;
  auto view = ChatEnvironment1();
  auto v = vBar(), h = hBar();
  if (!view || !view->bg || !v || !h) return;
  auto strip = CustomTabPanelTabs1();
  const int64_t T = ToolbarHeight() + (strip ? strip->Height() : 0);
  ScrollMath::BarsIn in;
  in.W = Width();
  in.A = Height() - T - ChatBoxAreaNeeded();
  in.Rw = view->bg->Width();
  in.Rh = view->bg->Height();
  in.hidden = Pref::hideRoomScrollbars;
  in.vBarWidth = v->Width();
  in.hBarHeight = h->Height();
  in.vVisible = v->Visible();
  in.hVisible = h->Visible();
  in.containerH = view->Height();
  const ScrollMath::BarsOut out = ScrollMath::Bars(in);
  h->SetMaximum(out.hMax);
  h->SetPageStep(out.hPage);
  v->SetMaximum(out.vMax);
  v->SetPageStep(out.vPage);
  if (in.hidden) {
    setVisible(*v, false);
    setVisible(*h, false);
    view->SetBounds(view->Left(), view->Top(), out.containerW, out.containerH);
  } else {
    if (!out.vShow) {
      setVisible(*v, false);
      view->SetWidth(out.containerW);
    } else {
      view->SetWidth(out.containerW);
      if (v->Top() != view->Top()) v->SetTop(view->Top());
      if (v->Left() != in.W - v->Width()) v->SetLeft(in.W - v->Width());
      setVisible(*v, true);
    }
    if (!out.hShow) {
      setVisible(*h, false);
      view->SetHeight(out.containerH);
    } else {
      view->SetHeight(out.containerH);
      if (h->Top() != view->Top() + view->Height()) h->SetTop(view->Top() + view->Height());
      if (h->Left() != 0) h->SetLeft(0);
      setVisible(*h, true);
    }
  }
  h->SetWidth(view->Width());
  v->SetHeight(view->Height());
  SyncScrollSkins(true);
}

void Main::vBar_ValueChanged(fw::RangeControl& bar) {
  if (auto skin = vBarSkin(); skin && skin->Visible()) skin->Invalidate(false);
  auto view = ChatEnvironment1();
  if (view && view->bg) view->bg->SetTop(-bar.Value());
  if (!mBandText.empty() && Pref::chatBarCompact && currentroom) currentroom->RepaintWhole();
  if (view) view->RepositionWebEmbeds();
}

void Main::hBar_ValueChanged(fw::RangeControl& bar) {
  if (auto skin = hBarSkin(); skin && skin->Visible()) skin->Invalidate(false);
  auto view = ChatEnvironment1();
  if (view && view->bg) view->bg->SetLeft(-bar.Value());
  if (!mBandText.empty() && Pref::chatBarCompact && currentroom) currentroom->RepaintWhole();
  if (view) view->RepositionWebEmbeds();
}

void Main::ApplyScrollbarPref() {
  if (!currentroom) return;
  Resizer(false, true, false);
  UpdateEnvironment();
}

void Main::EndLiveResize() {
  LiveResizing = false;
  if (!IsClosed() && currentroom) UpdateEnvironment();
}

// ---- the themed skins ----

void Main::SyncScrollSkins(bool force) {
  SyncOneSkin(vBarSkin().get(), vBar().get(), force);
  SyncOneSkin(hBarSkin().get(), hBar().get(), force);
}

void Main::SyncOneSkin(fw::Canvas* skin, fw::ScrollBar* bar, bool force) {
  if (!skin || !bar) return;
  bool copied = false;
  if (skin->Left() != bar->Left()) skin->SetLeft(bar->Left()), copied = true;
  if (skin->Top() != bar->Top()) skin->SetTop(bar->Top()), copied = true;
  if (skin->Width() != bar->Width()) skin->SetWidth(bar->Width()), copied = true;
  if (skin->Height() != bar->Height()) skin->SetHeight(bar->Height()), copied = true;
  if (skin->Visible() != bar->Visible()) skin->SetVisible(bar->Visible()), copied = true;
  if ((copied || force) && skin->Visible()) skin->Invalidate(false);
}

void Main::DrawScrollSkin(fw::Graphics& g, const fw::ScrollBar& bar, bool vertical, bool hover, bool dragging) {
  const double w = g.Width(), h = g.Height();
  const fw::Color border = themeColor("border");
  g.SetForeColor(themeColor("bg_window"));
  g.FillRect(0, 0, w, h);
  g.SetForeColor(border);
  if (vertical) g.FillRect(0, 0, 1, h);
  else g.FillRect(0, 0, w, 1);
  const auto thumb = ScrollMath::SkinThumb(rangeOf(bar), vertical ? h : w);
  if (!thumb) return;
  g.SetForeColor(dragging ? themeColor("accent") : hover ? themeColor("text_secondary") : border);
  if (vertical) {
    const double t = std::min(8.0, w - 6);
    g.FillRoundRect((w - t) / 2 + 0.5, 2 + thumb->position, t, std::max(4.0, thumb->length - 4), t, t);
  } else {
    const double t = std::min(8.0, h - 6);
    g.FillRoundRect(2 + thumb->position, (h - t) / 2 + 0.5, std::max(4.0, thumb->length - 4), t, t, t);
  }
}

bool Main::SkinMouseDown(fw::ScrollBar& bar, int64_t kind, double position, double trackLength) {
  const ScrollMath::Press press = ScrollMath::SkinPress(rangeOf(bar), position, trackLength);
  if (press.drag) {
    mSkinDrag = kind;
    mSkinDragOffset = press.dragOffset;
  } else if (press.newValue) {
    bar.SetValue(*press.newValue);
  }
  return true;
}

void Main::SkinMouseDrag(fw::ScrollBar& bar, double position, double trackLength) {
  if (auto v = ScrollMath::SkinDrag(rangeOf(bar), position, mSkinDragOffset, trackLength)) bar.SetValue(*v);
}

void Main::BindScrollSkin(fw::Canvas& skin, int64_t kind) {
  const bool vertical = kind == 1;
  auto barOf = [this, vertical]() { return vertical ? vBar() : hBar(); };
  auto track = [vertical](fw::Canvas& c) { return double(vertical ? c.Height() : c.Width()); };
  skin.OnPaint = [this, barOf, vertical, kind](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    if (auto bar = barOf()) DrawScrollSkin(g, *bar, vertical, mSkinHover == kind, mSkinDrag == kind);
  };
  skin.OnMouseDown = [this, barOf, track, vertical, kind](fw::Canvas& c, int64_t x, int64_t y) {
    auto bar = barOf();
    return bar ? SkinMouseDown(*bar, kind, double(vertical ? y : x), track(c)) : true;
  };
  skin.OnMouseDrag = [this, barOf, track, vertical, kind](fw::Canvas& c, int64_t x, int64_t y) {
    if (mSkinDrag != kind) return;
    if (auto bar = barOf()) SkinMouseDrag(*bar, double(vertical ? y : x), track(c));
  };
  skin.OnMouseUp = [this](fw::Canvas& c, int64_t, int64_t) {
    mSkinDrag = 0;
    c.Invalidate(false);
  };
  skin.OnMouseEnter = [this, kind](fw::Canvas& c) {
    mSkinHover = kind;
    c.Invalidate(false);
  };
  skin.OnMouseExit = [this, kind](fw::Canvas& c) {
    if (mSkinHover == kind) mSkinHover = 0;
    c.Invalidate(false);
  };
  skin.OnMouseWheel = [this](fw::Canvas&, int64_t, int64_t, int64_t dx, int64_t dy) {
    if (auto view = ChatEnvironment1()) view->wheel(dy, dx);
    return true;
  };
}

void Main::UpdateFieldFrame(bool force) {
  auto field = TextField2();
  if (!field) return;
  const int64_t l = field->Left() - 2, t = field->Top() - 2, w = field->Width() + 4, h = field->Height() + 4;
  if (!force && l == mFrameL && t == mFrameT && w == mFrameW && h == mFrameH) return;
  if (mFrameW > 0) RefreshRect(mFrameL, mFrameT, mFrameW, mFrameH);
  mFrameL = l;
  mFrameT = t;
  mFrameW = w;
  mFrameH = h;
  RefreshRect(l, t, w, h);
}
