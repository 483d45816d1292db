#pragma once
// Speech of chat, menu and preferences through the desktop's speech command. One voice,
// "Default"; the rate and volume are percentages that become the command's -r and -i
// values. Speaking starts the command and returns: the loop never waits for it, and the
// debug line with its exit code is written when it ends.
#include <cstdint>
#include <string>
#include <vector>

namespace TTSBridge {

inline bool mInitAttempted = false;
inline bool mAvailable = false;
inline bool mLinuxAvailable = false;
inline int64_t mLinuxRatePct = 100;
inline int64_t mLinuxVolumePct = 100;

int64_t Init();
int64_t LinuxInit();  // 1: the speech command was found; -1: not
void EnsureInitialized();
bool IsAvailable();
int64_t VoiceCount();
bool VoiceInfo(int64_t index, std::string& name, std::string& info1, std::string& info2);
bool SetVoice(int64_t index);
int64_t SelectedVoice();
bool SetRate(int64_t percent);    // 50..600
bool SetVolume(int64_t percent);  // 0..100
// True for an empty text; else whether the speech command started.
bool Speak(const std::string& text, bool cancel);
// The text to the speech command found here, in the command's own voice, rate and volume:
// what a room's script says does not follow the user's settings for reading chat aloud.
bool SpeakUnset(const std::string& text, bool interrupt);
// The arguments after the command's name for this text and the current rate and volume.
std::vector<std::string> SpeakArguments(const std::string& text, bool cancel);
// Every "'" as "'\''", so that the text can stand between single quotes as one shell word.
std::string ShellEscape(const std::string& text);
void ApplySavedPrefs();
// Back to the start (uninitialised, default rate and volume).
void Reset();

}  // namespace TTSBridge
