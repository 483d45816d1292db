// The toolbar's entries, their lookup and enabling, and its face: a gradient in theme
// colours with the icons, separators and flexible spaces painted into the buffer.
#include "ui/toolbar/MainToolbar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "core/Globals.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"
#include "ui/controls/ToolTip2.h"

namespace {
constexpr int64_t kMaxSide = 8192;
const fw::Color kLogGreen = fw::Color::RGB(0, 255, 0);
const fw::Color kStandardFill = fw::Color::RGB(237, 237, 237);  // the desktop's window fill
const fw::Color kLightBevel = fw::Color::RGB(255, 255, 255);
const fw::Color kDarkBevel = fw::Color::RGB(160, 160, 160);

bool isSeparator(const tBarItem& b) { return b.name == "-"; }
bool isSpace(const tBarItem& b) { return b.name == " "; }
bool isFlex(const tBarItem& b) { return b.name == "~"; }

// Channels stop at 0 and 255 instead of wrapping, so a shift of 255 gives plain white and one of
// -255 plain black, whatever the colour was.
fw::Color shifted(fw::Color c, int delta) {
  auto ch = [delta](int v) { return uint8_t(std::clamp(v + delta, 0, 255)); };
  return fw::Color::RGB(ch(c.red), ch(c.green), ch(c.blue));
}
fw::Color withOpacity(fw::Color c, int64_t opacity) {
  return fw::Color::WithOpacity(c.red, c.green, c.blue, int(std::clamp<int64_t>(opacity, 0, 255)));
}

// A button's highlight is a rounded cell, drawn straight on the picture: the face's
// drawing surface cannot fill rounded shapes. The fill runs from one colour at the top of
// the strip to the other at its bottom, row by row, each row cut to the rounded outline.
void fillRoundedCell(fw::Graphics& gr, double x, double y, double side, double corner, fw::Color top,
                     fw::Color bottom, int64_t opacity, double stripHeight) {
  // The corner argument is a diameter, as in the rounded outline drawn over this fill: 8 gives a
  // radius of 4.
  const double r = corner / 2;
  auto mix = [](int a, int b, double t) { return int(std::lround(a + (b - a) * t)); };
  for (double row = y; row < y + side; row += 1) {
    // Distances are taken from the middle of the pixel row. For a radius of 4 the first row has
    // fromTop 0.5, so d is 3.5 and the inset 4 - sqrt(16 - 12.25), about 2.06 pixels at each end;
    // from the fifth row on d is 0 and the row runs the full width until the bottom corners begin.
    const double fromTop = row - y + 0.5, fromBottom = y + side - row - 0.5;
    const double d = fromTop < r ? r - fromTop : fromBottom < r ? r - fromBottom : 0;
    const double inset = d > 0 ? r - std::sqrt(std::max(0.0, r * r - d * d)) : 0;
    // The gradient is measured over the whole strip and not over the cell, so with a cell starting
    // at 1 in a strip of 40 the first row is already at 1.5 / 40 of the way.
    const double t = stripHeight > 0 ? std::clamp((row + 0.5) / stripHeight, 0.0, 1.0) : 0;
    gr.SetForeColor(withOpacity(fw::Color::RGB(mix(top.red, bottom.red, t), mix(top.green, bottom.green, t),
                                               mix(top.blue, bottom.blue, t)),
                                opacity));
    gr.FillRect(x + inset, row, side - 2 * inset, 1);
  }
}
double luminance(fw::Color c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; }

// An icon drawn in dark strokes vanishes on a dark toolbar: there it is drawn with its
// colours turned over (its shape and transparency kept). The turned copy is made once
// per icon picture.
std::shared_ptr<MyPicture> legibleOn(fw::Color background, const std::shared_ptr<MyPicture>& icon) {
  if (!icon || luminance(background) >= 96) return icon;
  auto source = icon->RBPicture();
  if (!source || !source->HasAlphaChannel()) return icon;
  struct Turned {
    std::weak_ptr<fw::Picture> source;
    uint64_t changes = 0;
    std::shared_ptr<MyPicture> picture;  // null: the icon reads well as it is
  };
  // The key is a bare address, which a later picture may get again after the first is freed. The
  // weak pointer shows whether the entry still belongs to this picture, and the change count
  // whether its pixels were altered since; either difference makes the entry afresh.
  static std::map<const fw::Picture*, Turned> cache;
  auto& t = cache[source.get()];
  if (t.source.lock() != source || t.changes != source->ChangeCount()) {
    t = Turned {source, source->ChangeCount(), nullptr};
    const uint32_t* px = source->Pixels();
    const int64_t n = source->Width() * source->Height();
    double inked = 0, lum = 0;
    for (int64_t i = 0; i < n; ++i) {
      // Each pixel counts by its opacity, so the clear surroundings of an icon do not pull its
      // mean brightness down.
      const double a = double(px[i] >> 24) / 255.0;
      inked += a;
      lum += a * luminance(fw::Color::RGB(int((px[i] >> 16) & 255), int((px[i] >> 8) & 255), int(px[i] & 255)));
    }
    // A wholly clear icon has no ink and would divide by zero; like a bright one it keeps a null
    // picture and is drawn as it is.
    if (inked > 0 && lum / inked < 96) {
      auto turned = source->Copy();
      uint32_t* out = turned->PixelsForWriting();
      // Only the three colour bytes are inverted and the alpha byte stays: 0xFF202020 becomes
      // 0xFFDFDFDF.
      for (int64_t i = 0; i < n; ++i) out[i] = (out[i] & 0xff000000u) | (~out[i] & 0x00ffffffu);
      t.picture = MyPicture::New(turned, GdiPlus::Format32bppPARGB);
    }
  }
  if (!t.picture) return icon;
  // The turned copy is a separate picture, so the dimming that ButtonEnabled sets on the original
  // has to be carried over at each draw.
  t.picture->SetOpacity(icon->Opacity());
  return t.picture;
}
}  // namespace

MainToolbar::MainToolbar() {
  SetAcceptFocus(false);
  HoverTimer = std::make_shared<fw::Timer>();
  HoverTimer->SetPeriod(8);
  HoverTimer->Action = [this](fw::Timer&) { HoverTimer_Action(); };
}

MainToolbar::~MainToolbar() {
  if (HoverTimer) HoverTimer->SetRunMode(fw::Timer::Mode::Off);
}

// With equal names the first entry in toolbar order is found, and null is returned when there is
// none. Fillers are searched too, under their one-character names.
std::shared_ptr<tBarItem> MainToolbar::GetButtonByName(const std::string& name) const {
  for (const auto& b : buttons)
    if (b && fw::String::Compare(b->name, name) == 0) return b;
  return nullptr;
}

// A disabled button is shown by its icon at 0.3 opacity. The early return compares the icon's
// opacity as well as the flag, because SetButtonIcon may have put in another picture while the
// flag stayed the same. An unknown name is ignored, so callers need not know which buttons the
// user has kept.
void MainToolbar::ButtonEnabled(const std::string& name, bool enabled) {
  auto entry = GetButtonByName(name);
  if (!entry) return;
  const float opacity = enabled ? 1.0f : 0.3f;
  // Told again what it shows (every room entry does): nothing to draw.
  if (entry->enabled == enabled && (!entry->icon || entry->icon->Opacity() == opacity)) return;
  if (entry->icon) entry->icon->SetOpacity(opacity);
  entry->enabled = enabled;
  reDraw();
}

void MainToolbar::SetButtonIcon(const std::string& name, const std::string& iconName) {
  auto entry = GetButtonByName(name);
  if (!entry) return;
  entry->SetIcon(iconName);
  reDraw();
}

void MainToolbar::ApplyTheme() {
  try {
    HasBackgroundColor = true;
    BackgroundColor = Theme::GetColor("bg_toolbar");
    reDraw();
    Invalidate(true);
  } catch (...) {
  }
}

// OnToolbarOpen runs before the buffer is built, so entries the handler adds are in the first
// drawing.
void MainToolbar::Event_Open() {
  if (TrueWindow()) tip = ToolTip2::ForControl(this, false);
  AcceptTextDrop();  // so that drags over the buttons are reported
  if (OnToolbarOpen) OnToolbarOpen(*this);
  fw::Canvas::Event_Open();
  ResetBuffer();
  reDraw();
}

void MainToolbar::Resized() {
  ResetBuffer();
  reDraw();
}

void MainToolbar::ResetBuffer() {
  int64_t W = Width(), H = Height();
  // The size is noted before it is clamped. reDraw and Event_Paint compare it with the real width
  // and height, so noting the clamped one would make a toolbar wider than 8192 rebuild its buffer
  // at each drawing.
  mBuiltForW = W;
  mBuiltForH = H;
  if (W > kMaxSide || H > kMaxSide) {
    Globals::DebugLogCat(Globals::UI,
                         "[TOOLBAR] absurd buffer size " + std::to_string(W) + "x" + std::to_string(H) +
                             " -> clamped to 8192",
                         kLogGreen);
    W = std::min(W, kMaxSide);
    H = std::min(H, kMaxSide);
  }
  // The icon is centred by height: a toolbar 40 high with icons of 32 has a padding of 4. The same
  // value is the width of a separator, so it must be current before anything is laid out or
  // hit-tested.
  padding = (Height() - iconSize) / 2;
  if (W > 0 && H > 0) {
    buffer = fw::Picture::New(W, H, 32);
    g = std::make_shared<MyGraphics>(buffer->Graphics());
    g->LineWidth(1.0f);
    g->SetAntiAlias(true);
  } else if (!Visible()) {
    // With no area and hidden, the toolbar gives up its entries as well as its buffer; they have
    // to be added again before it can show any. With no area but still visible, it keeps both.
    buttons.clear();
    buffer.reset();
    g.reset();
  }
}

// The width left over by the fixed cells is split evenly among the flexible spaces. At 400 wide,
// 40 high and padding 4, three buttons and a separator take 124, so two flexible spaces get (400 -
// 124) / 2 = 138 each. The division drops a remainder, and the result is negative when the buttons
// do not fit, which is why callers use it only above 0.
int64_t MainToolbar::CalculateFlexSpace(const tBarItem& item) const {
  const int64_t H = Height();
  auto cell = [&](const tBarItem& b) -> int64_t { return isSeparator(b) ? padding : isFlex(b) ? 0 : H; };
  int64_t before = 0, after = 0, n = 0;
  size_t at = buttons.size();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].get() == &item) {
      at = i;
      break;
    }
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (isFlex(*buttons[i])) ++n;
    if (i < at) before += cell(*buttons[i]);
    else if (i > at) after += cell(*buttons[i]);
  }
  if (n == 0) return 0;
  return (Width() - before - after) / n;
}

void MainToolbar::reDraw() {
  if (!dontDraw && (!buffer || Width() != mBuiltForW || Height() != mBuiltForH)) {
    if (buffer)
      Globals::DebugLogCat(Globals::UI,
                           "[TOOLBAR] buffer rebuilt for " + std::to_string(Width()) + "x" + std::to_string(Height()) +
                               ", was built for " + std::to_string(mBuiltForW) + "x" + std::to_string(mBuiltForH),
                           kLogGreen);
    ResetBuffer();
  }
  // While dontDraw is set nothing is painted and the old face stays, so after clearing it a caller
  // has to ask for a drawing itself.
  if (!buffer || !g || dontDraw) return;
  ++redraws_;
  fw::Color B;
  try {
    B = Theme::GetColor("bg_toolbar");
  } catch (...) {
    // Without a theme colour the order is the custom colour, then the one ApplyTheme stored, then
    // the standard fill.
    B = hasCustomColor ? customColor : HasBackgroundColor ? BackgroundColor : kStandardFill;
  }
  fw::Color C = B;
  try {
    C = Theme::GetColor("bg_chrome");
  } catch (...) {
  }
  const int64_t bw = buffer->Width(), bh = buffer->Height();
  g->GradientLinear(0, 0, 0, float(bh), 255, B, 255, C, 0);
  g->FillRect(0, 0, bw, bh);

  const int64_t H = Height();
  // x is the left edge of the next icon, and its cell begins one padding earlier; offset holds
  // that cell edge. The widths added here must match those in ButtonMouse and Event_MouseMove, or
  // clicks and highlights would land beside the painted buttons.
  int64_t x = padding;
  for (const auto& item : buttons) {
    tBarItem& b = *item;
    b.offset = x - padding;
    if (isSpace(b)) {
      x += H;
    } else if (isSeparator(b)) {
      // The separator's cell runs from x - padding to x, and s is its middle. With x 44 and
      // padding 4, s is 42: the light line falls on column 42 and the dark one on 41, which
      // together look like a groove.
      const int64_t s = int64_t(double(x) - double(padding) / 2);
      g->GradientLinear(0, 0, 0, float(bh / 2), 0, fw::Color::RGB(255, 255, 255), 190, fw::Color::RGB(255, 255, 255), 3);
      g->FillRect(int64_t(double(s) + 0.5), 0, 1, bh);
      g->GradientLinear(0, 0, 0, float(bh / 2), 0, fw::Color::RGB(0, 0, 0), 190, fw::Color::RGB(0, 0, 0), 3);
      g->FillRect(int64_t(double(s) - 0.5), 0, 1, bh);
      x += padding;
    } else if (isFlex(b)) {
      const int64_t w = CalculateFlexSpace(b);
      if (w > 0) x += w;
    } else {
      int64_t iconX = x;
      const double cellX = double(x - padding + 1), side = double(H - 2);
      // The pressed look takes precedence over the hover highlight, and the icon moves one pixel
      // to the right with it. A disabled button can be the clicked one but gets neither look.
      if (item == ClickedButton && b.enabled) {
        fw::Graphics& face = *buffer->Graphics();
        face.SetAntiAlias(true);
        face.SetPenSize(1);
        face.SetForeColor(withOpacity(kDarkBevel, 150));
        face.FillRoundRect(cellX, 1, side, side, 8, 8);
        face.SetForeColor(withOpacity(kLightBevel, 75));
        face.DrawRoundRect(cellX, 1, side, side, 8, 8);
        iconX = x + 1;
      } else if (b.enabled && b.highLightOpacity > 0) {
        // The highlight strength runs from 0 to 100 but is used directly as an alpha out of 255,
        // so even at its peak the cell stays translucent; the outline has half of that.
        const int64_t a = int64_t(b.highLightOpacity);
        const fw::Color light = shifted(B, 255), dark = shifted(B, -255);
        fw::Graphics& face = *buffer->Graphics();
        face.SetAntiAlias(true);
        face.SetPenSize(1);
        fillRoundedCell(face, cellX, 1, side, 8, light, dark, a, double(H));
        face.SetForeColor(withOpacity(dark, int64_t(b.highLightOpacity / 2)));
        face.DrawRoundRect(cellX, 1, side, side, 8, 8);
      }
      if (b.icon) {
        const auto icon = legibleOn(B, b.icon);
        g->DrawPicture(false, icon, iconX, padding, iconSize, iconSize, 0, 0, icon->Width, icon->Height);
      }
      x += H;
    }
  }
  Invalidate(true);
}

void MainToolbar::Event_Paint(fw::Graphics& gr, const std::vector<Area>&) {
  // A size change the window did not report: the face is built again for it.
  if (!dontDraw && buffer && (Width() != mBuiltForW || Height() != mBuiltForH)) Resized();
  if (buffer) gr.DrawPicture(*buffer, 0, 0);
}
