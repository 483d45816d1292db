/*
 * Runs the floating paint palette and the text and stamp gestures made in the room. A press on the
 * canvas goes through HitTest to a tool change, a slider, a value box or an action; results land
 * in mSet, the window's working settings, and in Pref. Pen opacity, fill opacity and thickness
 * belong to Pref, so they are copied in before a change and back after it. Room gestures arrive as
 * begin and end calls, for stamps with drags between; begin notes the room, and end sends only if
 * that room is still shown. A timer refreshes the meter's figures.
 */
#include "windows/paint/paint.h"

#include <cmath>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/menus/PaintCursors.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PopUpItem.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"

using namespace paintpal;

namespace {

constexpr int64_t kWidth = 330, kBaseHeight = 280;

// Holds the one palette. A closed window stays here until Instance replaces it, so callers must
// test IsClosed as well as null.
std::shared_ptr<paint>& slot() {
  static std::shared_ptr<paint> instance;
  return instance;
}
// Null once the main window has closed; the helpers below build on this, so during shutdown they
// do nothing or return null.
std::shared_ptr<Main> mainWindow() { return Globals::MainClosed ? nullptr : MainIfOpen(); }
std::shared_ptr<TheRoom> shownRoom() {
  auto w = mainWindow();
  return w ? w->currentroom : nullptr;
}
void repaintRoom() {
  auto w = mainWindow();
  auto view = w ? w->ChatEnvironment1() : nullptr;
  if (view && view->bg) view->bg->Invalidate(true);
}
void setRoomCursor(const std::shared_ptr<fw::MouseCursor>& cursor) {
  if (auto w = mainWindow()) w->SetBGcursor(cursor);
}

void uiLog(const std::string& text) { Globals::DebugLogCat(Globals::UI, "[PAINT] " + text, fw::Color::RGB(0, 255, 0)); }

// Centred on the screen that shows the main window (the stored place, if any, follows).
void placeFirst(fw::Window& w) {
  auto m = mainWindow();
  const int64_t mx = m ? m->Left() + m->Width() / 2 : 0, my = m ? m->Top() + m->Height() / 2 : 0;
  fw::Screen screen = fw::ScreenAt(0);
  // Looks for the screen that holds the main window's midpoint. The far edges are excluded, so a
  // point on the border of two adjoining screens belongs to one of them. Without a main window, or
  // with its midpoint off every screen, screen 0 stays.
  for (int64_t i = 0; m && i < fw::ScreenCount(); ++i) {
    const fw::Screen s = fw::ScreenAt(i);
    if (mx >= s.Left && mx < s.Left + s.Width && my >= s.Top && my < s.Top + s.Height) screen = s;
  }
  // An available area of 1920 by 1040 at the origin puts a 330 by 280 window at (795, 380).
  w.Move(screen.AvailableLeft + (screen.AvailableWidth - w.Width()) / 2,
         screen.AvailableTop + (screen.AvailableHeight - w.Height()) / 2);
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

// Makes a new window when there is none or the last one was closed. The shared pointer exists
// before Show, which Event_Open needs for its shared_from_this.
std::shared_ptr<paint> paint::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<paint>();
    s->Show();
  }
  return s;
}

std::shared_ptr<paint> paint::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

// Builds the controls and handlers; stored settings and theme wait for Event_Open. The handlers
// hold a plain this, so the controls must not outlive the window.
paint::paint() : fw::Window(Kind::Floating, Placement::ParentScreen, kWidth, kBaseHeight) {
  SetTitle(Strings::draw());
  SetMinimumSize(kWidth, kBaseHeight);
  SetMaximumSize(kWidth, kBaseHeight);
  SetResizeable(false);
  SetTitleBarBoxes(true, true, false);
  SetBackColor(fw::Color::RGB(255, 255, 255));

  pnl = std::make_shared<fw::Canvas>();
  pnl->SetBounds(0, 0, kWidth, kBaseHeight);
  // LayoutForTool changes only the window's height, so the canvas depends on these four locks to
  // grow with it.
  pnl->SetLocks(true, true, true, true);
  pnl->SetAcceptFocus(false);
  pnl->SetTransparent(true);
  pnl->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { pnl_Paint(g); };
  pnl->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return pnl_MouseDown(x, y); };
  pnl->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { pnl_MouseDrag(x, y); };
  pnl->OnMouseUp = [this](fw::Canvas&, int64_t, int64_t) { pnl_MouseUp(); };
  pnl->OnMouseMove = [this](fw::Canvas&, int64_t x, int64_t y) { pnl_MouseMove(x, y); };
  pnl->OnMouseExit = [this](fw::Canvas&) { pnl_MouseExit(); };
  AddControl(pnl, "pnl");

  txtPaint = std::make_shared<fw::TextField>();
  txtPaint->SetBounds(22, 188, 286, 24);
  txtPaint->SetLocks(true, true, true, false);
  txtPaint->SetMaximumCharactersAllowed(200);
  txtPaint->SetHasBorder(false);  // the theme's frame is its only one
  txtPaint->SetVisible(false);
  AddControl(txtPaint, "txtPaint");

  txtValue = std::make_shared<fw::TextField>();
  // A starting place only: BeginValueEdit moves the field over the value box being edited.
  txtValue->SetBounds(270, 80, 36, 22);
  txtValue->SetMaximumCharactersAllowed(5);
  txtValue->SetHasBorder(false);
  txtValue->SetAlignment(fw::TextField::Align::Right);
  txtValue->SetVisible(false);
  txtValue->OnKeyDown = [this](fw::TextField&, const std::string& key) { return txtValue_KeyDown(key); };
  // Clicking elsewhere keeps the typed number. Both ways of ending an edit clear mEditSlider
  // before hiding the field, so a focus loss caused by the hiding finds nothing to commit.
  txtValue->OnLostFocus = [this](fw::Control&) { CommitValueEdit(); };
  AddControl(txtValue, "txtValue");

  capTimer.SetPeriod(700);
  // Unforced, so a tick with the same room and stroke count ends early without a repaint.
  capTimer.Action = [this](fw::Timer&) { UpdateCapacity(false); };
  capTimer.SetRunMode(fw::Timer::Mode::Multiple);
}

void paint::Event_Open() {
  // The pane draws the colours and opacities from the store: a reset shows at once.
  watch_ = PrefWatch::Listen([this] { pnl->Invalidate(false); });
  setRoomCursor(PaintCursors::Pencil());
  fw::Window::Event_Open();
  // The centred place comes first, so that a stored position read just below can replace it.
  placeFirst(*this);
  Pref::FrameworkWindow placed(shared_from_this());
  Pref::loadwindowposition(placed, Pref::paintcordinates);
  RestorePaintSettings(mSet);
  MenuState::SetChecked("OptionsDraw", true);
  try {
    Theme::Apply(this);
  } catch (...) {
    // An unthemed palette still paints.
  }
  // Forced, as the key may equal the one already held and the figures would not be read.
  UpdateCapacity(true);
  Theme::AttachFrame(txtPaint.get());
  Theme::AttachFrame(txtValue.get());
  // Comes last in opening, so the height and the text field's visibility match the tool flags.
  LayoutForTool();
}

// Stops the store's listener and the timer, then saves the settings and position. The arrow cursor
// is put back only while the main window is still there.
void paint::Event_Close() {
  watch_.reset();
  Keep();
  capTimer.SetRunMode(fw::Timer::Mode::Off);
  if (!Globals::MainClosed) setRoomCursor(fw::MouseCursor::StandardArrow());
  // Top and left go into the first two places; growing the list first keeps the two writes below
  // in bounds.
  if (Pref::paintcordinates.size() < 4) Pref::paintcordinates.resize(4, 0);
  Pref::paintcordinates[0] = Top();
  Pref::paintcordinates[1] = Left();
  MenuState::SetChecked("OptionsDraw", false);
  // An end call that comes after closing then finds no gesture and sends nothing.
  mStampActive = mTextPress = false;
  fw::Window::Event_Close();
}

// Passes keys on to the main window, so its shortcuts work while the palette has the focus;
// without a main window the key is left unhandled.
bool paint::Event_KeyDown(const std::string& key) {
  auto w = mainWindow();
  return w && w->KeyDown(key, true);
}

// ---- tools

void paint::SetTool(int64_t tool) {
  // Done even when the tool stays the same. A press on the palette has already committed the edit
  // by now, so this drops only an edit still open when SetTool is reached another way.
  CancelValueEdit();
  // Any other number, such as the 0 passed for pen and fill, clears both flags; which of the two
  // is active is told by Pref::painttool.
  const bool text = tool == kText, stamps = tool == kStamp;
  if (text == mTextTool && stamps == mStampTool) return;
  mTextTool = text;
  mStampTool = stamps;
  mStampActive = false;
  mTextPress = false;
  // Pen and fill have no ghost, so the hover point is forgotten.
  if (!text && !stamps) mHoverOn = false;
  LayoutForTool();
  if (text) txtPaint->SetFocus();
}

// Sets the window's height for the tool: 280 for pen or fill, 280 + 106 = 386 for text and 280 +
// 170 = 450 for stamps. mOptH is also what slider, value box and meter positions are measured
// with, so it must change together with the tool flags.
void paint::LayoutForTool() {
  mOptH = OptionHeight(mTextTool, mStampTool);
  const int64_t h = kBaseHeight + mOptH;
  // The old minimum and maximum are equal and would hold the height, so the limits are opened
  // first and closed around the new height afterwards.
  SetMinimumSize(kWidth, 64);
  SetMaximumSize(kWidth, 4000);
  SetHeight(h);
  SetMinimumSize(kWidth, h);
  SetMaximumSize(kWidth, h);
  txtPaint->SetBounds(22, 188, pnl->Width() - 44, 24);
  txtPaint->SetVisible(mTextTool);
  pnl->Invalidate(false);
}

void paint::Keep() { KeepPaintSettings(mSet); }

// Must run before a slider or value changes mSet, because syncToPref writes all three fields back:
// without it, changing the thickness would overwrite an opacity that was changed in Pref
// meanwhile.
void paint::syncFromPref() {
  mSet.penAlpha = Pref::penAlpha;
  mSet.fillAlpha = Pref::fillAlpha;
  mSet.paintsize = Pref::paintsize;
}
void paint::syncToPref() {
  Pref::penAlpha = mSet.penAlpha;
  Pref::fillAlpha = mSet.fillAlpha;
  Pref::paintsize = mSet.paintsize;
}

// The item's name is the font's name, so the chosen item's name can be stored directly. Dismissing
// the menu leaves the font as it was.
void paint::ChooseFont() {
  auto menu = fw::MenuItem::Create("PaintFonts");
  for (const auto& name : PaintFonts()) {
    auto item = fw::PopUpItem::Create(name, fw::MenuItem::LiteralCaption(name));
    item->SetChecked(name == mSet.font);
    menu->Append(item);
  }
  if (auto chosen = menu->PopUp()) mSet.font = chosen->Name();
  Keep();
}

// The dialog works on a copy, so cancelling leaves the stored colour untouched.
void paint::PickColor(bool forPen) {
  fw::Color c = forPen ? Pref::paintcolor : Pref::fillpaintcolor;
  Globals::StallMark("paint: color dialog in");
  const bool ok = fw::SelectColor(c, Strings::selectacolor());
  Globals::StallMark("paint: color dialog out");
  if (!ok) return;
  (forPen ? Pref::paintcolor : Pref::fillpaintcolor) = c;
}

// ---- palette input

bool paint::pnl_MouseDown(int64_t x, int64_t y) {
  // Commits before anything else: a tool button would reach SetTool, which cancels an open edit
  // and would lose the typed number.
  if (mEditSlider >= 0) CommitValueEdit();
  const int64_t e = HitTest(x, y, pnl->Width(), mTextTool, mStampTool);
  switch (e) {
    case kPen: Pref::painttool = false; PickerArmed = false; SetTool(0); break;
    case kFill: Pref::painttool = true; PickerArmed = false; SetTool(0); break;
    // A second press disarms the picker; choosing a tool disarms it too.
    case kPicker: PickerArmed = !PickerArmed; break;
    case kUndo: UndoLastStroke(); break;
    case kClear: ClearAll(); break;
    case kText: PickerArmed = false; SetTool(kText); break;
    case kStamp: PickerArmed = false; SetTool(kStamp); break;
    case kPenSwatch: PickColor(true); break;
    case kFillSwatch: PickColor(false); break;
    case kOverProps: Pref::penback = true; break;
    case kUnderProps: Pref::penback = false; break;
    case kFontChip: ChooseFont(); break;
    case kBold: mSet.bold = !mSet.bold; break;
    case kItalic: mSet.italic = !mSet.italic; break;
    case kUnderline: mSet.underline = !mSet.underline; break;
    case kFollow: mSet.follow = !mSet.follow; break;
    default:
      if (IsSlider(e)) {
        // The slider is remembered, so later drags stay with it even when the pointer leaves its
        // row.
        mDragSlider = e;
        SetSliderFromX(e, x);
      } else if (e > kValueBox && IsSlider(e - kValueBox)) {
        BeginValueEdit(e - kValueBox);
      } else if (e >= kShapeFirst && e <= kShapeLast) {
        // Elements 41 to 50 become shapes 1 to 10, the numbers ShapeUnit takes.
        mSet.shape = e - 40;
      }
      break;
  }
  Keep();
  if (pnl) pnl->Invalidate(false);
  return true;
}

// Copies the Pref values in, changes one of them, and copies them back, in that order. A track too
// narrow to measure changes nothing.
void paint::SetSliderFromX(int64_t slider, int64_t x) {
  const auto t = TrackT(slider, x, pnl->Width(), mOptH);
  if (!t) return;
  syncFromPref();
  SetFromT(mSet, slider, *t);
  syncToPref();
  Keep();
}

void paint::pnl_MouseDrag(int64_t x, int64_t) {
  if (mDragSlider < 0) return;
  SetSliderFromX(mDragSlider, x);
  pnl->Invalidate(false);
}

void paint::pnl_MouseUp() {
  mDragSlider = -1;
  pnl->Invalidate(false);
}

// Acts only when the element under the pointer changes, so moving within a button causes no
// repaint. A miss is -1, which gives an empty tip and the arrow cursor.
void paint::pnl_MouseMove(int64_t x, int64_t y) {
  const int64_t e = HitTest(x, y, pnl->Width(), mTextTool, mStampTool);
  if (e == mHot) return;
  mHot = e;
  pnl->SetHelpTag(TipFor(e));
  pnl->SetMouseCursor(e >= 1 ? fw::MouseCursor::FingerPointer() : fw::MouseCursor::StandardArrow());
  pnl->Invalidate(false);
}

void paint::pnl_MouseExit() {
  if (mHot < 0) return;
  mHot = -1;
  pnl->Invalidate(false);
}

// Lays the text field over the slider's value box, one pixel in at top and bottom: at width 330,
// pen opacity's box at (276, 78), 24 high, gets a field at (276, 79), 22 high. The Pref values are
// copied in first so that the field starts with the current number.
void paint::BeginValueEdit(int64_t slider) {
  const auto r = ElemRect(slider + kValueBox, pnl->Width(), mOptH);
  if (!r) return;
  mEditSlider = slider;
  syncFromPref();
  txtValue->SetBounds(r->left, r->top + 1, r->width, 22);
  txtValue->SetText(std::to_string(ValueFor(mSet, slider)));
  txtValue->SetVisible(true);
  txtValue->SetFocus();
  txtValue->SelectAll();
  pnl->Invalidate(false);
}

// Carriage return or "\x03" commits and escape drops the edit; other keys are left to the field.
bool paint::txtValue_KeyDown(const std::string& key) {
  if (key == "\r" || key == "\x03") {
    CommitValueEdit();
    return true;
  }
  if (key == "\x1b") {
    CancelValueEdit();
    return true;
  }
  return false;
}

void paint::CommitValueEdit() {
  if (mEditSlider < 0) return;
  const int64_t slider = mEditSlider;
  const std::string text = trimmed(txtValue->Text());
  // Cleared before the field is hidden, so a second call through OnLostFocus returns at the first
  // line.
  mEditSlider = -1;
  txtValue->SetVisible(false);
  // Text without a number leaves the old value. Otherwise ApplyValue brings it into range: -90
  // typed for the rotation is stored as 270.
  if (const auto n = TypedNumber(text)) {
    syncFromPref();
    ApplyValue(mSet, slider, *n);
    syncToPref();
    Keep();
  }
  pnl->Invalidate(false);
}

void paint::CancelValueEdit() {
  if (mEditSlider < 0) return;
  // Cleared before hiding, or a focus loss would commit the very text being dropped.
  mEditSlider = -1;
  txtValue->SetVisible(false);
  pnl->Invalidate(false);
}

void paint::TakePickedColor(fw::Color colour) {
  // The fill colour takes the pick for the fill tool and for stamps, which are filled with it.
  // Text is drawn in the pen colour, and painttool may still say fill from before the text tool
  // was chosen, hence the last test. An unarmed pick goes to the pen.
  const bool toFill = PickerArmed && (Pref::painttool || mStampTool) && !mTextTool;
  (toFill ? Pref::fillpaintcolor : Pref::paintcolor) = colour;
  PickerArmed = false;
  pnl->Invalidate(false);
}

// Keeps the point in room pixels; the ghosts multiply by the zoom. Unlike HoverOff it does not
// repaint, so that is up to the caller.
void paint::HoverAt(int64_t x, int64_t y) {
  mHoverOn = true;
  mHoverX = x;
  mHoverY = y;
}

void paint::HoverOff() {
  if (!mHoverOn) return;
  mHoverOn = false;
  repaintRoom();
}

// ---- text tool

std::string paint::TypedText() const { return trimmed(txtPaint->Text()); }

// Starts a text placement and notes the room; the text goes out on release, through TextPressEnd.
// With nothing typed it beeps, moves the focus to the text field and leaves the release without
// effect.
void paint::TextPressBegin(int64_t x, int64_t y) {
  mTextPress = false;
  HoverAt(x, y);
  if (TypedText().empty()) {
    fw::Beep();
    txtPaint->SetFocus();
    return;
  }
  mTextPress = true;
  mGestureRoom = shownRoom();
  // The id is kept beside the room object, because the end checks both: the same object may by
  // then show another room.
  mGestureRoomId = mGestureRoom.lock() ? mGestureRoom.lock()->ROOMINFOid : 0;
  if (!Globals::MainClosed) repaintRoom();
}

void paint::TextPressEnd(int64_t x, int64_t y) {
  if (!mTextPress) return;
  mTextPress = false;
  HoverAt(x, y);
  // A press begun in another room (a tab or room change meanwhile) places nothing.
  auto room = shownRoom();
  if (!room || room != mGestureRoom.lock() || room->ROOMINFOid != mGestureRoomId) {
    uiLog("paint: text press ended in another room; nothing sent");
    return;
  }
  PlaceTextAt(x, y);
}

// Tests the text again, as it may have been emptied between press and release. Colour and opacity
// are the pen's, while font, size and style come from mSet.
void paint::PlaceTextAt(int64_t x, int64_t y) {
  const std::string text = TypedText();
  if (text.empty()) {
    fw::Beep();
    txtPaint->SetFocus();
    return;
  }
  auto room = shownRoom();
  if (!room) return;
  Globals::StallMark("paint: text in");
  room->sendDrawTextStyled(x, y, text, mSet.font, mSet.textSize, mSet.bold, mSet.italic, mSet.underline,
                           Pref::paintcolor, Pref::penAlpha, Pref::penback);
  Globals::StallMark("paint: text out");
}

void paint::DrawTextGhost(fw::Graphics& g, double zoom) {
  const std::string text = mTextTool && mHoverOn ? TypedText() : std::string();
  if (text.empty()) return;
  g.SetTextFont(mSet.font);  // the graphics maps the name to an installed face
  g.SetTextSize(mSet.textSize * zoom);
  g.SetBold(mSet.bold);
  g.SetItalic(mSet.italic);
  g.SetUnderline(mSet.underline);
  g.SetForeColor(Pref::paintcolor);
  g.SetTransparency(50);
  // The ascent is added because the text is drawn from its baseline, so the hover point marks the
  // top of the text.
  g.DrawString(text, mHoverX * zoom, mHoverY * zoom + g.TextAscent());
  g.SetTransparency(0);
  g.SetBold(false);
  g.SetItalic(false);
  g.SetUnderline(false);
}

// ---- stamps

void paint::StampBegin(int64_t x, int64_t y) {
  mTrail.Clear();
  mStampActive = false;
  auto room = shownRoom();
  if (!room) return;
  // Leaves 100 bytes spare below the 12000 limit. One star costs 80, so with 11820 bytes used the
  // budget is exactly 80 and a star still fits; one byte more and the press only beeps.
  mTrail.budget = 12000 - room->PaintBytesUsed() - 100;
  if (mTrail.budget < ChainBytes(mSet.shape, 1)) {
    fw::Beep();
    return;
  }
  mTrail.xs.push_back(double(x));
  mTrail.ys.push_back(double(y));
  mTrail.angles.push_back(double(mSet.angle));
  // Clear empties the lists but leaves dirSet alone, so it is reset here for the new trail's first
  // stamp.
  mTrail.dirSet = false;
  mStampActive = true;
  mGestureRoom = room;
  mGestureRoomId = room->ROOMINFOid;
}

void paint::StampDragTo(int64_t x, int64_t y) {
  if (!mStampActive) return;
  mTrail.DragTo(mSet, x, y);
}

// Turns the trail into one polygon and sends it. The points and the single flag are taken before
// the trail is cleared, and the active flag falls first, so each return below leaves no gesture
// behind.
void paint::StampEnd() {
  if (!mStampActive) return;
  mStampActive = false;
  const auto pts = mTrail.ChainPoints(mSet);
  const bool single = mTrail.xs.size() == 1;
  mTrail.Clear();
  auto room = shownRoom();
  if (!room) return;
  // The budget was the first room's: a trail begun in another room goes nowhere.
  if (room != mGestureRoom.lock() || room->ROOMINFOid != mGestureRoomId) {
    uiLog("paint: stamp trail ended in another room; nothing sent");
    repaintRoom();
    return;
  }
  // Six numbers are three corners, the fewest that enclose an area; an unknown shape gives none.
  if (pts.size() >= 6) {
    Globals::StallMark("paint: stamps in");
    // A single stamp gets the pen's thickness and opacity for its outline. A chain is sent with
    // pen opacity 0, as an outline would also show the lines connecting its stamps.
    room->sendDraw(true, Pref::penback, Pref::paintcolor, single ? Pref::paintsize : 1, pts,
                   single ? Pref::penAlpha : 0, Pref::fillAlpha, Pref::fillpaintcolor);
    Globals::StallMark("paint: stamps out");
  }
  repaintRoom();
}

// Shows the whole trail while dragging, otherwise one stamp at the hover point. The 2-pixel pen is
// not zoomed; pen size and transparency are put back for whatever is drawn next.
void paint::DrawStampGhost(fw::Graphics& g, double zoom) {
  if (!mStampTool) return;
  g.SetForeColor(Pref::fillpaintcolor);
  g.SetTransparency(25);
  g.SetPenSize(2);
  if (mStampActive) {
    DrawTrailOutlines(g, mSet, mTrail, zoom);
  } else if (mHoverOn) {
    DrawShapeOutline(g, mSet.shape, mHoverX * zoom, mHoverY * zoom, mSet.stampSize * zoom, double(mSet.angle));
  }
  g.SetTransparency(0);
  g.SetPenSize(1);
}

// ---- capacity, undo, erase all

void paint::UpdateCapacity(bool force) {
  if (Globals::MainClosed) return;
  auto room = shownRoom();
  const bool have = room && room->ROOMINFOid > 0;
  const std::string key = have ? std::to_string(room->ROOMINFOid) + ":" + std::to_string(room->draw.size()) : "none";
  const bool changed = have && mCapRoom.lock() != room;
  if (!force && !changed && key == mCapKey) return;
  mCapKey = key;
  mHaveRoom = have;
  if (have) {
    mCapRoom = room;
    mUsedStrokes = static_cast<int64_t>(room->draw.size());
    mUsedBytes = room->PaintBytesUsed();
  } else {
    mCapRoom.reset();
    mUsedStrokes = mUsedBytes = 0;
  }
  if (pnl) pnl->Invalidate(false);
}

// With 64 strokes and 9000 bytes this reads "75 %" followed by the counts; without a room both
// halves are "--".
std::string paint::MeterText() const {
  return MeterPercent(mHaveRoom, mUsedStrokes, mUsedBytes) + " " + MeterDetails(mHaveRoom, mUsedStrokes, mUsedBytes);
}

// Only asks the room; the meter follows at a later tick, once the room's stroke count has changed.
void paint::UndoLastStroke() {
  auto room = shownRoom();
  if (!room) return;
  Globals::StallMark("paint: undo in");
  room->sendDrawClear(4);
  Globals::StallMark("paint: undo out");
}

void paint::ClearAll() {
  auto room = shownRoom();
  if (!room) return;
  // The room the button was pressed for: only its paint is erased, and only while it is
  // still the one shown when the answer comes.
  std::weak_ptr<TheRoom> asked = room;
  const int64_t askedId = room->ROOMINFOid;
  // Lets go of the room so that the open dialog does not keep it alive; the weak pointer is enough
  // for the check afterwards.
  room.reset();
  fw::MessageDialog d;
  d.Message = Strings::paintClearConfirm();
  d.ActionButton.Caption = Strings::paintClearButton();
  d.ActionButton.Visible = true;
  d.ActionButton.Default = true;
  d.CancelButton.Caption = Strings::cancel();
  d.CancelButton.Visible = true;
  d.CancelButton.Cancel = true;
  d.Owner = this;
  Globals::StallMark("paint: clear-all dialog in");
  const fw::MessageDialogButton* pressed = d.ShowModal();
  Globals::StallMark("paint: clear-all dialog out");
  // A quarter of a second from the dialog's end, set before the answer is looked at so that it
  // holds after cancel too.
  Globals::suppressBgClickUntil = fw::Microseconds() + 250000;
  if (pressed != &d.ActionButton) return;
  auto now = shownRoom();
  // Both object and id must match: the same object with another id would lose the wrong room's
  // paint.
  if (!now || now != asked.lock() || now->ROOMINFOid != askedId) {
    uiLog("paint: erase all answered after the shown room changed; nothing sent");
    return;
  }
  now->sendDrawClear(3);
}

// Draws from the figures UpdateCapacity stored, not from the room itself. The block starts 10
// pixels below the over and under buttons, which end at mOptH + 216.
void paint::DrawCapacity(fw::Graphics& g) {
  const int64_t W = pnl->Width(), top = mOptH + 226;
  const double f = MeterFraction(mUsedStrokes, mUsedBytes);
  g.SetTextFont("System");
  g.SetTextSize(11);
  g.SetBold(false);
  g.SetForeColor(Theme::GetColor("text_secondary"));
  g.DrawString(Strings::paintRoomUsage(), 22, top + g.TextAscent(), double(W - 100), true);
  const std::string percent = MeterPercent(mHaveRoom, mUsedStrokes, mUsedBytes);
  g.SetForeColor(Theme::GetColor("text_primary"));
  g.DrawString(percent, W - 22 - g.TextWidth(percent), top + g.TextAscent());
  g.SetForeColor(Theme::GetColor("border"));
  g.FillRoundRect(22, top + 20, double(W - 44), 6, 6, 6);
  if (mHaveRoom && f > 0) {
    const std::string slotName = MeterColourSlot(f);
    g.SetForeColor(slotName.empty() ? kMeterAmber : Theme::GetColor(slotName));
    // At width 330 the full bar is 286, so a fraction of 0.5 fills 143. Small fractions are drawn
    // 6 wide, the size of the rounded ends: 0.01 would otherwise be under 3 pixels.
    g.FillRoundRect(22, top + 20, std::max(6.0, (W - 44) * f), 6, 6, 6);
  }
  g.SetTextSize(10);
  g.SetForeColor(Theme::GetColor("text_secondary"));
  g.DrawString(MeterDetails(mHaveRoom, mUsedStrokes, mUsedBytes), 22, top + 30 + g.TextAscent(), double(W - 44), true);
}
