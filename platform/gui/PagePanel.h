#pragma once
// Panels of pages, one shown at a time: PagePanel switches by program, TabPanel shows a
// tab per page. Controls are placed on a page by its number.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

namespace fw {

class PagePanel : public Control {
public:
  PagePanel();
  ~PagePanel() override;
  const char* KindName() const override { return "PagePanel"; }
  int64_t PageCount() const override { return int64_t(pages_.size()); }
  void AppendPage();
  void InsertPage(int64_t index);
  void RemovePage(int64_t index);
  int64_t Value() const { return value_; }  // the page shown
  void SetValue(int64_t page);
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual void Event_Change() { if (OnChange) OnChange(*this); }
  std::function<void(PagePanel&)> OnChange;

  struct Glue;

protected:
  explicit PagePanel(void* widget);
  detail::Host* ChildHost(int64_t page) override;
  std::vector<detail::Host*> ChildHosts() override;
  virtual void addNative(int64_t index, void* layout);
  virtual void showNative(int64_t page);
  virtual bool PageSizeUnknown() const { return false; }
  std::vector<std::unique_ptr<detail::Host>> pages_;
  int64_t value_ { 0 };
};

class TabPanel : public PagePanel {
public:
  TabPanel();
  const char* KindName() const override { return "TabPanel"; }
  std::string Caption(int64_t page) const;
  void SetCaption(int64_t page, const std::string& caption);
  void ApplySetting(const std::string& key, const std::string& value) override;

protected:
  void addNative(int64_t index, void* layout) override;
  void showNative(int64_t page) override;
  bool PageSizeUnknown() const override { return true; }
};

}  // namespace fw
