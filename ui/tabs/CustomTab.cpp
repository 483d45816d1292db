/*
 * Draws one tab of a tab bar into pictures and answers the mouse for it. Changes of caption, icon,
 * close box, theme or width lead to a rebuild, which measures the tab, draws its shape, overlay
 * and content, and places the close box. Mouse positions arrive in the coordinates of locX and
 * locY and are shifted to the tab's own for the close box. A press on that box sets a flag that
 * sends the following drag and release to the box instead of the tab.
 */
#include "ui/tabs/CustomTab.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "ui/Theme.h"
#include "ui/tabs/CustomTabGlobals.h"
#include "ui/tabs/LittleMiscButton.h"
#include "ui/tabs/TabArt.h"

namespace {
// Captions are server and room names: far longer than any tab can show.
constexpr int64_t kCaptionChars = 255;

// Setters compare the cut text, so names that differ only after character 255 cause no rebuild.
std::string cutCaption(const std::string& text) { return fw::String::Left(text, kCaptionChars); }
}  // namespace

CustomTab::CustomTab(const std::string& caption, bool closeBox, int64_t facing)
    : CustomTab(caption, nullptr, closeBox, facing) {}

// The close box is made before the first build because it takes part in the tab's width.
CustomTab::CustomTab(const std::string& caption, std::shared_ptr<fw::Picture> icon, bool closeBox, int64_t facing)
    : captionStr(cutCaption(caption)), facing(facing), iconPic(std::move(icon)) {
  if (closeBox) makeCloseBox();
  buildTab();
}

// Defined here, where LittleMiscButton is a complete type, as unique_ptr needs to delete it.
CustomTab::~CustomTab() = default;

void CustomTab::makeCloseBox() {
  auto data = TabArt::closeBoxData();
  if (!data) {
    // Without the artwork the close box is a plain cross of its own, 16 by 16.
    data = fw::Picture::New(16, 16, 32);
    auto g = data->Graphics();
    g->SetForeColor(fw::Color::RGB(90, 90, 90));
    g->SetPenSize(2);
    g->DrawLine(4, 4, 11, 11);
    g->DrawLine(11, 4, 4, 11);
  }
  closeBoxButton = std::make_unique<LittleMiscButton>(data, TabArt::closeBoxMask(), TabArt::closeBoxMaskOver(),
                                                      TabArt::closeBoxMaskClicked());
}

// Forced, because new colours leave the width as it was and an unforced build stops at an equal
// width.
void CustomTab::ApplyTheme() { buildTab(0, true); }

void CustomTab::caption(const std::string& text) {
  const std::string cut = cutCaption(text);
  if (fw::String::Compare(cut, captionStr) == 0) return;
  captionStr = cut;
  // Forced as well: another caption can happen to be just as wide.
  buildTab(0, true);
}

void CustomTab::closeBox(bool on) {
  if (on == bool(closeBoxButton)) return;
  if (on) makeCloseBox();
  else closeBoxButton.reset();
  buildTab();
}

void CustomTab::icon(std::shared_ptr<fw::Picture> picture) {
  iconPic = std::move(picture);
  buildTab(0, true);
}

// Width and height are read from the picture, so they exist only once the tab has been built.
int64_t CustomTab::width() const {
  if (!tabPicture) throw fw::NilObjectException("tab without a picture");
  return tabPicture->Width();
}

int64_t CustomTab::height() const {
  if (!tabPicture) throw fw::NilObjectException("tab without a picture");
  return tabPicture->Height();
}

void CustomTab::width(int64_t v) {
  if (v != width()) buildTab(v, false);
}

// The height of a tab is its artwork's: a request goes to the width.
void CustomTab::height(int64_t v) {
  if (v != height()) buildTab(v, false);
}

// The picture is tested first because width() throws without one. Both edges count as inside: with
// locX 10 and width 80, px from 10 to 90 hits.
bool CustomTab::hit(int64_t px, int64_t py) const {
  if (!visible || !enabled || !tabPicture) return false;
  return locX <= px && px <= locX + width() && locY <= py && py <= locY + height();
}

bool CustomTab::mouseDown(int64_t px, int64_t py) {
  // Set anew on each press, so a flag left from an earlier press cannot steer this one.
  closing = closeBoxButton ? closeBoxButton->mouseDown(px - locX, py - locY) : false;
  return hit(px, py) || closing;
}

bool CustomTab::mouseDrag(int64_t px, int64_t py) {
  if (!visible || !enabled) return false;
  // While the close box holds the press, mouseHit stays untouched; otherwise the result tells
  // whether the pointer crossed the tab's edge.
  if (closeBoxButton && closing) {
    if (closeBoxButton->mouseMove(px - locX, py - locY)) {
      closeBoxButton->mouseDrag(px - locX, py - locY);
      return true;
    }
    return false;
  }
  const bool old = mouseHit;
  mouseHit = hit(px, py);
  return old != mouseHit;
}

bool CustomTab::mouseMove(int64_t px, int64_t py) {
  if (!visible || !enabled || !closeBoxButton) return false;
  return closeBoxButton->mouseMove(px - locX, py - locY);
}

bool CustomTab::mouseUp(int64_t px, int64_t py) {
  mouseHit = false;
  if (closeBoxButton && closing) {
    // Cleared before the box is told, so the next drag or release belongs to the tab again.
    closing = false;
    return closeBoxButton->mouseUp(-1, -1);
  }
  return hit(px, py);
}

// Not only a measurement: an icon larger than 16 by 16 is replaced by its scaled copy, which later
// calls and the drawing then use. Without artwork or icon, a caption 50 wide with a close box
// needs 6 + 0 + 7 + 16 + 6 + 50 + 6 = 91.
int64_t CustomTab::optimumSize() {
  int64_t iconRoom = 0;
  if (iconPic) {
    if (iconPic->Width() > 16 || iconPic->Height() > 16)
      iconPic = CustomTabGlobals::scaleToFit(iconPic, 16, 16, 1, fw::Color::RGB(255, 255, 255));
    iconRoom = 16;
  }
  const int64_t closeRoom = closeBoxButton ? TabArt::WidthOr("closeBoxData", 16) : 0;
  const int64_t left = TabArt::WidthOr("leftTabOutline", 6), right = TabArt::WidthOr("rightTabOutline", 6);
  const int64_t captionWidth = CustomTabGlobals::stringWidth(captionStr, 0, "System");
  return left + iconRoom + 7 + closeRoom + right + captionWidth + 6;
}

std::shared_ptr<fw::Picture> CustomTab::backPattern(int64_t facing) {
  if (facing == 1) return TabArt::tabBackgroundS();
  if (facing == 0 || facing == 2 || facing == 3) return TabArt::tabBackground();
  return nullptr;
}

void CustomTab::buildTabHorizontal(int64_t requestedWidth, bool force) {
  auto background = TabArt::tabBackground();
  auto leftMask = TabArt::Get(facing == 0 ? "leftTabMask" : "leftTabMaskS");
  auto rightMask = TabArt::Get(facing == 0 ? "rightTabMask" : "rightTabMaskS");
  const bool shaped = background && TabArt::leftTabMask() && TabArt::rightTabMask();
  int64_t w = optimumSize();
  // A request of 0 means the optimum. Any other is held to the optimum at most and 80 at least,
  // with 80 winning: for an optimum of 120, 200 gives 120, 100 stays and 50 gives 80.
  if (requestedWidth > 0) w = std::max<int64_t>(80, std::min(requestedWidth, w));
  if (tabPicture && tabPicture->Width() == w && !force) return;
  // Read before the picture is dropped, since without artwork the old height is carried over.
  const int64_t oldHeight = tabPicture ? tabPicture->Height() : 0;
  tabPicture.reset();
  const int64_t h = shaped ? background->Height() : (oldHeight > 0 ? oldHeight : 22);

  auto picture = fw::Picture::New(w, h, 32);
  picture->Graphics()->SetTextSize(0);
  picture->Graphics()->SetTextFont("System");
  if (shaped) {
    auto mask = picture->Mask(true);
    auto mg = mask->Graphics();
    // Tested one by one, as the masks chosen by facing may differ from those that decided shaped.
    if (leftMask) mg->DrawPicture(*leftMask, 0, 0);
    if (rightMask) mg->DrawPicture(*rightMask, double(w - rightMask->Width()), 0);
  }

  hitOverlay.reset();
  auto overlay = fw::Picture::New(w, h, 32);
  {
    auto og = overlay->Graphics();
    og->SetForeColor(fw::Color::RGB(0, 0, 0));
    og->FillRect(0, 0, double(w), double(h));
    auto om = overlay->Mask(true)->Graphics();
    om->SetForeColor(fw::Color::RGB(0x88, 0x88, 0x88));
    om->FillRect(0, 0, double(w), double(h));
  }
  overlayColor = 0;

  auto data = fw::Picture::New(w, h, 32);
  auto dg = data->Graphics();
  dg->SetTextSize(0);
  dg->SetTextFont("System");
  dg->SetForeColor(Theme::GetColor("bg_panel"));
  dg->FillRect(0, 0, double(w), double(h));
  dg->SetForeColor(Theme::GetColor("accent"));
  dg->FillRect(0, double(h - 2), double(w), 2);

  const int64_t leftRoom = TabArt::WidthOr("leftTabOutline", 6), rightRoom = TabArt::WidthOr("rightTabOutline", 6);
  const int64_t iconRoom = iconPic ? 16 : 0;
  const int64_t captionX = iconPic ? leftRoom + iconPic->Width() + 3 : leftRoom + 3;
  int64_t closeRoom = 0;
  if (closeBoxButton) {
    const int64_t cw = TabArt::WidthOr("closeBoxData", 16), ch = TabArt::HeightOr("closeBoxData", 16);
    // Relative to the tab, as the mouse methods expect, and set here because the width is final
    // only now. For 91 by 22 and a box of 16 this gives x 69 and y 4.
    closeBoxButton->x = w - rightRoom - cw;
    closeBoxButton->y = int64_t(double(h - ch) / 2 + 1);
    closeRoom = cw;
  }
  dg->SetForeColor(Theme::GetColor("text_primary"));
  // What is left for the caption: in the example of 91, 91 - (0 + 6 + 7 + 16 + 6) = 56, the 50 of
  // the text and 6 spare. A tab too narrow for text draws none.
  const int64_t available = w - (iconRoom + leftRoom + 7 + closeRoom + rightRoom);
  const double baseline = (dg->TextAscent() + double(h)) / 2 - 2;
  if (!captionStr.empty() && available > 0) dg->DrawString(captionStr, double(captionX), baseline, double(available), true);

  // The members are set once all three pictures are drawn. From the reset above until here width()
  // and height() would throw, so this method works with w and h instead.
  tabPicture = picture;
  hitOverlay = overlay;
  tabData = data;
}
