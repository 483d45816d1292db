#pragma once
// What the spot size and spot shape commands share: the spot by id (a script's spot does
// not count), the box of its corners and the name suffix of their messages.
#include <cstdint>
#include <memory>
#include <string>

class TheRoom;
class DoorInfo;

namespace ChatCommands {

struct SpotBox {
  int64_t minX { 0 }, minY { 0 }, maxX { 0 }, maxY { 0 };
  bool hasPoints { false };
  int64_t Width() const { return maxX - minX; }
  int64_t Height() const { return maxY - minY; }
};

std::shared_ptr<DoorInfo> AuthoredSpot(TheRoom& room, int64_t id);
SpotBox BoxOf(const DoorInfo& spot);
std::string NameSuffix(const DoorInfo& spot);
bool AuthorModeOn();

}  // namespace ChatCommands
