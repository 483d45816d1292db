#pragma once
// Props worn, asked for and offered for registration on this connection.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

struct TheRoomStateProps {
  std::set<int64_t> already;          // offered to the web prop service; new at every connect
  std::set<int64_t> alreadyDL;        // asked of the web prop service; new at every connect
  std::map<int64_t, double> alreadyAt;  // prop id to the microsecond stamp of its offer
  std::vector<int64_t> OwnPropIDs;    // worn; emptied at disconnect
  std::vector<int64_t> Rpropids;      // to ask of the server, newest first
  std::vector<int64_t> quepids;       // registration queued or under way; emptied at connect
};
