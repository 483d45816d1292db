/*
 * Speaks texts by starting the desktop's speech command, one run per text. EnsureInitialized looks
 * for the command once and then applies the saved voice, rate and volume; the flags it leaves
 * decide whether the other calls do anything. Speak turns the current rate and volume into
 * arguments but does not start the search, so that must have succeeded before; SpeakUnset starts
 * it on its own. Reset clears the flags, which lets the search happen again.
 */
#include "core/TTSBridge.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "platform/files/SpecialFolder.h"
#include "platform/media/Speech.h"
#include "platform/net/Shell.h"

namespace TTSBridge {

namespace {
constexpr int64_t kUI = 7;
const fw::Color kGreen = fw::Color::RGB(0x00, 0xFF, 0x00);
}  // namespace

int64_t LinuxInit() {
  if (mLinuxAvailable) return 1;
  // Tests put a stand-in here; the desktop's own command is looked up as always otherwise.
  if (const std::string standIn = fw::EnvironmentVariable("KC_SPEECH_COMMAND"); !standIn.empty()) fw::Speech::Command = standIn;
  if (fw::FolderItem(fw::Speech::Command).Exists()) {
    mLinuxAvailable = true;
    Globals::DebugLogCat(kUI, "[tts] LinuxInit: " + fw::Speech::Command + " found", kGreen);
    return 1;
  }
  fw::Shell sh;
  sh.ExecuteMode = fw::Shell::Mode::Synchronous;
  sh.TimeOut = 2000;
  sh.Execute({"which", "spd-say"});
  const std::string out = fw::String::Trim(sh.Result());
  Globals::DebugLogCat(kUI, "[tts] LinuxInit: which spd-say -> exit=" + std::to_string(sh.ExitCode()) + " out=" + out,
                       kGreen);
  // mLinuxAvailable stays false here, so a later direct call searches again.
  if (sh.ExitCode() != 0 || out.empty()) return -1;
  // The command the search found is the one that speaks.
  fw::Speech::Command = out;
  mLinuxAvailable = true;
  return 1;
}

int64_t Init() { return LinuxInit(); }

void EnsureInitialized() {
  if (mInitAttempted) return;
  // Set before the search, so that a failed one is not repeated for each text; Reset clears it.
  mInitAttempted = true;
  mAvailable = Init() > 0;
  if (mAvailable) ApplySavedPrefs();
}

bool IsAvailable() { return mAvailable; }
int64_t VoiceCount() { return mLinuxAvailable ? 1 : -1; }

bool VoiceInfo(int64_t index, std::string& name, std::string& info1, std::string& info2) {
  name.clear();
  info1.clear();
  info2.clear();
  if (!mLinuxAvailable || index != 0) return false;
  name = "Default";
  return true;
}

bool SetVoice(int64_t index) { return index == 0 && mLinuxAvailable; }
int64_t SelectedVoice() { return mLinuxAvailable ? 0 : -1; }

bool SetRate(int64_t percent) {
  percent = std::clamp<int64_t>(percent, 50, 600);
  if (!mLinuxAvailable) return false;
  mLinuxRatePct = percent;
  return true;
}

bool SetVolume(int64_t percent) {
  percent = std::clamp<int64_t>(percent, 0, 100);
  if (!mLinuxAvailable) return false;
  mLinuxVolumePct = percent;
  return true;
}

std::vector<std::string> SpeakArguments(const std::string& text, bool cancel) {
  // 100 percent becomes 0, the middle of the range: 50 gives -50, 150 gives 50, and from 200 up
  // the result stays at 100.
  const int64_t rate = std::clamp<int64_t>(mLinuxRatePct - 100, -100, 100);
  // The range 0 to 100 is stretched over -100 to 100: 0 gives -100, 50 gives 0, 75 gives 50.
  const int64_t volume = std::clamp<int64_t>(2 * mLinuxVolumePct - 100, -100, 100);
  std::vector<std::string> args = {"-r", std::to_string(rate), "-i", std::to_string(volume)};
  if (cancel) args.push_back("-C");
  // Ends the options, so a text that begins with "-" is spoken and not read as an option.
  args.push_back("--");
  args.push_back(text);
  return args;
}

std::string ShellEscape(const std::string& text) {
  std::string out;
  // A single-quoted shell word cannot hold a quote: close it, add an escaped quote, open it again,
  // so it's becomes it'\''s.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out;
}

namespace {
bool debugOn() { return Globals::MainDebugEnabled && Globals::MainDebugEnabled(); }
}  // namespace

bool Speak(const std::string& text, bool cancel) {
  if (text.empty()) return true;
  if (!mLinuxAvailable) return false;
  const std::vector<std::string> args = SpeakArguments(text, cancel);
  // The command as a shell would read it: every argument as it stands, the text quoted.
  std::string line = fw::Speech::Command;
  // Stops before the last argument, the text, which is quoted apart. This line is for the log; the
  // command itself gets args.
  for (size_t i = 0; i + 1 < args.size(); ++i) line += " " + args[i];
  line += " '" + ShellEscape(args.back()) + "'";
  // The line is captured by value because the callback can run after Speak has returned.
  const bool started = fw::Speech::Run(args, [line](int64_t exitCode) {
    if (debugOn()) Globals::DebugLogCat(kUI, "[tts] spd-say exit=" + std::to_string(exitCode) + " cmd=" + line, kGreen);
  });
  if (!started && debugOn()) Globals::DebugLogCat(kUI, "[tts] spd-say could not start cmd=" + line, kGreen);
  return started;
}

bool SpeakUnset(const std::string& text, bool interrupt) {
  if (text.empty()) return true;
  EnsureInitialized();
  return mLinuxAvailable && fw::Speech::Speak(text, interrupt);
}

void ApplySavedPrefs() {
  if (!mAvailable) return;
  if (!Pref::speechVoiceName.empty()) {
    for (int64_t i = 0; i < VoiceCount(); ++i) {
      std::string name, a, b;
      if (VoiceInfo(i, name, a, b) && name == Pref::speechVoiceName) {
        SetVoice(i);
        break;
      }
    }
  }
  // The setters clamp, so a saved rate of 20 becomes 50.
  SetRate(Pref::speechRate);
  SetVolume(Pref::speechVolume);
}

void Reset() {
  mInitAttempted = mAvailable = mLinuxAvailable = false;
  mLinuxRatePct = mLinuxVolumePct = 100;
}

}  // namespace TTSBridge
