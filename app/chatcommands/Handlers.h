#pragma once
// The handlers of the "~" command words, by family (one file each); the table that maps
// the words to them is ChatCommandTable.cpp.
#include <cstdint>

#include "app/chatcommands/ChatCommand.h"

namespace ChatCommands {

// Words that are recognised and do nothing (and those whose service is not built yet).
End Idle(Command& c);
// "~giphy" (MediaSearchSide.cpp): shows the media search window.
End MediaSearch(Command& c);

// ConnectionCommands.cpp
End OperatorRequest(Command& c);
End Name(Command& c);
End Ping(Command& c);
End VersionCheck(Command& c);
End PacketLog(Command& c);
End Address(Command& c);
End FixRoomEncoding(Command& c);
// MediaCommands.cpp
End Reload(Command& c);
End RoomPicture(Command& c);
End File(Command& c);
End CategoryIds(Command& c);
End WornIds(Command& c);
// SnapshotCommands.cpp
int64_t OpenEmbeds(const TheRoom& room);  // spots whose web embed is open
End Snapshot(Command& c);
End BagFolder(Command& c);
// AppearanceCommands.cpp
End Emoticons(Command& c);
End Glass(Command& c);
End DarkMode(Command& c);
End BigProps(Command& c);
End InputSize(Command& c);
// SpotSizeCommand.cpp, SpotShapeCommand.cpp
End SpotSize(Command& c);
End SpotShape(Command& c);
// DiscordCommands.cpp
End Discord(Command& c);
End DiscordTest(Command& c);
// PerformanceCommands.cpp
End DebugConsoleSwitch(Command& c);
End BetaDebugSwitch(Command& c);
End Perf(Command& c);
End PaintBench(Command& c);
// VideoCommands.cpp
End VideoTest(Command& c);
End VideoStop(Command& c);
// WebEmbedCommands.cpp
End WebSoft(Command& c);
End WebLight(Command& c);
End WebComp(Command& c);
End WebCache(Command& c);
// NetworkCommands.cpp
End WhatIsMyIP(Command& c);
End FlushDNS(Command& c);
End Stats(Command& c);
// WebPCommands.cpp
End WebPTest(Command& c);
End WebPMuxTest(Command& c);
// SpotEditingCommands.cpp
End SelectSpotIndex(Command& c);
End SelectSpotId(Command& c);
End SearchScripts(Command& c);
End DeleteSpotIndex(Command& c);
End DeleteSpotId(Command& c);
End RestoreSpot(Command& c);
End CopyRoom(Command& c);
End PasteRoom(Command& c);
End Clean(Command& c);
// MessagingCommands.cpp
End GoTo(Command& c);
End GlobalMessage(Command& c);
End RoomMessage(Command& c);
End RoomId(Command& c);
End Song(Command& c);
End MediaAddress(Command& c);
End Wear(Command& c);
End SuperSlide(Command& c);
// ThemeCommand.cpp
End ThemeSwitch(Command& c);
// DecorationCommands.cpp
End Decoration(Command& c);
End DecorationWindowCommand(Command& c);
End DecorationId(Command& c);
End OfferDecoration(Command& c);
End AcceptDecoration(Command& c);
// TranslationCommands.cpp
End TranslateOn(Command& c);
End TranslateOff(Command& c);
End TranslateLanguage(Command& c);
End TranslateBubbles(Command& c);
End TranslateText(Command& c);
End TranslationCache(Command& c);
End TranslatorStatus(Command& c);
// XtFamily.cpp
End Xt(Command& c);

}  // namespace ChatCommands
