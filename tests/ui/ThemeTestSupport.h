#pragma once
// Shared by the theme tests: module state put back to its start values around each test,
// the data folder pointed at a fresh temporary folder, and themed controls painted into
// pictures to read their pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GlobalsHelpers.h"
#include "platform/base/Exceptions.h"
#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/NativeLook.h"
#include "tests/support/TestEnv.h"
#include "ui/DropdownOwner.h"
#include "ui/Theme.h"
#include "ui/ThemeHooks.h"
#include "ui/ThemeSkin.h"

namespace kc_test {

inline void ResetThemeState() {
  Theme::mPalettes.reset();
  Theme::mPaletteIsDark.reset();
  Theme::mCurrent = "classic";
  Theme::IsDark = false;
  Theme::mSkins.clear();
  if (Theme::mSkinTimer) Theme::mSkinTimer->SetRunMode(fw::Timer::Mode::Off);
  ThemeHooks::Clear();
  ThemeSkins::Make = nullptr;
  Dropdown::Present = nullptr;
  Pref::themeName = "classic";
  Pref::chatLogDark = false;
}

// A fresh data folder (no Themes folder yet) and the theme module at its start values.
class ThemeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetThemeState();
    dataFolder = fw::FolderItem(FreshFolder("theme-data").string());
    savedData = Globals::App.UserSupport;
    Globals::App.UserSupport = dataFolder;
  }
  void TearDown() override {
    ResetThemeState();
    Globals::App.UserSupport = savedData;
  }
  fw::FolderItem dataFolder, savedData;
};

// The same with the toolkit started, for windows and controls.
class ThemeGuiTest : public ThemeTest {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    ThemeTest::SetUp();
  }
};

inline fw::Color Slot(const char* slot) { return Theme::GetColor(slot); }

// The control painted once into a picture of its size.
inline std::shared_ptr<fw::Picture> Painted(fw::Canvas& c) {
  auto pic = fw::Picture::New(c.Width(), c.Height());
  c.Event_Paint(*pic->Graphics(), {});
  return pic;
}
inline fw::Color PixelAt(const std::shared_ptr<fw::Picture>& pic, int64_t x, int64_t y) {
  return pic->RGBSurface()->Pixel(x, y).Opaque();
}

}  // namespace kc_test
