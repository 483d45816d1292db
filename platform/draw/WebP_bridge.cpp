// The WebP bridge: found beside the program, opened once per run.
#include <unistd.h>

#include <climits>
#include <mutex>

#include "platform/base/SharedLibrary.h"
#include "platform/draw/WebP.h"
#include "platform/draw/WebPBridge.h"

namespace fw::WebP {
namespace {
// Null in lib means either not tried or failed; tried tells the two apart.
struct State {
  bool tried = false;
  std::shared_ptr<SharedLibrary> lib;
  std::string folder;
  std::vector<std::string> notes;
  bool fallback = false;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

namespace bridge {
std::shared_ptr<SharedLibrary> Library() {
  State& s = state();
  if (s.tried) return s.lib;
  // Set before the first check, so a failed load is remembered too and later calls return nil
  // without looking at the disk again.
  s.tried = true;
  std::string folder = s.folder.empty() ? fw::SharedLibrary::ProgramFolder() : s.folder;
  if (folder.empty()) {
    s.notes.push_back("[webp] App.ExecutableFile is nil");
    return nullptr;
  }
  std::string path = folder + "/Pictohost.so";
  // Tests only that the file exists, so the notes can tell a missing library from one that fails
  // to load.
  if (access(path.c_str(), F_OK) != 0) {
    s.notes.push_back("[webp] Pictohost.so not found at " + path +
                      " — drop the .so next to the binary (build via PictohostLinux/build.sh)");
    return nullptr;
  }
  s.notes.push_back("[webp] .so found at " + path + ", calling dlopen");
  s.lib = SharedLibrary::Open(path);
  if (!s.lib) {
    s.notes.push_back("[webp] dlopen .so FAILED: " + SharedLibrary::ErrorText());
    return nullptr;
  }
  s.notes.push_back("[webp] .so loaded OK at " + path);
  return s.lib;
}
void NoteFallback() { state().fallback = true; }
}  // namespace bridge

bool Available() { return bridge::Library() != nullptr; }

// Triggers the load if nothing has yet, so there are notes to give. Moving them out leaves the
// list empty for the next call.
std::vector<std::string> TakeLoadNotes() {
  bridge::Library();
  return std::move(state().notes);
}

bool UsedRGBAFallback() { return state().fallback; }

// Has no effect on a load already tried until ResetBridgeForTests is called.
void SetBridgeFolderForTests(const std::string& folder) { state().folder = folder; }

// Everything but the chosen folder starts afresh, the notes and the fallback mark included.
void ResetBridgeForTests() {
  std::string folder = state().folder;
  state() = State();
  state().folder = folder;
}

}  // namespace fw::WebP
