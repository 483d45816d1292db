#pragma once
// What the decoration store needs of a room connection, which stands above it, and the
// link through which everything of the store holds a room: the room clears the link when
// it is torn down, so a reply or a timer for a room that has gone finds no room and is dropped.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Color.h"

class DecorationGetter;

class DecorationRoom {
public:
  virtual ~DecorationRoom() = default;
  // The web service's base address, ending in "/"; empty until the server names it.
  virtual std::string DecoServerHTTP() const = 0;
  virtual std::string DecoChatHost() const = 0;
  virtual int64_t DecoChatPort() const = 0;
  virtual int64_t DecoRoomID() const = 0;
  virtual std::string DecoUserKey() const = 0;
  // The address the chat connection went to (resolved); empty when not connected.
  virtual std::string DecoChatAddress() const { return {}; }
  // A status line in the room's chat log.
  virtual void DecoLog(const std::string& text, fw::Color colour) = 0;
  // The occupant under the pointer; below 1 for none.
  virtual int64_t DecoMouseOverUserId() const = 0;
  virtual bool DecoHasUser(int64_t userId) const = 0;
  // The decoration that occupant wears; 0 for none or no such occupant.
  virtual int64_t DecoUserDecoration(int64_t userId) const = 0;
  // Marks the box of that occupant's name tag and decoration for the next flush.
  virtual void DecoRepaintUser(int64_t userId) = 0;
  // Paints the whole room now, without running the loop.
  virtual void DecoRepaintNow() = 0;
  // The same for what a server's answers bring, one after another: at once after a quiet
  // moment, else with the room's next flush.
  virtual void DecoRepaintAtMostOncePerPeriod() { DecoRepaintNow(); }
  virtual int64_t DecoLastDecoID() const = 0;
  // Tells the room's other users the decoration the user wears.
  virtual void DecoBroadcast() = 0;
  // The own user's name; empty before the own record has arrived.
  virtual std::string DecoOwnName() const = 0;
  // Puts the decoration on (0 takes it off): the room's own steps, the preference aside.
  virtual void DecoWear(int64_t id) = 0;
  // The room's picture getter (its DG), made by the metadata fetcher on first use.
  virtual std::shared_ptr<DecorationGetter>& DecoGetter() = 0;
};

struct DecorationLink {
  DecorationRoom* room = nullptr;
};
