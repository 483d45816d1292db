#pragma once
// A file read whole into memory, for a reader that must hold all of it (a decoder, a digest
// of a small file, an upload body). The length is asked of the opened file first, so that a
// file from outside (a drop, a room, a listed server) larger than the reader's limit costs
// nothing: it is refused before a byte of it is read.
#include <cstdint>
#include <string>

namespace fw {

class FolderItem;

// The file's bytes, at most maxBytes of them. Raises IOException with the framework's file
// code when the file cannot be opened or read (101 missing, 102 access denied, ...), and
// with 103 (kNotEnoughMemory: more than the reader will hold) when it is longer than
// maxBytes, before reading any of it. A file that grows after the check is read only up
// to the length it had then.
std::string ReadWholeFile(const FolderItem& file, int64_t maxBytes);

}  // namespace fw
