// The room's background picture name for scripts: ROOMPICNAME and GETROOMPIC read it;
// SETROOMPIC takes its operand and leaves the background as the room description set it.
#include "host/HostCommandFrame.h"
#include "host/KeldarPictureCommands.h"

using namespace HostFrame;

namespace {

void pushBackgroundName(ZirnExecutionContext& c) {
  TheRoom* room = Room(c);
  PushText(c, room ? room->ROOMINFObgfullname : std::string());
}

const HostCommandRow kRows[] = {
    {"ROOMPICNAMECommand", pushBackgroundName},
    {"GETROOMPICCommand", pushBackgroundName},
    {"SETROOMPICCommand",
     [](ZirnExecutionContext& c) {
       Room(c);
       c.stack->pop();
     }},
};

}  // namespace

void KeldarPictureCommands::RegisterRoomPictureCommands() { HostFrame::Register(kRows); }
