#pragma once
// The animated prop editor's background removal dialog: the user clicks a pixel of the
// frame's preview to sample the key colour, sets tolerance and feather while the preview
// shows the keyed frame over a checkerboard, and chooses the current or every frame. The
// keying is ChromaKey's pass; the dialog never writes the editor's frames.
//
// Edges: Apply and Cancel only set `accepted` and hide; the close box closes (nothing
// accepted). Setting a slider from code runs its change handler.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"
#include "windows/animedit/AnimFramesView.h"

namespace fw {
class Canvas;
class Graphics;
class Label;
class Slider;
}  // namespace fw
class MyPicture;
class ThemedButton;
class ThemedCheckBox;

class PropEditorBgRemove : public fw::Window {
public:
  static std::shared_ptr<PropEditorBgRemove> Instance();
  static std::shared_ptr<PropEditorBgRemove> IfOpen();
  // One use as the editor makes it: set up with frame, shown modally, read, closed.
  static BgRemoveChoice Run(const std::shared_ptr<MyPicture>& frame);
  // The keying pass (ChromaKey::BakeChromaKey) and the hue angle it measures by.
  static std::shared_ptr<MyPicture> BakeChromaKey(const std::shared_ptr<MyPicture>& source, int64_t keyR,
                                                  int64_t keyG, int64_t keyB, int64_t tolerance, int64_t feather);
  static double HueDeg(int64_t r, int64_t g, int64_t b, int64_t max, int64_t delta);

  PropEditorBgRemove();

  std::shared_ptr<fw::Canvas> cvsPreview() const;
  std::shared_ptr<fw::Label> lblHint() const;
  std::shared_ptr<fw::Label> lblPickedLabel() const;
  std::shared_ptr<fw::Canvas> cvsSwatch() const;
  std::shared_ptr<fw::Label> lblTolerance() const;
  std::shared_ptr<fw::Slider> sldTolerance() const;
  std::shared_ptr<fw::Label> lblFeather() const;
  std::shared_ptr<fw::Slider> sldFeather() const;
  std::shared_ptr<ThemedCheckBox> chkApplyAll() const;
  std::shared_ptr<fw::Label> lblNote() const;
  std::shared_ptr<ThemedButton> btnReset() const;
  std::shared_ptr<ThemedButton> btnCancel() const;
  std::shared_ptr<ThemedButton> btnOK() const;

  void cvsPreview_Paint(fw::Graphics& g);
  // x, y are the frame's pixels (drawn unscaled at the origin); false only before any picture.
  bool cvsPreview_MouseDown(int64_t x, int64_t y);
  void cvsSwatch_Paint(fw::Graphics& g);
  void sldTolerance_ValueChanged();
  void sldFeather_ValueChanged();
  void chkApplyAll_Action();
  void btnReset_Action();
  void btnCancel_Action();
  void btnOK_Action();
  bool Event_KeyDown(const std::string& key) override;
  void Event_Open() override;
  // The working copy of frame (a clear 220 × 220 picture for none or an empty one) and
  // every setting back to its start.
  void SetupPreview(const std::shared_ptr<MyPicture>& frame);
  void updatePreview();

  // Results, read once the modal show returns.
  bool accepted { false }, hasPicked { false };
  int64_t pickedR { 0 }, pickedG { 0 }, pickedB { 0 };
  int64_t tolerance { 0 }, feather { 0 };
  bool applyToAll { false };

  const std::shared_ptr<MyPicture>& PreviewPicture() const { return previewBaked; }

private:
  std::shared_ptr<MyPicture> sourceFrame;
  std::shared_ptr<MyPicture> previewBaked;
};
