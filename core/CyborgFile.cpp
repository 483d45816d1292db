/*
 * Loads text files as UTF-8 and separates a missing file from one that fails to read. Read gathers
 * the raw bytes and hands them to Decode; ReadUserScript calls Read for one fixed name and logs
 * only real failures.
 */
#include "core/CyborgFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Globals.h"
#include "platform/base/TextEncoding.h"
#include "platform/files/FolderItem.h"

namespace CyborgFile {

std::string Decode(std::string_view bytes) {
  if (fw::IsValidUTF8(bytes)) return std::string(bytes);
  return fw::TextEncoding::WindowsLatin1().ToUTF8(bytes);
}

std::optional<std::string> Read(const fw::FolderItem& file, std::string* failure) {
  // Returns with failure untouched, which is how ReadUserScript knows a missing file from a read
  // error. An existing empty file gives an empty string instead.
  if (!file || !file.Exists()) return std::nullopt;
  if (file.IsFolder()) {
    if (failure) *failure = std::strerror(EISDIR);
    return std::nullopt;
  }
  std::string bytes, why;
  if (FILE* in = std::fopen(file.NativePath().c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
    // fread returns 0 at the end and on an error alike, and errno must be taken before fclose can
    // change it.
    if (std::ferror(in)) why = std::strerror(errno);
    std::fclose(in);
  } else {
    why = std::strerror(errno);
  }
  if (!why.empty()) {
    if (failure) *failure = why;
    return std::nullopt;
  }
  return Decode(bytes);
}

std::optional<std::string> ReadUserScript(const fw::FolderItem& dataFolder) {
  if (!dataFolder) return std::nullopt;
  std::string failure;
  auto text = Read(dataFolder.Child("Cyborg.txt"), &failure);
  if (!text && !failure.empty())
    Globals::DebugLogCat(Globals::BOO, "Cyborg.txt could not be read (" + failure + "), starting without it",
                         fw::Color::RGB(0xCC, 0, 0));
  return text;
}

}  // namespace CyborgFile
