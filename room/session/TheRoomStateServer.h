#pragma once
// What the server told us about itself on this connection.
#include <cstdint>
#include <memory>
#include <string>

namespace fw {
class Picture;
}

struct TheRoomStateServer {
  int64_t serverflags { 0 };
  bool serverHasBigRoomData { false };     // flag 0x20000
  bool serverHasClientCheck { false };     // flag 0x40000
  std::string serverhttp;   // media base address, ending in "/"; emptied at connect
  std::string serverMedia;  // servername made safe as a folder name
  std::shared_ptr<fw::Picture> servericon;
  bool jsonSupport { false };
  // The last log-on notice: whose, and its tick count.
  int64_t LastLogOnUserID { 0 };
  int64_t LastLogOnTicks { 0 };
};
