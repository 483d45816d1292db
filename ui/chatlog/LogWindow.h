#pragma once
// The classic chat log window: a floating window beside the main window with one chat log
// view per connection tab (only the shown tab's is visible), a button bar (Clear Log,
// Archive, Dark Mode, Emoji) and a find bar. Its close box only hides it. The rooms are
// below this layer and cannot name a view: the window keeps the map from room to view,
// and a room's lines reach its view through the chat hooks the window's owner installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "ui/ThemeAware.h"
#include "ui/chatlog/LogWindowStateSkin.h"

class ChatLog;
class TheRoom;
class ThemedBevelButton;
namespace fw {
class Canvas;
class Graphics;
class Label;
class PushButton;
class TextField;
}  // namespace fw

// What the window asks of the main window and the application; each empty hook does nothing.
struct LogWindowHooks {
  std::function<bool(const std::string& key)> KeyToMain;            // the main window's keys, then chat input
  std::function<bool(int64_t code, bool press)> ArrowToRoomView;    // an arrow key for the room view
  std::function<void()> ShowArchive;                                // the chat log archive window
  std::function<void()> ShowMainWindow;                             // brought forward with the log

  static LogWindowHooks& Current() {
    static LogWindowHooks hooks;
    return hooks;
  }
};

class LogWindow : public fw::Window, public ThemeAware, public LogWindowStateSkin {
public:
  LogWindow();
  ~LogWindow() override;

  // The single instance, made hidden on first use.
  static std::shared_ptr<LogWindow> Instance();
  // The instance when there is one, without making it.
  static std::shared_ptr<LogWindow> IfOpen();
  // Closes and forgets the instance (quit, tests).
  static void Discard();

  // ---- per-tab views
  // The room's view; made (and placed, hidden unless the room is shown) when make is set.
  std::shared_ptr<ChatLog> ViewOf(const TheRoom& room, bool make);
  void CurrentLogAppend(TheRoom& room);
  // Shows the view of the room (none: of the tab the main window shows), hides the others.
  void CurrentLogSet(const TheRoom* room);
  void CurrentLogRemove(const TheRoom& room);
  std::shared_ptr<ChatLog> ActiveChatLog() const;
  size_t ViewCount() const { return views_.size(); }

  // ---- layout and buttons
  void Layout();
  // Lays the window out again for the classic-mode setting (the argument is not used).
  void ApplyClassicMode(bool classic);
  int64_t GripBottom() const;
  void RefreshDarkButton();
  void RefreshEmojiButton();

  // ---- find bar
  void ShowFind();
  void HideFind();
  void RebuildMatches();
  void JumpToMatch(int64_t i);
  void PerformFind(int64_t direction);
  bool findBarVisible = false;
  std::string findLastSearch;
  std::vector<int64_t> findMatchPositions;
  int64_t findCurrentMatchIdx = -1;

  // ---- handlers (the controls' events)
  bool chatlog1_KeyDown(ChatLog& view, const std::string& key);
  void chatlog1_KeyUp(ChatLog& view, const std::string& key);
  void chatlog1_MouseEnter(ChatLog& view);
  void btnClearLog_Action();
  void btnDarkMode_Action();
  void btnEmoticons_Action();
  bool findField_KeyDown(const std::string& key);

  // The window's own title bar again, or taken away, as the preference says.
  void ApplyTitleBar();

  // ---- the drawn scroll bar (LogWindow_skin.cpp): never shown here, the log view's own
  // bar serves; the calls that would show it or scroll by it do nothing.
  void WakeLogSkin(bool);
  bool LogSkinTakeClick(ChatLog& log, int64_t x, int64_t y);
  void LogSkinTakeDrag(ChatLog* log, int64_t y);
  void LogSkinTakeUp();
  std::string LogSkinReport();
  std::shared_ptr<fw::Canvas> LogBar() const;
  bool LogSkinWanted() const;
  std::string LogSkinWhyNot() const;  // empty when wanted
  void HideLogSkin();
  // The thumb's top and length on a track of that length; false when all fits.
  bool LogSkinThumb(double track, double& top, double& length) const;
  bool LogSkinPress(int64_t y);
  void LogSkinPollDrag();
  void DrawLogSkin(fw::Graphics& g);
  void SyncLogSkin(bool);
  void RenewLogBar();
  void SetLogRightMargin(int64_t, int64_t);
  void LogSkinSend(uint32_t message, int64_t wParam, int64_t lParam);
  void LogSkinDragTo(double y);
  int64_t SystemScrollbarWidth(int64_t);
  bool LogSkinOnTop(int64_t);
  std::shared_ptr<fw::Canvas> logScrollSkin;
  fw::Timer logSkinTimer;

  std::shared_ptr<fw::Canvas> grip;
  std::shared_ptr<fw::PushButton> btnClearLog, btnArchive, findPrev, findNext, findClose;
  std::shared_ptr<ThemedBevelButton> btnDarkMode, btnEmoticons;
  std::shared_ptr<fw::TextField> findField;
  std::shared_ptr<fw::Label> findCount;

  void Event_Open() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void Event_Resized() override;
  void Event_Activate() override;
  bool Event_KeyDown(const std::string& key) override;
  // A theme switched anywhere ("~theme", "~darkmode", a menu, the options) has turned the
  // views dark or light: the Dark Mode button says which.
  void ThemeChanged() override { RefreshDarkButton(); }

private:
  struct Entry {
    const TheRoom* room;
    std::shared_ptr<ChatLog> view;
  };
  std::shared_ptr<ChatLog> makeView();
  void makeLogSkin();
  // Views of rooms that are no tab any more go (a tab may end without its room's tear-down).
  void prune();
  void dropView(std::vector<Entry>::iterator it);
  void setUp();
  bool setUp_ = false;
  bool discarding_ = false;
  int64_t viewTop() const;
  std::vector<Entry> views_;
  int64_t nextIndex_ = 0;
  const TheRoom* shown_ = nullptr;
};
