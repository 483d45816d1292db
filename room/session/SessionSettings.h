#pragma once
// What a session reads that is no stored preference: the attestation key and the periods of
// its watchdogs, kept together so that tests can run the periods short (SessionHooks::Prefs).
// The stored settings themselves are read from Pref where they are used.
#include <cstdint>
#include <string>

#include "core/Pref.h"

struct SessionSettings {
  // The attestation key, 40 hexadecimal digits. Servers check the digest with the same key.
  std::string attestKeyHex { Pref::kDefaultAttestKeyHex };

  // ---- periods ----
  int64_t keepAliveMs { 100000 };       // idle time on the send path before a 'ping'
  int64_t logonDeadlineMs { 60000 };    // from connect to the server letting us in
  int64_t reconnectSecondMs { 1000 };   // one second of a reconnect delay
};
