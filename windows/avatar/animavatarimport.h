#pragma once
// The animated import dialog ("Import as Avatar"): a looping preview of the frames at the
// size they will be imported at, the size slider, the frame count and the mode popup (one
// animated prop of all frames, or one still prop per frame). OK makes the props; one
// frame alone becomes one lossless WebP prop. One dialog, through Instance; the callers
// load it, then show it.
//
// Edges: a WebP prop the bag does not take (the encoder gave nothing, or the animation
// stays over the bag's limit however many frames are dropped) keeps the dialog open with
// a message; every other OK closes it. The preview timer runs only while two or more (or
// no) frames are loaded and stops at Cancel, close and OK.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefWatch.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"

namespace fw {
class Label;
class Slider;
}  // namespace fw
class MyPicture;
class ThemedButton;
class ThemedPopupMenu;

class animavatarimport : public fw::Window {
public:
  static std::shared_ptr<animavatarimport> Instance();  // made on first use, not shown
  static std::shared_ptr<animavatarimport> IfOpen();
  animavatarimport();
  ~animavatarimport() override;

  // ---- without a window
  // The import size of a first frame of w × h for the size preference: within a bound of
  // pref + 44, at most 220, never enlarged.
  static void SizeRule(int64_t pref, int64_t& w, int64_t& h);
  // How long the frame at index stays: its delay (100 ms without one), at least 20 ms.
  static int64_t FrameDelay(const std::vector<int64_t>& delays, int64_t index);

  std::shared_ptr<ThemedButton> btnOK() const;
  std::shared_ptr<ThemedButton> btnCancel() const;
  std::shared_ptr<fw::Slider> sldSize() const;
  std::shared_ptr<fw::Label> lblSize() const;
  std::shared_ptr<ThemedPopupMenu> popMode() const;
  std::shared_ptr<fw::Label> lblFrames() const;
  fw::Timer& tmrAnim() { return mTimer; }

  void btnOK_Action();
  void btnCancel_Action();
  void sldSize_ValueChanged();
  void popMode_Open();
  void tmrAnim_Action();
  void Event_Open() override;
  void Event_Activate() override;
  void Event_Close() override;
  void Event_Paint(fw::Graphics& g) override;
  bool Event_KeyDown(const std::string& key) override;

  // Nothing calls this; a picture here carries no frames of its own, so the list ends empty.
  void loadAnimatedImage(const std::shared_ptr<MyPicture>& picture, bool saveToBag);
  void loadAnimatedFrames(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                          bool saveToBag, bool headFlag, bool ghostFlag);

  std::vector<std::shared_ptr<MyPicture>> allFrames;
  std::vector<int64_t> allDelays;
  int64_t currentFrame { 0 };
  std::shared_ptr<MyPicture> displaypic;
  int64_t previewW { 0 }, previewH { 0 };
  std::shared_ptr<MyPicture> sourceImage;
  bool savetobag { false };
  bool mHeadFlag { true };
  bool mGhostFlag { false };

private:
  void updatePreview();
  void showFrame();
  std::shared_ptr<MyPicture> CurrentSmiley();
  // The WebP props OK makes: true when the bag took the prop.
  bool stillProp();
  bool animatedProp();
  int64_t webpFlags() const;
  // The stored size, set elsewhere (the options' props pane) while the dialog is open.
  void ShowStoredSize();

  fw::Timer mTimer;
  PrefWatch::Token watch_;
  bool following_ { false };  // the slider is being set from the store: nothing is written
};
