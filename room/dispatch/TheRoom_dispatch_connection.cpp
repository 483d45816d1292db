// The server's messages about the connection: handshake, credentials, keep-alive, server
// information, media address, navigation errors and disconnection.
#include "core/Globals.h"
#include "room/dispatch/TheRoomDispatch.h"

void TheRoomDispatch::ryit(const fw::MemoryBlock&) { mHooks.sendRegistration(); }

void TheRoomDispatch::auth(const fw::MemoryBlock&) { mHooks.AuthRequested(); }

void TheRoomDispatch::ping(const fw::MemoryBlock&) {
  // The pong always goes; a server pinging in a burst leaves a few lines and one for the rest.
  mHooks.sendPong();
  mHooks.PingLine("Ping recieved! sent pong", fw::Color::RGB(255, 0, 0));
}

void TheRoomDispatch::accepted(const fw::MemoryBlock&) {}

void TheRoomDispatch::sinf(const fw::MemoryBlock& m) {
  mHooks.ServerFlags(m.Int32Value(12));
  mHooks.ServerInfo(m.PString(16));
}

void TheRoomDispatch::sInf(const fw::MemoryBlock&) { mHooks.AuthoringButtonByOperator(); }

void TheRoomDispatch::http(const fw::MemoryBlock& m) {
  std::string address = m.CString(12);
  if (address.empty() || address.back() != '/') address += "/";
  // Media and the room's default script are fetched from here: plain or secure web only.
  auto startsWith = [&](const char* scheme) {
    const std::string s(scheme);
    if (address.size() < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != s[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) {
    Globals::DebugLogCat(Globals::NET, "[HTTP] media address refused, not http or https: " + address,
                         fw::Color::RGB(204, 0, 0));
    return;
  }
  mHooks.MediaAddress(address);
}

void TheRoomDispatch::sErr(const fw::MemoryBlock& m) { mHooks.NavigationError(m.Int32Value(8)); }

void TheRoomDispatch::down(const fw::MemoryBlock& m) {
  const std::string text = m.Size() > 12 ? m.CString(12) : std::string();
  mHooks.ServerDown(m.Int32Value(8), text);
}
