#include "services/logon/LogonShared.h"

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "platform/gui/Window.h"
#include "room/TheRoom.h"
#include "room/session/SessionHooks.h"

namespace Logon {

TheRoom* ShownRoom() {
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  for (TheRoom* room : tabs.Rooms())
    if (room && tabs.IsCurrentRoom(*room)) return room;
  return nullptr;
}

void GiveDialogKeys(fw::Window& window, fw::TextField& field) {
  field.OnKeyDown = [&window](fw::TextField&, const std::string& key) { return Globals::DialogKey(&window, key); };
}

bool FitsTheWire(const std::string& text) {
  if (text.size() <= kMaxWireBytes) return true;
  fw::MessageBox(Strings::Fill(Strings::toolongforserver(), {std::to_string(kMaxWireBytes)}));
  return false;
}

}  // namespace Logon
