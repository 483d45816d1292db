#pragma once
// Room changes and the back-and-forward history.
#include <cstdint>
#include <string>
#include <vector>

struct TheRoomStateNavigation {
  bool DONTsaveroomID { false };
  bool outchatNav { false };
  int64_t roomVisit { 0 };
  std::vector<std::string> roomids;  // default room scripts asked for; emptied at connect
};
