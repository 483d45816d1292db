#include "app/AppMenuServices.h"

#include "core/Declares.h"
#include "core/GlobalsHelpers.h"
#include "core/audiodeclares.h"
#include "platform/gui/Screen.h"

void AppMenuServices::OpenURL(const std::string& url) { fw::ShowURL(url); }

void AppMenuServices::RevealInFileManager(const std::string& path) {
  if (!path.empty()) Globals::RevealinFinder(fw::FolderItem(path));
}

void AppMenuServices::StopSounds() {
  audiodeclares::stop();
  audiodeclares::midistop();
}

void AppMenuServices::Speak(const std::string& text) { Declares::SpeakText(text, true); }
