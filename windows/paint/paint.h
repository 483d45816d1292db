#pragma once
// The paint tools window: the floating palette with which the user paints in the room the
// main window shows. While it is open the Window menu's Draw item is ticked (paint mode):
// the room input turns presses in the room into pen strokes, filled shapes, text, stamp
// trails or colour picks by the window's tool state, and the room view asks it for the
// text and stamp previews. Everything it changes reaches the room as 'draw' messages to
// the server; it adds nothing to the room's strokes itself. One window, through Instance.
//
// Edges: a stamp trail or text press is sent only to the room it began in, and only while
// that room is still shown; erase all is sent only when the room the button was pressed
// for is still shown when the confirmation is answered.
#include <cstdint>
#include <memory>
#include <string>

#include "core/PrefWatch.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "windows/paint/PaintPalette.h"

namespace fw {
class Canvas;
class Graphics;
class TextField;
}  // namespace fw
class TheRoom;

class paint : public fw::Window {
public:
  static std::shared_ptr<paint> Instance();  // made and shown when none is open
  static std::shared_ptr<paint> IfOpen();

  paint();

  std::shared_ptr<fw::Canvas> pnl;
  std::shared_ptr<fw::TextField> txtPaint, txtValue;
  fw::Timer capTimer;

  bool controlPaint { false };
  bool PickerArmed { false };

  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

  // ---- for the room input and the room view
  void TakePickedColor(fw::Color colour);
  void HoverAt(int64_t x, int64_t y);
  void HoverOff();
  bool TextToolOn() const { return mTextTool; }
  bool TextPressActive() const { return mTextPress; }
  void TextPressBegin(int64_t x, int64_t y);
  void TextPressEnd(int64_t x, int64_t y);
  void PlaceTextAt(int64_t x, int64_t y);
  void DrawTextGhost(fw::Graphics& g, double zoom);
  bool StampToolOn() const { return mStampTool; }
  bool StampActive() const { return mStampActive; }
  void StampBegin(int64_t x, int64_t y);
  void StampDragTo(int64_t x, int64_t y);
  void StampEnd();
  void DrawStampGhost(fw::Graphics& g, double zoom);

  // ---- the palette's own events, public so that a test can drive them as a user would
  bool pnl_MouseDown(int64_t x, int64_t y);
  void pnl_MouseDrag(int64_t x, int64_t y);
  void pnl_MouseUp();
  void pnl_MouseMove(int64_t x, int64_t y);
  void pnl_MouseExit();
  void pnl_Paint(fw::Graphics& g);
  bool txtValue_KeyDown(const std::string& key);
  void UpdateCapacity(bool force);

  // What the palette holds (the settings in the store are copied in and out).
  const paintpal::Settings& Settings() const { return mSet; }
  int64_t EditSlider() const { return mEditSlider; }
  int64_t UsedStrokes() const { return mUsedStrokes; }
  std::string MeterText() const;

private:
  PrefWatch::Token watch_;
  void SetTool(int64_t tool);
  void LayoutForTool();
  void Keep();
  void ChooseFont();
  void PickColor(bool forPen);
  void SetSliderFromX(int64_t slider, int64_t x);
  void BeginValueEdit(int64_t slider);
  void CommitValueEdit();
  void CancelValueEdit();
  void UndoLastStroke();
  void ClearAll();
  void DrawCapacity(fw::Graphics& g);
  // The palette's parts, each drawn in its element's rectangle from the current state.
  void DrawCard(fw::Graphics& g, double x, double y, double w, double h);
  void DrawToolButton(fw::Graphics& g, int64_t element);
  void DrawGlyph(fw::Graphics& g, int64_t element, fw::Color colour, double x, double y);
  void DrawRowLabel(fw::Graphics& g, const std::string& text, double top);
  void DrawSwatch(fw::Graphics& g, int64_t element, fw::Color colour, int64_t opacity);
  void DrawSlider(fw::Graphics& g, int64_t element, const std::string& valueText, double fraction);
  void DrawSegmented(fw::Graphics& g);
  void DrawFontChip(fw::Graphics& g);
  void DrawStyleToggle(fw::Graphics& g, int64_t element, const std::string& label);
  void DrawShapeButton(fw::Graphics& g, int64_t element);
  void DrawFollowToggle(fw::Graphics& g);
  static fw::Color ContrastOn(fw::Color colour);
  std::string TypedText() const;
  void syncFromPref();
  void syncToPref();

  paintpal::Settings mSet;
  int64_t mEditSlider { -1 }, mDragSlider { -1 }, mHot { -1 };
  bool mTextTool { false }, mTextPress { false }, mStampTool { false }, mStampActive { false };
  int64_t mOptH { 0 };
  bool mHoverOn { false };
  int64_t mHoverX { 0 }, mHoverY { 0 };
  paintpal::StampTrail mTrail;
  // The room a stamp trail or text press began in, and its room id then.
  std::weak_ptr<TheRoom> mGestureRoom;
  int64_t mGestureRoomId { 0 };
  std::string mCapKey;
  std::weak_ptr<TheRoom> mCapRoom;
  bool mHaveRoom { false };
  int64_t mUsedBytes { 0 }, mUsedStrokes { 0 };
};
