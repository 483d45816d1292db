/*
 * Runs the modal dialog that builds a door outline from a kind, a size, a turn, a point count and
 * a thickness, with a live preview. One table of rows creates the controls, the constructor
 * connects them, and opening the window fills in the menu and the starting values. An edit only
 * asks the preview to redraw; nothing is stored as the user types. Painting and Create both read
 * the fields anew through CurrentShape, so the outline kept is made the same way as the one drawn.
 * Cancel closes without touching the kept shape.
 */
#include "windows/layouthelper/DoorShapeWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/TextField.h"
#include "room/authoring/DoorShapes.h"
#include "ui/ThemedKinds.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/CustomControlsInstall.h"
#include "windows/layouthelper/LayoutRows.h"

namespace {
using fw::ControlSpec;

// These are the kinds for which Read uses the points text; the others get their default count
// whatever the field holds. The two lists must stay in step, or a field would be enabled without
// effect.
bool takesCount(const std::string& kind) { return kind == "polygon" || kind == "star" || kind == "circle"; }

using LayoutRows::Row;
std::vector<std::pair<std::string, std::string>> label(const std::string& text) { return {{"Text", text}}; }
// Five characters are just enough for the longest whole number in range, a turn of "-3600".
std::vector<std::pair<std::string, std::string>> field() { return {{"MaximumCharactersAllowed", "5"}}; }
std::function<void(fw::Control&)> button(const std::string& caption) {
  // The hook runs after this function has returned, so it holds its own copy of the caption. The
  // cast needs the row's kind to be "ThemedButton".
  return [caption](fw::Control& c) {
    static_cast<ThemedButton&>(c).SetCaption(caption);
    c.SetTabStop(false);
  };
}

std::vector<ControlSpec> controlRows() {
  using namespace Strings;
  auto hint = Row("lblHint", "Label", 20, 222, 400, 34, 12, label(doorshapeHint()));
  hint.settings.push_back({"Multiline", "true"});
  // The preview takes no focus. Its right edge, 220 + 200 = 420, lines up with that of Cancel, 334
  // + 86, and leaves 20 px of the 440 px window.
  auto canvas = Row("preview", "Canvas", 220, 16, 200, 194, 20, {{"AcceptFocus", "false"}});
  return {
      Row("lblShape", "Label", 20, 16, 180, 18, 0, label(doorshapeShape())),
      Row("popShape", "ThemedPopupMenu", 20, 36, 180, 22, 1),
      Row("lblPoints", "Label", 20, 68, 84, 18, 2, label(doorshapePoints())),
      Row("txtPoints", "TextField", 20, 86, 70, 22, 3, field()),
      Row("lblThick", "Label", 112, 68, 96, 18, 4, label(doorshapeThick())),
      Row("txtThick", "TextField", 112, 86, 70, 22, 5, field()),
      Row("lblWidth", "Label", 20, 118, 84, 18, 6, label(doorshapeWidth())),
      Row("txtWidth", "TextField", 20, 136, 70, 22, 7, field()),
      Row("lblHeight", "Label", 112, 118, 96, 18, 8, label(doorshapeHeight())),
      Row("txtHeight", "TextField", 112, 136, 70, 22, 9, field()),
      Row("lblTurn", "Label", 20, 168, 180, 18, 10, label(doorshapeTurn())),
      Row("txtTurn", "TextField", 20, 186, 70, 22, 11, field()),
      canvas,
      hint,
      Row("btnCreate", "ThemedButton", 236, 264, 86, 22, 13, {}, button(doorshapeCreate())),
      Row("btnCancel", "ThemedButton", 334, 264, 86, 22, 14, {}, button(cancel())),
  };
}
}  // namespace

// #name turns the getter's name into the text used for the lookup, so a getter and its row in
// controlRows must be spelled alike.
#define KC_SHAPE_DEFINE(type, name) \
  std::shared_ptr<type> DoorShapeWindow::name() const { return ControlAs<type>(#name); }
KC_SHAPE_CONTROLS(KC_SHAPE_DEFINE)
#undef KC_SHAPE_DEFINE

const std::vector<std::string>& DoorShapeWindow::KindWords() {
  // Event_Open pairs these words with its captions by position, so the order here must match the
  // order there. The words themselves are compared in Read and UpdateFields.
  static const std::vector<std::string> words {"rect", "polygon", "star", "arrow", "diamond", "circle"};
  return words;
}

// The whole text must be a number: "12px" and an empty field give the fallback, not 12 or 0.
// Fractions are cut, so "7.9" gives 7, and a number out of range moves to the nearest limit: a
// width of "2" becomes 4.
int64_t DoorShapeWindow::NumberIn(std::string_view text, int64_t minimum, int64_t maximum, int64_t fallback) {
  const std::string t = fw::String::Trim(std::string(text));
  if (t.empty()) return fallback;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || std::isnan(v)) return fallback;
  // Held as a double first: "9e99" is far past what an integer holds.
  const double held = std::clamp(std::trunc(v), double(minimum), double(maximum));
  return DoorShapes::Clamp(int64_t(held), minimum, maximum);
}

DoorShapeWindow::Measures DoorShapeWindow::Read(const std::string& kind, std::string_view points,
                                                std::string_view thick, std::string_view width,
                                                std::string_view height, std::string_view turn) {
  Measures m;
  m.kind = kind;
  const int64_t defaultCount = DoorShapes::DefaultCount(kind);
  // The same text can give different counts: "20" stays 20 for a circle but becomes 12 for a star.
  if (kind == "circle") m.count = NumberIn(points, 8, 48, defaultCount);
  else if (kind == "polygon" || kind == "star") m.count = NumberIn(points, 3, 12, defaultCount);
  else m.count = defaultCount;
  m.width = NumberIn(width, 4, 5000, 120);
  m.height = NumberIn(height, 4, 5000, 80);
  m.turn = double(NumberIn(turn, -3600, 3600, 0));
  m.thickness = NumberIn(thick, 10, 90, DoorShapes::DefaultThick(kind));
  return m;
}

DoorShapeWindow::DoorShapeWindow() : fw::Window(Kind::MovableModal, Placement::OverParent, 440, 300) {
  SetTitle(Strings::doorshapeTitle());
  SetResizeable(false);
  SetTitleBarBoxes(true, false, false);
  // The themed kinds must be registered before the table is applied, since the rows name them. The
  // getters below find their controls only after Apply.
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  btnCreate()->SetDefault(true);
  btnCancel()->SetCancel(true);
  btnCreate()->OnAction = [this](ThemedButton&) { btnCreate_Action(); };
  btnCancel()->OnAction = [this](ThemedButton&) { btnCancel_Action(); };
  popShape()->OnChange = [this](ThemedPopupMenu&) { UpdateFields(); };
  preview()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { preview_Paint(g); };
  // Any edit redraws the preview at once. Keys pressed inside a field go to the same DialogKey as
  // those the window gets itself.
  for (auto f : {txtPoints(), txtThick(), txtWidth(), txtHeight(), txtTurn()}) {
    f->OnTextChange = [this](fw::TextField&) { preview()->Refresh(true); };
    f->OnKeyDown = [this](fw::TextField&, const std::string& key) { return Globals::DialogKey(this, key); };
  }
}

std::string DoorShapeWindow::Kind() const {
  auto menu = popShape();
  const int64_t row = menu ? menu->ListIndex() : -1;
  // The row's tag is used, not its caption, so the kind does not depend on the language shown.
  // Until a row is chosen the kind is "rect".
  return row < 0 ? std::string("rect") : menu->RowTagAt(row).StringValue();
}

std::vector<int64_t> DoorShapeWindow::CurrentShape() const {
  const Measures m = Read(Kind(), txtPoints()->Text(), txtThick()->Text(), txtWidth()->Text(), txtHeight()->Text(),
                          txtTurn()->Text());
  return DoorShapes::Make(m.kind, m.count, m.width, m.height, m.turn, m.thickness);
}

void DoorShapeWindow::UpdateFields() {
  const std::string kind = Kind();
  const bool counts = takesCount(kind);
  // The count is reset only when the kind really changes, so choosing the same kind again keeps
  // what the user typed. Kinds without a count get an empty field.
  if (kind != mLastKind) {
    txtPoints()->SetText(counts ? std::to_string(DoorShapes::DefaultCount(kind)) : std::string());
    mLastKind = kind;
  }
  txtPoints()->SetEnabled(counts);
  lblPoints()->SetEnabled(counts);
  const bool thick = kind == "star" || kind == "arrow";
  txtThick()->SetEnabled(thick);
  lblThick()->SetEnabled(thick);
  preview()->Refresh(true);
}

void DoorShapeWindow::preview_Paint(fw::Graphics& g) {
  const double W = g.Width(), H = g.Height();
  const fw::Color input = Theme::GetColor("bg_input"), accent = Theme::GetColor("accent");
  g.SetForeColor(input);
  g.FillRect(0, 0, W, H);
  g.SetForeColor(Theme::GetColor("border"));
  g.DrawRect(0, 0, W, H);
  const auto pts = CurrentShape();
  // The points are a flat list of x and y, so fewer than 6 numbers are less than a triangle. The
  // empty panel stays as drawn.
  if (pts.size() < 6) return;
  int64_t maxX = 0, maxY = 0;
  for (size_t i = 0; i + 1 < pts.size(); i += 2) maxX = std::max(maxX, pts[i]), maxY = std::max(maxY, pts[i + 1]);
  // One scale for both directions keeps the proportions. At 200 x 194, a shape of 120 x 80 gets
  // the smaller of 176 / 120 and 150 / 80, about 1.47, and fills the width up to margins of 12 px.
  // The floor of 1 avoids a division by zero.
  const double s = std::min((W - 24) / double(std::max<int64_t>(1, maxX)), (H - 44) / double(std::max<int64_t>(1, maxY)));
  // The shape is centred in the height less 20 px, which stays free for the caption at the bottom.
  const double offX = (W - double(maxX) * s) / 2, offY = (H - 20 - double(maxY) * s) / 2;
  fw::GraphicsPath path;
  path.MoveTo(double(pts[0]) * s + offX, double(pts[1]) * s + offY);
  for (size_t i = 2; i + 1 < pts.size(); i += 2) path.LineTo(double(pts[i]) * s + offX, double(pts[i + 1]) * s + offY);
  path.Close();
  // The fill is halfway between the accent and the background, so the outline in full accent
  // stands out on it.
  g.SetForeColor(fw::Color::RGB((accent.red + input.red) / 2, (accent.green + input.green) / 2,
                                (accent.blue + input.blue) / 2));
  g.FillPath(path);
  g.SetForeColor(accent);
  g.SetPenSize(2);
  g.DrawPath(path);
  g.SetPenSize(1);
  const std::string caption = std::to_string(maxX) + " x " + std::to_string(maxY);
  g.SetForeColor(Theme::GetColor("text_secondary"));
  g.DrawString(caption, (W - g.TextWidth(caption)) / 2, H - 8);
}

void DoorShapeWindow::btnCreate_Action() {
  // The shape is stored before the window closes, from the fields as they stand now and not from
  // the last painting.
  shape = CurrentShape();
  Close();
}

void DoorShapeWindow::btnCancel_Action() { Close(); }

void DoorShapeWindow::Event_Open() {
  try {
    Theme::Apply(this);
  } catch (...) {
    // The dialog opens unthemed.
  }
  SetTitle(Strings::doorshapeTitle());
  const std::vector<std::string> texts {Strings::doorshapeRect(),    Strings::doorshapePolygon(), Strings::doorshapeStar(),
                                        Strings::doorshapeArrow(),   Strings::doorshapeDiamond(), Strings::doorshapeCircle()};
  auto menu = popShape();
  for (size_t i = 0; i < texts.size(); ++i) {
    menu->AddRow(texts[i]);
    menu->SetRowTagAt(int64_t(i), fw::Variant(KindWords()[i]));
  }
  menu->SetListIndex(0);
  txtWidth()->SetText("120");
  txtHeight()->SetText("80");
  txtTurn()->SetText("0");
  // The menu starts at "rect", where thickness is disabled; this text waits for star or arrow.
  // UpdateFields leaves it alone when the kind changes.
  txtThick()->SetText(std::to_string(DoorShapes::DefaultThick("star")));
  // Called directly so that the count and the enabled fields fit the first row, whether or not
  // setting the index reported a change.
  UpdateFields();
  fw::Window::Event_Open();
}

bool DoorShapeWindow::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
