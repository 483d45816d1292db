#pragma once
// A drop-down list of rows (PopupMenu), and one whose text can also be typed (ComboBox).
// Rows carry a tag each. Change is raised when the chosen row changes.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

namespace fw {

class PopupMenu : public Control {
public:
  PopupMenu();
  const char* KindName() const override { return "PopupMenu"; }
  void AddRow(const std::string& text, std::any tag = {});
  void AddRows(const std::vector<std::string>& texts);
  void InsertRow(int64_t index, const std::string& text);
  void RemoveRow(int64_t index);
  void DeleteAllRows();
  int64_t RowCount() const { return int64_t(rows_.size()); }
  std::string List(int64_t index) const;  // "" out of range
  std::any RowTag(int64_t index) const;   // empty out of range
  void SetRowTag(int64_t index, std::any tag);
  int64_t ListIndex() const;              // -1 for none
  void SetListIndex(int64_t index);
  virtual std::string Text() const;
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual void Event_Change() { if (OnChange) OnChange(*this); }
  std::function<void(PopupMenu&)> OnChange;

protected:
  explicit PopupMenu(void* widget);
  struct Row {
    std::string text;
    std::any tag;
  };
  std::vector<Row> rows_;
};

class ComboBox : public PopupMenu {
public:
  ComboBox();
  const char* KindName() const override { return "ComboBox"; }
  std::string Text() const override;
  void SetText(const std::string& t);
  void ApplySetting(const std::string& key, const std::string& value) override;
};

}  // namespace fw
