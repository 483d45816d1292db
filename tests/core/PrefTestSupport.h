#pragma once
// A fresh preferences store for each test: initial values, no hooks, files in a new folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/Pref.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageDialog.h"
#include "tests/support/TestEnv.h"

class PrefTest : public testing::Test {
protected:
  void SetUp() override {
    Pref::ResetToInitialValues();
    messages.clear();
    Pref::GetMenuCheck = nullptr;
    Pref::SetMenuCheck = nullptr;
    // The store's alerts are the program's standard alert; the test reads and answers it.
    fw::Application::StartForTests();
    fw::MessageDialog::TestHook = [this](fw::MessageDialog& d) {
      messages.push_back(d.Message);
      return &d.ActionButton;
    };
    Pref::AskAlert = nullptr;
    Pref::Screens = [] { return std::vector<Pref::ScreenArea>{{0, 0, 1920, 1080, 0, 0, 1920, 1080}}; };
    Pref::Secrets = {};
    Pref::DecipherText = nullptr;
    Pref::MainToolbarIds = nullptr;
    folder = fw::FolderItem(kc_test::FreshFolder("prefs").string());
  }

  // The store as a fresh run has it for the suites after this one, and no hook left
  // holding this test's locals.
  void TearDown() override {
    fw::MessageDialog::TestHook = nullptr;
    Pref::ResetToInitialValues();
    Pref::Screens = nullptr;
    Pref::Secrets = {};
    Pref::DecipherText = nullptr;
    Pref::MainToolbarIds = nullptr;
    Pref::GetMenuCheck = nullptr;
    Pref::SetMenuCheck = nullptr;
  }

  fw::FolderItem file(const std::string& name) const { return folder.Child(name); }
  static std::string contents(const fw::FolderItem& f) {
    std::ifstream in(f.NativePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void put(const fw::FolderItem& f, const std::string& bytes) {
    std::ofstream(f.NativePath(), std::ios::binary) << bytes;
  }

  fw::FolderItem folder;
  std::vector<std::string> messages;
};
