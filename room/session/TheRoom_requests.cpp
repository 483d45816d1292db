// What the server asks of the client itself: an attestation, a prop authorisation and the
// password of a registered name. The answers are chat command lines.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <utility>

#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "wire/KeldarSocketHooks.h"
#include "room/session/SessionHooks.h"
#include "room/TheRoom.h"

namespace {

bool sameLetters(std::string a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool nickRequestValid(const std::string& mode, const std::string& salt) {
  return (sameLetters(mode, "ask") || sameLetters(mode, "set")) && fw::String::Len(salt) == 32;
}

int64_t versionShort() {
  return KeldarSocketHooks::CurrentRegistration().versionShort;
}

}  // namespace

std::string TheRoom::AttestReply(int64_t nonce) {
  const std::string key = fw::Codec::DecodeHex(settings().attestKeyHex);
  const std::string version = std::to_string(versionShort());
  const std::string signedText =
      "attest|" + std::to_string(nonce) + "|1|" + version + "|" + std::to_string(currentUserId);
  const std::string digest = fw::Codec::EncodeHex(fw::Digest::HMAC_SHA1(key, signedText), true);
  return "'verifyreply " + std::to_string(nonce) + " 1 " + version + " " + digest;
}

void TheRoom::AskPropAuth(const std::vector<int64_t>& ids, int64_t mins, bool open) {
  if (ids.empty()) return;
  debugLog(3, "[PROPAUTH] asked about " + std::to_string(ids.size()) + " prop(s)", 0x00FF00);
  // A server asking at every message would else raise a new window at each: it comes up at
  // most once a gap, showing the latest request.
  std::weak_ptr<bool> life = mLife;
  mPropAuthPace.Ask(
      [this, life, ids, mins, open] {
        if (life.expired() || mDestroyed) return;
        if (mPropAuthWin) {
          try {
            mPropAuthWin->Close();
          } catch (...) {
          }
          mPropAuthWin.reset();
        }
        try {
          mPropAuthWin = SessionHooks::Get<SessionHooks::Dialogs>().OpenPropAuth(*this, ids, mins, open);
        } catch (...) {
          mPropAuthWin.reset();
        }
      },
      [this] { debugLog(3, "[PROPAUTH] asked again within two seconds: the latest request shows when they end", 0x00FF00); });
}

void TheRoom::AskNickPassword(const std::string& mode, const std::string& salt, const std::string& nick) {
  if (!nickRequestValid(mode, salt)) return;
  mNickPwMode = mode;
  mNickPwNick = nick;
  mNickPwSalt = salt;
  debugLog(3, "[NICKPW] " + mode, 0x00FF00);
  // The prompts are modal: they run from the loop, not inside the message handler.
  later(0, [this] { ShowNickPasswordBox(); });
}

void TheRoom::PromptInTurn(PromptTurn& turn, const std::string& waitLine, const std::function<void()>& ask,
                           const std::function<bool()>& pending, void (TheRoom::*again)()) {
  // A server asking at each message would else stack prompts without end, each opened
  // inside the one before.
  if (turn.open) {
    const bool note = turn.waits.FullSince(turn.waitNote);
    turn.waits.TryCharge();
    if (note) debugLog(3, waitLine, 0x00FF00);
    return;
  }
  // The prompts run the loop: the tab may be closed before they return.
  std::weak_ptr<bool> life = mLife;
  turn.open = true;
  ask();
  if (life.expired() || mDestroyed) return;
  turn.open = false;
  if (pending()) later(0, [this, again] { (this->*again)(); });
}

void TheRoom::ShowNickPasswordBox() {
  PromptInTurn(
      mNickPwTurn, "[NICKPW] asked again while its prompt is open: the latest is asked after it",
      [this] {
        const std::string mode = mNickPwMode, nick = mNickPwNick, salt = mNickPwSalt;
        mNickPwMode.clear();
        if (!nickRequestValid(mode, salt)) return;
        SessionHooks::Get<SessionHooks::Tabs>().SelectRoom(*this);
        auto& dialogs = SessionHooks::Get<SessionHooks::Dialogs>();
        std::string title = Strings::nickpwTitle();
        if (!servername.empty()) title += " - " + servername;
        std::string message = sameLetters(mode, "set") ? Strings::nickpwSet() : Strings::nickpwAsk();
        for (size_t at = message.find("%1"); at != std::string::npos; at = message.find("%1", at + nick.size()))
          message.replace(at, 2, nick);
        std::weak_ptr<bool> life = mLife;
        auto gone = [&] { return life.expired() || mDestroyed; };
        try {
          const auto first = dialogs.Prompt(title, message, true);
          if (gone() || !first || first->empty()) return;
          if (sameLetters(mode, "set")) {
            const auto second = dialogs.Prompt(title, Strings::nickpwAgain(), true);
            if (gone() || !second) return;
            if (*second != *first) {
              dialogs.MessageBox(Strings::nickpwMismatch());
              // Asked again, unless a later request came meanwhile.
              if (gone() || !mNickPwMode.empty()) return;
              mNickPwMode = mode;
              mNickPwNick = nick;
              mNickPwSalt = salt;
              return;
            }
          }
          const std::string digest = fw::Codec::EncodeHex(fw::Digest::SHA256(salt + ":" + *first), true);
          sendTalk(currentUserId, "'nick reply " + mode + " " + digest);
        } catch (...) {
          // Nothing is sent; the server asks again when it still wants the password.
        }
      },
      [this] { return !mNickPwMode.empty(); }, &TheRoom::ShowNickPasswordBox);
}

void TheRoom::AskRoomPassword() {
  mRoomPwAsked = true;
  // The prompt is modal: it waits until the socket event that brought the hint is over.
  later(0, [this] { ShowRoomPasswordBox(); });
}

void TheRoom::ShowRoomPasswordBox() {
  PromptInTurn(
      mRoomPwTurn, "[PASSWORD] the room password asked again while its prompt is open: asked once after it",
      [this] {
        if (!std::exchange(mRoomPwAsked, false)) return;
        std::weak_ptr<bool> life = mLife;
        SessionHooks::Get<SessionHooks::Tabs>().SelectRoom(*this);
        const auto answer = SessionHooks::Get<SessionHooks::Dialogs>().Prompt(
            "The " + servername + " server says:", Strings::roomhaspassword(), true);
        // The answer goes out only if this tab still lives when the prompt closes.
        if (life.expired() || mDestroyed || !answer || answer->empty()) return;
        sendTalk(currentUserId, "'password " + *answer);
      },
      [this] { return mRoomPwAsked; }, &TheRoom::ShowRoomPasswordBox);
}
