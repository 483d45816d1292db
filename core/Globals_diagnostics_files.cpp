// The diagnostics' few file operations, all in one place, and the data folder they use.
// Every write replaces a file through ".tmp" or appends to it; none raises, because a log
// that cannot be written must never take down what was being logged.
#include <exception>
#include <utility>

#include "core/Globals.h"
#include "core/Globals_diagnostics_support.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"

namespace Globals {

namespace {
fw::FolderItem gDataFolder;
}

void SetDataFolder(const fw::FolderItem& dataFolder) {
  gDataFolder = dataFolder;
  if (!gDataFolder) return;
  diagnostics::SessionLogDataFolderKnown();
  PerfLog::detail::DataFolderKnown();
  diagnostics::CrashRingDataFolderKnown();
}

fw::FolderItem DataFolder() { return gDataFolder; }

fw::FolderItem LogsFolder() { return gDataFolder ? gDataFolder.Child("logs") : fw::FolderItem(); }

namespace diagnostics {

fw::FolderItem LogFile(const std::string& name) {
  try {
    fw::FolderItem logs = LogsFolder();
    if (!logs) return {};
    if (!logs.IsFolder() && !logs.CreateFolder()) return {};
    return logs.Child(name);
  } catch (const std::exception&) {
    return {};
  }
}

bool ReplaceFile(const fw::FolderItem& file, std::string_view text) noexcept {
  if (!file) return false;
  try {
    fw::SaveAtomically(file, text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ReplaceFileInBackground(const fw::FolderItem& file, std::string text) noexcept {
  if (!file) return;
  try {
    fw::SaveAtomicallyInBackground(file, std::move(text));
  } catch (const std::exception&) {
    // As with ReplaceFile: a log that cannot be written takes nothing down.
  }
}

bool AppendText(const fw::FolderItem& file, std::string_view text) noexcept {
  if (!file) return false;
  try {
    auto stream = fw::BinaryStream::Append(file);
    stream->Write(text);
    stream->Close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string ReadFile(const fw::FolderItem& file) noexcept {
  if (!file) return {};
  try {
    if (!file.Exists() || file.IsFolder()) return {};
    auto stream = fw::BinaryStream::Open(file);
    std::string bytes = stream->Read(stream->Length());
    stream->Close();
    return bytes;
  } catch (const std::exception&) {
    return {};
  }
}

bool MoveOver(const fw::FolderItem& from, const fw::FolderItem& to) noexcept {
  if (!from || !to) return false;
  try {
    fw::FolderItem item = from;
    return item.MoveTo(to);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace diagnostics
}  // namespace Globals
