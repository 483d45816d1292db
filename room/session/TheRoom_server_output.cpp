// The scripts' budget of messages to the chat server: every message passes here on its way
// out; those a script sends are charged, dropped or held by their kind.
#include <algorithm>

#include "room/TheRoom.h"
#include "room/session/SessionHooks.h"

namespace {

enum class Kind { Other, Event, State };

struct Rule {
  uint32_t type;
  Kind kind;
  bool spot;  // the target is the spot whose id is the 16-bit field at offset 14
};

constexpr Rule kRules[] = {
    {KeldarSocket::Type("talk"), Kind::Event, false}, {KeldarSocket::Type("xtlk"), Kind::Event, false},
    {KeldarSocket::Type("xwis"), Kind::Event, false}, {KeldarSocket::Type("gmsg"), Kind::Event, false},
    {KeldarSocket::Type("rmsg"), Kind::Event, false}, {KeldarSocket::Type("smsg"), Kind::Event, false},
    {KeldarSocket::Type("zrns"), Kind::Event, false}, {KeldarSocket::Type("draw"), Kind::Event, false},
    {KeldarSocket::Type("nPrp"), Kind::Event, false}, {KeldarSocket::Type("mPrp"), Kind::Event, false},
    {KeldarSocket::Type("dPrp"), Kind::Event, false},
    {KeldarSocket::Type("coLs"), Kind::State, true},  {KeldarSocket::Type("pLoc"), Kind::State, true},
    {KeldarSocket::Type("sSta"), Kind::State, true},  {KeldarSocket::Type("lock"), Kind::State, true},
    {KeldarSocket::Type("unlo"), Kind::State, true},
    {KeldarSocket::Type("uLoc"), Kind::State, false}, {KeldarSocket::Type("usrF"), Kind::State, false},
    {KeldarSocket::Type("usrC"), Kind::State, false}, {KeldarSocket::Type("usrP"), Kind::State, false},
    {KeldarSocket::Type("usrD"), Kind::State, false}, {KeldarSocket::Type("usrN"), Kind::State, false},
};
constexpr uint32_t kBlow = KeldarSocket::Type("blow");
constexpr uint32_t kDeco = KeldarSocket::Type("deco");

uint32_t Field32(const std::string& m, size_t at, bool little) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | uint8_t(m[at + (little ? 3 - i : i)]);
  return v;
}

struct Classified {
  Kind kind { Kind::Other };
  uint64_t key { 0 };
  int64_t spotId { -1 };
};

// What a message is by its type (and a 'blow' by its sub-tag): the decoration sent to the
// room is the one 'blow' that is a state.
Classified Classify(const std::string& m, bool little) {
  if (m.size() < 12) return {};
  const uint32_t type = Field32(m, 0, little);
  if (type == kBlow) {
    if (m.size() < 20) return {};
    const auto receivers = int32_t(Field32(m, 16, little));
    const size_t at = 20 + 4 * size_t(std::max(receivers, 0));
    if (m.size() < at + 4 || Field32(m, at, little) != kDeco) return {};
    // Its target is the users it is addressed to: a newcomer's own answer is another.
    uint32_t receiversHash = 2166136261u;
    for (size_t i = 20; i < at; ++i) receiversHash = (receiversHash ^ uint8_t(m[i])) * 16777619u;
    return {Kind::State, uint64_t(kBlow) << 32 | receiversHash, -1};
  }
  for (const Rule& r : kRules) {
    if (r.type != type) continue;
    if (!r.spot) return {r.kind, uint64_t(type) << 32, -1};
    if (m.size() < 16) return {};
    const auto spot = int16_t(uint16_t(little ? uint8_t(m[14]) | uint8_t(m[15]) << 8 : uint8_t(m[14]) << 8 | uint8_t(m[15])));
    return {r.kind, uint64_t(type) << 32 | uint16_t(spot), spot};
  }
  return {};
}

}  // namespace

bool TheRoom::ScriptSending() { return SessionHooks::Get<SessionHooks::Room>().ScriptSending(*this); }

bool TheRoom::Event_Sending(const std::string& message, bool afterLogon) {
  const bool script = ScriptSending();
  if (!script && mHeldStates.empty()) return true;
  const Classified c = Classify(message, servertype);
  if (c.kind == Kind::Other) return true;
  if (!script) {
    // The user's own change (a spot dragged, the avatar moved) outdates what a script left
    // waiting for the same target.
    if (auto it = mHeldByKey.find(c.key); it != mHeldByKey.end()) {
      mHeldStates.erase(it->second);
      mHeldByKey.erase(it);
    }
    return true;
  }
  // What waits goes first: newer states do not take the budget it waits for, and wait
  // behind it. An event may take the share of the budget states leave.
  SendHeldStates();
  const double bytes = double(message.size());
  const bool state = c.kind == Kind::State;
  if ((!state || mHeldStates.empty()) && ScriptOutputFits(state, bytes)) {
    if (mScriptOutputShort && mScriptMessages.CanCharge(mScriptMessages.Burst()) &&
        mScriptBytes.CanCharge(mScriptBytes.Burst()))
      mScriptOutputShort = false;
    ChargeScriptOutput(bytes);
    return true;
  }
  ++mScriptHeldBack;
  if (!std::exchange(mScriptOutputShort, true))
    debugLog(3,
             "scripts send more than " + std::to_string(int64_t(kScriptMessagesPerSecond)) + " messages or " +
                 std::to_string(int64_t(kScriptBytesPerSecond / 1024)) +
                 " KiB a second to the server: their messages are dropped, and their newest spot and avatar "
                 "changes wait for the rate",
             0xCC0000);
  // Only values for spots the room has wait.
  if (c.kind == Kind::Event || (c.spotId >= 0 && !RETURNdoorINDEX(c.spotId))) return false;
  if (mHeldStates.empty()) mHeldVisit = roomVisit;
  if (auto it = mHeldByKey.find(c.key); it != mHeldByKey.end()) mHeldStates.erase(it->second);
  mHeldStates.push_back({c.key, c.spotId, message, afterLogon});
  mHeldByKey[c.key] = std::prev(mHeldStates.end());
  SendHeldStates();
  return false;
}

void TheRoom::SendHeldStates() {
  if (mHeldStates.empty()) return;
  // The values were for the room left.
  if (mHeldVisit != roomVisit || mDestroyed) {
    ForgetHeldStates();
    return;
  }
  while (!mHeldStates.empty()) {
    HeldState& h = mHeldStates.front();
    const bool known = h.spotId < 0 || RETURNdoorINDEX(h.spotId);
    const double bytes = double(h.message.size());
    if (known && !ScriptOutputFits(true, bytes)) break;
    const std::string message = std::move(h.message);
    const bool afterLogon = h.afterLogon;
    mHeldByKey.erase(h.key);
    mHeldStates.pop_front();
    if (!known) continue;
    ChargeScriptOutput(bytes);
    // A write may end the connection, which forgets the rest.
    SendHeld(message, afterLogon);
  }
  if (mHeldStates.empty()) {
    if (mHeldTimer) mHeldTimer->SetRunMode(fw::Timer::Mode::Off);
    return;
  }
  const double bytes = double(mHeldStates.front().message.size());
  const double waitUs = ScriptOutputWait(true, bytes);
  if (!mHeldTimer) {
    mHeldTimer = std::make_unique<fw::Timer>();
    mHeldTimer->Action = [this](fw::Timer&) { SendHeldStates(); };
  }
  // Looked at again at least every quarter second: the budget's clock need not be the loop's.
  mHeldTimer->SetPeriod(std::clamp<int64_t>(int64_t(waitUs / 1000) + 1, 1, 250));
  mHeldTimer->SetRunMode(fw::Timer::Mode::Single);
}

void TheRoom::ForgetHeldStates() {
  mHeldStates.clear();
  mHeldByKey.clear();
  if (mHeldTimer) mHeldTimer->SetRunMode(fw::Timer::Mode::Off);
}
