#pragma once
// What the animation editor's operations ask of the window that shows them: its controls
// by their layout names, its title, size and repaints, its message box, beep, playback
// timer and colour chooser, and the panes it shows modally. The editor window implements
// it; tests record it.
//
// Every member has a default that does nothing (getters answer "nothing open", "not
// accepted"), so the interface can grow without breaking the window.
//
// Edges:
// - A slider value set here may come back as that slider's change handler at once; the
//   operations have already done what the handler does, so the handler must be
//   idempotent for the value it is given.
// - `ShowPaintPaneModal` returns only when the pane closes or hides; the window may have
//   closed meanwhile (see AnimFramesState::windowClosed).
// - `PumpEvents` runs the event loop once; any handler may run inside it. `RunEnded` comes
//   once the run that pumped is over, so that what the run held off may go on.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Color.h"

class MyPicture;

// What a colour adjust pane gives back once it hides.
struct ColorAdjustChoice {
  bool accepted { false };
  int64_t brightness { 0 }, contrast { 0 }, saturation { 0 }, hue { 0 };
};

// What the background removal pane gives back; its defaults are those of its set-up.
struct BgRemoveChoice {
  bool accepted { false };
  bool hasPicked { false };
  int64_t pickedR { 0 }, pickedG { 255 }, pickedB { 0 };
  int64_t tolerance { 20 }, feather { 0 };
  bool applyToAll { true };
};

// What the shape crop pane gives back (pixels of the picture it was given).
struct ShapeCropChoice {
  bool accepted { false };
  int64_t shapeType { 0 };  // 0 circle, 1 ellipse, 2 square, 3 star, 4 heart, 5 arrow
  bool hasSelection { true };
  int64_t x1 { 0 }, y1 { 0 }, x2 { 0 }, y2 { 0 };
  float shapeRotation { 0 };
  bool applyToAll { true };
};

// One row of a list: its text and the integer its tag holds.
struct AnimListRow {
  std::string text;
  int64_t tag { 0 };
};

class AnimFramesView {
public:
  static constexpr int64_t kKeep = std::numeric_limits<int64_t>::min();
  virtual ~AnimFramesView() = default;

  // --- controls, by name
  virtual void SetControlValue(std::string_view /*control*/, int64_t /*value*/) {}
  virtual void SetControlMaximum(std::string_view /*control*/, int64_t /*maximum*/) {}
  virtual void SetControlChecked(std::string_view /*control*/, bool /*on*/) {}
  // A check box as it stands now; `otherwise` when the view has no such box.
  virtual bool ControlChecked(std::string_view /*control*/, bool otherwise) { return otherwise; }
  // Labels, text fields and button captions.
  virtual void SetControlText(std::string_view /*control*/, const std::string& /*text*/) {}
  virtual void SetControlEnabled(std::string_view /*control*/, bool /*on*/) {}
  virtual void SetControlVisible(std::string_view /*control*/, bool /*on*/) {}
  // Left, top and width in window pixels; kKeep leaves one as it is.
  virtual void PlaceControl(std::string_view /*control*/, int64_t /*left*/, int64_t /*top*/, int64_t /*width*/) {}
  // The theme's enabled or disabled text colour on a label that stays enabled.
  virtual void SetLabelLook(std::string_view /*control*/, bool /*enabled*/) {}
  virtual void SetListRows(std::string_view /*control*/, const std::vector<AnimListRow>& /*rows*/) {}
  virtual void SelectListRow(std::string_view /*control*/, int64_t /*row*/) {}  // -1: none
  virtual void AddPopupRow(std::string_view /*control*/, const std::string& /*text*/) {}
  virtual void SetPopupIndex(std::string_view /*control*/, int64_t /*index*/) {}
  // now: painted before the call returns; else at the next opportunity.
  virtual void RepaintControl(std::string_view /*control*/, bool /*now*/) {}
  virtual int64_t TimelineWidth() { return 640; }

  // --- the window
  virtual void SetWindowTitle(const std::string& /*title*/) {}
  virtual void SetWindowSize(int64_t /*width*/, int64_t /*height*/) {}
  virtual void RepaintWindowNow() {}
  virtual void RepaintWindowRect(int64_t /*left*/, int64_t /*top*/, int64_t /*width*/, int64_t /*height*/) {}
  virtual void CloseWindow() {}
  virtual void ShowMessage(const std::string& /*text*/) {}
  virtual void SystemBeep() {}
  // The playback timer: a period of kKeep leaves the period as it is.
  virtual void SetAnimTimer(int64_t /*periodMs*/, bool /*running*/) {}
  // True while the press being handled is a contextual (secondary) click.
  virtual bool IsContextualClick() { return false; }
  virtual void PumpEvents(int64_t /*ms*/) {}
  virtual void RunEnded() {}
  virtual std::optional<fw::Color> ChooseColor(const std::string& /*prompt*/, fw::Color /*initial*/) {
    return std::nullopt;
  }

  // --- panes, each set up with the preview picture, shown modally and closed again
  virtual ColorAdjustChoice RunColorAdjustPane(const std::shared_ptr<MyPicture>& /*preview*/) { return {}; }
  virtual BgRemoveChoice RunBgRemovePane(const std::shared_ptr<MyPicture>& /*preview*/) { return {}; }
  virtual ShapeCropChoice RunShapeCropPane(const std::shared_ptr<MyPicture>& /*preview*/) { return {}; }
  // The panes' picture passes; the picture itself when they make nothing.
  virtual std::shared_ptr<MyPicture> BakeChromaKey(const std::shared_ptr<MyPicture>& picture, int64_t /*r*/,
                                                   int64_t /*g*/, int64_t /*b*/, int64_t /*tolerance*/,
                                                   int64_t /*feather*/) {
    return picture;
  }
  virtual std::shared_ptr<MyPicture> ApplyShapeMask(const std::shared_ptr<MyPicture>& picture, int64_t /*shapeType*/,
                                                    int64_t /*x1*/, int64_t /*y1*/, int64_t /*x2*/, int64_t /*y2*/,
                                                    float /*rotation*/) {
    return picture;
  }
  virtual void ShowPaintPaneModal() {}
  virtual void HidePaintPane() {}
  virtual bool PaintPaneOpen() { return false; }
  // The paint pane's "Apply to all frames" box, read while it is open.
  virtual bool PaintPaneAllFrames() { return false; }
  virtual void RefreshPaintPane() {}
  virtual bool EditPanelOpen() { return false; }
  virtual void RefreshEditPanelCanvas() {}
};
