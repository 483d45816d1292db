#pragma once
// The modal window that lists the decoded-animation cache per server from the cache
// index (no disk scan) and deletes the cache files of the chosen servers or of all.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Label;
class ListBox;
}  // namespace fw
class ThemedButton;

class AnimCacheManagerDialog : public fw::Window {
public:
  // The open window, or a new one; the opener shows it modally.
  static std::shared_ptr<AnimCacheManagerDialog> Instance();
  AnimCacheManagerDialog();

  void Populate();
  static std::string KeldarDisplayName(const std::string& key) { return key; }
  static std::string HumanBytes(int64_t n);

  void Event_Open() override;
  bool Event_KeyDown(const std::string& key) override;
  void cacheList_Change();
  void btnDeleteSelected_Action();
  void btnDeleteAll_Action();
  void btnClose_Action();

  std::shared_ptr<fw::Label> headerLabel, hintLabel, totalLabel;
  std::shared_ptr<fw::ListBox> cacheList;
  std::shared_ptr<ThemedButton> btnDeleteSelected, btnDeleteAll, btnClose;
};
