#pragma once
// Moves the pointer and presses its buttons on the X display in DISPLAY as a person's
// mouse would (the XTest extension), at points given in a window's own pixels, so that a
// test drives another process's window through the desktop's real event path.
#include <cstdint>
#include <utility>
#include <vector>

namespace kc_test {

class XPointer {
public:
  XPointer();  // opens the display in DISPLAY; Ok() tells whether XTest is there
  ~XPointer();
  XPointer(const XPointer&) = delete;
  XPointer& operator=(const XPointer&) = delete;
  bool Ok() const { return display_ != nullptr; }

  // The point (x, y) of the window, in the window's pixels.
  bool MoveTo(unsigned long window, int x, int y);
  // Button 1 left, 3 right.
  void Press(int button);
  void Release(int button);
  // Press and release at the point, with short pauses so the toolkit sees a click.
  bool Click(unsigned long window, int x, int y, int button = 1);
  // Presses and lets go of the key of an X key symbol (XK_Down is 0xff54, XK_Return 0xff0d).
  void TypeKey(unsigned long keysym);
  // Holds the key of an X key symbol down (XK_Control_L is 0xffe3), or lets it go.
  void HoldKey(unsigned long keysym, bool down);
  // Gives a key symbol the display's keymap lacks (a dead key) a key code the keymap leaves
  // free, as a keymap tool would, until the pointer goes; the keys above then type it. False
  // when no code is free.
  bool BindKey(unsigned long keysym);
  // A chord: the keys pressed in order and let go in reverse (XK_Control_L 0xffe3,
  // XK_Shift_L 0xffe1, then the key), as a person holds modifiers for a shortcut.
  void TypeChord(const std::vector<unsigned long>& keysyms);
  // The serial number of the pointer's cursor as the display shows it now (XFixes); it
  // changes whenever a window gives the pointer another cursor. 0 when unknown.
  unsigned long CursorSerial();
  // From now on every cursor the display shows is noted (XFixes), also while the program
  // under test holds its loop; CursorChanges gives the serials noted since, in order.
  bool WatchCursor();
  std::vector<unsigned long> CursorChanges();
  // Press at from, move in steps to to, release there; the points are the window's where it
  // stands as the drag begins.
  bool Drag(unsigned long window, int fromX, int fromY, int toX, int toY, int button = 1, int steps = 8);

private:
  unsigned char codeOf(unsigned long keysym);
  void* display_ { nullptr };
  std::vector<std::pair<unsigned long, unsigned char>> bound_;  // key symbol, its given code
};

}  // namespace kc_test
