#pragma once
// Watches the windows of another process on the X display, as a window manager or a person
// would: finds its top-level windows by process id, reads their titles, tells whether they
// are mapped, grabs their image and asks them to close with WM_DELETE_WINDOW. The display
// is the one in DISPLAY (the test runs under Xvfb).
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kc_test {

class XObserver {
public:
  using WindowId = unsigned long;

  struct Image {
    int width { 0 };
    int height { 0 };
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // How many pixels of the rectangle (clipped to the image) differ from other's.
    int64_t Differences(const Image& other, int x, int y, int w, int h) const;
    // Whether every pixel of the rectangle (clipped) has one colour.
    bool Uniform(int x, int y, int w, int h) const;
    // Writes the image as a binary PPM file (for a person to look at when a check fails).
    bool WritePPM(const std::string& path) const;
  };

  XObserver();  // opens the display in DISPLAY; Ok() tells whether that worked
  ~XObserver();
  XObserver(const XObserver&) = delete;
  XObserver& operator=(const XObserver&) = delete;
  bool Ok() const { return display_ != nullptr; }

  // Every window in the tree whose _NET_WM_PID is pid (top-level windows carry it).
  std::vector<WindowId> WindowsOf(pid_t pid);
  // The first mapped window of pid whose title is title, if any.
  std::optional<WindowId> MappedWindowTitled(pid_t pid, const std::string& title);
  // The first mapped window whose title begins with prefix (titles grow counts and marks).
  std::optional<WindowId> MappedWindowTitleStarting(pid_t pid, const std::string& prefix);
  // The menus mapped at the top of the display (override-redirect windows typed as drop-down
  // or pop-up menus): they carry no _NET_WM_PID, but a test's display holds its program's only.
  std::vector<WindowId> MappedMenus();
  // The tips mapped at the top of the display: the toolkit's tooltips and the program's own
  // tooltip window (override-redirect windows typed as a tooltip or a notification).
  std::vector<WindowId> MappedTips();
  std::string Title(WindowId w);      // _NET_WM_NAME, else WM_NAME; empty when gone
  std::string WindowClass(WindowId w);  // the class part of WM_CLASS
  // The window it says it belongs to (WM_TRANSIENT_FOR); none when it names none.
  std::optional<WindowId> TransientFor(WindowId w);
  bool IsMapped(WindowId w);          // viewable: mapped, and its ancestors too
  // Placed by the program past any window manager: a menu, a tooltip, a drop-down list.
  bool IsPopup(WindowId w);
  // The window's content as it stands on the screen, to the screen's right and bottom edges;
  // none when it is not viewable.
  std::optional<Image> Grab(WindowId w);
  // A window manager's close request (the title bar's close button).
  bool SendDelete(WindowId w);
  // The actions a running window manager allows on the window (_NET_WM_ALLOWED_ACTIONS,
  // without the prefix: "MINIMIZE", "MAXIMIZE_HORZ", "RESIZE", "CLOSE"...), the frame it
  // gives it as the manager itself tells it; none when the window is gone or not managed.
  std::optional<std::vector<std::string>> AllowedActions(WindowId w);
  // The window minimised through the window manager, as its minimise box or a task bar
  // asks for it (WM_CHANGE_STATE to iconic).
  bool AskToMinimise(WindowId w);
  // The window maximised or restored through the window manager, as its maximise box or a
  // task bar asks for it (_NET_WM_STATE, both directions).
  bool AskToMaximise(WindowId w, bool on);
  // Watches the window's maps and unmaps from now on; CameBackAfterUnmap tells, waiting up
  // to timeoutMs, whether it was unmapped since and then mapped again.
  bool WatchMapping(WindowId w);
  bool CameBackAfterUnmap(WindowId w, int timeoutMs);
  // Watches, from now on, the withdrawals clients send the window manager: the unmap a
  // client sends the root as it takes a top-level window off the screen. WithdrawalsOf
  // tells how many of the window's have come since the watch began.
  bool WatchWithdrawals();
  int WithdrawalsOf(WindowId w);
  // The window destroyed from outside, as a window manager's forced close does it.
  bool Destroy(WindowId w);
  // A left click at a point of the window, as a person makes it (the pointer moves there).
  bool Click(WindowId w, int x, int y);
  // The same with the right (contextual) button.
  bool RightClick(WindowId w, int x, int y);
  // The pointer moved to a point of the window, no button held.
  bool MoveTo(WindowId w, int x, int y);
  // The left button pressed (down) or released where the pointer is: with MoveTo between
  // them, a drag as a person makes it.
  bool Button(bool down);
  // The window's rectangle in screen coordinates; false when it is gone.
  bool ScreenRect(WindowId w, int& x, int& y, int& width, int& height);
  // The size of the display's default screen; false without a display.
  bool ScreenSize(int& width, int& height);
  // A point of the window in screen coordinates.
  bool ToScreen(WindowId w, int x, int y, int& sx, int& sy);
  // The pointer to the screen's bottom right corner, off the program's windows: a pointer
  // left by an earlier test where a new window comes up would hover what lies under it.
  bool ParkPointer();

  // The keyboard focus to the window, as a window manager gives it on a click.
  bool Focus(WindowId w);
  // Whether the keyboard focus is in the window: on it or on a window inside it.
  bool HasFocus(WindowId w);
  // Focus(w) until the focus has stayed in the window for holdMs: a window the program
  // shows meanwhile (the chat log at start-up, a dialog) takes the focus when it comes up,
  // as it would from a person. False when the focus did not stay within timeoutMs.
  bool FocusSteadily(WindowId w, int timeoutMs = 15000, int holdMs = 400);
  // The window to the top of the stack, as a window manager raises a clicked window: with
  // no window manager, a window mapped later covers it where they overlap.
  bool Raise(WindowId w);
  // The top-level window moved to a screen position, as a person dragging its title bar
  // would (with no window manager, nothing else moves it).
  bool Move(WindowId w, int x, int y);
  // The top-level window sized from outside, as a window manager's resize (or a tool that
  // asks through it) sizes it: a request to the manager when one runs.
  bool Resize(WindowId w, int width, int height);
  // Presses and releases keys through the XTest extension, as a person types them: each
  // printable ASCII character of text (Shift held where the layout needs it), or one key
  // by its keysym name ("Return", "KP_Enter", "Up", "BackSpace"), with Control held when
  // asked (and Shift, for a menu key). False when the display has no XTest or a key has no code.
  bool TypeText(const std::string& text);
  bool PressKey(const std::string& keysymName, bool control = false, bool shift = false);
  // The text the display's clipboard (CLIPBOARD, or the selection named) holds, as a
  // program pasting it asks its owner for it (UTF-8); none when no one owns it or no answer
  // came within timeoutMs.
  std::optional<std::string> ClipboardText(int timeoutMs = 10000, const char* selection = "CLIPBOARD");

private:
  bool clickWith(unsigned button, WindowId w, int x, int y);
  void walk(WindowId w, unsigned long pidAtom, pid_t pid, std::vector<WindowId>& out);
  std::string textProperty(WindowId w, const char* name, const char* type);
  std::vector<WindowId> mappedOverrideRedirect(const std::vector<const char*>& typeNames);
  void* display_ { nullptr };
  std::vector<WindowId> withdrawn_;  // one entry for each withdrawal seen
};

}  // namespace kc_test
