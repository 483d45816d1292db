#pragma once
// The one entry through which every translation starts: room chat, the "~translate"
// command and the translation composer. It never waits for the network: it returns a
// request id, or -1 when nothing was started, and the answer arrives later through the
// delivery (cache hits and all-pass-through batches are delivered before it returns).
#include <cstdint>
#include <memory>
#include <string>

class TheRoom;

namespace TranslatorModule {

// owner: the room of the line (may be null). speakerTag: "address:port#userid#name", or ""
// for a line with no speaker.
int64_t Translate(const std::string& text, const std::string& source, const std::string& target,
                  const std::string& purpose, const std::shared_ptr<TheRoom>& owner, bool isPrivate,
                  const std::string& speakerTag);
// An ASCII letter, or a code point from U+00C0 that is no sign, punctuation or emoji.
bool HasLetters(const std::string& text);

}  // namespace TranslatorModule
