// A tab's paint: the built face composed with the states that change often (dimmed when
// behind, pressed, disabled), the status icon or the unread badge, then the close box.
#include <cmath>

#include "platform/base/OutOfMemoryException.h"

#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "ui/Theme.h"
#include "ui/tabs/CustomTab.h"
#include "ui/tabs/LittleMiscButton.h"
#include "ui/tabs/TabArt.h"

namespace {
std::shared_ptr<fw::Picture> openArt(const fw::FolderItem& folder, const char* name) {
  fw::FolderItem f = folder.Child(name);
  if (f.IsNil() || !f.Exists()) return nullptr;
  try {
    return fw::Picture::Open(f.NativePath());
  } catch (const fw::RuntimeException&) {
    return nullptr;  // a file that does not decode counts as missing: the circle is drawn
  }
}

void fillOverlay(fw::Picture& overlay, uint32_t rgb) {
  auto g = overlay.Graphics();
  g->SetForeColor(fw::Color::RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
  g->FillRect(0, 0, double(overlay.Width()), double(overlay.Height()));
}
}  // namespace

void CustomTab::EnsureBadgeArt() {
  if (badgeArtTried) return;
  const fw::FolderItem& folder = Globals::App.ResourceFiles;
  if (folder.IsNil()) return;
  badgeArtTried = true;
  badgeChatPic = openArt(folder, "tab-badge-chat.png");
  badgeWhisperPic = openArt(folder, "tab-badge-whisper.png");
}

void CustomTab::ResetBadgeState() {
  badgeArtTried = false;
  badgeChatPic.reset();
  badgeWhisperPic.reset();
  badgeFitX.clear();
  badgeFitSize.clear();
  simulateOOMOnNext = false;
}

int64_t CustomTab::BadgeTextX(fw::Graphics& g, const std::string& label, int64_t badgeWidth) {
  if (auto it = badgeFitX.find(label); it != badgeFitX.end()) {
    g.SetTextSize(double(badgeFitSize[label]));
    return it->second;
  }
  const int64_t start = int64_t(g.TextSize());
  int64_t n = start, c = -1, d = -1;
  bool ink = false;
  for (;;) {
    g.SetTextSize(double(n));
    const double tw = g.TextWidth(label);
    const int64_t sw = std::max<int64_t>(1, int64_t(tw + 16)), sh = std::max<int64_t>(1, 2 * n + 8);
    auto scratch = fw::Picture::New(sw, sh, 32);
    auto sg = scratch->Graphics();
    sg->SetForeColor(fw::Color::RGB(0, 0, 0));
    sg->FillRect(0, 0, double(sw), double(sh));
    sg->SetTextFont(g.TextFont());
    sg->SetTextSize(double(n));
    sg->SetBold(g.Bold());
    sg->SetForeColor(fw::Color::RGB(255, 255, 255));
    sg->DrawString(label, 8, double(2 * n + 4));
    const uint32_t* px = scratch->Pixels();
    c = d = -1;
    for (int64_t col = 0; col < sw && px; ++col)
      for (int64_t row = 0; row < sh; ++row)
        if (((px[row * sw + col] >> 16) & 0xFF) > 96) {
          if (c < 0) c = col;
          d = col;
          break;
        }
    ink = c >= 0;
    if (!ink) break;
    if (d - c + 1 > badgeWidth - 2 && n > 8) {
      --n;
      continue;
    }
    break;
  }
  int64_t offset;
  if (ink) {
    g.SetTextSize(double(n));
    offset = int64_t(double(badgeWidth) / 2 - (double(c + d) / 2 - 8));
  } else {
    g.SetTextSize(double(start));
    n = start;
    offset = int64_t((double(badgeWidth) - g.TextWidth(label)) / 2);
  }
  badgeFitSize[label] = n;
  badgeFitX[label] = offset;
  return offset;
}

void CustomTab::paint(fw::Graphics& g, bool front) {
  if (!visible || !tabPicture || !tabData || !hitOverlay) return;
  mPaintStage = "background";
  if (simulateOOMOnNext) {
    simulateOOMOnNext = false;
    throw fw::OutOfMemoryException("Simulated by ~xt tabpaint");
  }
  auto tg = tabPicture->Graphics();
  tg->DrawPicture(*tabData, 0, 0);

  mPaintStage = "hover or dim overlay";
  if (!front) {
    if (!mouseHit) {
      overlayColor = Theme::IsDark ? 0x000000 : 0x888888;
      fillOverlay(*hitOverlay, overlayColor);
    }
    tg->DrawPicture(*hitOverlay, 0, 0);
  }

  mPaintStage = "disabled overlay";
  if (!enabled) {
    overlayColor = 0xFFFFFF;
    fillOverlay(*hitOverlay, overlayColor);
    tg->DrawPicture(*hitOverlay, 0, 0);
  } else if (overlayColor != 0) {
    overlayColor = 0;
    fillOverlay(*hitOverlay, overlayColor);
  }

  if (iconPic) {
    const int64_t x0 = TabArt::WidthOr("leftTabOutline", 6);
    const int64_t h = tabData->Height();
    if (pendingShown < 1) {
      mPaintStage = "status icon";
      tg->DrawPicture(*iconPic, double(x0), double(h - iconPic->Height()) / 2 + 1);
    } else {
      const int64_t y0 = int64_t(double(h - 16) / 2 + 1);
      EnsureBadgeArt();
      const auto& art = wtfstatus == 6 ? badgeWhisperPic : badgeChatPic;
      if (!art) {
        const fw::Color was = tg->ForeColor();
        tg->SetForeColor(wtfstatus == 6 ? fw::Color::RGB(0xC2, 0x55, 0xB1) : fw::Color::RGB(0x2B, 0x91, 0xC8));
        tg->FillOval(double(x0), double(y0), 16, 16);
        tg->SetForeColor(was);
      } else {
        mPaintStage = "unread badge";
        tg->DrawPicture(*art, double(x0), double(y0));
      }
      tg->SetForeColor(fw::Color::RGB(255, 255, 255));
      tg->SetTextFont("System");
      tg->SetBold(true);
      std::string label;
      if (pendingShown > 9) {
        label = "9+";
        tg->SetTextSize(10);
      } else {
        label = std::to_string(pendingShown);
        tg->SetTextSize(11);
      }
      const int64_t bx = BadgeTextX(*tg, label, 16);
      const double baseline = std::trunc(double(y0) + (tg->TextAscent() + 16) / 2 - 1);
      tg->DrawString(label, double(x0 + bx), baseline);
      tg->SetBold(false);
    }
  }

  mPaintStage = "tab onto the strip";
  g.DrawPicture(*tabPicture, double(locX), double(locY));

  mPaintStage = "close box";
  if (closeBoxButton) closeBoxButton->paint(g, locX, locY);
}

std::string CustomTab::PaintDiagnostics() const {
  auto size = [](const std::shared_ptr<fw::Picture>& p) {
    return std::to_string(p->Width()) + "x" + std::to_string(p->Height());
  };
  std::string s = "step=" + mPaintStage;
  if (tabPicture) s += " tab=" + size(tabPicture);
  if (tabData) s += " data=" + size(tabData);
  if (hitOverlay) s += " overlay=" + size(hitOverlay);
  s += iconPic ? " icon=" + size(iconPic) : std::string(" icon=none");
  s += " at=" + std::to_string(locX) + "," + std::to_string(locY);
  s += " status=" + std::to_string(wtfstatus);
  s += " pending=" + std::to_string(pendingShown);
  return s;
}
