// Any bytes as the prop bag's two files on disk, the index (16 bytes an entry) and the
// records: the bag opens, and every entry it lists is read as a record and as the block
// the prop cache decodes, into the cache. Nothing is read past a file or allocated for a
// length the files merely claim.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GlobalsHelpers.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MemoryBlock.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/PropNameLoader.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Bundle() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kc-propbag-fuzz-" + std::to_string(getpid()));
    fs::create_directories(d / "PropBag.bundle");
    Globals::App.UserSupport = fw::FolderItem(d.string());
    return d / "PropBag.bundle";
  }();
  return dir;
}

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte tells how many index entries lead the input; the records follow.
  const size_t indexBytes = std::min<size_t>(size_t(data[0]) * 16, size - 1);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const fs::path& bundle = Bundle();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(bundle, ec)) fs::remove_all(e.path(), ec);
  Put(bundle / "macro", "");
  Put(bundle / (Globals::PackageName() + ".pids"), bytes.substr(0, indexBytes));
  Put(bundle / (Globals::PackageName() + ".props"), bytes.substr(indexBytes));
  PropM::ResetBagStore();
  PropM::ResetPropCache();
  PropM::DecodeOffLoop = false;
  PropM::StoreHooks().Sleep = [](int64_t) {};
  PropM::StoreHooks().FatalMessage = [](const std::string&, const fw::FolderItem&) {};
  PropM::InstallDiskPropBag();
  try {
    PropM::PropBagInitialize();
    PropM::StopPropNameLoader();
    for (int64_t i = 0; i < int64_t(PropM::PBid.size()); ++i) {
      PropM::ReadBagRecord(i);
      if (auto block = PropM::ReadBagBlock(i)) {
        fw::MemoryBlock m = fw::MemoryBlock::FromString(*block);
        m.SetLittleEndian(false);
        PropM::CacheProp(false, i, &m, true);
      }
    }
  } catch (const fw::RuntimeException&) {
  }
  PropM::ResetPropCache();
  PropM::ResetBagStore();
  return 0;
}
