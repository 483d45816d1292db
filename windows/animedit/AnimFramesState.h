#pragma once
// The working model of the animated prop editor, apart from its window: the frame set
// with its trim range and edit context, the frame clipboard, the overlay layer stack, the
// preview's guides and free-move offset, the video values, paint mode with its undo store,
// the drag state, and mirrors of the control values the operations read. The editor
// window inherits it, implements AnimFramesView and points `view` at itself; its control
// handlers write the mirrors and call the operations here. Tests use a recording view.
//
// Edges:
// - While a tracking run lets the loop run, the operations that would pull the frames or
//   the layer from under it (loading, deleting or pasting frames, transforms, paint mode)
//   are refused, and `MayClose` answers false; the window closes once the run ends.
// - A stroke's target frames are fixed when it begins, so a running playback cannot
//   spread one stroke over frames its undo group does not hold.
// - The undo store holds at most 20 groups and at most kUndoByteLimit bytes of copies,
//   dropping the oldest groups first (the newest group is always kept).
// - Once `windowClosed` is set the operations change nothing more (a modal pane may
//   return into a closed editor).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "windows/animedit/AnimFramesView.h"
#include "windows/animedit/OverlayItem.h"

class MyGraphics;
class MyPicture;
namespace fw {
class FolderItem;
class Graphics;
}  // namespace fw

// The control values the operations read, under the controls' names; each is what the
// control shows. Operations that set a control set its mirror and tell the view.
struct AnimControlValues {
  int64_t sldSpeed { 100 };
  int64_t sldTrimStart { 0 }, sldTrimStartMax { 100 };
  int64_t sldTrimEnd { 100 }, sldTrimEndMax { 100 };
  int64_t sldZoom2 { 100 }, sldPanX2 { 50 }, sldPanY2 { 50 };
  int64_t sldOpacityBase { 100 };
  bool chkHead { true };
  bool chkShowNametag { false };
  bool chkBounce { false };
  bool chkReverse { false };
  bool chkFreeMoveBase { false };
  std::string txtPropName;
  std::string lblInfo;
  // The video step.
  int64_t sldVideoWindow { 0 }, sldVideoWindowMax { 100 };
  int64_t sldVideoDur { 10 }, sldVideoDurMax { 15 };
  bool chkFitToDuration { false };
  int64_t sldZoom { 0 }, sldPanX { 50 }, sldPanY { 50 };
  // The layer panel's font popup.
  std::vector<std::string> popOvFontRows { "Arial",   "Arial Black", "Comic Sans MS",   "Courier New",
                                           "Georgia", "Impact",      "Tahoma",          "Times New Roman",
                                           "Trebuchet MS", "Verdana" };
  int64_t popOvFontIndex { 0 };
};

struct AnimFramesState {
  static constexpr int64_t kPreviewSide = 220;
  static constexpr int64_t kMaxUndoGroups = 20;
  static constexpr int64_t kUndoByteLimit = int64_t(128) * 1024 * 1024;
  static constexpr int64_t kMaxEmoticonLayers = 5, kMaxTextLayers = 3, kMaxStickerLayers = 8;

  AnimFramesView* view { nullptr };
  AnimControlValues ctl;
  bool windowClosed { false };

  // --- the frame set and where it came from
  std::vector<std::shared_ptr<MyPicture>> allFrames;
  std::vector<int64_t> allDelays;
  int64_t currentFrame { 0 };
  int64_t trimStart { 0 };
  int64_t trimEnd { 0 };
  bool savetobag { false };
  int64_t editPindex { 0 };
  int64_t editPropID { 0 };
  int64_t editPropFlag { 0 };
  bool playing { true };

  // --- frame clipboard
  std::shared_ptr<MyPicture> frameClipboard;
  int64_t frameClipboardDelay { 100 };

  // --- preview
  std::shared_ptr<MyPicture> displaypic;
  int64_t mBaseOffsetX { 0 }, mBaseOffsetY { 0 };
  bool showGrid { false };
  bool snapToGrid { false };
  bool snapToCenter { true };
  bool showThirds { false };
  bool showSafeArea { false };
  bool showOnion { false };

  // --- layers
  std::vector<std::shared_ptr<OverlayItem>> overlays;
  int64_t selectedOverlay { -1 };
  bool suppressChange { false };
  fw::Color overlayTextColor { fw::Color::RGB(0, 0, 0) };

  // --- video
  bool videoMode { false };
  std::string videoFilePath;
  int64_t videoDurationMs { 0 };
  double videoFps { 0 };
  int64_t videoWindowMs { 10000 };
  int64_t videoWidth { 0 };
  int64_t videoHeight { 0 };

  // --- paint
  bool paintMode { false };
  int64_t paintTool { 0 };
  fw::Color paintColor { fw::Color::RGB(0, 0, 0) };
  int64_t paintSize { 4 };
  bool paintAllFrames { false };
  int64_t paintLastX { -1 }, paintLastY { -1 };
  std::vector<std::shared_ptr<MyPicture>> paintSnapshot;
  std::vector<int64_t> paintSnapshotFrame;
  std::vector<int64_t> paintSnapshotGroup;
  int64_t paintNextGroupId { 1 };
  // The frames the stroke under way draws on, fixed at its begin.
  bool paintStrokeOn { false };
  std::vector<int64_t> paintStrokeFrames;

  // --- dragging on the preview
  bool isDragging { false };
  float dragOffsetX { 0 }, dragOffsetY { 0 };
  bool isDraggingBase { false };
  int64_t mBaseDragLastX { 0 }, mBaseDragLastY { 0 };

  // --- tracking
  bool trackingRun { false };
  bool closeAfterTracking { false };
  // Grows with every change that replaces frames or their order, and with each load.
  uint64_t frameSetGeneration { 0 };

  // ===== frame set and sources
  void LoadFrames(const std::vector<std::shared_ptr<MyPicture>>& pictures, const std::vector<int64_t>& delays,
                  bool savetobagFlag, int64_t speed);
  void LoadFromPropBag(int64_t pindex, int64_t propID);
  // The same from a record's bytes (what the bag reader gave); false when refused.
  bool LoadFromPropRecord(const std::string& record, int64_t pindex, int64_t propID);
  void StartBlankCanvas(int64_t count);
  void updatePropIDTitle();
  void updateInfo();
  static int64_t SumIntArray(const std::vector<int64_t>& values);
  int64_t GetFrameCount() const { return int64_t(allFrames.size()); }
  int64_t GetCurrentFrameIndex() const { return currentFrame; }
  // The trim sliders' change handlers.
  void TrimStartSliderChanged(int64_t value);
  void TrimEndSliderChanged(int64_t value);
  // Delay of frame i, 100 where allDelays has no entry.
  int64_t DelayAt(int64_t i) const;
  // False while a tracking run is under way (the window's close then waits for its end).
  bool MayClose();

  // ===== clipboard and deletion
  void CopyCurrentFrame();
  void PasteFrameAfterCurrent();
  void DeleteCurrentFrame();

  // ===== preview
  void showFrame();
  std::shared_ptr<MyPicture> applyFrameZoomPan(const std::shared_ptr<MyPicture>& frame) const;
  void drawOverlaysOnPreview();
  std::shared_ptr<MyPicture> CurrentSmiley() const;

  // ===== timeline
  void drawTimeline(fw::Graphics& g);
  void seekFromTimelineX(int64_t x);

  // ===== layers
  void burnOverlaysIntoFrames(const std::vector<std::shared_ptr<MyPicture>>& frames,
                              const std::vector<int64_t>& frameIndexes);
  void showOverlayPanel(bool show);
  void refreshOverlayList();
  void updateOverlayControls();
  // A list row: "[HL] " marks for hidden and locked, then the label.
  static std::string OverlayRowText(const OverlayItem& item);
  bool HasValidSelection() const;

  // ===== tracking
  // The grey levels of the picture, row by row; empty (width and height as far as
  // written) when it cannot be read.
  static std::vector<uint8_t> buildGrayscaleBuffer(const std::shared_ptr<MyPicture>& picture, int64_t& width,
                                                   int64_t& height);
  void TrackOverlayFromCurrentFrame();

  // ===== whole-animation transforms
  void RotateAllFrames(bool clockwise);
  void FlipAllFrames(bool horizontal);
  void CropAllFramesToSquare();
  void AdjustAllFramesColors();
  void RemoveBackgroundFromFrames();
  void ShapeCropFrames();
  static std::shared_ptr<MyPicture> RenderFrameWithZoomPan(const std::shared_ptr<MyPicture>& source, int64_t side,
                                                           double zoom, double panX, double panY);

  // ===== video
  bool LoadVideo(const fw::FolderItem& videoFile);
  void updateVideoPreview();
  void setVideoMode(bool videoStep);
  void updateVideoInfo();
  void doPreviewSegment();
  void doExtractFrames();
  std::shared_ptr<MyPicture> cropFrame(const std::shared_ptr<MyPicture>& picture) const;
  int64_t VideoSourceSide() const;
  double VideoExtractFps(int64_t lengthMs) const;
  // LoadVideo's rules: the refusal of a file of that many bytes and of a video of that
  // length (empty when accepted), the duration from the bridge's or the open's answer,
  // and the length slider's maximum and value with the start slider's maximum.
  static std::string VideoSizeRefusal(int64_t bytes);
  static std::string VideoLengthRefusal(int64_t durationMs);
  static int64_t VideoDurationMs(int64_t bridgeMs, double openSeconds);
  struct VideoSliders {
    int64_t lengthMax, lengthValue, startMax;
  };
  static VideoSliders VideoSlidersFor(int64_t durationMs);

  // ===== paint mode and the panes' entry points
  void PaintEnter();
  void PaintExit();
  void PaintExitPublic();
  bool IsInPaintMode() const { return paintMode; }
  int64_t PaintGetTool() const { return paintTool; }
  void PaintSetToolPublic(int64_t tool);
  int64_t PaintGetSize() const { return paintSize; }
  void PaintSetSizePublic(int64_t size) { PaintSetSize(size); }
  fw::Color PaintGetColor() const { return paintColor; }
  void PaintPickColorPublic() { PaintPickColor(); }
  bool PaintGetAllFrames() const { return paintAllFrames; }
  void PaintSetAllFramesPublic(bool on) { paintAllFrames = on; }
  bool PaintUndoPublic() { return PaintUndo(); }
  void PaintClearFramePublic() { PaintClearFrame(); }
  void PaintSetColorPublic(fw::Color colour);
  void PaintBeginStrokePublic(int64_t x, int64_t y);
  void PaintContinueStrokePublic(int64_t x, int64_t y);
  void PaintEndStrokePublic() { PaintEndStroke(); }
  std::shared_ptr<MyPicture> GetCurrentFramePicture() const;
  std::shared_ptr<MyPicture> GetDisplayPic() const { return displaypic; }
  void RefreshEditPanel();
  void PaintSetSize(int64_t size);
  void PaintPickColor();
  bool IsPaintAllFramesActive();
  void updatePaintInfo();
  bool EditPanelAlive();
  bool PaintPanelAlive();

  // ===== strokes, fill, clear
  void PaintBeginStroke(int64_t x, int64_t y);
  void PaintContinueStroke(int64_t x, int64_t y);
  void PaintEndStroke();
  void PaintDrawSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  static void PaintEraseLine(const std::shared_ptr<MyPicture>& picture, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                             int64_t radius);
  void PaintFillAt(int64_t x, int64_t y);
  void PaintClearFrame();

  // ===== undo
  void PaintSnapshotPush();
  int64_t UndoGroupCount() const;
  void PaintSnapshotPopOldestGroup();
  bool PaintUndo();
  int64_t UndoBytes() const;

  // ===== dragging on the preview
  bool CanvasMouseDownAt220(int64_t x, int64_t y);
  void CanvasMouseDragAt220(int64_t x, int64_t y);
  void CanvasMouseUpAt220(int64_t x, int64_t y);

protected:
  AnimFramesView& View();
  // Sets a mirrored control value and tells the view.
  void setSlider(int64_t& mirror, std::string_view control, int64_t value);
  void setCheck(bool& mirror, std::string_view control, bool on);
  void setInfo(const std::string& text);
  void setTrimSlidersToRange();
  std::vector<int64_t> paintTargets();
  bool refusedWhileTracking();
  // The trim end and both sliders' maxima at the last frame; returns that index.
  int64_t trimToLastFrame();
  void clearUndoAndStroke();
};
