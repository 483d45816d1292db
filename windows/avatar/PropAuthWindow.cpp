/*
 * Builds and runs the prompt in which the user allows or refuses the props a room asks about. The
 * constructor applies a fixed table of controls, then moves, hides and captions them from the
 * numbers Compute derives, and makes the thumbnails once so that painting needs no cache lookup.
 * Both buttons lead to answer, which gathers the ticks and the minutes, has AnswerLines turn them
 * into command lines and sends those to the asking room. The window holds the room weakly, and the
 * handle given to the room holds the window weakly, so neither keeps the other alive through these
 * links.
 */
#include "windows/avatar/PropAuthWindow.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/propeditor/PropEditor.h"

namespace {

// A row of 68 is the 64 high thumbnail with 2 above and 2 below.
constexpr int64_t kWidth = 440, kRow = 68;
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge;

const std::vector<fw::ControlSpec>& controlRows() {
  // Built on first use and shared by later prompts. The positions are starting values; the
  // constructor moves the controls for each request.
  static const std::vector<fw::ControlSpec> rows = [] {
    const std::vector<std::pair<std::string, std::string>> small = {{"CaptionFont", "SmallSystem"}, {"CaptionSize", "11"}};
    std::vector<fw::ControlSpec> r = {{"propList", "Canvas", 44, 16, 380, 48, L | T}};
    // All nine boxes exist in every prompt, hidden at first; the constructor shows one per prop
    // when there are several.
    for (int n = 0; n < 9; ++n) {
      fw::ControlSpec box {"chk" + std::to_string(n), "ThemedCheckBox", 16, 27 + 48 * n, 24, 26, L | T};
      box.visible = false;
      box.settings = small;
      r.push_back(box);
    }
    r.push_back({"chkSession", "ThemedCheckBox", 16, 134, 214, 26, L | T});
    r.back().settings = small;
    r.push_back({"popMins", "ThemedPopupMenu", 232, 136, 70, 22, L | T});
    r.back().settings = {{"AcceptFocus", "true"}};  // Tab stops on it
    r.push_back({"btnNo", "ThemedButton", 236, 170, 90, 22, T | R});
    r.push_back({"btnYes", "ThemedButton", 334, 170, 90, 22, T | R});
    return r;
  }();
  return rows;
}

void log(const std::string& text) { Globals::DebugLogCat(Globals::GFX, text, fw::Color::RGB(0, 255, 0)); }

// The prop's thumbnail from the cache: opaque, on the window's colour; nil without one.
std::shared_ptr<fw::Picture> thumbnail(int64_t id) {
  // A prop that is not cached, or has no picture, gives a null entry, and its row then shows the
  // id alone.
  auto p = PropM::PROPfind(id, 0);
  if (!p || !p->PROP || p->PROP->Width() < 1 || p->PROP->Height() < 1) {
    log("[PROPAUTH] id " + std::to_string(id) + (p ? " found but PROP is nil" : " NOT in PropM"));
    return nullptr;
  }
  const int64_t w = p->PROP->Width(), h = p->PROP->Height();
  const auto place = PropAuthWindow::ThumbPlace(w, h);
  std::shared_ptr<fw::Picture> shot;
  try {
    shot = fw::Picture::New(64, 64, 24);
    auto g = shot->Graphics();
    g->SetForeColor(Theme::GetColor("bg_window"));
    g->FillRect(0, 0, 64, 64);
    g->DrawPicture(*p->PROP, double(place.x), double(place.y), double(place.w), double(place.h));
  } catch (const fw::RuntimeException&) {
    // A failed drawing leaves no picture rather than half of one, and the prompt still opens.
    shot.reset();
  }
  log("[PROPAUTH] id " + std::to_string(id) + " ok " + std::to_string(w) + "x" + std::to_string(h) + " -> " +
      std::to_string(place.w) + "x" + std::to_string(place.h));
  return shot;
}

// The open prompt of a room, as the room holds it.
struct Held : SessionHooks::OpenWindow {
  std::weak_ptr<PropAuthWindow> w;
  void Close() override {
    // The user may have closed the prompt already, or it may be gone; then there is nothing left
    // to close.
    if (auto p = w.lock(); p && !p->IsClosed()) p->Close();
  }
};

}  // namespace

PropAuthWindow::Layout PropAuthWindow::Compute(int64_t count, bool open, int64_t questionHeight, int64_t minutes) {
  Layout l;
  // Several props leave 28 more on the left for the tick boxes; a single prop is answered without
  // one.
  l.listLeft = count > 1 ? 44 : 16;
  l.listWidth = kWidth - l.listLeft - 16;
  l.listHeight = kRow * count;
  // Each box, 26 high, is centred on its row: (68 - 26) / 2 is 21, plus the list's top of 16, so
  // the tops are 37, 105, 173 and so on.
  if (count > 1)
    for (int64_t n = 0; n < count; ++n) l.boxTops.push_back((kRow - 26) / 2 + kRow * n + 16);
  l.textTop = kRow * count + 26;
  l.below = questionHeight + 6 + l.textTop + 10;
  l.sessionTop = l.below;
  l.popupTop = l.below + 2;
  // When open is true the session row is absent and the buttons move up into its place. Two props
  // and a question 28 high give textTop 162 and below 206; the buttons then stand at 240 in a
  // window 278 high, or at 206 in one 244 high when open is true.
  l.buttonTop = open ? l.below : l.below + 34;
  l.windowHeight = l.buttonTop + 22 + 16;
  // A request with less than one minute counts as 30. The choices are those of 15, 30 and 60 that
  // do not exceed the limit: 45 offers 15 and 30, while 10 fits none of them and is offered by
  // itself.
  const int64_t m = minutes < 1 ? 30 : minutes;
  for (int64_t v : {15, 30, 60})
    if (v <= m) l.minuteRows.push_back(std::to_string(v) + " " + Strings::propauthMin());
  if (l.minuteRows.empty()) l.minuteRows.push_back(std::to_string(m) + " " + Strings::propauthMin());
  // With two or more rows the second is always 30 minutes, and that one is preselected.
  l.selectedRow = l.minuteRows.size() >= 2 ? 1 : 0;
  return l;
}

PropAuthWindow::Place PropAuthWindow::ThumbPlace(int64_t w, int64_t h) {
  // Both sizes must be above zero, which thumbnail checks first. The 1.0 keeps small pictures at
  // their own size; 128 × 32 scales by 0.5 to 64 × 16 and is centred at 0, 24. A side that would
  // truncate to 0 is drawn 1 wide or high.
  const double scale = std::min({64.0 / double(w), 64.0 / double(h), 1.0});
  const int64_t dw = std::max<int64_t>(1, int64_t(double(w) * scale)), dh = std::max<int64_t>(1, int64_t(double(h) * scale));
  return {(64 - dw) / 2, (64 - dh) / 2, dw, dh};
}

std::vector<std::string> PropAuthWindow::AnswerLines(const std::string& kind, const std::vector<int64_t>& ids,
                                                     const std::vector<bool>& ticked, bool sessionShown,
                                                     bool sessionTicked, const std::string& minutesRow) {
  std::string tokens;
  // A single prop counts as chosen whatever its hidden box holds. Otherwise ids and ticks are
  // paired by position, and an id without a tick entry is left out.
  for (size_t n = 0; n < ids.size(); ++n)
    if (ids.size() == 1 || (n < ticked.size() && ticked[n])) tokens += (tokens.empty() ? "#" : " #") + std::to_string(ids[n]);
  if (tokens.empty()) return {};
  std::vector<std::string> lines {"`propauth " + kind + " " + tokens};
  // Compute writes each row with the number first, so the text before the first space is the
  // minutes. Allowing ids 5 and 9 with the 30 minute row ticked sends "yes #5 #9" and then
  // "session 30"; a refusal never adds the second line.
  if (kind == "yes" && sessionShown && sessionTicked) lines.push_back("`propauth session " + minutesRow.substr(0, minutesRow.find(' ')));
  return lines;
}

std::shared_ptr<PropAuthWindow> PropAuthWindow::Open(const std::shared_ptr<TheRoom>& room,
                                                     const std::vector<int64_t>& ids, int64_t minutes, bool open) {
  if (ids.empty()) return nullptr;
  auto w = std::make_shared<PropAuthWindow>(room, ids, minutes, open);
  w->Show();
  return w;
}

PropAuthWindow::PropAuthWindow(std::weak_ptr<TheRoom> room, const std::vector<int64_t>& given, int64_t minutes,
                               bool open)
    : fw::Window(Kind::Floating, Placement::OverParent, kWidth, 200), asking(std::move(room)) {
  for (int64_t id : given) {
    if (ids.size() == 9) break;  // later ids are not shown and cannot be answered
    ids.push_back(id);
  }
  SetTitle(Strings::propauthTitle());
  SetResizeable(false);
  SetTitleBarBoxes(true, false, false);
  PropEditor::RegisterKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  for (int64_t id : ids) shots.push_back(thumbnail(id));
  const int64_t count = int64_t(ids.size());
  question = count > 1 ? Strings::propauthManyQ() : Strings::propauthOneQ();
  // The 1 × 1 picture only lends a drawing context. Font, size and wrap width must match
  // Event_Paint, or the height reserved here would not fit the question as drawn.
  MyGraphics measure(fw::Picture::New(1, 1)->Graphics());
  measure.TextFont = "Arial";
  measure.TextSize = 12;
  const auto size = measure.StringSize(question, float(kWidth - 32), 10000);
  const Layout l = Compute(count, open, size.size() > 1 ? int64_t(size[1]) : 0, minutes);
  const auto boxes = picks();
  // All boxes start ticked, so either button covers every listed prop until the user unticks some.
  // Boxes past the count stay hidden but are placed too.
  for (int64_t n = 0; n < 9; ++n) {
    auto b = boxes[size_t(n)];
    b->SetTop(n < int64_t(l.boxTops.size()) ? l.boxTops[size_t(n)] : (kRow - b->Height()) / 2 + kRow * n + 16);
    b->SetVisible(n < count && count > 1);
    b->SetValue(true);
  }
  auto list = ControlAs<fw::Canvas>("propList");
  list->SetBounds(l.listLeft, 16, l.listWidth, l.listHeight);
  list->SetTransparent(true);
  list->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { propList_Paint(g); };
  // Kept for Event_Paint, which draws the question on the window itself rather than in a control.
  textTop = l.textTop;
  chkSession()->SetCaption(Strings::propauthStopAsking());
  btnYes()->SetCaption(count > 1 ? Strings::propauthAllowTicked() : Strings::propauthAllow());
  btnNo()->SetCaption(count > 1 ? Strings::propauthRefuseTicked() : Strings::propauthRefuse());
  btnYes()->SetDefault(true);
  // Follows the check box's actual width; at the table's 214 this is 16 + 214 + 2 = 232.
  popMins()->SetLeft(chkSession()->Left() + chkSession()->Width() + 2);
  popMins()->AddRows(l.minuteRows);
  popMins()->SetSelectedRowIndex(l.selectedRow);
  // Hiding the check box also keeps the session line from being sent, because answer passes its
  // visibility on to AnswerLines.
  chkSession()->SetVisible(!open);
  popMins()->SetVisible(!open);
  chkSession()->SetTop(l.sessionTop);
  popMins()->SetTop(l.popupTop);
  btnYes()->SetTop(l.buttonTop);
  btnNo()->SetTop(l.buttonTop);
  Resize(kWidth, l.windowHeight);
  btnYes()->OnAction = [this](ThemedButton&) { answer("yes"); };
  btnNo()->OnAction = [this](ThemedButton&) { answer("no"); };
  // Over the main window, whose room asks; centred on the main screen without one.
  if (auto m = MainIfOpen()) {
    Move(m->Left() + (m->Width() - kWidth) / 2, m->Top() + (m->Height() - l.windowHeight) / 2);
  } else if (fw::Screen s = fw::ScreenAt(0); s.AvailableWidth > 0) {
    Move(s.AvailableLeft + (s.AvailableWidth - kWidth) / 2, s.AvailableTop + (s.AvailableHeight - l.windowHeight) / 2);
  }
}

std::vector<std::shared_ptr<ThemedCheckBox>> PropAuthWindow::picks() const {
  std::vector<std::shared_ptr<ThemedCheckBox>> out;
  for (int n = 0; n < 9; ++n) out.push_back(ControlAs<ThemedCheckBox>("chk" + std::to_string(n)));
  return out;
}
std::shared_ptr<ThemedCheckBox> PropAuthWindow::chkSession() const { return ControlAs<ThemedCheckBox>("chkSession"); }
std::shared_ptr<ThemedPopupMenu> PropAuthWindow::popMins() const { return ControlAs<ThemedPopupMenu>("popMins"); }
std::shared_ptr<ThemedButton> PropAuthWindow::btnNo() const { return ControlAs<ThemedButton>("btnNo"); }
std::shared_ptr<ThemedButton> PropAuthWindow::btnYes() const { return ControlAs<ThemedButton>("btnYes"); }

void PropAuthWindow::answer(const std::string& kind) {
  std::vector<bool> ticked;
  for (auto& b : picks()) ticked.push_back(b->Value());
  const auto row = popMins()->SelectedRowIndex();
  const auto lines = AnswerLines(kind, ids, ticked, chkSession()->Visible(), chkSession()->Value(),
                                 row >= 0 ? popMins()->List(row) : std::string());
  // Reached when every one of several props is unticked. The prompt stays open so that the user
  // can still choose.
  if (lines.empty()) {
    fw::MessageBox(Strings::propauthNoneTicked());
    return;
  }
  // The room that asked, not whichever tab is shown now: the answer is about its props.
  if (auto room = asking.lock(); room && room->fullyloggedin)
    for (const auto& line : lines) room->sendXtlk(line, room->currentUserId);
  Close();
}

void PropAuthWindow::propList_Paint(fw::Graphics& g) {
  for (size_t i = 0; i < ids.size(); ++i) {
    // shots and ids run in parallel, filled in the same order by the constructor. The second row
    // has its picture at 70 and its id at 106.
    if (i < shots.size() && shots[i]) g.DrawPicture(*shots[i], 2, double(kRow * int64_t(i) + 2));
    g.SetForeColor(Theme::GetColor("text_primary"));
    g.SetTextFont("Arial");
    g.SetTextSize(12);
    g.DrawString(std::to_string(ids[i]), 78, double(kRow * int64_t(i) + 38));
  }
}

void PropAuthWindow::Event_Open() {
  try {
    Theme::Apply(this);
  } catch (...) {
    // The prompt opens unthemed.
  }
  fw::Window::Event_Open();
}

void PropAuthWindow::Event_Paint(fw::Graphics& g) {
  g.SetForeColor(Theme::GetColor("text_primary"));
  g.SetTextFont("Arial");
  g.SetTextSize(12);
  // textTop is the upper edge of the text; adding the ascent gives the baseline of its first line.
  g.DrawString(question, 16, double(textTop) + g.TextAscent(), double(Width() - 32));
}

bool PropAuthWindow::Event_KeyDown(const std::string& key) {
  const bool command = fw::Keyboard::AsyncControlKey() || fw::Keyboard::AsyncCommandKey();
  // Character 27 is Escape. It closes the prompt without sending an answer; with Control or
  // Command held, the key goes to the shared dialog handling instead.
  if (key == std::string(1, char(27)) && !command) {
    Close();
    return true;
  }
  return Globals::DialogKey(this, key);
}

std::shared_ptr<SessionHooks::OpenWindow> OpenPropAuthWindow(TheRoom& room, const std::vector<int64_t>& ids,
                                                             int64_t minutes, bool open) {
  auto held = std::make_shared<Held>();
  held->w = PropAuthWindow::Open(std::static_pointer_cast<TheRoom>(room.weak_from_this().lock()), ids, minutes, open);
  // Open's own reference is gone by now, so the window lives on only if something else owns it. An
  // empty request, or a window already gone, gives null.
  return held->w.lock() ? held : nullptr;
}
