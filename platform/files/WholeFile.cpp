/*
 * Measures and reads a file through one open stream, so that the limit is tested on the same file
 * the bytes come from; a length equal to maxBytes still passes.
 */
#include "platform/files/WholeFile.h"

#include "platform/base/Exceptions.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileError.h"
#include "platform/files/FolderItem.h"

namespace fw {

std::string ReadWholeFile(const FolderItem& file, int64_t maxBytes) {
  auto stream = BinaryStream::Open(file);
  const int64_t length = stream->Length();
  if (length > maxBytes) {
    stream->Close();
    throw IOException("the file \"" + file.NativePath() + "\" is larger than " + std::to_string(maxBytes) + " bytes",
                      FileError::kNotEnoughMemory);
  }
  std::string bytes = stream->Read(length);
  stream->Close();
  return bytes;
}

}  // namespace fw
