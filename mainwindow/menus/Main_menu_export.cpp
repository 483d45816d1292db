// The File menu's exports: the current prop category as one PNG per prop into a new
// folder the user names, and the worn avatar as one picture.
#include "core/ProgressGuard.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/base/Exceptions.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Screen.h"
#include "room/TheRoom.h"

bool Main::_ExportCurrentAvatar_Action() {
  if (!currentroom) throw fw::NilObjectException("no shown room");
  currentroom->exportavatar();
  return true;
}

bool Main::_ExportCurrentPropCategory_Action() {
  auto& s = ChatBarServices::Current();
  ChatBarServices::Category category;
  if (!s.CurrentCategory || !s.CurrentCategory(category)) return true;
  if (!s.ChooseNewFolder) return true;
  fw::FolderItem folder = s.ChooseNewFolder(category.name);
  if (!folder) return true;
  folder.CreateFolder();
  if (Globals::FolderItemCreateError(folder)) return true;
  // The highest position, as the store counts it (-1 for an empty category).
  const int64_t last = int64_t(category.ids.size()) - 1;
  ProgressGuard::Run run;
  if (!run.granted) return true;
  if (s.ShowProgress) s.ShowProgress(Strings::exportingprops(), last);
  const int64_t count = last + 1;
  for (int64_t i = 0; i <= last; ++i) {
    if (s.SetProgress) s.SetProgress(i);
    const std::string name =
        std::to_string(count - i) + " [" + std::to_string(category.ids[size_t(i)]) + "].png";
    fw::FolderItem file = folder.Child(name);
    if (!file || file.Exists()) continue;  // an existing file is never overwritten
    try {
      auto out = fw::BinaryStream::Create(file, false);
      if (category.png) out->Write(category.png(i));
      out->Close();
    } catch (const fw::IOException&) {
      // This prop's file may be missing or short; the others are still written.
    }
  }
  if (s.CloseProgress) s.CloseProgress();
  if (s.OpenFolder) s.OpenFolder(folder);
  else fw::ShowURL(folder.URLPath());
  return true;
}
