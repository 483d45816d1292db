// Room sound and MIDI: SOUND, MIDIPLAY, MIDILOOP, MIDISTOP, SOUNDSTOP, SOUNDRESTART. They
// play for this user only; SOUNDSTOP also silences the spots' videos and web embeds, and
// SOUNDRESTART gives back what it silenced. What starts a sound is held to the tab's budget.
#include <utility>

#include "core/Globals.h"
#include "host/KeldarCommandOperands.h"
#include "host/ScriptMediaHooks.h"
#include "host/ScriptSounds.h"
#include "host/pen_commands.h"
#include "room/TheRoom.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnMemory.h"

using namespace KeldarCommandOperands;

bool ScriptSounds::Admit(TheRoom& room, const char* keyword) {
  if (room.soundStarts.TryCharge()) return true;
  if (room.soundStarts.FullSince(room.scriptSoundRefusalNote))
    Globals::DebugLogCat(Globals::ZIRN,
                         std::string("[") + keyword + "] the room's scripts start more than " +
                             std::to_string(int64_t(TheRoom::kSoundStartsPerSecond)) +
                             " sounds a second: more are not played",
                         fw::Color::RGB(204, 0, 0));
  return false;
}

namespace {

// An admitted start reaches the room's sound routine as paid: it is charged once.
template <class Start>
void StartAdmitted(KeldarController* kc, const char* keyword, Start start) {
  if (!kc || !kc->parentroom || !ScriptSounds::Admit(*kc->parentroom, keyword)) return;
  struct Paid {
    bool& flag;
    bool was;
    ~Paid() { flag = was; }
  } paid {kc->parentroom->soundStartCharged, std::exchange(kc->parentroom->soundStartCharged, true)};
  start(*kc);
}

ZIRN_SIMPLE_COMMAND(SOUNDCommand)
ZIRN_SIMPLE_COMMAND(MIDIPLAYCommand)
ZIRN_SIMPLE_COMMAND(MIDILOOPCommand)
ZIRN_SIMPLE_COMMAND(MIDISTOPCommand)
ZIRN_SIMPLE_COMMAND(SOUNDSTOPCommand)
ZIRN_SIMPLE_COMMAND(SOUNDRESTARTCommand)

// Starting a player (the media framework's pipeline, the last one's taken down) takes some
// 4 ms, as long as thousands of steps: counted as 16,384, a room starting sounds in a loop
// holds the loop for about a tenth of a second a run, not minutes.
constexpr int64_t kPlayerStartWork = 16384 * ZirnMemory::kWorkBytesPerStep;

void SOUNDCommand::execute(ZirnExecutionContext& ctx) {
  const std::string name = PopNameText(ctx);
  ZirnMemory::addWork(kPlayerStartWork);
  StartAdmitted(Controller(ctx), "SOUND", [&name](KeldarController& kc) { kc.PLAYSOUND(name); });
}

void MIDIPLAYCommand::execute(ZirnExecutionContext& ctx) {
  const std::string name = PopNameText(ctx);
  ZirnMemory::addWork(kPlayerStartWork);
  StartAdmitted(Controller(ctx), "MIDIPLAY", [&name](KeldarController& kc) { kc.MIDIPLAY(name); });
}

void MIDILOOPCommand::execute(ZirnExecutionContext& ctx) {
  const std::string name = PopNameText(ctx);
  const int64_t count = PopInt(ctx);
  ZirnMemory::addWork(kPlayerStartWork);
  StartAdmitted(Controller(ctx), "MIDILOOP", [&name, count](KeldarController& kc) { kc.MIDILOOP(count, name); });
}

void MIDISTOPCommand::execute(ZirnExecutionContext& ctx) {
  if (KeldarController* kc = Controller(ctx)) kc->MIDISTOP();
  else ScriptMediaHooks::Get().MidiStop();
}

// The note is written every time, so a second SOUNDSTOP finds the videos silent already.
void SOUNDSTOPCommand::execute(ZirnExecutionContext& ctx) {
  ScriptMediaHooks& media = ScriptMediaHooks::Get();
  media.SoundStop();
  TheRoom* room = Room(ctx);
  if (!room) return;
  for (const auto& player : media.VideoPlayers(*room)) {
    if (!player) continue;
    player->wasAudioEnabledBeforeStop = player->IsAudioEnabled();
    if (player->wasAudioEnabledBeforeStop) player->DisableAudio();
  }
  const auto spots = room->door;
  for (const auto& spot : spots) {
    if (!spot || !spot->webViewerActive) continue;
    if (auto embed = media.WebEmbed(*room, *spot)) {
      embed->mutedBySoundStop = true;
      embed->ApplyWebMute(true);
    }
  }
}

// The sound SOUNDSTOP stopped is not played again; an embed goes back to its own mute.
void SOUNDRESTARTCommand::execute(ZirnExecutionContext& ctx) {
  TheRoom* room = Room(ctx);
  if (!room) return;
  ScriptMediaHooks& media = ScriptMediaHooks::Get();
  for (const auto& player : media.VideoPlayers(*room)) {
    if (!player || !player->wasAudioEnabledBeforeStop) continue;
    player->EnableAudio();
    player->wasAudioEnabledBeforeStop = false;
  }
  const auto spots = room->door;
  for (const auto& spot : spots) {
    if (!spot) continue;
    auto embed = media.WebEmbed(*room, *spot);
    if (!embed) {
      // A page closed or parked since SOUNDSTOP: its next page is no longer muted for it.
      spot->mutedBySoundStop = false;
      continue;
    }
    if (!embed->mutedBySoundStop) continue;
    embed->mutedBySoundStop = false;
    embed->ApplyWebMute(embed->WebMuted());
  }
}

}  // namespace

void KeldarPenCommands::RegisterSound() {
  ZirnCommands::Register("SOUNDCommand", zirnFactory<SOUNDCommand>());
  ZirnCommands::Register("MIDIPLAYCommand", zirnFactory<MIDIPLAYCommand>());
  ZirnCommands::Register("MIDILOOPCommand", zirnFactory<MIDILOOPCommand>());
  ZirnCommands::Register("MIDISTOPCommand", zirnFactory<MIDISTOPCommand>());
  ZirnCommands::Register("SOUNDSTOPCommand", zirnFactory<SOUNDSTOPCommand>());
  ZirnCommands::Register("SOUNDRESTARTCommand", zirnFactory<SOUNDRESTARTCommand>());
}
