// Avatar macros: the keys that pick a slot, and dressing the own avatar in a slot's record
// of the prop bag's macro file (9 prop ids, face, colour, decoration; 42 bytes, big-endian).
#include <limits>
#include <utility>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "props/PropBagStore.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/chat/TheRoomChatText.h"

namespace {

// Turns held keys into a slot number and puts on what that slot's record holds. MacroKeys asks
// MacroDigitSlot first, falls back to the function keys and hands the slot to MacroSet, which
// reads the record into the own user, sends the new look and then dresses the user here. Two
// converters beside them turn a user's props into a spaced id list and such a list back into
// numbers.
constexpr int64_t kRecordBytes = 42;
constexpr int64_t kRecordProps = 9;

bool Held(int64_t code) { return code != 0 && Globals::AsyncKeyDown && Globals::AsyncKeyDown(code); }
bool Control() { return Globals::AsyncControlKey && Globals::AsyncControlKey(); }

// Neither key gives 0, Shift 12, Control 24 and both 36. MacroKeys accepts twelve function keys,
// so the groups do not overlap.
int64_t ModifierGroup() {
  const bool shift = ChatHooks::Get().AsyncShiftKey(), ctrl = Control();
  return (shift ? 12 : 0) + (ctrl ? 24 : 0);
}

}  // namespace

int64_t TheRoom::MacroDigitSlot() {
  if (!ChatHooks::Get().AsyncAltKey()) return -1;
  // The lowest held index wins. Index 1 gives slot 0 and index 0 gives slot 9, as (0 + 9) % 10 is
  // 9; index 3 with Shift gives 2 + 12 = 14.
  for (int64_t d = 0; d <= 9; ++d)
    if (Held(Globals::NumberKeys[size_t(d)])) return (d + 9) % 10 + ModifierGroup();
  return -1;
}

bool TheRoom::MacroKeys(int64_t keyCode, bool testOnly) {
  const int64_t s = MacroDigitSlot();
  if (s >= 0) {
    if (!testOnly) MacroSet(s);
    return true;
  }
  // Alt without a digit ends here, so Alt with a function key wears no macro.
  if (ChatHooks::Get().AsyncAltKey()) return false;
  // A typed character whose code lies in the function-key range is no function key.
  if (!testOnly && !Globals::FunctionKeyHeld()) return false;
  // Codes 200 to 211 pass: 203 with Control held gives 3 + 24 = slot 27.
  const int64_t n = keyCode - 200;
  if (n < 0 || n > 11) return false;
  if (!testOnly) MacroSet(n + ModifierGroup());
  return true;
}

void TheRoom::MacroSet(int64_t slot) {
  const std::shared_ptr<UserInfo> user = currentUser;
  if (!user || lockUserProps) return;
  // A true result from the scripts ends the call before the macro file is touched.
  if (runscriptCyborg("MACRO" + std::to_string(slot))) return;
  auto& chat = ChatHooks::Get();
  std::vector<int64_t> ids;
  const std::shared_ptr<fw::BinaryStream> stream = chat.MacroStream();
  if (!stream) return;
  int64_t decoration = 0;
  uint8_t face = 0, colour = 0;
  try {
    if (std::exchange(PropM::simulateMacroSetIOOnNext, false)) throw fw::IOException("Synthetic IO 131 from ~xt macroset", 131);
    // A slot no record was saved for (or a script's huge number) reads nothing and sends nothing.
    if (slot < 0 || slot > (std::numeric_limits<int64_t>::max() - kRecordBytes) / kRecordBytes) return;
    const int64_t at = slot * kRecordBytes;
    if (at >= stream->Length()) return;
    stream->SetPosition(at);
    for (int64_t i = 0; i < kRecordProps; ++i) {
      const int32_t id = stream->ReadInt32();
      if (id == 0) {
        // A zero id ends the list early; the jump passes the ids left unread (9 * 4 = 36 bytes)
        // and lands on the face byte.
        stream->SetPosition(at + 36);
        break;
      }
      ids.push_back(id);
    }
    face = stream->ReadUInt8();
    colour = stream->ReadUInt8();
    user->face = face;
    user->facecolor = colour;
    user->CacheSmiley();
    user->CreateNameTag();
    decoration = std::max<int32_t>(stream->ReadInt32(), 0);
  } catch (const fw::IOException& e) {
    const std::string text = "MacroSet: IO " + std::to_string(e.ErrorNumber()) + " reading macro slot " +
                             std::to_string(slot) + ", skipped (no broadcast)";
    Globals::AppendCrashLog("BAG", text);
    Globals::DebugLogCat(Globals::UI, "[BAG] " + text, TheRoomChatText::RGB(0xFF8000));
    return;
  }
  if (decoration != Pref::currentDecorationID) DecoWear(decoration);
  if (user->tag)
    paintrect(user->NameXbounds(user->x), user->NameYbounds(user->y), user->tag->Width(), user->tag->Height(), false);
  sendMacroDress(ids, face, colour);
  dressprops(user, true, ids.empty() ? nullptr : &ids, true, true);
}

std::string TheRoom::ID2String(const std::shared_ptr<UserInfo>& user) {
  std::string out;
  if (!user) return out;
  for (const auto& prop : user->props)
    if (prop) out += " " + std::to_string(prop->ID);
  return out;
}

// Reads what ID2String writes, brackets allowed: "[12 34]" gives 12 and 34. Empty pieces from
// leading or doubled spaces are skipped, and pieces after the tenth id are dropped.
std::vector<int64_t> TheRoom::IDstring2DATA(const std::string& text) {
  std::string plain = text;
  std::erase(plain, '[');
  std::erase(plain, ']');
  std::vector<int64_t> ids;
  size_t start = 0;
  while (start <= plain.size()) {
    size_t end = plain.find(' ', start);
    if (end == std::string::npos) end = plain.size();
    const std::string piece = plain.substr(start, end - start);
    if (!piece.empty() && ids.size() < 10) ids.push_back(fw::String::ToInteger(piece));
    start = end + 1;
  }
  return ids;
}
