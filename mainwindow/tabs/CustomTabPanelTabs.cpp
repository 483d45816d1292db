#include "mainwindow/tabs/CustomTabPanelTabs.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/files/FolderItem.h"

namespace {
std::shared_ptr<fw::Picture> statusPicture(const std::string& file, fw::Color fill) {
  try {
    const fw::FolderItem& folder = Globals::App.ResourceFiles;
    fw::FolderItem f = folder ? folder.Child(file) : fw::FolderItem();
    if (f && f.Exists()) {
      if (auto p = fw::Picture::Open(f.NativePath())) return p;
    }
  } catch (...) {
  }
  auto p = fw::Picture::New(16, 16);
  auto g = p->Graphics();
  g->SetForeColor(fill);
  g->FillRect(0, 0, 16, 16);
  return p;
}
}  // namespace

CustomTabPanelTabs::CustomTabPanelTabs()
    : tab_active(statusPicture("tab-active.png", fw::Color::RGB(0, 160, 0))),
      tab_chat(statusPicture("tab-chat.png", fw::Color::RGB(0, 120, 255))),
      tab_killed(statusPicture("tab-killed.png", fw::Color::RGB(200, 0, 0))),
      tab_offline(statusPicture("tab-offline.png", fw::Color::RGB(128, 128, 128))),
      tab_page(statusPicture("tab-page.png", fw::Color::RGB(255, 160, 0))),
      tab_whisper(statusPicture("tab-whisper.png", fw::Color::RGB(160, 0, 200))) {}

void CustomTabPanelTabs::repaint() {
  ++repaints_;
  Invalidate(false);
}

void CustomTabPanelTabs::setValue(int64_t index) {
  if (index < 0 || index >= tabCount() || index == value_) {
    repaint();
    return;
  }
  value_ = index;
  repaint();
  if (OnTabChanged) OnTabChanged(*this, index);
}

void CustomTabPanelTabs::appendTab(const std::string& text) {
  CustomTab t;
  t.caption = text;
  tabs.push_back(std::move(t));
  setValue(tabCount() - 1);
}

void CustomTabPanelTabs::removeTab(int64_t index) {
  if (index < 0 || index >= tabCount()) return;
  tabs.erase(tabs.begin() + index);
  if (value_ >= tabCount()) value_ = tabCount() - 1;
  repaint();
  if (OnTabRemoved) OnTabRemoved(*this, index);
}

std::shared_ptr<fw::Picture> CustomTabPanelTabs::icon(int64_t index) const {
  return index >= 0 && index < tabCount() ? tabs[size_t(index)].icon : nullptr;
}

void CustomTabPanelTabs::icon(int64_t index, const std::shared_ptr<fw::Picture>& picture) {
  if (index < 0 || index >= tabCount()) return;
  tabs[size_t(index)].icon = picture;
  repaint();
}

std::string CustomTabPanelTabs::caption(int64_t index) const {
  return index >= 0 && index < tabCount() ? tabs[size_t(index)].caption : std::string();
}

void CustomTabPanelTabs::caption(int64_t index, const std::string& text) {
  if (index < 0 || index >= tabCount()) return;
  tabs[size_t(index)].caption = text;
  repaint();
}
