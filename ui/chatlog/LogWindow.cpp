// The classic chat log window: its controls, per-tab views, layout, buttons and window events.
#include "ui/chatlog/LogWindow.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Label.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/UserInfo.h"
#include "room/session/SessionHooks.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/chatlog/ChatLog.h"

namespace {
// A button 22 pixels high with 3 above and 3 below makes 28.
constexpr int64_t kButtonBar = 28;
// The views end 28 pixels above the bottom and the find field starts 26 above it, which leaves 2
// pixels between them.
constexpr int64_t kFindBar = 28;

// Holds the one shared window; it may be empty or hold a closed window, so both accessors test for
// both cases.
std::shared_ptr<LogWindow>& slot() {
  static std::shared_ptr<LogWindow> instance;
  return instance;
}
}  // namespace

// setUp is called here and not from the constructor because it uses shared_from_this, which works
// only once a shared_ptr owns the window.
std::shared_ptr<LogWindow> LogWindow::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<LogWindow>();
    // Made hidden; its open handling runs at once.
    s->setUp();
  }
  return s;
}

// A hidden window still counts as open, since closing it by hand only hides it; its views go on
// receiving lines.
std::shared_ptr<LogWindow> LogWindow::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

// Really closes the window, unlike a close by the user. The slot is emptied first, so code that
// runs during the close and asks IfOpen finds no window, while the local pointer keeps the object
// alive until the end. Setting discarding_ before Close matters: without it Event_CancelClose
// would hide the window and refuse.
void LogWindow::Discard() {
  auto& s = slot();
  if (!s) return;
  auto w = std::move(s);
  if (!w->IsClosed()) {
    w->views_.clear();
    w->discarding_ = true;
    w->Close();
  }
}

LogWindow::LogWindow() : fw::Window(Kind::Floating, Placement::OverParent, 280, 269) {
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, false, true);
  // The band a window without a title bar is moved by; the button bar lies over its lower
  // part, so presses between the buttons move the window too.
  grip = std::make_shared<fw::Canvas>();
  grip->SetBounds(0, 0, 280, GripBottom());
  grip->SetLocks(true, true, true, false);
  grip->OnPaint = [](fw::Canvas& c, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    const int64_t h = Globals::LogGripHeight();
    if (h < 1) return;
    // The colour follows the preference at each paint, so a repaint is enough after it changes.
    g.SetForeColor(Pref::chatLogDark ? ChatLog::kDarkBack : fw::Color::RGB(255, 255, 255));
    g.FillRect(0, 0, c.Width(), h);
  };
  grip->OnMouseDown = [this](fw::Canvas&, int64_t, int64_t y) { return Globals::LogGripDown(this, y, GripBottom()); };
  grip->OnMouseDrag = [this](fw::Canvas&, int64_t, int64_t) { Globals::LogGripDrag(this); };
  grip->OnMouseUp = [this](fw::Canvas&, int64_t, int64_t) { Globals::LogGripUp(this); };
  grip->OnMouseMove = [this](fw::Canvas& c, int64_t, int64_t y) {
    // A null cursor removes the move cursor again outside the part where the window can be moved.
    c.SetMouseCursor(Globals::LogGripCursorWanted(y, GripBottom()) ? fw::MouseCursor::ArrowAllDirections() : nullptr);
  };
  grip->OnMouseExit = [](fw::Canvas& c) { c.SetMouseCursor(nullptr); };
  AddControl(grip, "grip");
  makeLogSkin();
  auto button = [this](std::shared_ptr<fw::PushButton>& b, const std::string& name, int64_t left, int64_t top,
                       int64_t width, const std::string& caption) {
    b = std::make_shared<fw::PushButton>();
    b->SetBounds(left, top, width, 22);
    b->SetCaption(caption);
    AddControl(b, name);
  };
  // The captions given here are provisional: setUp replaces those that have a translated string.
  button(btnClearLog, "btnClearLog", 4, 3, 80, "Clear Log");
  button(btnArchive, "btnArchive", 88, 3, 80, "Archive");
  auto toggle = [this](std::shared_ptr<ThemedBevelButton>& b, const std::string& name, int64_t left, int64_t width,
                       const std::string& caption) {
    b = std::make_shared<ThemedBevelButton>();
    b->SetBounds(left, 3, width, 22);
    b->SetButtonType(1);
    b->SetCaption(caption);
    AddControl(b, name);
  };
  toggle(btnDarkMode, "btnDarkMode", 172, 90, "Dark Mode");
  toggle(btnEmoticons, "btnEmoticons", 266, 60, "Emoji");

  findField = std::make_shared<fw::TextField>();
  findField->SetBounds(4, 243, 118, 22);
  findField->SetLocks(true, false, true, true);
  findField->SetHint("Find...");
  findField->SetVisible(false);
  AddControl(findField, "findField");
  findCount = std::make_shared<fw::Label>();
  findCount->SetBounds(126, 245, 40, 20);
  findCount->SetLocks(false, false, true, true);
  findCount->SetAlignment(fw::Label::Align::Center);
  findCount->SetVisible(false);
  AddControl(findCount, "findCount");
  auto findButton = [this](std::shared_ptr<fw::PushButton>& b, const std::string& name, int64_t left, int64_t width,
                           const std::string& caption) {
    b = std::make_shared<fw::PushButton>();
    b->SetBounds(left, 243, width, 22);
    b->SetLocks(false, false, true, true);
    b->SetCaption(caption);
    b->SetVisible(false);
    AddControl(b, name);
  };
  findButton(findPrev, "findPrev", 170, 28, "<");
  findButton(findNext, "findNext", 202, 28, ">");
  findButton(findClose, "findClose", 234, 42, "x");

  btnClearLog->OnAction = [this](fw::PushButton&) { btnClearLog_Action(); };
  btnArchive->OnAction = [](fw::PushButton&) {
    // The hook is looked up at each press, so one installed after the window was made still works.
    if (auto& show = LogWindowHooks::Current().ShowArchive) show();
  };
  btnDarkMode->OnAction = [this](ThemedBevelButton&) { btnDarkMode_Action(); };
  btnEmoticons->OnAction = [this](ThemedBevelButton&) { btnEmoticons_Action(); };
  // The button bar keeps its place from the left: the window is never narrower than its
  // buttons up to Dark Mode with their margin; the last runs on past the edge by design.
  SetMinimumSize(btnDarkMode->Left() + btnDarkMode->Width() + btnClearLog->Left(), 64);
  // Each edit of the search text rebuilds the matches first, because the jump needs a list that
  // belongs to the new text.
  findField->OnTextChange = [this](fw::TextField&) {
    RebuildMatches();
    JumpToMatch(0);
  };
  findField->OnKeyDown = [this](fw::TextField&, const std::string& key) { return findField_KeyDown(key); };
  findPrev->OnAction = [this](fw::PushButton&) { PerformFind(-1); };
  findNext->OnAction = [this](fw::PushButton&) { PerformFind(1); };
  findClose->OnAction = [this](fw::PushButton&) { HideFind(); };

  // The chat log views see what the window offers through their hooks.
  auto& hooks = ChatLogHooks::Current();
  // These hooks outlive the window, so they capture nothing and ask IfOpen at each call; after a
  // close they simply do nothing.
  hooks.ShowFind = [] {
    if (auto w = IfOpen()) w->ShowFind();
  };
  hooks.DarkModeChanged = [] {
    if (auto w = IfOpen()) w->RefreshDarkButton();
  };
  hooks.EmojiChanged = [] {
    if (auto w = IfOpen()) w->RefreshEmojiButton();
  };
  // A handler already installed by someone else is kept.
  if (!hooks.ShowArchive) hooks.ShowArchive = [] {
      if (auto& show = LogWindowHooks::Current().ShowArchive) show();
    };
}

LogWindow::~LogWindow() = default;

// Creates a view below the band and button bar, connected to this window's key and pointer
// handlers and in the current font and dark setting. It does not register the view: ViewOf adds it
// to views_, ties it to its room and decides whether it shows.
std::shared_ptr<ChatLog> LogWindow::makeView() {
  auto view = std::make_shared<ChatLog>(true);
  // The height is held at zero or above for a window shorter than its own bars.
  view->SetBounds(0, viewTop(), Width(), std::max<int64_t>(0, Height() - viewTop()));
  view->SetLocks(true, true, true, true);
  view->SetTabStop(true);
  view->SetLogFont(Pref::logfontmenu, Pref::logfontsizemenu);
  view->OnKeyDown = [this](fw::TextArea& area, const std::string& key) {
    // The cast holds because these handlers are attached only to the ChatLog made here.
    return chatlog1_KeyDown(static_cast<ChatLog&>(area), key);
  };
  view->OnKeyUp = [this](fw::TextArea& area, const std::string& key) { chatlog1_KeyUp(static_cast<ChatLog&>(area), key); };
  view->OnMouseEnter = [this](fw::TextArea& area) { chatlog1_MouseEnter(static_cast<ChatLog&>(area)); };
  // All views share one control name, so each takes the next index; indexes are not given out
  // again after a view is dropped.
  AddControl(view, "chatlog1", nextIndex_++);
  if (Pref::chatLogDark) view->ApplyDarkMode(true);
  return view;
}

// Finds a room's view by the room's address, and makes one only when asked to; with make false a
// missing view gives null. Callers that only flush or look pass false so that they do not create
// views as a side effect.
std::shared_ptr<ChatLog> LogWindow::ViewOf(const TheRoom& room, bool make) {
  for (const auto& e : views_)
    if (e.room == &room) return e.view;
  if (!make) return nullptr;
  auto view = makeView();
  view->ownerRoom = const_cast<TheRoom*>(&room);
  views_.push_back({&room, view});
  // The very first view shows even when its room is not the front one, so the window is not left
  // blank.
  const bool shown = SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(room) || views_.size() == 1;
  view->SetVisible(shown);
  if (shown) {
    // The views overlap in the same place, so showing one means hiding all the others.
    for (const auto& e : views_)
      if (e.view != view) e.view->SetVisible(false);
    shown_ = &room;
  }
  return view;
}

// Takes one view out of the list and the window. The iterator is no longer valid after the erase,
// which is why the view is copied out first; the copy also keeps it alive until RemoveControl has
// finished. Clearing ownerRoom leaves no pointer to a room that may be about to go.
void LogWindow::dropView(std::vector<Entry>::iterator it) {
  auto view = it->view;
  views_.erase(it);
  view->ownerRoom = nullptr;
  RemoveControl(*view);
}

// Drops the views of rooms that no longer have a tab. Only addresses are compared, so an entry
// whose room is already gone is never dereferenced here, whereas ActiveChatLog does dereference
// the rooms it finds in views_.
void LogWindow::prune() {
  const auto rooms = SessionHooks::Get<SessionHooks::Tabs>().Rooms();
  for (auto it = views_.begin(); it != views_.end();) {
    if (std::find(rooms.begin(), rooms.end(), it->room) == rooms.end()) {
      if (shown_ == it->room) shown_ = nullptr;
      // The erase ends the iterator's life, so the position is kept as a number: after entry 2 is
      // removed, begin() + 2 is the former entry 3.
      const auto at = it - views_.begin();
      dropView(it);
      it = views_.begin() + at;
    } else {
      ++it;
    }
  }
}

// Gives a new tab a fresh view and shows it. Rooms are matched by address, and a new room can be
// placed where an earlier one was, so an entry found under this address must not be taken over.
void LogWindow::CurrentLogAppend(TheRoom& room) {
  // A new tab starts with a new view: one still kept for this room is of a tab gone before.
  auto old = std::find_if(views_.begin(), views_.end(), [&](const Entry& e) { return e.room == &room; });
  if (old != views_.end()) dropView(old);
  prune();
  ViewOf(room, true);
  RenewLogBar();
  CurrentLogSet(&room);
}

// Brings one room's view to the front and refreshes what depends on it: title, toggle buttons,
// scroll position and scroll bar skin. A null room means the front tab's room; if there is none
// either, every view is hidden and the title falls back to the preference's name.
void LogWindow::CurrentLogSet(const TheRoom* room) {
  // Done first, so that the calls below do not meet entries of rooms without a tab.
  prune();
  if (!room) {
    auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
    for (TheRoom* r : tabs.Rooms())
      if (r && tabs.IsCurrentRoom(*r)) room = r;
  }
  if (room) ViewOf(*room, true);
  shown_ = room;
  for (const auto& e : views_) e.view->SetVisible(e.room == room);
  // The front room's user, once the room knows one.
  SetTitle(room && room->currentUser ? room->currentUser->name : Pref::nametext());
  RefreshDarkButton();
  RefreshEmojiButton();
  // Scrolled to its end once its lines are laid out, without running the loop here; a
  // selection made in another tab's time is not kept.
  if (auto view = ActiveChatLog()) {
    view->SetSelection(view->SelectionStart(), 0);
    view->ScrollToEnd();
  }
  WakeLogSkin(true);
}

// Drops the view of a room that is going away and shows the front tab's view in its place. Calling
// it for a room without a view changes nothing, so a repeated tear-down does no harm.
void LogWindow::CurrentLogRemove(const TheRoom& room) {
  auto it = std::find_if(views_.begin(), views_.end(), [&](const Entry& e) { return e.room == &room; });
  if (it == views_.end()) return;
  dropView(it);
  if (shown_ == &room) shown_ = nullptr;
  // The front tab's view shows; a tab that is going away is no longer asked.
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  for (TheRoom* r : tabs.Rooms())
    if (r && r != &room && tabs.IsCurrentRoom(*r)) {
      CurrentLogSet(r);
      return;
    }
  // Reached only when no other room is in front; the remaining views then stay hidden until
  // CurrentLogSet is called again.
  for (const auto& e : views_) e.view->SetVisible(false);
}

// The result is null when the front tab has no view, and no view is made for it, so callers have
// to test it.
std::shared_ptr<ChatLog> LogWindow::ActiveChatLog() const {
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  for (const auto& e : views_)
    if (tabs.IsCurrentRoom(*e.room)) return e.view;
  return nullptr;
}

int64_t LogWindow::viewTop() const { return GripBottom(); }

// Top edge of the views: with no band it is 28 with the button bar and 0 in classic mode, and a
// band adds its height to either.
int64_t LogWindow::GripBottom() const { return Globals::LogGripHeight() + (Pref::chatLogClassicMode ? 0 : kButtonBar); }

// Places everything from the current window size, band height, classic mode and find bar state,
// and keeps no layout of its own. It therefore has to run again after a change to any of these,
// and running it twice does no harm.
void LogWindow::Layout() {
  const bool bar = !Pref::chatLogClassicMode;
  for (auto* b : {static_cast<fw::Control*>(btnClearLog.get()), static_cast<fw::Control*>(btnArchive.get()),
                  static_cast<fw::Control*>(btnDarkMode.get()), static_cast<fw::Control*>(btnEmoticons.get())})
    b->SetVisible(bar);
  for (auto* c : {static_cast<fw::Control*>(findField.get()), static_cast<fw::Control*>(findCount.get()),
                  static_cast<fw::Control*>(findPrev.get()), static_cast<fw::Control*>(findNext.get()),
                  static_cast<fw::Control*>(findClose.get())})
    c->SetVisible(findBarVisible);
  const int64_t top = viewTop();
  // In classic mode without a band the top is 0; the grip still keeps one pixel of height.
  grip->SetBounds(0, 0, Width(), std::max<int64_t>(1, top));
  grip->Refresh();
  // The button bar moves down by the band.
  const int64_t band = Globals::LogGripHeight();
  btnClearLog->SetTop(band + 3);
  btnArchive->SetTop(band + 3);
  btnDarkMode->SetTop(band + 3);
  btnEmoticons->SetTop(band + 3);
  const int64_t height = std::max<int64_t>(0, Height() - top - (findBarVisible ? kFindBar : 0));
  for (const auto& e : views_) {
    e.view->SetBounds(0, top, Width(), height);
    e.view->maxpos = 0;
  }
  // The find bar sits under the views, 4 pixels clear of the bottom edge.
  const int64_t y = Height() - 26;
  // At the initial width of 280 the field is 118 wide and ends at 122, the count starts at 126,
  // and the buttons at 170, 202 and 234, the same places as in the constructor. Below a width of
  // 182 the field stays at 20.
  findField->SetBounds(4, y, std::max<int64_t>(20, Width() - 162), 22);
  findCount->SetBounds(Width() - 154, y + 2, 40, 20);
  findPrev->SetBounds(Width() - 110, y, 28, 22);
  findNext->SetBounds(Width() - 78, y, 28, 22);
  findClose->SetBounds(Width() - 46, y, 42, 22);
}

// The argument is not used: Layout reads the preference, which must already be set when this is
// called.
void LogWindow::ApplyClassicMode(bool) { Layout(); }

void LogWindow::ApplyTitleBar() {
  // Layout has to follow, because the views and buttons are placed from the height of the band.
  Globals::ApplyLogTitleBar(this, "classic");
  Layout();
}

void LogWindow::RefreshDarkButton() {
  auto view = ActiveChatLog();
  // The front view's own state comes first; the preference counts only while there is no such
  // view.
  btnDarkMode->SetValue(view ? view->IsDark() : Pref::chatLogDark);
  btnDarkMode->SetCaption(Strings::darkMode());
}

void LogWindow::RefreshEmojiButton() {
  btnEmoticons->SetValue(Pref::chatLogEmoticons);
  btnEmoticons->SetCaption("Emoji");
}

// Decides who gets a key pressed in a log: codes 1 and 4 scroll the log itself, codes 28 to 31 are
// offered to the room view, and whatever is left goes to the main window. The result tells whether
// the key was used.
bool LogWindow::chatlog1_KeyDown(ChatLog& view, const std::string& key) {
  // The cast to unsigned char keeps bytes above 127 from turning into negative codes; an empty key
  // counts as 0.
  const int code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  auto& hooks = LogWindowHooks::Current();
  if (code == 1 || code == 4) {
    view.ScrollToEdge(code == 1);
    return true;
  }
  // When the room view declines an arrow, the key falls through to the main window below.
  if (code >= 28 && code <= 31 && !Globals::MainClosed && hooks.ArrowToRoomView && hooks.ArrowToRoomView(code, true))
    return true;
  return hooks.KeyToMain ? hooks.KeyToMain(key) : false;
}

// The release of an arrow given to the room view: a spot nudged from the log is sent then.
void LogWindow::chatlog1_KeyUp(ChatLog&, const std::string& key) {
  const int code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  auto& hooks = LogWindowHooks::Current();
  // The same conditions as for the press, with false marking the release, so the room view hears
  // the end of an arrow it was given.
  if (code >= 28 && code <= 31 && !Globals::MainClosed && hooks.ArrowToRoomView) hooks.ArrowToRoomView(code, false);
}

// The pointer over a view gives it the keyboard, so typing goes on through the log.
void LogWindow::chatlog1_MouseEnter(ChatLog& view) { view.SetFocus(); }

void LogWindow::Event_Activate() {
  // Brought forward from another application: the main window comes too, the log in front.
  if (!Globals::AppActive) {
    if (auto& show = LogWindowHooks::Current().ShowMainWindow) show();
    Show();
  }
  WakeLogSkin(true);
  fw::Window::Event_Activate();
}

void LogWindow::btnClearLog_Action() {
  if (auto view = ActiveChatLog()) view->ClearLogPublic();
}

void LogWindow::btnDarkMode_Action() {
  if (auto view = ActiveChatLog()) view->ToggleDarkModePublic();
  // Clicking may already have flipped the toggle's own value, so it is set again from the state
  // the view ended up in.
  RefreshDarkButton();
  // The question held the pointer: a toggle it left meanwhile was never told, and would
  // stay lit as if under the pointer.
  const int64_t x = MouseX() - btnDarkMode->Left(), y = MouseY() - btnDarkMode->Top();
  // The position is relative to the button: with a width of 90, x runs from 0 to 89 inside, and 90
  // is already outside.
  if (btnDarkMode->Hover() && (x < 0 || y < 0 || x >= btnDarkMode->Width() || y >= btnDarkMode->Height()))
    btnDarkMode->Event_MouseExit();
}

void LogWindow::btnEmoticons_Action() {
  Pref::chatLogEmoticons = !Pref::chatLogEmoticons;
  RefreshEmojiButton();
}

void LogWindow::Event_Open() {
  // For a window made by Instance this does nothing, since setUp has run already; it covers a
  // window opened in another way.
  setUp();
  fw::Window::Event_Open();
}

// Runs once per window, however often it is called, and needs a shared_ptr to own the window
// already.
void LogWindow::setUp() {
  if (setUp_) return;
  setUp_ = true;
  SetTitle(Pref::nametext());
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::ChatlogXY);
  // The title bar is settled before Layout below, which depends on the height of the band.
  if (Pref::chatLogNoTitleBar) Globals::ApplyLogTitleBar(this, "classic");
  btnClearLog->SetCaption(Strings::clearlog());
  btnArchive->SetCaption("Archive");
  btnDarkMode->SetCaption(Strings::darkMode());
  findField->SetHint(Strings::find() + "...");
  RefreshDarkButton();
  RefreshEmojiButton();
  Layout();
  try {
    Theme::Apply(this);
  } catch (const std::exception&) {
    // The window opens unthemed.
  }
}

// Returning true refuses the close: the user's close button only hides the window and clears the
// menu's check mark, so the views and their lines are kept. Quitting the program and Discard let
// the close go through.
bool LogWindow::Event_CancelClose(bool appQuitting) {
  if (appQuitting || discarding_) return false;
  if (Pref::SetMenuCheck) Pref::SetMenuCheck("OptionsChatLog", false);
  Hide();
  return true;
}

// Stores the position that setUp reads back. It is reached only by a real close, because hiding is
// handled in Event_CancelClose.
void LogWindow::Event_Close() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::ChatlogXY);
  fw::Window::Event_Close();
}

void LogWindow::Event_Resized() {
  // The find bar and the views' height are computed from the window size, so they are placed again
  // at each resize.
  Layout();
  WakeLogSkin(true);
  fw::Window::Event_Resized();
}

// Hands keys that reach the window itself to the main window; without a hook they are reported as
// unused.
bool LogWindow::Event_KeyDown(const std::string& key) {
  auto& hooks = LogWindowHooks::Current();
  return hooks.KeyToMain ? hooks.KeyToMain(key) : false;
}
