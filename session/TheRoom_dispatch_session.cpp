// The session's side of the dispatcher: what the connection itself does with the
// messages about the log-on, the server, keep-alive, disconnection, presence, chat state
// and the server's requests. What belongs to the room model and the windows stays with
// the defaults of DispatchHooks until those parts take it over.
#include "core/Strings.h"
#include "platform/Exceptions.h"
#include "platform/Loop.h"
#include "platform/TextEncoding.h"
#include "session/SessionHooks.h"
#include "session/TheRoom.h"
#include "session/TheRoomDispatch.h"

namespace {

uint32_t RGB(fw::Color c) { return c.ToARGB() & 0xFFFFFF; }

class SessionSide : public DispatchHooks {
public:
  explicit SessionSide(TheRoom& room) : r(room) {}

  // Server bytes as text: in the server's encoding, Windows Latin-1 when it has none.
  std::string serverText(const std::string& bytes) {
    try {
      if (!r.serverTextEncoding.empty())
        return fw::TextEncoding::FromInternetName(r.serverTextEncoding).ToUTF8(bytes);
    } catch (const fw::RuntimeException&) {
    }
    return fw::TextEncoding::WindowsLatin1().ToUTF8(bytes);
  }

  uint8_t logpackets() override { return r.logpackets; }
  void logmsg(const std::string& text, fw::Color colour) override { r.logLine(text, RGB(colour)); }

  void sendRegistration() override { r.sendRegistration(0, 0); }
  void AuthRequested() override { r.AnswerCredentialsRequest(); }
  void sendPong() override { r.sendPong(); }
  void ServerInfo(int64_t flags, const std::string& name) override {
    r.serverflags = flags;
    r.serverHasEntryPasswords = (flags & 0x8000) != 0;
    r.serverHasPropRanks = (flags & 0x10000) != 0;
    r.serverHasBigRoomData = (flags & 0x20000) != 0;
    r.serverHasClientCheck = (flags & 0x40000) != 0;
    r.servername = serverText(name);
    std::string media = r.servername;
    while (!media.empty() && media.back() == ' ') media.pop_back();
    std::erase(media, '.');
    r.serverMedia = media;
    SessionHooks::Get<SessionHooks::Tabs>().UpdateTitle();
    r.serverflags |= 0x4000;
    if (r.alreadyAutoOp) return;
    if (r.authInProgress) {
      r.autoOpPending = true;
      r.autoOpWanted = (r.currentUserStatus & 1) == 0 && !r.AlreadyConnected();
    } else {
      r.RunAutoOperatorOnce(true);
    }
  }
  void AuthoringButtonByOperator() override {
    SessionHooks::Get<SessionHooks::Tabs>().SetAuthoringButtonEnabled(r.isOperator());
  }
  void MediaAddress(const std::string& address) override { r.serverhttp = address; }
  void NavigationError(int64_t code) override {
    r.navInProgress = false;
    r.outchatNav = false;
    r.logLine(r.LogNavigationError(code), 0x0000FF);
  }
  void ServerDown(int64_t code, const std::string& text) override {
    r.logLine(r.LogServerDown(code, serverText(text)), 0x0000FF);
    r.ServerDown(code);
  }

  void EndOfRoom() override {
    r.authInProgress = false;
    if (r.autoOpPending) {
      r.autoOpPending = false;
      if (!r.alreadyAutoOp) r.RunAutoOperatorOnce(false);
    }
  }

  void UserStatus(int64_t id, int64_t flags) override {
    r.currentUserId = id;
    if (r.pwSent || (flags & 0x2000) != 0) r.currentUserStatus = flags;
    if ((r.currentUserStatus & 1) != 0) r.pwSent = false;
  }
  void UserArrived(const Arrival& user) override {
    // A sign-on heard in this room plays once, and only when sign-on sounds are wanted:
    // SignOnSoundArrived plays for the users that 'log ' set waiting under that setting.
    if (r.LastLogOnUserID == user.id && fw::Ticks() - r.LastLogOnTicks < 900) {
      r.LastLogOnUserID = 0;
      r.LastLogOnTicks = 0;
    }
    r.SignOnSoundArrived(user.id);
    if (user.id == r.currentUserId && !r.fullyloggedin) r.LogonCompleted();
  }
  void SignedOn(int64_t id, int64_t serverUsers) override {
    r.LastLogOnUserID = id;
    r.MarkUserOnline(id);
    r.LastLogOnTicks = fw::Ticks();
    r.serverusercount = serverUsers;
    r.tempInt = id;
    if (r.SignOnAnyRoomHere() && id != r.currentUserId) r.SignOnSoundWait(id);
  }
  void SignedOff(int64_t id, int64_t serverUsers) override {
    r.MarkUserOffline(id);
    if (r.mPunishGags) r.mPunishGags->erase(id);
    if (r.mRejPriv) r.mRejPriv->erase(id);
    if (id == r.currentUserId) {
      r.logLine(Strings::serversaysbye(), 0x000000);
      SessionHooks::Get<SessionHooks::Tabs>().ChangeTabStatus(r, 4);
      r.disconnect();
    }
    if (serverUsers >= 0) r.serverusercount = serverUsers;
  }
  void ServerUserList(const fw::MemoryBlock& message) override {
    r.UserlistDATA = message;
    r.PopulateOnlineFromUserList(message);
  }

  int64_t currentUserId() override { return r.currentUserId; }
  int64_t& mWhisperSentCount() override { return r.mWhisperSentCount; }
  double mWhisperSentTime() override { return r.mWhisperSentTime; }
  double Microseconds() override { return fw::Microseconds(); }
  void PlayInternalSound(const std::string& name) override {
    SessionHooks::Get<SessionHooks::Sounds>().PlayInternalSound(name);
  }
  int64_t ROOMINFOid() override { return r.ROOMINFOid; }
  void sendBagProp(int64_t id, uint32_t crc) override { r.sendBagProp(id, crc); }

  void SetKeldarToken(const std::string& t, const std::string& u) override { r.SetKeldarToken(t, u); }
  void SetRejPrivReady() override { r.mRejPrivReady = true; }
  void AskNickPassword(const std::string& mode, const std::string& salt, const std::string& nick) override {
    r.AskNickPassword(mode, salt, nick);
  }
  void AskPropAuth(const std::vector<int64_t>& ids, int64_t mins, bool open) override {
    r.AskPropAuth(ids, mins, open);
  }
  std::string AttestReply(int64_t nonce) override { return r.AttestReply(nonce); }
  void sendTalk(int64_t id, const std::string& text) override { r.sendTalk(id, text); }

  void SetServerTextEncoding(const std::string& name) override {
    try {
      r.serverTextEncoding = fw::TextEncoding::FromInternetName(name).InternetName();
    } catch (const fw::RuntimeException&) {
      r.serverTextEncoding = fw::TextEncoding::UTF8().InternetName();
    }
  }
  void sendBlow(const std::string& receiver, int64_t subTag, const std::string& payload) override {
    r.sendBlow(0, false, r.currentUserId, receiver, subTag, payload);
  }

private:
  TheRoom& r;
};

}  // namespace

void TheRoom::DispatchPacket(int64_t type, const fw::MemoryBlock& data) {
  SessionSide side(*this);
  TheRoomDispatch(side).PacketReceivedImpl(type, data);
}
