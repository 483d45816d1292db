/*
 * Hands chat, script-signal and moderation calls on to the room in mRoom, which holds the state
 * they change. Most pass straight through; chat and signals first have their user ids looked up
 * among the room's users.
 */
#include "room/chat/TheRoomChatDispatch.h"

#include "core/Pref.h"
#include "room/TheRoom.h"
#include "room/chat/TheRoomChatText.h"

void TheRoomChatDispatch::logmsg(const std::string& text, fw::Color colour) { mRoom.logmsg(text, colour); }

// Id 0 means no speaker and skips the lookup, so the room gets a null user.
void TheRoomChatDispatch::CHAT(int64_t speakerId, const std::string& text, bool whisper) {
  mRoom.CHAT(speakerId != 0 ? mRoom.getUser(speakerId) : nullptr, text, whisper, false);
}

void TheRoomChatDispatch::Signal(int64_t senderId, int64_t targetId, const std::string& text) {
  // A sender who has left is no one to answer, and a target not here makes no private signal.
  const auto sender = mRoom.getUser(senderId);
  // Unlike CHAT, which passes its text on unchanged, a signal's text is converted here using the
  // room's server text encoding before scripts get it. A missing sender becomes id 0.
  mRoom.runscriptSIGNAL(sender ? sender->userid : 0, mRoom.getUser(targetId) != nullptr,
                        Pref::DefineChatUTF8(text, TheRoomChatText::Encoding(mRoom.serverTextEncoding)));
}
void TheRoomChatDispatch::runscriptLOCK() { mRoom.runscriptLOCK(); }
void TheRoomChatDispatch::runscriptUNLOCK() { mRoom.runscriptUNLOCK(); }
void TheRoomChatDispatch::SetZirnGag(bool on) { mRoom.SetZirnGag(on); }
void TheRoomChatDispatch::SetPunishGags(int64_t uid, const std::string& g) { mRoom.SetPunishGags(uid, g); }
void TheRoomChatDispatch::SetRejPrivReady() { mRoom.mRejPrivReady = true; }
void TheRoomChatDispatch::RejPrivSayLog(const fw::JSONItem& report) { mRoom.RejPrivSayLog(report); }
void TheRoomChatDispatch::SetRejPriv(int64_t uid, bool on, int64_t left) { mRoom.SetRejPriv(uid, on, left); }
void TheRoomChatDispatch::SetJailed(bool on) { mRoom.SetJailed(on); }
