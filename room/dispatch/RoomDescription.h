#pragma once
// One room as the chat server describes it in 'room' and 'sRom': settings, spots with
// their outlines and states, the picture table, loose props and paint strokes.
//
// Names, scripts and the password stay the bytes they travel as: names and scripts in the
// server's text encoding, the password deciphered but not converted. The room model turns
// them into text; keeping the bytes means a room read and written back is unchanged, a
// non-ASCII password included.
//
// Read() parses a whole message (header included) into a new description and never
// touches a room, so a message that breaks off part-way leaves the room as it was. Every
// read is bounds-checked: a count or offset pointing outside the message raises
// fw::OutOfBoundsException. The spots' corners are counted as they are read, each spot its
// own even where spots name one list: a spot that would take them past what a room may
// hold comes without corners, its other fields as they are. Write() lays out the body of
// an 'sRom' room save.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"

class RoomDescription {
public:
  struct State {
    int64_t picId = 0;
    int64_t picX = 0;
    int64_t picY = 0;
    bool operator==(const State&) const = default;
  };
  struct Spot {
    int64_t flags = 0;
    int64_t refCon = 0;
    int64_t x = 0;
    int64_t y = 0;
    int64_t id = 0;
    int64_t dest = 0;
    int64_t type = 0;
    int64_t state = 0;
    uint8_t drawlayer = 0;  // from the flag bits 0x04, 0x40 and 0x01, in that precedence
    // Element 0 holds no coordinate; x, y pairs follow from element 1.
    std::vector<int64_t> Points { 0 };
    std::vector<State> stateInfos;
    std::string name;    // server encoding
    std::string script;  // server encoding
    // The corners the record named and the read left out: the room's spots held all they
    // may (DoorInfo::kMaxRoomCorners) before this one. Never written.
    int64_t cornersLeftOut = 0;
    bool operator==(const Spot&) const = default;
  };
  struct Picture {
    int64_t id = 0;
    std::string fullname;  // server encoding; a file name or a web address
    int64_t transparency = 0;
    bool operator==(const Picture&) const = default;
  };
  struct LooseProp {
    int64_t id = 0;
    uint32_t crc = 0;
    int64_t x = 0;
    int64_t y = 0;
    bool operator==(const LooseProp&) const = default;
  };
  struct Stroke {
    int64_t type = 0;     // the draw command's flag word
    std::string rawData;  // the stroke as the 'draw' message carries it
    bool operator==(const Stroke&) const = default;
  };

  int64_t flags = 0;
  int64_t id = 0;
  std::string name;        // server encoding
  std::string background;  // as described: a file name or a web address, server encoding
  std::string artist;      // server encoding
  std::string password;    // deciphered bytes, no encoding
  int64_t userCount = 0;   // written only; the reader takes the users from their own messages
  std::vector<Spot> spots;
  std::vector<Picture> pictures;
  std::vector<LooseProp> looseProps;
  std::vector<Stroke> strokes;
  bool littleEndian = false;  // the byte order it was read in

  bool operator==(const RoomDescription&) const = default;

  // Where the variable area starts in the message.
  static constexpr int64_t kVariableStart = 52;
  static constexpr int64_t kSpotRecord = 48;
  static constexpr int64_t kPictureRecord = 12;
  static constexpr int64_t kLoosePropRecord = 24;
  static constexpr int64_t kStrokeRecord = 10;

  // Parses a whole 'room' or 'sRom' message in its own byte order.
  static RoomDescription Read(const fw::MemoryBlock& message);
  // The whole 'sRom' message, header included, in the given byte order. Paint is carried
  // only when withPaint is set; paintBytes receives the length of the paint written.
  std::string Write(bool littleEndian, bool withPaint = true, int64_t* paintBytes = nullptr) const;

  static uint8_t LayerFromFlags(int64_t flags);
};
