/*
 * Keeps one connection to the local Discord client and sends it activity as JSON commands in
 * length-prefixed frames. Connect opens the first candidate socket that answers, sends the
 * handshake and waits for a ready reply before the connection counts as made. SetActivity connects
 * on demand and skips unchanged texts; when a send fails it drops the socket, so a later call can
 * start over. All of this shares one process-wide State, which has no lock.
 */
#include "core/DiscordRPC.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "platform/net/LocalSocket.h"

namespace DiscordRPC {
namespace {

struct State {
  std::unique_ptr<fw::LocalSocket> socket;
  bool connected = false;
  int64_t startUnix = 0;
  std::string lastDetails, lastState;
  int64_t nonce = 0;
  // The tick of the last attempt, successful or not; 0 means none yet, so the first attempt is not
  // held back.
  int64_t lastConnectAttempt = 0;
};
State& S() {
  static State s;
  return s;
}

std::string NextNonce() { return std::to_string(++S().nonce); }
int64_t UnixNow() { return int64_t(std::time(nullptr)); }

// Forgetting the last texts makes SetActivity send the same activity again after a reconnect.
// lastConnectAttempt stays, so closing does not shorten the wait before the next attempt.
void CloseTransport() {
  State& s = S();
  if (s.socket) s.socket->Close();
  s.socket.reset();
  s.connected = false;
  s.lastDetails.clear();
  s.lastState.clear();
}

bool WriteFrame(uint32_t opcode, const std::string& payload) {
  return S().socket && S().socket->Send(Frame(opcode, payload));
}

// What arrives within 600 ms, gathered for at least 150 ms once something came.
std::string ReadReply() {
  State& s = S();
  if (!s.socket) return {};
  const double start = fw::Microseconds();
  std::string answer;
  for (;;) {
    const double elapsedMs = (fw::Microseconds() - start) / 1000;
    // With a first chunk at 40 ms, reading goes on until 150 ms; with a first chunk at 400 ms, the
    // answer is returned at once, as both limits count from the start.
    if (elapsedMs > 600 || (!answer.empty() && elapsedMs > 150)) return answer;
    const double until = answer.empty() ? 600 : 150;
    // The check above keeps the difference from being negative, and the added 1 makes up for the
    // truncation, so the wait is at least 1 ms.
    const std::string chunk = s.socket->Receive(int64_t(until - elapsedMs) + 1);
    if (!chunk.empty()) answer += DecodeFrames(chunk);
  }
}

// Up to three rounds of ReadReply, so a silent peer holds the caller for about 1.8 seconds.
bool WaitForReady() {
  for (int i = 0; i < 3; ++i)
    if (fw::String::Lowercase(ReadReply()).find("ready") != std::string::npos) return true;
  return false;
}

bool TryConnect() {
  for (const auto& path : CandidatePaths())
    if (auto socket = fw::LocalSocket::ConnectOwned(path)) {
      S().socket = std::move(socket);
      return true;
    }
  return false;
}

void PutLE32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
uint32_t LE32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The uint8_t step keeps bytes from 0x80 up from being sign-extended into the higher bits. The
  // caller must make sure that four bytes exist at this position.
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + size_t(i)])) << (8 * i);
  return v;
}

// The activity goes in as raw JSON, so it must already be escaped; the word null in its place
// clears the presence.
std::string Command(const std::string& activity) {
  return "{\"cmd\":\"SET_ACTIVITY\",\"nonce\":\"" + NextNonce() + "\",\"args\":{\"pid\":" +
         std::to_string(int64_t(getpid())) + ",\"activity\":" + activity + "}}";
}

}  // namespace

std::function<int64_t()>& Ticks() {
  static std::function<int64_t()> ticks = [] { return fw::Ticks(); };
  return ticks;
}

std::vector<std::string> PosixBaseDirs() {
  std::vector<std::string> dirs;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    const std::string base = runtime;
    dirs = {base, base + "/app/com.discordapp.Discord", base + "/snap.discord"};
  }
  dirs.push_back("/tmp");
  return dirs;
}

// Tried in this order by TryConnect: 40 paths when XDG_RUNTIME_DIR is set, otherwise the 10 under
// /tmp.
std::vector<std::string> CandidatePaths() {
  std::vector<std::string> out;
  for (const auto& dir : PosixBaseDirs())
    for (int i = 0; i <= 9; ++i) out.push_back(dir + "/discord-ipc-" + std::to_string(i));
  return out;
}

std::string JSONEsc(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c == '\r' || c == '\n' || c == '\t') out += ' ';
    else out += c;
  }
  return out;
}

// Empty texts are left out entirely. The trailing comma after each is valid because timestamps
// always follows.
std::string BuildActivityJSON(const std::string& details, const std::string& state) {
  std::string activity = "{";
  if (!details.empty()) activity += "\"details\":\"" + JSONEsc(details) + "\",";
  if (!state.empty()) activity += "\"state\":\"" + JSONEsc(state) + "\",";
  activity += "\"timestamps\":{\"start\":" + std::to_string(S().startUnix) +
              "},\"assets\":{\"large_image\":\"keldarchat_logo\",\"large_text\":\"KeldarChat\"}}";
  return Command(activity);
}

std::string BuildClearJSON() { return Command("null"); }

std::string HandshakeJSON(const std::string& applicationId) {
  return "{\"v\":1,\"client_id\":\"" + JSONEsc(applicationId) + "\"}";
}

// The header is two little-endian 32-bit numbers, opcode and payload length: opcode 1 with "{}"
// gives 01 00 00 00 02 00 00 00 7B 7D.
std::string Frame(uint32_t opcode, const std::string& payload) {
  std::string out;
  PutLE32(out, opcode);
  PutLE32(out, uint32_t(payload.size()));
  return out + payload;
}

std::string DecodeFrames(const std::string& chunk) {
  std::string out;
  size_t at = 0;
  while (chunk.size() - at >= 8) {
    const uint32_t op = LE32(chunk, at), len = LE32(chunk, at + 4);
    // An incomplete last frame is left out. This check also keeps at within the chunk, so the
    // unsigned subtraction in the loop condition cannot wrap.
    if (uint64_t(len) > chunk.size() - at - 8) break;
    out += "[op" + std::to_string(op) + "] " + chunk.substr(at + 8, len) + "  ";
    at += 8 + size_t(len);
  }
  return out;
}

bool IsConnected() { return S().connected; }

void Connect() {
  State& s = S();
  if (s.connected) return;
  // No application id set: no presence at all.
  if (Pref::discordApplicationId.empty()) return;
  const int64_t now = Ticks()();
  // 600 ticks are 10 seconds. The time is stored before trying, so failed attempts count too,
  // while calls without an application id do not.
  if (s.lastConnectAttempt != 0 && now - s.lastConnectAttempt < 600) return;
  s.lastConnectAttempt = now;
  if (!TryConnect()) return;
  if (!WriteFrame(0, HandshakeJSON(Pref::discordApplicationId)) || !WaitForReady()) {
    CloseTransport();
    return;
  }
  s.connected = true;
  s.startUnix = UnixNow();
}

void SetActivity(const std::string& details, const std::string& state) {
  State& s = S();
  if (!s.connected) Connect();
  if (!s.connected) return;
  if (fw::String::Equals(details, s.lastDetails) && fw::String::Equals(state, s.lastState)) return;
  if (WriteFrame(1, BuildActivityJSON(details, state))) {
    // Remembered only after a successful send, so a failed text is not taken for already shown.
    s.lastDetails = details;
    s.lastState = state;
  } else {
    CloseTransport();
  }
}

void ClearActivity() {
  State& s = S();
  if (!s.connected) return;
  WriteFrame(1, BuildClearJSON());
  // Without this, setting the same activity after a clear would be skipped as unchanged.
  s.lastDetails.clear();
  s.lastState.clear();
}

void Disconnect() {
  if (S().connected) ClearActivity();
  CloseTransport();
}

// Sends even when the texts are unchanged. Connect's waiting time still applies, so soon after a
// failed attempt this reports NOT CONNECTED without trying a socket.
std::string TestActivity(const std::string& details, const std::string& state) {
  State& s = S();
  Connect();
  if (!s.connected) return "NOT CONNECTED (no discord-ipc pipe answered)";
  if (!WriteFrame(1, BuildActivityJSON(details, state))) {
    CloseTransport();
    return "WRITE FAILED (pipe closed on send)";
  }
  s.lastDetails = details;
  s.lastState = state;
  const std::string reply = ReadReply();
  return reply.empty() ? "(no reply from Discord within 600ms)" : reply;
}

// Replacing the whole State also lifts the wait between attempts; a tick source set through
// Ticks() stays.
void ResetForTests() {
  CloseTransport();
  S() = State();
}

}  // namespace DiscordRPC
