// Speech and media: TEXTSPEECH, ISPLAYINGSOUND, MEDIAPRELOAD, MEDIAADDRESS; the players of
// spot pictures: SPOTPAUSE, SPOTPLAY, SPOTRESTART; and the pages of spot web embeds:
// WEBPAUSE, WEBPLAY, WEBRESTART. A web command never stops its script: its faults are logged.
#include <exception>

#include "core/Globals.h"
#include "host/KeldarCommandOperands.h"
#include "host/ScriptMediaHooks.h"
#include "host/ScriptSounds.h"
#include "host/pen_commands.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "script/commands/ZirnCommandFrame.h"

using namespace KeldarCommandOperands;

namespace {

// These commands reach speech, media and web pages through ScriptMediaHooks, with the room taken
// from the context. The spot commands share SpotMedia, which finds the player of the picture the
// spot shows now and applies one action to it. The web commands share WebMedia, which runs one of
// three fixed page scripts in the spot's embed and logs the outcome. RegisterMedia enters all ten
// commands by name.
ZIRN_SIMPLE_COMMAND(TEXTSPEECHCommand)
ZIRN_SIMPLE_COMMAND(ISPLAYINGSOUNDCommand)
ZIRN_SIMPLE_COMMAND(MEDIAPRELOADCommand)
ZIRN_SIMPLE_COMMAND(MEDIAADDRESSCommand)

// The desktop's speech, not the chat reader: the user's speech settings do not apply.
void TEXTSPEECHCommand::execute(ZirnExecutionContext& ctx) {
  // The flag is on top of the text. Exactly 1 interrupts; 0, 2 or any other number does not.
  const int64_t interrupt = PopInt(ctx);
  const std::string text = PopText(ctx);
  TheRoom* room = Room(ctx);
  // Speech is charged to the same budget as sound starts. A refusal comes after both operands are
  // popped, so the stack is the same as after speaking. Without a room there is no budget to
  // charge and the text is spoken.
  if (room && !ScriptSounds::Admit(*room, "TEXTSPEECH")) return;
  ScriptMediaHooks::Get().Speak(text, interrupt == 1);
}

void ISPLAYINGSOUNDCommand::execute(ZirnExecutionContext& ctx) {
  PushInt(ctx, ScriptMediaHooks::Get().IsPlayingSound() ? 1 : 0);
}

void MEDIAPRELOADCommand::execute(ZirnExecutionContext& ctx) {
  const std::string name = PopNameText(ctx);
  // The name is popped even when there is no room to preload for.
  if (TheRoom* room = Room(ctx)) ScriptMediaHooks::Get().PreloadMedia(*room, name);
}

void MEDIAADDRESSCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  // A missing controller throws too, so kc can be used below without another test. Its room may
  // still be null, and the script then gets an empty text.
  if (!kc || !kc->isRoomScript())
    throw ZirnError("This function is for room scripting only and will not function in cyborgs.", -1);
  PushText(ctx, kc->parentroom ? kc->parentroom->serverhttp : std::string());
}

// ---- spot pictures: the player of what the spot shows now, video first, then WebP, GIF

enum class SpotAction { Pause, Play, Restart };

// Tries the video players, then WebP, then GIF, and returns at the first match, so one call acts
// on at most one player. An unknown spot, a state without a loaded image or a picture without a
// player ends quietly.
void SpotMedia(ZirnExecutionContext& ctx, SpotAction action) {
  TheRoom* room = Room(ctx);
  if (!room) return;  // the operand stays
  const int64_t id = PopInt(ctx);
  std::shared_ptr<DoorInfo> spot = room->RETURNdoorINDEX(id);
  if (!spot) return;
  // The spot's state picks the picture, so a spot with several pictures acts on the one for its
  // current state.
  std::shared_ptr<PictureInfo> record = room->RETURNdoorpicINDEX(*spot, spot->state);
  if (!record || !record->image) return;
  ScriptMediaHooks& media = ScriptMediaHooks::Get();
  for (const auto& video : media.VideoPlayers(*room)) {
    // Videos are matched by the picture's name, while the WebP and GIF players below are looked up
    // by the image object itself.
    if (!video || !fw::String::Equals(video->SpotName(), record->name)) continue;
    if (action == SpotAction::Pause) {
      video->Pause();
    } else {
      // The rewind comes before Resume, so playback goes on from frame 0; Play skips it and goes
      // on from where the player stands.
      if (action == SpotAction::Restart) video->SetFrame(0);
      video->Resume();
      video->RefreshTimer();
    }
    return;
  }
  if (auto webp = media.WebPPlayer(*room, record->image.get())) {
    if (action == SpotAction::Pause) {
      webp->RequestPause();
      return;
    }
    if (action == SpotAction::Restart) webp->SetFrame(0);
    webp->RequestResume();
    // Only a restart asks for a repaint, through the call that limits how often the room is
    // painted.
    if (action == SpotAction::Restart) room->PAINTROOMAtMostOncePerPeriod();
    return;
  }
  if (auto gif = media.GifPlayer(*room, record->image.get())) {
    if (action == SpotAction::Pause) {
      gif->RequestPause();
      return;
    }
    if (action == SpotAction::Restart) {
      // The frame is set directly here, with no SetFrame call as above, so the display update has
      // to follow it.
      gif->currentFrame = 0;
      gif->updateGifDisplay();
    }
    gif->RequestResume();
    if (action == SpotAction::Restart) room->PAINTROOMAtMostOncePerPeriod();
  }
}

ZIRN_SIMPLE_COMMAND(SPOTPAUSECommand)
ZIRN_SIMPLE_COMMAND(SPOTPLAYCommand)
ZIRN_SIMPLE_COMMAND(SPOTRESTARTCommand)
void SPOTPAUSECommand::execute(ZirnExecutionContext& ctx) { SpotMedia(ctx, SpotAction::Pause); }
void SPOTPLAYCommand::execute(ZirnExecutionContext& ctx) { SpotMedia(ctx, SpotAction::Play); }
void SPOTRESTARTCommand::execute(ZirnExecutionContext& ctx) { SpotMedia(ctx, SpotAction::Restart); }

// ---- web embeds: one page script each, every part of it under its own guard

constexpr const char* kPausePage =
    "(function(){try{if(typeof player!=='undefined'&&player&&player.pauseVideo)player.pauseVideo();}catch(e){}"
    "try{document.querySelectorAll('video').forEach(function(v){try{v.pause();}catch(e){}});}catch(e){}})();";
// First a global player object, if the page has one with playVideo, then every video element. The
// typeof test avoids an error on pages that never declare player. The separate try blocks let the
// second part run when the first one throws, and one failing video does not keep the others from
// their turn.
constexpr const char* kPlayPage =
    "(function(){try{if(typeof player!=='undefined'&&player&&player.playVideo)player.playVideo();}catch(e){}"
    "try{document.querySelectorAll('video').forEach(function(v){try{v.play();}catch(e){}});}catch(e){}})();";
// Rewinds before playing in both parts. seekTo and playVideo are tested separately, so a player
// that lacks seekTo is still told to play.
constexpr const char* kRestartPage =
    "(function(){try{if(typeof player!=='undefined'&&player){if(player.seekTo)player.seekTo(0,true);"
    "if(player.playVideo)player.playVideo();}}catch(e){}"
    "try{document.querySelectorAll('video').forEach(function(v){try{v.currentTime=0;v.play();}catch(e){}});}"
    "catch(e){}})();";

// The keyword serves only the log lines; the page script alone decides what happens in the embed.
void WebMedia(ZirnExecutionContext& ctx, const char* keyword, const char* page) {
  try {
    // Popped inside the try, so that an exception caught below is logged here too. Unlike in
    // SpotMedia, the operand is used up even without a room.
    const int64_t id = PopInt(ctx);
    TheRoom* room = Room(ctx);
    if (!room) return;
    std::shared_ptr<DoorInfo> spot = room->RETURNdoorINDEX(id);
    if (!spot || !spot->webViewerActive) return;
    ScriptMediaHooks& media = ScriptMediaHooks::Get();
    auto embed = media.WebEmbed(*room, *spot);
    // A missing embed is given -1, so the one test below covers both that case and an embed whose
    // handle is negative.
    const int64_t handle = embed ? embed->Handle() : -1;
    if (handle < 0) return;
    media.ExecuteScriptView(handle, page);
    // Written once the script has been handed over; it does not tell whether the page found
    // anything to play or pause.
    Globals::DebugLogCat(Globals::WEB, std::string(keyword) + " spot=" + std::to_string(id), fw::Color::RGB(0, 255, 0));
  } catch (const fw::RuntimeException& e) {
    // This handler comes first so that the text is taken from Message() even if the type also
    // derives from std::exception.
    Globals::DebugLogCat(Globals::WEB, std::string(keyword) + " error: " + e.Message(), fw::Color::RGB(204, 0, 0));
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::WEB, std::string(keyword) + " error: " + e.what(), fw::Color::RGB(204, 0, 0));
  }
}

ZIRN_SIMPLE_COMMAND(WEBPAUSECommand)
ZIRN_SIMPLE_COMMAND(WEBPLAYCommand)
ZIRN_SIMPLE_COMMAND(WEBRESTARTCommand)
void WEBPAUSECommand::execute(ZirnExecutionContext& ctx) { WebMedia(ctx, "WEBPAUSE", kPausePage); }
void WEBPLAYCommand::execute(ZirnExecutionContext& ctx) { WebMedia(ctx, "WEBPLAY", kPlayPage); }
void WEBRESTARTCommand::execute(ZirnExecutionContext& ctx) { WebMedia(ctx, "WEBRESTART", kRestartPage); }

}  // namespace

// The room checks the name, its limits and its cache itself, and reports in its chat log.
void ScriptMediaHooks::PreloadMedia(TheRoom& room, const std::string& name) { room.PreloadMedia(name); }

// A command class added above also needs a line here, under its own name, to be registered with
// this group.
void KeldarPenCommands::RegisterMedia() {
  ZirnCommands::Register("TEXTSPEECHCommand", zirnFactory<TEXTSPEECHCommand>());
  ZirnCommands::Register("ISPLAYINGSOUNDCommand", zirnFactory<ISPLAYINGSOUNDCommand>());
  ZirnCommands::Register("MEDIAPRELOADCommand", zirnFactory<MEDIAPRELOADCommand>());
  ZirnCommands::Register("MEDIAADDRESSCommand", zirnFactory<MEDIAADDRESSCommand>());
  ZirnCommands::Register("SPOTPAUSECommand", zirnFactory<SPOTPAUSECommand>());
  ZirnCommands::Register("SPOTPLAYCommand", zirnFactory<SPOTPLAYCommand>());
  ZirnCommands::Register("SPOTRESTARTCommand", zirnFactory<SPOTRESTARTCommand>());
  ZirnCommands::Register("WEBPAUSECommand", zirnFactory<WEBPAUSECommand>());
  ZirnCommands::Register("WEBPLAYCommand", zirnFactory<WEBPLAYCommand>());
  ZirnCommands::Register("WEBRESTARTCommand", zirnFactory<WEBRESTARTCommand>());
}
