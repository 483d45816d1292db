// The dispatcher's frame: packet trace, size check, routing table and the guard that
// keeps one bad message from ending the connection.
#include <cstdio>

#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "core/StringUtils.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "wire/KeldarSocket.h"

// In the order they are tested; each type occurs once.
const TheRoomDispatch::Route TheRoomDispatch::kRoutes[] = {
  { Type("zrns"), &TheRoomDispatch::zrns }, { Type("json"), &TheRoomDispatch::json },
  { Type("usrF"), &TheRoomDispatch::usrF }, { Type("usrC"), &TheRoomDispatch::usrC },
  { Type("usrP"), &TheRoomDispatch::usrP }, { Type("usrD"), &TheRoomDispatch::usrD },
  { Type("uLoc"), &TheRoomDispatch::uLoc }, { Type("eprs"), &TheRoomDispatch::eprs },
  { Type("xwis"), &TheRoomDispatch::xwis }, { Type("xtlk"), &TheRoomDispatch::xtlk },
  { Type("talk"), &TheRoomDispatch::talk }, { Type("whis"), &TheRoomDispatch::whis },
  { Type("usrN"), &TheRoomDispatch::usrN }, { Type("bye "), &TheRoomDispatch::bye },
  { Type("sAst"), &TheRoomDispatch::sAst }, { Type("nPrp"), &TheRoomDispatch::nPrp },
  { Type("mPrp"), &TheRoomDispatch::mPrp }, { Type("rPrk"), &TheRoomDispatch::rPrk },
  { Type("dPrp"), &TheRoomDispatch::dPrp }, { Type("draw"), &TheRoomDispatch::draw },
  { Type("sFil"), &TheRoomDispatch::sFil }, { Type("fnfe"), &TheRoomDispatch::fnfe },
  { Type("HTTP"), &TheRoomDispatch::http }, { Type("sErr"), &TheRoomDispatch::sErr },
  { Type("down"), &TheRoomDispatch::down }, { Type("qAst"), &TheRoomDispatch::qAst },
  { Type("uSta"), &TheRoomDispatch::uSta }, { Type("sSta"), &TheRoomDispatch::sSta },
  { Type("rprs"), &TheRoomDispatch::rprs }, { Type("log "), &TheRoomDispatch::log },
  { Type("sRom"), &TheRoomDispatch::sRom }, { Type("room"), &TheRoomDispatch::room },
  { Type("endr"), &TheRoomDispatch::endr }, { Type("rLst"), &TheRoomDispatch::rLst },
  { Type("uLst"), &TheRoomDispatch::uLst }, { Type("nprs"), &TheRoomDispatch::nprs },
  { Type("sinf"), &TheRoomDispatch::sinf }, { Type("auth"), &TheRoomDispatch::auth },
  { Type("coLs"), &TheRoomDispatch::coLs }, { Type("pLoc"), &TheRoomDispatch::pLoc },
  { Type("lock"), &TheRoomDispatch::lock }, { Type("unlo"), &TheRoomDispatch::unlo },
  { Type("rep2"), &TheRoomDispatch::accepted }, { Type("vers"), &TheRoomDispatch::accepted },
  { Type("ping"), &TheRoomDispatch::ping }, { Type("pong"), &TheRoomDispatch::accepted },
  { Type("blow"), &TheRoomDispatch::blow }, { Type("sInf"), &TheRoomDispatch::sInf },
  { Type("ryit"), &TheRoomDispatch::ryit },
};

// With littleEndian false the shifts run 24, 16, 8, 0, so 0x70696E67 gives "ping"; with true they
// run 0, 8, 16, 24 and the same value gives "gnip".
std::string TheRoomDispatch::Long2Ascii(int64_t value, bool littleEndian) {
  // Types are signed 32-bit values held in 64 bits; the cast keeps the low 32 bits, so a negative
  // type still yields its four bytes.
  const auto v = static_cast<uint32_t>(value);
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) {
    const int shift = littleEndian ? 8 * i : 8 * (3 - i);
    out[i] = static_cast<char>((v >> shift) & 0xFF);
  }
  return out;
}

std::string TheRoomDispatch::SafeFileName(const std::string& name) { return StringUtils::SafeFileName(name); }

// The same entry the socket writes for a sent message, read in the connection's order.
void TheRoomDispatch::trace(const fw::MemoryBlock& m) {
  auto [speaker, text] = KeldarSocket::PacketLogEntry(m.ToString(), m.LittleEndian());
  mHooks.PacketTrace(speaker, KeldarSocket::kPacketReceivedColour, text);
}

// Runs from the catch clauses, where m may be an empty block, so byte order and size are read only
// after testing m; an empty one is reported as 0 bytes.
void TheRoomDispatch::logCaught(const char* typeName, int64_t errorNumber, const std::string& what,
                                int64_t type, const fw::MemoryBlock& m) {
  // The cast to 32 bits limits the number to eight digits, so it fits with its closing zero; a
  // type of -1 prints as FFFFFFFF.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(type));
  Globals::DebugLogCat(Globals::NET,
                       std::string("[PacketReceived] caught ") + typeName + " errno=" + std::to_string(errorNumber) +
                           " in packet " + Long2Ascii(type, m && m.LittleEndian()) + " (0x" + hex + ", " +
                           std::to_string(m ? m.Size() : 0) + " bytes): msg='" + what + "'",
                       fw::Color::RGB(204, 0, 0));
}

// Routing goes by the type argument, not by the bytes in the block, and the handler runs to its
// end before this returns.
void TheRoomDispatch::PacketReceivedImpl(int64_t type, const fw::MemoryBlock& m) {
  try {
    // Tracing precedes the size check so that a short block is traced too. It sits inside the try,
    // so a failure while tracing is logged like a handler's, and the handler is then not run.
    if (m && mHooks.logpackets() != 0) trace(m);
    // Twelve bytes cover a 32-bit read at offset 8, the field sErr and talk start from; reads
    // further on depend on the block's own bounds checks.
    if (!m || m.Size() < 12) {
      mHooks.logmsg("Unhandled protocol: Badly structured data from server - " +
                        Long2Ascii(type, m && m.LittleEndian()),
                    fw::Color::RGB(0, 0, 255));
      return;
    }
    for (const Route& r : kRoutes) {
      if (r.type == type) {
        (this->*r.handler)(m);
        // Leaving here keeps the line after the loop for types without a route. Those routed to
        // accepted, such as "pong", do nothing but still count as handled.
        return;
      }
    }
    // Shows the block's first four bytes, which the size check has already shown to be there.
    mHooks.logmsg("Unhandled protocol: " + m.StringValue(0, 4), fw::Color::RGB(0, 0, 255));
  } catch (const fw::RuntimeException& e) {
    logCaught(e.TypeName(), e.ErrorNumber(), e.Message(), type, m);
  } catch (const std::exception& e) {
    // A standard exception brings no error number, so 0 is logged in its place.
    logCaught("std::exception", 0, e.what(), type, m);
  }
}
