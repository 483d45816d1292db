#pragma once
// The stored settings a session reads, with the values a fresh installation has. The
// preferences fill this through SessionHooks::Prefs; until they do, these defaults stand.
// The periods are here as well so that tests can run them short.
#include <cstdint>
#include <string>

struct SessionSettings {
  // Automatic reconnect: minutes between later tries (1, 2 or 5; anything else is off)
  // and the try limit (3 or 10; anything else is 5).
  int64_t autoReconnectMinutes { 0 };
  int64_t autoReconnectTries { 5 };

  // Operator log-in from the stored passwords, and the star rename after it.
  bool autoop { false };
  bool autostar { false };

  // Sign-on sounds: wanted at all, only for chosen servers, and the chosen servers as
  // "host:port" TAB "name" lines.
  bool signOnSoundAnyRoom { false };
  bool signOnSoundOnlyChosen { false };
  std::string signOnSoundKeldars;

  bool chatLogCompactMode { false };

  // The attestation key, 40 hexadecimal digits. Servers check the digest with the same key.
  std::string attestKeyHex { "5e1c0a9b3f7d2e4a8c6b1f0e9d3a7c5b2e8f4a6d" };

  // ---- periods ----
  int64_t keepAliveMs { 100000 };       // idle time on the send path before a 'ping'
  int64_t logonDeadlineMs { 60000 };    // from connect to the server letting us in
  int64_t silenceTimeoutMs { 300000 };  // nothing at all from a logged-on server
  int64_t reconnectSecondMs { 1000 };   // one second of a reconnect delay
};
