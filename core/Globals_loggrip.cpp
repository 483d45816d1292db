// The drag band of the chat log windows without a title bar, and the title bar switch.
#include <memory>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Window.h"

namespace Globals {

namespace {
// The press that began the drag: where the pointer and the window stood at that moment. A null
// window means no drag. The pointer is compared with the caller's window and never followed, so
// the struct does not keep the window alive.
struct GripDrag {
  fw::Window* window = nullptr;
  int64_t mouseX = 0, mouseY = 0, left = 0, top = 0;
};
GripDrag& drag() {
  static GripDrag d;
  return d;
}
}  // namespace

int64_t LogGripHeight() { return Pref::chatLogNoTitleBar ? 4 : 0; }

bool LogGripDown(fw::Window* window, int64_t y, int64_t bottom) {
  // The band covers rows 0 up to but not including bottom: with a bottom of 4, rows 0 to 3 start a
  // drag and row 4 does not.
  if (!window || !Pref::chatLogNoTitleBar || y < 0 || y >= bottom) return false;
  drag() = {window, fw::Mouse::X(), fw::Mouse::Y(), window->Left(), window->Top()};
  return true;
}

void LogGripDrag(fw::Window* window) {
  auto& d = drag();
  if (!window || window != d.window) return;
  // The move is measured from the press, not from the previous event, so skipped events add no
  // error. Pressed at x 500 with the window at 200, a pointer at 530 gives 200 + 530 - 500 = 230.
  const int64_t left = d.left + fw::Mouse::X() - d.mouseX, top = d.top + fw::Mouse::Y() - d.mouseY;
  if (left != window->Left() || top != window->Top()) window->Move(left, top);
}

void LogGripUp(fw::Window* window) {
  if (window && window == drag().window) drag() = {};
}

bool LogGripCursorWanted(int64_t y, int64_t bottom) { return Pref::chatLogNoTitleBar && y >= 0 && y < bottom; }

void ApplyLogTitleBar(fw::Window* window, const std::string& placeTag) {
  if (!window) return;
  const bool wanted = !Pref::chatLogNoTitleBar;
  if (window->HasTitleBar() == wanted) return;
  // Read before the frame changes, as the switch itself may move or resize the window.
  const int64_t t = window->Top(), l = window->Left(), h = window->Height(), w = window->Width();
  DebugLogCat(UI,
              "[LOGPOS] titlebar " + placeTag + (wanted ? " shown" : " hidden") + " keeping t=" + std::to_string(t) +
                  " l=" + std::to_string(l) + " h=" + std::to_string(h) + " w=" + std::to_string(w),
              fw::Color::RGB(0, 0x88, 0xCC));
  window->SetHasTitleBar(wanted);
  // The desktop may move a window whose frame changed: it is placed back, and settled again.
  if (auto shared = window->weak_from_this().lock()) {
    Pref::PlaceWindow(std::make_shared<Pref::FrameworkWindow>(shared), Pref::Place{t, l, h, w}, placeTag);
  } else {
    // A window that no shared pointer owns gives an empty lock, so it is placed directly.
    window->Move(l, t);
    window->Resize(w, h);
  }
}

}  // namespace Globals
