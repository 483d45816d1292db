#pragma once
// The emoticon table built from real picture files in a temporary interface folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/draw/Picture.h"
#include "tests/support/TestEnv.h"
#include "ui/emoticons/Emoticons.h"

namespace emotest {
namespace fs = std::filesystem;

inline std::string U(uint32_t cp) { return Emoticons::Utf8FromCodePoint(cp); }

struct EmoticonsTest : testing::Test {
  fs::path root, graphics;
  void SetUp() override {
    Emoticons::Reset();
    root = kc_test::FreshFolder("emoticons");
    graphics = root / "Interface Graphics";
    fs::create_directories(graphics);
    Globals::App.ResourceFiles = fw::FolderItem(graphics.string());
    Globals::App.UserSupport = fw::FolderItem((root / "support").string());
  }
  void TearDown() override {
    Emoticons::Reset();
    Globals::App.ResourceFiles = {};
    Globals::App.UserSupport = {};
  }
  // A 16 x 16 picture of one colour per name in the folder.
  static void PutPictures(const fs::path& folder, const std::vector<std::string>& names, uint32_t argb = 0xFF0000FF) {
    fs::create_directories(folder);
    auto p = fw::Picture::New(16, 16);
    uint32_t* px = p->PixelsForOverwrite();
    for (int i = 0; i < 256; ++i) px[i] = argb;
    auto data = p->ToData(fw::Picture::FormatPNG);
    for (const auto& n : names)
      std::ofstream(folder / (n + ".png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(data.Data()), data.Size());
  }
  static std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (const auto& r : Emoticons::kBuiltIn) names.push_back(r.name);
    for (const auto& r : Emoticons::kExtra) names.push_back(r.name);
    return names;
  }
  void BuildAll() {
    PutPictures(graphics / "Emoticons", AllNames());
    Emoticons::InitEmoticons();
    ASSERT_TRUE(Emoticons::emoticonReady);
  }
};

// The table built from pictures of these names in an interface folder under root, for tests
// of what shows the emoticons; LeaveEmoticons puts the program's folders back to none.
inline void UseEmoticons(const fs::path& root, const std::vector<std::string>& names) {
  const auto graphics = root / "Interface Graphics";
  EmoticonsTest::PutPictures(graphics / "Emoticons", names);
  Globals::App.ResourceFiles = fw::FolderItem(graphics.string());
  Globals::App.UserSupport = fw::FolderItem((root / "support").string());
  Emoticons::Reset();
  Emoticons::InitEmoticons();
}
inline void LeaveEmoticons() {
  Emoticons::Reset();
  Globals::App.ResourceFiles = {};
  Globals::App.UserSupport = {};
}

}  // namespace emotest
