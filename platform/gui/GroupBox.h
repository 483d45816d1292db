#pragma once
#include <memory>
#include <string>

#include "platform/gui/Control.h"

namespace fw {

// A captioned frame holding controls; their positions are relative to its inside.
class GroupBox : public Control {
public:
  GroupBox();
  ~GroupBox() override;
  const char* KindName() const override { return "GroupBox"; }
  std::string Caption() const;
  void SetCaption(const std::string& c);
  int64_t PageCount() const override { return 1; }
  void ApplySetting(const std::string& key, const std::string& value) override;

protected:
  detail::Host* ChildHost(int64_t page) override;
  std::vector<detail::Host*> ChildHosts() override { return {host_.get()}; }

private:
  std::unique_ptr<detail::Host> host_;
};

}  // namespace fw
