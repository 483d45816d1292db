#pragma once
// Fixtures of the decoration tests: a store on a fresh data folder, a room that records
// what the store asks of it, and pictures made at test time (PNG and WebP, still or animated).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "props/decorations/DecorationManager.h"
#include "tests/support/TestEnv.h"

namespace decotest {

namespace fs = std::filesystem;

// A room as the store sees it: values to read, and what it was asked to do.
struct FakeRoom : DecorationRoom {
  std::string http = "http://127.0.0.1:9/";
  std::string host = "chat.invalid";
  int64_t port = 9998, roomId = 4;
  std::string key = "k3y";
  int64_t hovered = 0;
  std::map<int64_t, int64_t> users;  // user id -> decoration worn
  int64_t lastDeco = 0;
  std::string ownName = "Me";
  std::vector<std::string> log, calls;
  std::shared_ptr<DecorationGetter> getter;
  std::shared_ptr<DecorationLink> link = std::make_shared<DecorationLink>(DecorationLink {this});

  std::string DecoServerHTTP() const override { return http; }
  std::string DecoChatHost() const override { return host; }
  int64_t DecoChatPort() const override { return port; }
  int64_t DecoRoomID() const override { return roomId; }
  std::string DecoUserKey() const override { return key; }
  void DecoLog(const std::string& text, fw::Color) override { log.push_back(text); }
  int64_t DecoMouseOverUserId() const override { return hovered; }
  bool DecoHasUser(int64_t id) const override { return users.count(id) > 0; }
  int64_t DecoUserDecoration(int64_t id) const override {
    auto it = users.find(id);
    return it == users.end() ? 0 : it->second;
  }
  void DecoRepaintUser(int64_t id) override { calls.push_back("box " + std::to_string(id)); }
  void DecoRepaintNow() override { calls.push_back("repaint"); }
  int64_t DecoLastDecoID() const override { return lastDeco; }
  void DecoBroadcast() override { calls.push_back("broadcast " + std::to_string(lastDeco)); }
  std::string DecoOwnName() const override { return ownName; }
  void DecoWear(int64_t id) override {
    Pref::currentDecorationID = id;
    lastDeco = id;
    calls.push_back("wear " + std::to_string(id));
  }
  std::shared_ptr<DecorationGetter>& DecoGetter() override { return getter; }
  // Shown in the main window from now on.
  void Show() {
    DecorationManager::ShownRoom = [l = link] { return l; };
  }
};

// The store from its start, on a fresh data folder; put back as it was afterwards.
struct Store {
  fs::path data = kc_test::FreshFolder("decostore");
  fw::FolderItem saved = Globals::App.UserSupport;
  int64_t savedWorn = Pref::currentDecorationID;
  bool savedHide = Pref::hideDecorations;
  Store() {
    DecorationManager::ResetForTests();
    Globals::App.UserSupport = fw::FolderItem(data.string());
    Pref::currentDecorationID = 0;
    Pref::hideDecorations = false;
  }
  ~Store() {
    DecorationManager::ResetForTests();
    Globals::App.UserSupport = saved;
    Pref::currentDecorationID = savedWorn;
    Pref::hideDecorations = savedHide;
  }
  fs::path Folder() const { return data / "decorations"; }
  void Write(const std::string& name, const std::string& bytes) const {
    fs::create_directories(Folder());
    std::ofstream(Folder() / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Has(const std::string& name) const { return fs::exists(Folder() / name); }
};

inline std::shared_ptr<fw::Picture> Solid(int64_t w, int64_t h, uint32_t argb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int64_t i = 0; i < w * h; ++i) px[i] = argb;
  return p;
}
inline std::string Png(int64_t w, int64_t h, uint32_t argb = 0xFF2040C0) {
  return Solid(w, h, argb)->ToData(fw::Picture::FormatPNG).ToString();
}
// An animation of one frame per colour, each shown for its delay; a frame whose colour's
// alpha is 0 is clear but for opaqueRows rows at its top.
inline std::string AnimatedWebP(int64_t w, int64_t h, const std::vector<uint32_t>& colours,
                                const std::vector<int64_t>& delays, const std::vector<int64_t>& opaqueRows = {}) {
  std::vector<std::shared_ptr<fw::Picture>> frames;
  for (size_t i = 0; i < colours.size(); ++i) {
    auto f = Solid(w, h, colours[i]);
    if (i < opaqueRows.size()) {
      uint32_t* px = f->PixelsForWriting();
      for (int64_t k = 0; k < w * h; ++k) px[k] = k < w * opaqueRows[i] ? (colours[i] | 0xFF000000u) : 0;
    }
    frames.push_back(f);
  }
  return fw::WebP::EncodeAnimated(frames, delays, 100, 0);
}

}  // namespace decotest
