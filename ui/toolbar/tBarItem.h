#pragma once
// One entry of the main toolbar: a button (name = its caption, an icon) or a filler,
// told apart by name: "-" separator, " " space, "~" flexible space.
#include <memory>
#include <string>

class MyPicture;

class tBarItem {
public:
  tBarItem(const std::string& name, const std::string& iconName);
  virtual ~tBarItem() = default;
  // The icon of that name: the shared cached picture when the start-up cache holds it,
  // else read from "Interface Graphics"; a missing or unreadable file gives a clear
  // 32 × 32 picture.
  virtual void SetIcon(const std::string& iconName);

  bool enabled { true };
  float highLightOpacity { 0 };
  std::shared_ptr<MyPicture> icon;
  std::string iconname;
  bool mouseOver { false };
  std::string name;
  int64_t offset { 0 };

  bool isButton() const { return name != "-" && name != " " && name != "~"; }
  // Tests: forget the shared pictures made from the start-up cache.
  static void ForgetSharedIcons();
};
