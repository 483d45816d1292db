#pragma once
// Speaker trust: for each person on each keldar and reader language, whether their lines
// already read as the reader's language, learned from the answers. Most lines of a trusted
// person are not sent; every fourth still is, and an answer that needed translating takes
// the trust back (the first time, from everybody on that keldar for that language too).
//
// Edges:
// - The tables are bounded: once the largest of them holds 3000 keys, the next line or
//   answer empties all four before it records itself.
#include <string>

class PendingTranslation;

namespace TranslatorModule {

// key: "address:port#userid#name|lang"; true: the line is not to be sent.
bool SpeakerSkips(const std::string& key, const std::string& text);
void NoteSpeakerAnswer(const PendingTranslation& request);
void ForgetKeldarSpeakers(const std::string& key);

}  // namespace TranslatorModule
