#pragma once
// Room changes and the back-and-forward history.
#include <cstdint>
#include <string>
#include <vector>

struct TheRoomStateNavigation {
  std::vector<std::string> RoomHistory { std::string() };
  int64_t RoomHistoryINDEX { 0 };
  bool DONTsaveroomID { false };
  bool navInProgress { false };
  bool outchatNav { false };
  bool withinNav { false };
  int64_t roomVisit { 0 };
  std::vector<std::string> roomids;  // default room scripts asked for; emptied at connect
};
