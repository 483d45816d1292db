#pragma once
// One tab of the connection tab strip: caption, optional icon and close box, place and
// size, the status code and unread counts the main window writes, and three pictures
// built ahead of painting (the shaped tab, its face with the caption, the pressed
// overlay). The tab never repaints itself: its mouse operations answer whether something
// changed and the strip decides.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace fw {
class Graphics;
class Picture;
}  // namespace fw
class LittleMiscButton;

class CustomTab {
public:
  CustomTab(const std::string& caption, bool closeBox, int64_t facing);
  CustomTab(const std::string& caption, std::shared_ptr<fw::Picture> icon, bool closeBox, int64_t facing);
  virtual ~CustomTab();

  bool enabled { true };
  bool visible { true };
  int64_t wtfstatus { 0 };
  int64_t pendingCount { 0 };
  int64_t pendingShown { 0 };

  static inline bool simulateOOMOnNext = false;

  virtual void ApplyTheme();
  bool isClosing() const { return closing; }
  virtual bool mouseDown(int64_t x, int64_t y);
  virtual bool mouseDrag(int64_t x, int64_t y);
  virtual bool mouseMove(int64_t x, int64_t y);
  virtual bool mouseUp(int64_t x, int64_t y);
  virtual void paint(fw::Graphics& g, bool front);
  virtual std::string PaintDiagnostics() const;

  bool hit(int64_t x, int64_t y) const;
  int64_t optimumSize();

  const std::string& caption() const { return captionStr; }
  void caption(const std::string& text);
  bool closeBox() const { return bool(closeBoxButton); }
  void closeBox(bool on);
  const std::shared_ptr<fw::Picture>& icon() const { return iconPic; }
  void icon(std::shared_ptr<fw::Picture> picture);
  int64_t index() const { return tabIndex; }
  void index(int64_t i) { tabIndex = i; }
  int64_t x() const { return locX; }
  void x(int64_t v) { locX = v; }
  int64_t y() const { return locY; }
  void y(int64_t v) { locY = v; }
  int64_t width() const;
  void width(int64_t v);
  int64_t height() const;
  void height(int64_t v);
  int64_t facingCode() const { return facing; }
  bool isMouseHit() const { return mouseHit; }
  const std::string& paintStage() const { return mPaintStage; }
  LittleMiscButton* closeButton() const { return closeBoxButton.get(); }
  const std::shared_ptr<fw::Picture>& picture() const { return tabPicture; }
  const std::shared_ptr<fw::Picture>& face() const { return tabData; }
  const std::shared_ptr<fw::Picture>& overlay() const { return hitOverlay; }

  // Where the badge label sits in a badge of that width, at a size that fits its ink;
  // kept per label for the program's life.
  static int64_t BadgeTextX(fw::Graphics& g, const std::string& label, int64_t badgeWidth);
  static void EnsureBadgeArt();
  // Tests: the class-wide badge state back to its start.
  static void ResetBadgeState();
  static std::shared_ptr<fw::Picture> backPattern(int64_t facing);

private:
  void makeCloseBox();
  void buildTab(int64_t width = 0, bool force = false) { buildTabHorizontal(width, force); }
  void buildTabHorizontal(int64_t requestedWidth, bool force);

  std::string captionStr;
  std::string mPaintStage;
  std::unique_ptr<LittleMiscButton> closeBoxButton;
  bool closing { false };
  int64_t facing { 0 };
  std::shared_ptr<fw::Picture> hitOverlay;
  uint32_t overlayColor { 0 };  // the overlay's last fill, 0xRRGGBB
  std::shared_ptr<fw::Picture> iconPic;
  int64_t locX { 0 }, locY { 0 };
  bool mouseHit { false };
  std::shared_ptr<fw::Picture> tabData;
  int64_t tabIndex { 0 };
  std::shared_ptr<fw::Picture> tabPicture;

  static inline bool badgeArtTried = false;
  static inline std::shared_ptr<fw::Picture> badgeChatPic, badgeWhisperPic;
  static inline std::map<std::string, int64_t> badgeFitX, badgeFitSize;
};
