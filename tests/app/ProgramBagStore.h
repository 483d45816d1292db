#pragma once
// The prop bag store in the test process over a profile's bag, the way the program opens
// it, and colours compared channel by channel.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/GlobalsHelpers.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropM.h"

namespace kc_app_test {

// Colours within tol on every channel (lossy formats keep a few bits less of each).
inline bool Near(uint32_t a, uint32_t b, int tol = 12) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tol) return false;
  return true;
}

// The store over the profile's bag for the body; let go again afterwards, so the program
// (or the next test) opens the files afresh.
template <class F>
void WithBag(const std::filesystem::path& data, F&& body) {
  const auto savedSupport = Globals::App.UserSupport;
  const auto savedBox = fw::MessageBoxTestHook;
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  Globals::App.UserSupport = fw::FolderItem(data.string());
  PropM::ResetBagStore();
  PropM::ResetPropCache();
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  PropM::CurrentCatagoryIndex = 1;
  body();
  PropM::FlushTimer flush;
  flush.Event_Action();
  PropM::ResetBagStore();
  PropM::ResetPropCache();
  Globals::App.UserSupport = savedSupport;
  fw::MessageBoxTestHook = savedBox;
}

}  // namespace kc_app_test
