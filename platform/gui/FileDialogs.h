#pragma once
// Open-file, save-file and select-folder dialogs. Each answers a full path, or "" when
// the user cancelled.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class Window;

// A kind of file a dialog offers: a name and its extensions ("png", "jpg"); none: every file.
struct FileType {
  std::string Name;
  std::vector<std::string> Extensions;
};

class FileDialog {
public:
  enum class Kind { Open, Save, SelectFolder };
  explicit FileDialog(Kind kind) : kind_(kind) {}

  std::string Title;
  std::string Prompt;  // a line shown in the dialog above its buttons
  std::string InitialFolder;
  std::string SuggestedFileName;  // for saving
  std::vector<FileType> Filter;
  // The window that asks: the dialog stays above it and opens over it. None: the front
  // window.
  Window* Owner = nullptr;

  std::string ShowModal();
  Kind DialogKind() const { return kind_; }

  // Tests answer here: nullopt keeps the dialog waiting, "" cancels, a path chooses.
  static std::function<std::optional<std::string>(FileDialog&)> TestHook;

private:
  Kind kind_;
};

inline std::string GetOpenFile(const std::vector<FileType>& filter, const std::string& title = {},
                               Window* owner = nullptr) {
  FileDialog d(FileDialog::Kind::Open);
  d.Filter = filter;
  d.Title = title;
  d.Owner = owner;
  return d.ShowModal();
}
inline std::string GetSaveFile(const std::string& suggestedName, const std::vector<FileType>& filter = {},
                               Window* owner = nullptr) {
  FileDialog d(FileDialog::Kind::Save);
  d.SuggestedFileName = suggestedName;
  d.Filter = filter;
  d.Owner = owner;
  return d.ShowModal();
}
inline std::string SelectFolder(const std::string& title = {}, Window* owner = nullptr) {
  FileDialog d(FileDialog::Kind::SelectFolder);
  d.Title = title;
  d.Owner = owner;
  return d.ShowModal();
}

}  // namespace fw
