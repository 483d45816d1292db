#pragma once
// The user's script "Cyborg.txt", read the one way the editor and both loaders share:
// UTF-8 when its bytes are valid UTF-8, else Windows-1252 (older files were written so).
// Saving always writes UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace fw {
class FolderItem;
}

namespace CyborgFile {

// The file's bytes as UTF-8 text.
std::string Decode(std::string_view bytes);
// The whole file, decoded; none when it is missing. A read failure (a folder of that name
// included) gives none with its reason in failure (when given).
std::optional<std::string> Read(const fw::FolderItem& file, std::string* failure = nullptr);
// "Cyborg.txt" of the data folder, read for the user's script; none when it is missing or
// cannot be read, the second logged with its reason.
std::optional<std::string> ReadUserScript(const fw::FolderItem& dataFolder);

}  // namespace CyborgFile
