#pragma once
// What the server told us about itself on this connection.
#include <cstdint>
#include <memory>
#include <string>

namespace fw {
class Picture;
}

struct TheRoomStateServer {
  std::string servername;  // from 'sinf'; the key of the stored operator passwords
  int64_t serverflags { 0 };
  bool serverHasEntryPasswords { false };  // flag 0x8000
  bool serverHasPropRanks { false };       // flag 0x10000
  bool serverHasBigRoomData { false };     // flag 0x20000
  bool serverHasClientCheck { false };     // flag 0x40000
  std::string serverhttp;   // media base address, ending in "/"; emptied at connect
  std::string serverMedia;  // servername made safe as a folder name
  std::shared_ptr<fw::Picture> servericon;
  int64_t serverusercount { 0 };
  bool jsonSupport { false };
  int64_t roomPropDropRank { 0 };
  int64_t roomPropFreezeRank { 0 };
  // The last log-on notice: whose, and its tick count.
  int64_t LastLogOnUserID { 0 };
  int64_t LastLogOnTicks { 0 };
};
