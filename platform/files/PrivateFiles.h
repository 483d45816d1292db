#pragma once
// Files other local users must not plant or swap: a folder only we may enter, and a file
// written into it without following a link that someone put in its place.
#include <string>

namespace fw {

// Makes the folder with mode 0700, or takes an existing one when it is a real folder (no
// link) owned by us that nobody else may enter. False with a reason otherwise.
bool MakePrivateFolder(const std::string& path, std::string& error);
// Writes the bytes (mode 0600) beside the path and renames them over it, never following
// a link at the last step. False with a reason when it could not.
bool WritePrivateFile(const std::string& path, const std::string& bytes, std::string& error);
// The same for a copy of a plain file (a pipe or a device is refused), read in pieces.
bool CopyPrivateFile(const std::string& source, const std::string& path, std::string& error);

// A file of this running program's own in a folder several runs share: prefix, process
// number, suffix ("chatlog-123.html"), so that a second instance neither loads nor
// overwrites the first one's.
std::string RunFileName(const std::string& prefix, const std::string& suffix);
// Removes the folder's files named so whose program has ended.
void RemoveFilesOfEndedRuns(const std::string& folder, const std::string& prefix, const std::string& suffix);

}  // namespace fw
