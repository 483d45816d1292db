#include "app/AppMenuServices.h"

#include "core/Declares.h"
#include "core/GlobalsHelpers.h"
#include "core/TTSBridge.h"
#include "core/audiodeclares.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "platform/gui/Screen.h"

namespace {
// With no browser or file manager to take it, the user is told where it would have gone
// rather than left waiting for a window that never comes.
void sayNothingOpened(const std::string& where) {
  // Once the menu that asked has closed.
  fw::CallLater(0, [where] { fw::MessageBox("No application could be found to open " + where + "."); });
}
}  // namespace

void AppMenuServices::OpenURL(const std::string& url) {
  if (!fw::ShowURL(url)) sayNothingOpened(url);
}

void AppMenuServices::RevealInFileManager(const std::string& path) {
  if (path.empty()) return;
  const fw::FolderItem file(path);
  if (!Globals::RevealinFinder(file)) sayNothingOpened(file.Parent() ? file.Parent().NativePath() : path);
}

void AppMenuServices::StopSounds() {
  audiodeclares::stop();
  audiodeclares::midistop();
}

// Queued after any speech under way, as the speech pane's own switch says it.
void AppMenuServices::Speak(const std::string& text) { Declares::SpeakText(text, false); }

bool AppMenuServices::CanSpeak() {
  TTSBridge::EnsureInitialized();
  return TTSBridge::IsAvailable();
}
