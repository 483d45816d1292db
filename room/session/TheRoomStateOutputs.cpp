#include "room/session/TheRoomStateOutputs.h"

std::string TheRoomStateOutputs::ScriptLinesFolded(int64_t n) {
  return std::to_string(n) + (n == 1 ? " more line" : " more lines") +
         " from scripts left out of the log (too many a second)";
}

std::string TheRoomStateOutputs::PingLinesFolded(int64_t n) {
  return "Ping recieved! sent pong (" + std::to_string(n) + " more)";
}
