// 'blow', the pass-through between clients: versions, capability bytes, profiles and
// name-tag decorations; and the server's announcement of the chat's text encoding.
#include <cmath>
#include <cstdlib>

#include "room/dispatch/TheRoomDispatch.h"

namespace {

// A decoration id as the peers send it: a decimal number at the start of the trimmed
// text, its fraction cut off; none, or a negative one, is 0.
int64_t DecorationId(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return 0;
  const std::string t = text.substr(b);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || !std::isfinite(v) || v <= 0) return 0;
  if (v >= 9.2e18) return 0;
  return static_cast<int64_t>(v);
}

}  // namespace

void TheRoomDispatch::blow(const fw::MemoryBlock& m) {
  const int64_t from = m.Int32Value(8);
  if (from == Type("OCNE")) {
    mHooks.SetServerTextEncoding(m.StringValue(12, m.Int32Value(4)));
    return;
  }
  const int64_t tag = m.Int32Value(12);
  const std::string asker = m.StringValue(8, 4);
  if (from > 0 && tag == Type("verc")) {
    mHooks.sendBlow(asker, Type("vers"), mHooks.VersionText());
    return;
  }
  if (tag == Type("vers")) {
    mHooks.logmsg(m.CString(16), fw::Color::RGB(80, 80, 0));
    return;
  }
  if (!mHooks.UserInRoom(from)) return;
  if (tag == Type("info")) {
    if (from == mHooks.currentUserId()) return;
    mHooks.SetBlowFlags(from, m.UInt8Value(16));
    mHooks.sendBlow(asker, Type("infO"), std::string(1, static_cast<char>(mHooks.BlowInfoByte())));
  } else if (tag == Type("infO")) {
    mHooks.SetBlowFlags(from, m.UInt8Value(16));
  } else if (tag == Type("prof")) {
    mHooks.sendBlow(asker, Type("proF"), mHooks.ProfileText());
  } else if (tag == Type("proF")) {
    mHooks.ShowProfile(from, m.CString(16));
  } else if (tag == Type("deco")) {
    mHooks.UserDecoration(from, DecorationId(m.CString(16)));
  } else if (tag == Type("offe")) {
    const int64_t id = DecorationId(m.CString(16));
    if (id > 0) mHooks.DecorationOffer(from, id);
  }
}
