// The side files: recently connected servers ("History") and the profile text ("Profile").
#include "core/Pref.h"
#include "core/PrefSave.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/files/BinaryStream.h"

namespace Pref {

void LoadHistory(const fw::FolderItem& file) {
  if (file && file.Exists() && file.Length() >= 1) {
    auto stream = fw::BinaryStream::Open(file);
    // A last entry cut short keeps what is there of it.
    while (!stream->EndOfFile()) connecthistory.push_back(stream->ReadPString());
    stream->Close();
  } else if (homekeldar.find('.') != std::string::npos) {
    connecthistory.push_back(homekeldar);
  }
}

void SaveHistory(const fw::FolderItem& file) {
  WritePrefFile(file, true, [](fw::BinaryStream& s) {
    for (const std::string& address : connecthistory) s.Write(StringUtils::makePstring(CutUTF8(address, 255)));
  });
}

void LoadProfile(const fw::FolderItem& file) {
  if (file && file.Exists()) {
    auto stream = fw::BinaryStream::Open(file);
    profile = stream->Read(stream->Length());
    stream->Close();
  } else {
    profile = Strings::ihaventsetprofile();
  }
}

void SaveProfile(const fw::FolderItem& file) {
  WritePrefFile(file, true, [](fw::BinaryStream& s) { s.Write(profile); });
}

}  // namespace Pref
