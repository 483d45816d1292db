// The head preview, the colour picker strip and swatch, the tool options and cursors.
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/PaintCursors.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PagePanel.h"
#include "props/PropInfo.h"
#include "props/PropSmileys.h"
#include "room/TheRoom.h"
#include "room/model/UserInfo.h"
#include "ui/ThemedCheckBox.h"
#include "ui/controls/NumberDialContainer.h"
#include "windows/propeditor/PropEditor.h"

namespace {

// Draws the preview of the prop on a head, handles the colour strip and swatch, and shows the
// options and cursor that suit the current tool. The preview is composed from the window's state
// at each paint, so handlers change that state and invalidate Canvas1. Picked colours go through
// Get8BitColor into Pref::editpencolor, and the swatch is then invalidated to show them. The
// picker's menu ticks and strip are both derived from one stored style.
void checkers(fw::Graphics& g, double size, fw::Color c1, fw::Color c2) {
  for (int64_t row = 0; double(row) * size <= g.Height(); ++row)
    for (int64_t col = 0; double(col) * size <= g.Width(); ++col) {
      g.SetForeColor((row + col) % 2 == 0 ? c2 : c1);
      g.FillRect(double(col) * size, double(row) * size, size, size);
    }
}

// Gives null when the main window is closed or no room is set, so callers test the result before
// using it.
std::shared_ptr<UserInfo> shownUser() {
  auto main = MainIfOpen();
  if (!main || !main->currentroom) return nullptr;
  return main->currentroom->currentUser;
}

std::shared_ptr<fw::Picture> currentSmiley() {
  // With a user, that user's own smiley counts; the stock face is tried only when there is no
  // user. Whatever is missing ends in a blank 44 by 44 picture, so the caller can draw the result
  // without a test.
  if (auto user = shownUser()) {
    if (user->Smiley && user->Smiley->PROP) return user->Smiley->PROP;
  } else if (auto face = PropM::GetSmiley(0, 0); face && face->Width != 0) {
    if (auto pic = face->RBPicture(true)) return pic;
  }
  return fw::Picture::New(44, 44);
}

}  // namespace

void PropEditor::Canvas1_Paint(fw::Graphics& g) {
  // Everything is composed off screen and reaches the canvas in one draw. The 220 pixels are 5
  // cells of 44, with the head in the middle cell at 88.
  auto pic = fw::Picture::New(220, 220);
  auto pg = pic->Graphics();
  if (legacyprop) {
    pg->SetForeColor(fw::Color::RGB(0xC0, 0xC0, 0xC0));
    pg->FillRect(0, 0, 220, 220);
    pg->SetForeColor(fw::Color::RGB(0, 0, 0));
    // The frame starts at 43, one pixel outside the inner square, which begins at 44 and holds 3
    // cells of 44, or 132 pixels.
    pg->DrawRect(43, 43, 134, 134);
    auto inner = pg->Clip(44, 44, 132, 132);
    checkers(*inner, 44, checker1, checker2);
  } else {
    checkers(*pg, 44, checker1, checker2);
  }
  // The first check box, captioned as the head flag, hides the smiley while it is ticked, so the
  // prop is seen in its place.
  if (!CheckBox(1)->Value()) pg->DrawPicture(*currentSmiley(), 88, 88);
  if (prop)
    if (auto p = prop->RBPicture(true)) pg->DrawPicture(*p, double(88 + propx), double(88 + propy));
  pg->SetForeColor(fw::Color::RGB(0, 0, 0));
  pg->SetPenSize(1);
  pg->DrawRect(double(87 + propx), double(87 + propy), double(PW() + 1), double(PH() + 1));
  if (showNametag()->Value())
    if (auto user = shownUser(); user && user->tag) {
      const auto tag = user->NameTag();
      const int64_t tw = tag->Width(), th = tag->Height();
      // Centred on x = 110, the middle of the picture, and y = 132, the lower edge of the head's
      // cell. A tag of 60 by 16 is drawn at 80, 124.
      pg->DrawPicture(*tag, double(110 - tw / 2), double(132 - th / 2));
    }
  g.DrawPicture(*pic, 0, 0);
}

bool PropEditor::Canvas1_MouseDown(int64_t x, int64_t y) {
  // Stores the pointer's distance from the prop's offset, so the prop does not jump when the drag
  // begins: a press at 100 with propx = 5 keeps 95.
  lastx = x - propx, lasty = y - propy;
  // One undo step is taken per press, before the drag moves anything, and not one per mouse event.
  saveundo();
  return true;
}

void PropEditor::Canvas1_MouseDrag(int64_t x, int64_t y) {
  boundryOffset(propx, propy, x, y);
  Canvas1()->Invalidate(false);
}

// ---- colours

void PropEditor::Canvas3_MouseDrag(int64_t x, int64_t y) {
  auto c = Canvas3();
  // A drag that leaves the strip keeps the last colour picked.
  if (x < 0 || y < 0 || x >= c->Width() || y >= c->Height()) return;
  // The strip may be larger than its picture: only a point on the picture picks.
  if (auto pic = c->Backdrop(); pic && x < pic->Width() && y < pic->Height())
    Pref::editpencolor = Get8BitColor(fw::Color::FromARGB(pic->Pixels()[y * pic->Width() + x]).Opaque());
  ForeColor()->Invalidate(false);
}

bool PropEditor::ForeColor_MouseDown() {
  fw::Color c = Pref::editpencolor;
  if (fw::SelectColor(c, "Select a Foreground Color")) Pref::editpencolor = c;
  // Applied after a cancelled dialog too, so the stored colour has been through Get8BitColor
  // either way.
  Pref::editpencolor = Get8BitColor(Pref::editpencolor);
  ForeColor()->Invalidate(false);
  return false;
}

void PropEditor::setpickermenu() {
  const uint8_t style = Pref::propeditcolorpickerstyle;
  // A stored style outside 0 to 2 has no menu item, so the ticks are left alone.
  if (style > 2) return;
  const char* names[] = {"ColorPickerAuto", "ColorPicker32bit", "ColorPicker8bit"};
  for (uint8_t i = 0; i < 3; ++i)
    if (auto item = Item(names[i])) item->SetChecked(i == style);
}

void PropEditor::ShowViewSettings() {
  // The pen's swatch draws the stored colour, which a reset sets again.
  ForeColor()->Invalidate(false);
  auto board = Item("ViewCheckerBoard");
  // The menu tick serves as the record of what this window last showed; the canvas is repainted
  // only where it differs from the preference.
  if (board && board->Checked() != Pref::editcheckerboard) {
    board->SetChecked(Pref::editcheckerboard);
    if (auto i = Item("BackgroundSolidColor")) i->SetChecked(!Pref::editcheckerboard);
    Canvas2()->Invalidate(false);
  }
  const char* names[] = {"ColorPickerAuto", "ColorPicker32bit", "ColorPicker8bit"};
  const uint8_t style = Pref::propeditcolorpickerstyle;
  // An unknown style yields no item here, which also guards the index into names.
  if (auto item = style <= 2 ? Item(names[style]) : nullptr; item && !item->Checked()) {
    setpickermenu();
    loadCurrentPicker();
  }
}

void PropEditor::loadCurrentPicker() {
  const uint8_t style = Pref::propeditcolorpickerstyle;
  // Automatic follows the prop: style 0 with legacy8bit set loads ColorSelect2.png, and without it
  // ColorSelect1.png, as style 1 does for any prop.
  const bool full = style == 1 || (style == 0 && !legacy8bit);
  std::shared_ptr<fw::Picture> pic;
  try {
    pic = fw::Picture::Open(Globals::App.ResourceFiles.Child(full ? "ColorSelect1.png" : "ColorSelect2.png").NativePath());
  } catch (const fw::RuntimeException&) {
    pic.reset();  // a missing picture leaves the strip empty
  }
  Canvas3()->SetBackdrop(pic);
}

// ---- tool options and cursors

void PropEditor::changepanel() {
  // Tools count from 1 and pages from 0, so tool 5 shows page 4, where cutselection sits, and tool
  // 3 shows page 2 with flooderase.
  PagePanel1()->SetValue(tool - 1);
  const Options o = OptionsFor(tool);
  filltolerance()->SetVisible(o.tolerance);
  StaticText(3)->SetVisible(o.tolerance);
  penantialias()->SetVisible(o.antialias);
  StaticText(2)->SetVisible(o.size);
  pensizedial()->SetVisible(o.size);
  SetCursor(0, 0);
}

void PropEditor::SetCursor(int64_t x, int64_t y) {
  const auto code = Globals::Keys[Globals::kSpace];
  const bool space = code != 0 && fw::Keyboard::AsyncKeyDown(code);
  // The choice is made by CursorFor from position and keys; the switch just maps its answer to a
  // cursor object.
  const CursorKind kind = CursorFor(x, y, space, fw::Keyboard::AsyncControlKey(), fw::Keyboard::AsyncAltKey());
  std::shared_ptr<fw::MouseCursor> cursor;
  switch (kind) {
    case CursorKind::Pencil: cursor = PaintCursors::Pencil(); break;
    case CursorKind::Paintbrush: cursor = PaintCursors::paintbrush(); break;
    case CursorKind::Eraser: cursor = PaintCursors::eraser(); break;
    case CursorKind::Paintbucket: cursor = PaintCursors::paintbucket(); break;
    case CursorKind::HandOpen: cursor = fw::MouseCursor::HandOpen(); break;
    case CursorKind::Crosshair: cursor = PaintCursors::crosshair(); break;
    case CursorKind::Eyedropper: cursor = PaintCursors::eyedropper(); break;
    case CursorKind::Move: cursor = fw::MouseCursor::ArrowAllDirections(); break;
    case CursorKind::ZoomIn: cursor = fw::MouseCursor::MagnifyLarger(); break;
    case CursorKind::ZoomOut: cursor = fw::MouseCursor::MagnifySmaller(); break;
    // Returns before mShownCursor is written, so the record still names the cursor on screen.
    case CursorKind::Keep: return;
  }
  mShownCursor = kind;
  Canvas2()->SetMouseCursor(cursor);
}
