#pragma once
// What the scripted server tells the real program of its room: the occupants, the room
// message of a bare room, and the striped picture it shows. Free of the test framework, so
// that the benchmarks that start the program use the same.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/PngBuild.h"
#include "platform/base/MemoryBlock.h"
#include "platform/data/Compression.h"
#include "platform/draw/Picture.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/TestFiles.h"
#include "tests/wire/WireMessages.h"

namespace kc_app_test {

using kc_test::T;

inline std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
inline std::string Big16(uint16_t v) { return {char(v >> 8), char(v)}; }

// One occupant's record as 'nprs' carries it: where it stands, its face, no props, its name.
inline std::string Occupant(int32_t id, int x, int y, const std::string& name) {
  std::string r = Big32(static_cast<uint32_t>(id)) + Big16(static_cast<uint16_t>(y)) + Big16(static_cast<uint16_t>(x));
  r.resize(82, '\0');
  r += Big16(3) + Big16(5);  // face, colour
  r.resize(92, '\0');        // no props
  r += static_cast<char>(name.size()) + name;
  r.resize(124, '\0');
  return r;
}

// The 'room' message of a bare room on the striped picture.
inline std::string BareRoomMessage(int64_t id, const std::string& name) {
  RoomDescription room;
  room.id = id;
  room.name = name;
  room.background = "lobby.png";
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

// One 'sFil' chunk of a file sent over the chat connection: the first (number 0) carries
// the file's total size and the name it answers.
inline std::string FileChunk(uint32_t transaction, const std::string& name, const std::string& data, uint16_t number,
                             size_t total) {
  std::string body = Big32(transaction) + Big32(uint32_t(data.size())) + Big16(number);
  if (number == 0) {
    body += std::string(2, '\0') + Big32(uint32_t(total)) + char(name.size()) + name;
    body.resize(80, '\0');
  } else {
    body += std::string(2, '\0');
  }
  return kc_test::Message(T("sFil"), body + data, 0, false);
}

// A complete grey PNG of that size, all zeros: some tens of kilobytes that decode to
// width x height pixels.
inline std::string ZeroPng(uint32_t width, uint32_t height) {
  const std::string raw(size_t(width + 1) * height, '\0');
  const std::string ihdr = Big32(width) + Big32(height) + std::string {8, 0, 0, 0, 0};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PngBuild::WriteChunk(png, "IHDR", ihdr);
  PngBuild::WriteChunk(png, "IDAT", fw::Compression::Compress(raw, fw::Compression::Format::Zlib, 9));
  PngBuild::WriteChunk(png, "IEND", "");
  return png;
}

// The 'room' message of a room on that background (none: "") with one spot a picture, in a
// row across the room, 60 pixels apart; the first spot runs firstScript.
inline std::string RoomWithSpotPictures(int16_t id, const std::string& name, const std::string& background,
                                        const std::vector<std::string>& spotPictures,
                                        const std::string& firstScript = "") {
  RoomDescription room;
  room.id = id;
  room.name = name;
  room.background = background;
  for (size_t i = 0; i < spotPictures.size(); ++i) {
    RoomDescription::Spot spot;
    spot.id = int16_t(10 + i);
    spot.x = int16_t(60 + 60 * i);
    spot.y = 150;
    spot.Points = {0, -20, -20, -20, 20, 20, 20, 20, -20};
    spot.stateInfos.push_back({int16_t(1 + i), 0, 0});
    if (i == 0) spot.script = firstScript;
    room.spots.push_back(spot);
    room.pictures.push_back({int16_t(1 + i), spotPictures[i], -1});
  }
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

inline std::string LobbyMessage() { return BareRoomMessage(1, "Lobby"); }

// A 'room' or 'sRom' message of a room on the picture with one spot, 2: a square of 40
// pixels at 60,40.
inline std::string RoomWithSquareSpot(uint32_t type, int64_t id, const std::string& name, const std::string& background) {
  RoomDescription room;
  room.id = id;
  room.name = name;
  room.background = background;
  auto& square = room.spots.emplace_back();
  square.id = 2;
  square.x = 60, square.y = 40;
  square.Points = {0, 0, 0, 40, 0, 40, 40, 0, 40};
  return kc_test::Message(type, room.Write(false).substr(12), 0, false);
}

// The server's save of the lobby ('sRom') holding one spot, 1 "Door": a square of 60
// pixels around the room's middle (320, 200).
inline std::string LobbySaveWithDoor() {
  RoomDescription lobby = RoomDescription::Read(kc_test::block(LobbyMessage(), false));
  RoomDescription::Spot spot;
  spot.id = 1;
  spot.x = 320;
  spot.y = 200;
  spot.name = "Door";
  spot.Points = {0, -30, -30, 30, -30, 30, 30, -30, 30};
  lobby.spots = {spot};
  return kc_test::Message(T("sRom"), lobby.Write(false).substr(12), 0, false);
}

// The room's background, striped so that a drawn room never reads as one colour, where the
// media cache of the data folder keeps pictures shared by every server.
inline void WriteLobbyPicture(const fs::path& dataFolder) {
  auto picture = fw::Picture::New(640, 400, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) px[y * 640 + x] = (x / 16) % 2 ? 0xFF5A7FA0u : 0xFFD8C8A0u;
  WriteText(dataFolder / "KeldarChat" / "Media" / "Pictures" / "lobby.png",
            picture->ToData(fw::Picture::FormatPNG).ToString());
}

}  // namespace kc_app_test
