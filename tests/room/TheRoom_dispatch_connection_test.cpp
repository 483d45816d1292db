/*
 * Runs a table of connection messages through the dispatcher and compares what the recorder heard
 * with one expected line. A row gives a title, the four-letter type, the reference number, a
 * builder for the body and the expected calls, joined by " | ". An empty expectation means the
 * message must cause no call.
 */
#include "tests/room/DispatchCases.h"

using namespace dispatch_test;

namespace {

TEST(TheRoomDispatchConnection, Messages) {
  // Flags go in as hex and come out in decimal: 0x18000 is 98304. An address that already ends in
  // a slash gets no second one.
  const Case cases[] = {
    { "ping answers pong", "ping", 0, {}, "pong | log Ping recieved! sent pong" },
    { "auth", "auth", 0, {}, "auth" },
    { "server info", "sinf", 0, [](Body& b) { b.i32(0x18000).pstr("My Server. "); }, "sinf 98304 | server My Server. " },
    { "server info without name keeps its flags", "sinf", 0, [](Body& b) { b.i32(1); }, "sinf 1" },
    { "media address gets its slash", "HTTP", 0, [](Body& b) { b.cstr("http://media.example/m"); },
      "http http://media.example/m/" },
    { "secure media address", "HTTP", 0, [](Body& b) { b.cstr("HTTPS://m.example/"); }, "http HTTPS://m.example/" },
    { "other schemes are refused", "HTTP", 0, [](Body& b) { b.cstr("file:///etc/"); }, "" },
    { "empty media address is refused", "HTTP", 0, [](Body& b) { b.cstr(""); }, "" },
    { "navigation error", "sErr", 5, {}, "sErr 5" },
    { "down with text", "down", 42, [](Body& b) { b.cstr("Go away"); }, "down 42 Go away" },
    { "down without text", "down", 16, {}, "down 16 " },
    { "server's extended info", "sInf", 0, {}, "sInf" },
  };
  RunCases(cases, std::size(cases));
}

}  // namespace
