// Sound values: SOUNDOPEN finds a sound file in the media folder and pushes a value for it;
// SOUNDPLAY, SOUNDLOOP, SOUNDPLAYFROM, SOUNDPAUSE, SOUNDISPLAYING, SOUNDSEEK,
// SOUNDGETPOSITION, SOUNDLENGTH, SOUNDGETVOLUME and SOUNDSETVOLUME act on one.
#include <cctype>

#include "core/GlobalsHelpers.h"
#include "core/ScriptFilename.h"
#include "host/KeldarCommandOperands.h"
#include "host/MCIsound.h"
#include "host/pen_commands.h"
#include "platform/base/String.h"
#include "platform/data/RegEx.h"
#include "room/TheRoom.h"
#include "script/commands/ZirnCommandFrame.h"

using namespace KeldarCommandOperands;

// A nil or missing file still gives a sound, so callers test the file and not the result; midi_
// then keeps its initial value, as it does for a file that is not MIDI.
std::shared_ptr<MCIsound> MCIsound::ForFile(const std::shared_ptr<fw::FolderItem>& file) {
  auto s = std::make_shared<MCIsound>();
  s->file_ = file;
  if (file && file->Exists()) {
    std::string tail = file->Name();
    // Only the last four characters count: "tune.midi" leaves "midi" and "TUNE.MID" leaves ".mid"
    // once lowered. A name of four characters or fewer is taken whole, as substr would throw on a
    // start past the end.
    tail = tail.size() > 4 ? tail.substr(tail.size() - 4) : tail;
    // The cast matters for names outside ASCII: where char is signed their bytes are negative, and
    // tolower is undefined for those.
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    s->midi_ = tail == ".mid" || tail == "midi" || tail == ".smf";
  }
  return s;
}

std::string MCIsound::Name() const {
  if (!file_) return {};
  // Letters and digits of any script stay (the framework's "\w"), and underscores.
  static fw::RegEx notWord;
  // The pattern is shared by all calls and set up on the first one; an empty pattern marks that
  // this is still to do. Without ReplaceAllMatches only the first match would be replaced.
  if (notWord.SearchPattern.empty()) {
    notWord.SearchPattern = "[^\\w]";
    notWord.Options.ReplaceAllMatches = true;
  }
  return notWord.Replace(file_->Name());
}

namespace {

// The item at a relative path under a folder, one part at a time.
fw::FolderItem Under(fw::FolderItem folder, const std::string& path) {
  for (const std::string& part : fw::String::Split(path, "/")) {
    // A nil folder has no child to ask for, so the walk stops and the nil goes back to the caller,
    // who must test for it.
    if (folder.IsNil()) break;
    folder = folder.Child(part);
  }
  return folder;
}

// The sound held for the command: the popped value may have been its only holder.
std::shared_ptr<MCIsound> PopSound(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> t = ctx.stack->popType(ZirnConstants::SoundType);
  // The cast gives null both for a token with no sound and for a sound of another class, and both
  // raise below. The commands can therefore use the result without a test.
  auto sound = std::dynamic_pointer_cast<MCIsound>(static_cast<SoundToken&>(*t).data);
  if (!sound) throw ZirnError("The sound value holds no sound.", -1);
  return sound;
}

ZIRN_SIMPLE_COMMAND(SOUNDOPENCommand)
ZIRN_SIMPLE_COMMAND(SOUNDPLAYCommand)
ZIRN_SIMPLE_COMMAND(SOUNDLOOPCommand)
ZIRN_SIMPLE_COMMAND(SOUNDPLAYFROMCommand)
ZIRN_SIMPLE_COMMAND(SOUNDPAUSECommand)
ZIRN_SIMPLE_COMMAND(SOUNDISPLAYINGCommand)
ZIRN_SIMPLE_COMMAND(SOUNDSEEKCommand)
ZIRN_SIMPLE_COMMAND(SOUNDGETPOSITIONCommand)
ZIRN_SIMPLE_COMMAND(SOUNDLENGTHCommand)
ZIRN_SIMPLE_COMMAND(SOUNDGETVOLUMECommand)
ZIRN_SIMPLE_COMMAND(SOUNDSETVOLUMECommand)

// The common sounds first, then the server's; a refused name is answered as a missing file.
void SOUNDOPENCommand::execute(ZirnExecutionContext& ctx) {
  // The name is popped before any test, so the stack is the same whether the command succeeds or
  // answers 0.
  const std::string name = PopNameText(ctx);
  if (!Globals::ValidateScriptFilename(name) || Globals::App.UserSupport.IsNil()) {
    PushInt(ctx, 0);
    return;
  }
  const fw::FolderItem media = Globals::App.UserSupport.Child("Media");
  // For "bell.wav" this is Media/Sounds/bell.wav; with serverMedia "abc" the second try is
  // Media/abc/Sounds/bell.wav.
  fw::FolderItem item = Under(media, "Sounds/" + name);
  if (item.IsNil() || !item.Exists()) {
    TheRoom* room = Room(ctx);
    // With no room or no server folder the item becomes nil, which the last test turns into 0.
    item = room && !room->serverMedia.empty() ? Under(media, room->serverMedia + "/Sounds/" + name) : fw::FolderItem();
  }
  if (!item.IsNil() && item.Exists())
    ctx.stack->Push(new SoundToken(std::make_shared<fw::FolderItem>(item)));
  else
    PushInt(ctx, 0);
}

// The first argument is the start position, which only SOUNDPLAYFROM takes from the script; here
// -1 stands in its place. The second is true for SOUNDLOOP alone.
void SOUNDPLAYCommand::execute(ZirnExecutionContext& ctx) { PopSound(ctx)->Play(-1, false); }
void SOUNDLOOPCommand::execute(ZirnExecutionContext& ctx) { PopSound(ctx)->Play(-1, true); }

void SOUNDPLAYFROMCommand::execute(ZirnExecutionContext& ctx) {
  // The sound is on top of the stack and the position under it, so the sound has to be popped
  // first; the separate statement fixes that order.
  const std::shared_ptr<MCIsound> sound = PopSound(ctx);
  sound->Play(PopInt(ctx), false);
}

void SOUNDPAUSECommand::execute(ZirnExecutionContext& ctx) { PopSound(ctx)->Pause(); }
void SOUNDISPLAYINGCommand::execute(ZirnExecutionContext& ctx) { PushInt(ctx, PopSound(ctx)->isPlaying() ? 1 : 0); }

void SOUNDSEEKCommand::execute(ZirnExecutionContext& ctx) {
  // The sound comes off first, as in SOUNDPLAYFROM. The position is passed on as given, negative
  // or past the end included.
  const std::shared_ptr<MCIsound> sound = PopSound(ctx);
  sound->SetPosition(PopInt(ctx));
}

void SOUNDGETPOSITIONCommand::execute(ZirnExecutionContext& ctx) { PushInt(ctx, PopSound(ctx)->Position()); }
void SOUNDLENGTHCommand::execute(ZirnExecutionContext& ctx) { PushInt(ctx, PopSound(ctx)->Length()); }
void SOUNDGETVOLUMECommand::execute(ZirnExecutionContext& ctx) { PushInt(ctx, PopSound(ctx)->Volume()); }

void SOUNDSETVOLUMECommand::execute(ZirnExecutionContext& ctx) {
  const std::shared_ptr<MCIsound> sound = PopSound(ctx);
  const int64_t step = PopInt(ctx);
  // Held to 0 to 10: -3 becomes 0, 14 becomes 10 and 7 stays.
  sound->SetVolume(step < 0 ? 0 : step > 10 ? 10 : step);
}

}  // namespace

void KeldarPenCommands::RegisterSoundValues() {
  // PopSound casts back to MCIsound, so the hook must go on making that class; a value holding
  // another kind of sound raises in every command that pops one.
  SoundToken::ForFile = [](const std::shared_ptr<fw::FolderItem>& file) -> std::shared_ptr<ZirnSound> {
    return MCIsound::ForFile(file);
  };
  ZirnCommands::Register("SOUNDOPENCommand", zirnFactory<SOUNDOPENCommand>());
  ZirnCommands::Register("SOUNDPLAYCommand", zirnFactory<SOUNDPLAYCommand>());
  ZirnCommands::Register("SOUNDLOOPCommand", zirnFactory<SOUNDLOOPCommand>());
  ZirnCommands::Register("SOUNDPLAYFROMCommand", zirnFactory<SOUNDPLAYFROMCommand>());
  ZirnCommands::Register("SOUNDPAUSECommand", zirnFactory<SOUNDPAUSECommand>());
  ZirnCommands::Register("SOUNDISPLAYINGCommand", zirnFactory<SOUNDISPLAYINGCommand>());
  ZirnCommands::Register("SOUNDSEEKCommand", zirnFactory<SOUNDSEEKCommand>());
  ZirnCommands::Register("SOUNDGETPOSITIONCommand", zirnFactory<SOUNDGETPOSITIONCommand>());
  ZirnCommands::Register("SOUNDLENGTHCommand", zirnFactory<SOUNDLENGTHCommand>());
  ZirnCommands::Register("SOUNDGETVOLUMECommand", zirnFactory<SOUNDGETVOLUMECommand>());
  ZirnCommands::Register("SOUNDSETVOLUMECommand", zirnFactory<SOUNDSETVOLUMECommand>());
}
