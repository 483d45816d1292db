#pragma once
// What the connect, log-on and operator dialogs share: the tab shown now, the dialog keys
// in their text fields, their placing, and the one-byte length the wire gives their texts.
#include <cstdint>
#include <string>

namespace fw {
class TextField;
class Window;
}  // namespace fw
class TheRoom;

namespace Logon {

// The session of the tab the main window shows; none when no tab is shown.
TheRoom* ShownRoom();
// Return, Enter and Escape typed in the field go to the dialog's buttons first.
void GiveDialogKeys(fw::Window& window, fw::TextField& field);
// The wire carries these texts behind one length byte: a longer one is refused with a
// message rather than cut.
constexpr size_t kMaxWireBytes = 255;
bool FitsTheWire(const std::string& text);

}  // namespace Logon
