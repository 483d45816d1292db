#pragma once
// Handlers that scripts install on a spot at run time (SETSPOTSCRIPT). The spot keeps
// them under the event's name in capitals, as the dispatcher asks; a null entry of its
// change record stands for a handler removed. They win over the spot's own script and
// outlive the server sending the spot again.
#include <memory>
#include <string>
#include <string_view>

#include "room/model/DoorInfo.h"
#include "script/engine/ZirnTokenList.h"

namespace SpotHandlers {

// Names of events a spot keeps handlers for: scripts may give any name of 2 to 30 bytes,
// the host fires about forty.
inline constexpr size_t kMaxNames = 64;

inline std::string Key(std::string_view name) {
  std::string k(name);
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return k;
}
inline std::shared_ptr<void> Hold(ZirnRef<ZirnTokenList> list) {
  return std::make_shared<ZirnRef<ZirnTokenList>>(std::move(list));
}
inline ZirnTokenList* Held(const std::shared_ptr<void>& v) {
  return v ? static_cast<ZirnRef<ZirnTokenList>*>(v.get())->get() : nullptr;
}
// Whether a script changed the spot's handler of the event; `list` is then the handler
// installed, or null for one removed.
inline bool Changed(const DoorInfo& spot, std::string_view eventName, ZirnTokenList*& list) {
  if (!spot.scriptHandlers || spot.scriptHandlers->empty()) return false;
  auto it = spot.scriptHandlers->find(Key(eventName));
  if (it == spot.scriptHandlers->end()) return false;
  list = Held(it->second);
  return true;
}

}  // namespace SpotHandlers
