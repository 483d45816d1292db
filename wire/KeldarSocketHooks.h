#pragma once
// What the chat-server socket needs from layers above it (diagnostics, preferences, the
// main window, the prop bag, the script engine). Each is installed at start-up by the layer
// that owns it; until then the defaults below stand: nothing logged, no other tabs, the
// stored registration, no bag, the default script pen.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Color.h"

class KeldarSocket;

namespace KeldarSocketHooks {

// One debug line: category (3 is NET, 2 HOT), text, colour 0xRRGGBB. When set, it takes the
// line instead of the debug log (tests listen here).
inline std::function<void(int64_t category, const std::string& text, uint32_t colour)> DebugLog;
// One packet-log entry, sent (green) or received (red): the label is the speaker, the text
// the line. The socket writes its own; the dispatcher's trace of received ones comes here too.
inline std::function<void(const std::string& label, fw::Color colour, const std::string& text)> PacketLog;
// The sessions of the open tabs, in tab order (entries may be null).
inline std::function<std::vector<KeldarSocket*>()> OpenSessions;

// The log-on message's settings: the user name of the preferences, the two stored identity
// records (two 32-bit words each) and the program's version.
struct Registration {
  std::string userName;
  uint32_t identity1[2] { 0, 0 };
  uint32_t identity2[2] { 0, 0 };
  int64_t versionShort { 0 };  // the version as one number
  int64_t versionMajor { 0 };
  int64_t versionMinor { 0 };
};
// Replaces the stored registration when set (tests choose the identity and the version).
inline std::function<Registration()> RegistrationSettings;
// The registration in use: RegistrationSettings when set, else the preferences' user name,
// no identity records (none is kept yet) and the program's version.
Registration CurrentRegistration();

// A prop served from the bag on the server's request: the bag's id for it, the record's
// first 44 bytes (name field and six big-endian header words), the payload as it goes out
// (already compressed where its format wants that) and the checksum of that payload.
// Empty when the bag lacks the prop, cannot read it, or does not serve its format.
struct ServedProp {
  int32_t propId { 0 };
  std::string recordHead;
  std::string payload;
  uint32_t checksum { 0 };
};
inline std::function<std::optional<ServedProp>(int32_t propId, uint32_t checksum)> ServeBagProp;

// The script engine's pen, which script text strokes are drawn with.
struct ScriptPen {
  bool front { false };
  std::string font;
  int64_t size { 12 };
  fw::Color color;
  bool bold { false };
  bool underline { false };
  bool italic { false };
  uint8_t alpha { 255 };
  uint8_t fillAlpha { 0 };
  fw::Color fillColor;
};
inline std::function<ScriptPen()> ScriptPenState;

}  // namespace KeldarSocketHooks
