#pragma once
// Rich presence in the Discord desktop client over its local socket: a handshake with the
// application id (a setting, empty by default: no presence until it is set), then the
// shown room's activity whenever it changes. Only sockets of this user, listened on by
// this user, are used; at most one connection attempt per 10 seconds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace DiscordRPC {
bool IsConnected();
void Connect();
void SetActivity(const std::string& details, const std::string& state);
void ClearActivity();
void Disconnect();
std::string TestActivity(const std::string& details, const std::string& state);

// ---- the pieces, for tests
std::vector<std::string> PosixBaseDirs();
std::vector<std::string> CandidatePaths();
std::string JSONEsc(const std::string& text);
std::string BuildActivityJSON(const std::string& details, const std::string& state);
std::string BuildClearJSON();
std::string Frame(uint32_t opcode, const std::string& payload);
std::string DecodeFrames(const std::string& chunk);
std::string HandshakeJSON(const std::string& applicationId);
// The monotonic tick counter, 60 a second; tests set their own.
std::function<int64_t()>& Ticks();
// Everything back to the program's start (the socket closed, the nonce count at 0).
void ResetForTests();
}  // namespace DiscordRPC
