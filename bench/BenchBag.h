#pragma once
// What the bag benchmarks share: a fresh bag on disk opened as the program's store, and
// the plain cairo pictures their floors draw.
#include <cairo.h>

#include <filesystem>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "tests/support/BagFiles.h"

namespace kc_bench {

// A fresh data folder of this name in the temporary folder, holding a bag whose main
// category lists these props in order, opened as the program opens its store.
inline void OpenBenchBag(const char* name, const std::vector<kc_test::bagfiles::Prop>& props) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  PropM::ResetBagStore();
  BagThumbCache::Reset();
  Globals::App.UserSupport = fw::FolderItem(dir.string());
  std::vector<size_t> all(props.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  kc_test::bagfiles::WriteBag(dir / "PropBag.bundle", props, {{"Trash.favs", {}}, {"KeldarChat.favs", all}});
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
}

// n pictures of 44 × 44, each one colour along a ramp; the caller destroys them.
inline std::vector<cairo_surface_t*> RampPictures(int n) {
  std::vector<cairo_surface_t*> pictures;
  for (int i = 0; i < n; ++i) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 44, 44);
    cairo_t* c = cairo_create(s);
    cairo_set_source_rgb(c, double(i) / n, 0.5, 1 - double(i) / n);
    cairo_paint(c);
    cairo_destroy(c);
    pictures.push_back(s);
  }
  return pictures;
}

}  // namespace kc_bench
