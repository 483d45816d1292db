// Network and room diagnostics: the public address, name cache advice and the sizes of
// the room's and the client's working lists.
#include "app/chatcommands/Handlers.h"
#include "mainwindow/Main.h"
#include "net/HTTPFileManager.h"
#include "net/WhatIsMyIPSocket.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "room/model/PictureInfo.h"

namespace ChatCommands {

// None of these handlers uses the rest of the line, and each writes its answer to the room's log.
// WhatIsMyIP announces the lookup before starting it and logs no address itself, and FlushDNS only
// prints a command for the user to run. Stats reads the list sizes as they are at the moment of
// the call.
End WhatIsMyIP(Command& c) {
  c.log("Looking up your public IPv4...", kBlue);
  Globals::StartWhatIsMyIP();
  return End::Common;
}

End FlushDNS(Command& c) {
  c.log("Run in Terminal:  sudo resolvectl flush-caches", kBlue);
  return End::Common;
}

End Stats(Command& c) {
  TheRoom& r = c.room;
  auto main = MainIfOpen();
  // Null when no main window is open or it has no downloader; the http files line then shows 0.
  const HTTPFileManager* queue = main ? main->FileDownloader() : nullptr;
  auto count = [](size_t n) { return std::to_string(n); };
  c.log("webembeds: " + std::to_string(OpenEmbeds(r)));
  c.log("downloading keldar files: " + count(r.keldarfile.size()));
  c.log("downloading http files: " + count(queue ? queue->soc.size() : 0));
  c.log("Props in memory: " + count(PropM::prop.size()));
  c.log("Rquested kserver props in queue: " + count(r.Rpropids.size()));
  c.log("Web Props in communication: " + count(r.quepids.size()));
  c.log("bubbles: " + count(r.bubble.size()));
  c.log("nbrRoom users: " + count(r.user.size()));
  c.log("paint lines: " + count(r.draw.size()));
  c.log("spots: " + count(r.door.size()));
  c.log("nbrspot pictures: " + count(r.PICTURES.size()));
  // Empty entries count in the total above but get no line here, so there may be fewer PIC lines
  // than the number shown.
  for (const auto& p : r.PICTURES)
    if (p) c.log("PIC: " + p->fullname + "  ID: " + std::to_string(p->id));
  return End::Common;
}

}  // namespace ChatCommands
