// The strip on the screen: background in the theme's chrome colour, the tabs in drawing
// order with the selected one last, the overflow button while some tab does not fit, and
// the recovery of a paint that runs out of memory (frame skipped, one line, three retries).
#include <new>

#include "platform/base/Exceptions.h"
#include "platform/base/OutOfMemoryException.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/files/FolderItem.h"
#include "ui/Theme.h"
#include "ui/UiClock.h"
#include "ui/tabs/CustomTabPanelTabs.h"
#include "ui/tabs/TabArt.h"

namespace {
std::shared_ptr<fw::Picture> overflowArt(const char* name) {
  if (auto p = TabArt::Get(name)) return p;
  // Only the base picture has a drawn substitute; the masks may be nullptr.
  if (std::string(name) != "moreTabsData") return nullptr;
  // Without the artwork: a small right-pointing double chevron of our own.
  auto pic = fw::Picture::New(16, 16, 32);
  auto g = pic->Graphics();
  g->SetForeColor(fw::Color::RGB(70, 70, 70));
  g->SetPenSize(2);
  g->DrawLine(4, 4, 8, 8), g->DrawLine(8, 8, 4, 12);
  g->DrawLine(9, 4, 13, 8), g->DrawLine(13, 8, 9, 12);
  return pic;
}
}  // namespace

// Called from the mouse handlers and the paint as well as on opening, so none of them depends on
// the order of events. It starts hidden, which makes sizeChanged share the space among all tabs
// until a paint finds one that does not fit.
void CustomTabPanelTabs::ensureOverflowButton() {
  if (scrollRightIcn) return;
  scrollRightIcn = std::make_unique<LittleMiscButton>(overflowArt("moreTabsData"), overflowArt("moreTabsMask"),
                                                      overflowArt("moreTabsMaskOver"),
                                                      overflowArt("moreTabsMaskClicked"));
  scrollRightIcn->visible = false;
}

void CustomTabPanelTabs::Event_Open() {
  fitSize();
  ensureOverflowButton();
  EnsureIconsLoaded();
  // Noted after fitSize, which may change the width; otherwise the first paint would take that for
  // a resize.
  lastWidth = Width();
  lastHeight = Height();
  // Raised once the button exists and the icons have been tried, so the handler can already give
  // the status pictures to tabs.
  if (OnStripOpen) OnStripOpen(*this);
  fw::Canvas::Event_Open();
}

void CustomTabPanelTabs::EnsureIconsLoaded() {
  const fw::FolderItem& folder = Globals::App.ResourceFiles;
  if (folder.IsNil()) return;
  struct Slot {
    std::shared_ptr<fw::Picture>* field;
    const char* file;
  };
  const Slot slots[] = {{&tab_chat, "tab-chat.png"},     {&tab_offline, "tab-offline.png"},
                        {&tab_killed, "tab-killed.png"}, {&tab_active, "tab-active.png"},
                        {&tab_whisper, "tab-whisper.png"}, {&tab_page, "tab-page.png"}};
  for (const Slot& s : slots) {
    // Loaded pictures are kept, so calling this at each paint only costs file checks for those
    // still missing.
    if (*s.field) continue;
    fw::FolderItem f = folder.Child(s.file);
    if (f.IsNil() || !f.Exists()) continue;
    try {
      *s.field = fw::Picture::Open(f.NativePath());
    } catch (const fw::RuntimeException& e) {
      // Memory running out is the paint's to handle, as anywhere in it: the frame is
      // skipped and tried again. Unreadable: stays empty and is tried again at the next paint.
      if (fw::IsOutOfMemory(e)) throw;
    }
  }
}

void CustomTabPanelTabs::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  try {
    EnsureIconsLoaded();
    // A resize is noticed here, and the tabs get their new sizes before any is drawn in this
    // frame.
    if (Width() != lastWidth || Height() != lastHeight) {
      lastWidth = Width();
      lastHeight = Height();
      sizeChanged();
    }
    fw::Color colour = fw::Color::RGB(237, 237, 237);  // the desktop's window fill
    // If the theme lookup throws, the grey above stays and the frame is still painted.
    try {
      colour = Theme::GetColor("bg_chrome");
    } catch (...) {
    }
    // mStripStep is kept up to date so that the log line can tell how far a failed paint got.
    mStripStep = "background";
    g.SetForeColor(colour);
    g.FillRect(0, 0, double(Width()), double(Height()));
    mStripStep = "tabs";
    Repaint(g);
    // Reached only by a complete frame, so a later failure has its three retries again.
    mPaintRetries = 0;
  } catch (const std::exception& e) {
    if (!fw::IsOutOfMemory(e)) throw;
    logPaintFailure(g, e.what());
  }
}

void CustomTabPanelTabs::logPaintFailure(fw::Graphics& g, const char* message) {
  // A throw out of a tab's paint leaves mPaintingTab set, which is how the failing tab gets into
  // the log line; it is released after that.
  const std::string tabText = mPaintingTab ? mPaintingTab->PaintDiagnostics() : "none";
  auto num = [](double v) { return std::to_string(int64_t(v)); };
  Globals::DebugLogCat(Globals::UI,
                       "[TABPAINT] GDI+ refused a draw, frame skipped: at " + mStripStep + " strip=" +
                           std::to_string(Width()) + "x" + std::to_string(Height()) + " target=" + num(g.Width()) +
                           "x" + num(g.Height()) + " backbuffer=none minimized=? tabs=" +
                           std::to_string(tabCount()) + " | tab " + tabText + " (" + message + ")",
                       fw::Color::RGB(0xCC, 0, 0));
  mPaintingTab.reset();
  // The delays grow with the count: 500, 1000, 1500. After the third no further retry is scheduled
  // until some paint succeeds and sets the count back to 0.
  if (mPaintRetries < 3) {
    ++mPaintRetries;
    // The strip may be destroyed before the call comes, so the callback holds only a weak
    // reference and does nothing once the flag is gone or false.
    std::weak_ptr<bool> alive = alive_;
    UiClock::CallLater(mPaintRetries * 500, [this, alive] {
      if (auto a = alive.lock(); a && *a) RetryPaint();
    });
  }
}

// Only asks for a new paint. The drawing happens later in Event_Paint, which handles and counts
// another failure itself.
void CustomTabPanelTabs::RetryPaint() {
  try {
    if (TrueWindow()) Repaint();
  } catch (...) {
  }
}

// The separator lies along the top for facing 1, the left edge for 2 and the right edge for 3;
// facing 0 draws none. It is drawn before the tabs so that they cover it where they meet.
void CustomTabPanelTabs::Repaint(fw::Graphics& g) {
  g.SetForeColor(fw::Color::RGB(0xAA, 0xAA, 0xAA));
  const double W = double(Width()), H = double(Height()), G = g.Width();
  if (tabFacing == 1) {
    if (auto p = TabArt::tabSeparatorS()) {
      const double h = double(p->Height());
      g.DrawPicture(*p, 0, 0, W, h, 0, 0);
      g.DrawLine(0, 0, 0, h - 1);
      g.DrawLine(W - 1, 0, W - 1, h - 1);
    }
  } else if (tabFacing == 2) {
    if (auto p = TabArt::tabSeparatorE()) {
      const double w = double(p->Width());
      g.DrawPicture(*p, 0, 0, w, H, 0, 0);
      g.DrawLine(0, 0, w - 1, 0);
      g.DrawLine(0, H - 1, w - 1, H - 1);
    }
  } else if (tabFacing == 3) {
    if (auto p = TabArt::tabSeparatorW()) {
      const double w = double(p->Width());
      g.DrawPicture(*p, G - w, 0, w, H, 0, 0);
      g.DrawLine(G, 0, G - w, 0);
      g.DrawLine(G, H - 1, G - w, H - 1);
    }
  }
  if (tabs.empty()) return;
  ensureOverflowButton();
  // Starts at the last index and drops to the lowest one that does not fit, as drawing order is
  // not strip order. With five tabs of which 3 and 4 do not fit it goes from 4 to 3, and the
  // overflow menu lists from there. If only the last is hidden the number does not move, so
  // anyHidden has to tell that case from none.
  hiddenIndex = int64_t(drawOrder.size()) - 1;
  bool anyHidden = false;
  // A copy: a tab's paint never changes the list, but the order is read after it.
  const auto order = drawOrder;
  for (size_t i = 0; i < order.size(); ++i) {
    CustomTab& tab = *order[i];
    if (tabFits(tab)) {
      tab.visible = true;
    } else {
      tab.visible = false;
      if (tab.index() < hiddenIndex) hiddenIndex = tab.index();
      anyHidden = true;
    }
    mPaintingTab = order[i];
    tab.paint(g, i + 1 == order.size());
  }
  mPaintingTab.reset();
  scrollRightIcn->x = int64_t(G - 17);
  // Two pixels from the top for facing 0, two from the bottom for the others.
  if (tabFacing == 0) scrollRightIcn->y = 2;
  else if (tabFacing >= 1 && tabFacing <= 3) scrollRightIcn->y = int64_t(g.Height() - double(scrollRightIcn->height()) - 2);
  // Moves the button clear of the separator on the right edge.
  if (tabFacing == 3) scrollRightIcn->x -= TabArt::WidthOr("tabSeparatorW", 0) + 1;
  // sizeChanged reads this together with hiddenIndex: while the button shows, only the tabs before
  // the first hidden one are resized.
  scrollRightIcn->visible = anyHidden;
  mStripStep = "more-tabs button";
  scrollRightIcn->paint(g, 0, 0);
}

void CustomTabPanelTabs::PaintNow() {
  ++repaints_;
  UpdateNow();
}
