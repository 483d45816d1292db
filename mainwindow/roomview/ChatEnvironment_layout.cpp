// The thin write step of the room view's layout: reads the controls, asks
// RoomViewLayout::Compute where they belong, and writes only what differs.
#include "core/Globals.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewLayout.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Label.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"

namespace {
// A missing control counts as zero by zero, so the inputs can be filled without separate null
// checks.
RoomViewLayout::Size sizeOf(const fw::Control* c) {
  return c ? RoomViewLayout::Size {c->Width(), c->Height()} : RoomViewLayout::Size {};
}
// Moves a control when it stands elsewhere; true when it moved.
bool moveTo(fw::Control* c, int64_t left, int64_t top) {
  // A missing control reports no move, so it never causes a repaint by itself.
  if (!c || (c->Left() == left && c->Top() == top)) return false;
  c->SetBounds(left, top, c->Width(), c->Height());
  return true;
}
}  // namespace

// All inputs are read before anything is written, so the placement is computed from one consistent
// state. Writing only the differences keeps a call that changes nothing from moving or resizing
// controls.
bool ChatEnvironment::SetEnvoLocation(int64_t left, int64_t top, bool keepCanvas) {
  if (!owner) return false;
  Main& w = *owner;
  auto status = w.StaticText2();
  auto people = w.population();
  auto multi = w.btnMultiWhisper();
  auto field = w.TextField2();
  auto hbar = w.hBar();
  auto vbar = w.vBar();
  auto pill = w.btnWhisperPill();
  auto group = w.btnGroupPM();
  auto translate = w.btnTranslate();
  auto emoji = w.btnEmojiPicker();

  RoomViewLayout::Inputs in;
  in.reqLeft = left;
  in.reqTop = top;
  in.keepCanvas = keepCanvas;
  in.mainW = w.Width();
  in.mainH = w.Height();
  in.envTop = Top();
  in.envW = Width();
  in.envH = Height();
  in.bgLeft = bg->Left();
  in.bgTop = bg->Top();
  in.bgW = bg->Width();
  in.bgH = bg->Height();
  in.hValue = hbar ? hbar->Value() : 0;
  in.vValue = vbar ? vbar->Value() : 0;
  in.hBarVisible = hbar && hbar->Visible();
  in.hBarH = hbar ? hbar->Height() : 0;
  in.compact = w.ChatBarCompact();
  in.pinned = Pref::chatBarPinned;
  in.chatBoxArea = w.ChatBoxAreaNeeded();
  // Without the control, 24 pixels stand in for its height, here and for the field.
  in.statusH = status ? status->Height() : 24;
  in.fieldH = field ? field->Height() : 24;
  in.pillVisible = pill && pill->Visible();
  in.pill = sizeOf(pill.get());
  in.population = sizeOf(people.get());
  in.multi = sizeOf(multi.get());
  in.groupPM = sizeOf(group.get());
  in.translate = sizeOf(translate.get());
  in.emoji = sizeOf(emoji.get());
  const RoomViewLayout::Placement p = RoomViewLayout::Compute(in);
  // A placement that is not ok leaves every control untouched.
  if (!p.ok) return false;

  if (p.moveCanvas) bg->SetBounds(p.canvasLeft, p.canvasTop, bg->Width(), bg->Height());
  if (!p.clampLine.empty()) Globals::DebugLogCat(7, p.clampLine, fw::Color::RGB(0xFF, 0x66, 0x00));

  // These four move as a group: when one top differs all are set, and if one control is missing
  // none is.
  if (status && people && multi && field &&
      (status->Top() != p.labelTop || people->Top() != p.labelTop || multi->Top() != p.multiTop ||
       field->Top() != p.fieldTop)) {
    const int64_t oldMultiTop = multi->Top();
    status->SetTop(p.labelTop);
    people->SetTop(p.labelTop);
    multi->SetTop(p.multiTop);
    field->SetTop(p.fieldTop);
    // Compared with the top the button really has after the write, so the window is repainted only
    // for an actual move.
    if (oldMultiTop != multi->Top()) w.Refresh();
  }
  if (hbar && hbar->Top() != p.hBarTop) hbar->SetTop(p.hBarTop);
  w.SyncScrollSkins(false);

  bool rowMoved = false;
  // The field's left edge speaks for the row: the two labels get their new lefts only when the
  // field's differs. The width below works the same way for the status label.
  if (field && field->Left() != p.fieldLeft) {
    field->SetLeft(p.fieldLeft);
    if (people) people->SetLeft(p.populationLeft);
    if (status) status->SetLeft(p.statusLeft);
    rowMoved = true;
  }
  if (field && field->Width() != p.fieldWidth) {
    field->SetWidth(p.fieldWidth);
    if (status) status->SetWidth(p.statusWidth);
  }
  bool vacated = false;
  // The |= operator does not short-circuit, so each later button is still placed after an earlier
  // one has moved.
  if (in.pillVisible) vacated |= moveTo(pill.get(), p.pillLeft, p.pillTop);
  vacated |= moveTo(group.get(), p.groupLeft, p.groupTop);
  vacated |= moveTo(translate.get(), p.translateLeft, p.translateTop);
  vacated |= moveTo(emoji.get(), p.emojiLeft, p.emojiTop);
  if (multi && multi->Left() != p.multiLeft) {
    multi->SetLeft(p.multiLeft);
    vacated = true;
  }
  // The window repaints what the moved buttons left behind.
  if (vacated) w.Refresh();
  w.UpdateFieldFrame(false);
  // The row is repainted here only for a call that may move the canvas.
  if (!keepCanvas && rowMoved) {
    if (people) people->Refresh(false);
    if (status) status->Refresh(false);
    if (field) field->Refresh(false);
  }
  return p.result;
}

void ChatEnvironment::resetbgloc() {
  // Set directly, without Compute, so neither the clamping nor the chat row's placement takes
  // part.
  bg->SetLeft(0);
  bg->SetTop(0);
  SetMouseCursor(nullptr);  // the inherited standard arrow
}
