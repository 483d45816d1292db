/*
 * Keeps the rows of a drop-down twice: text and tag in rows_, the text alone in the GTK combo box,
 * both under the same index. Row methods change rows_ first and the widget second, because GTK can
 * raise "changed" while a row is taken out and a handler then reads rows_. The chosen row is held
 * by the widget alone, so Text looks up its index there and its text here.
 */
#include "platform/gui/PopupMenu.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gui/ControlSettings.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
GtkComboBoxText* CB(void* w) { return GTK_COMBO_BOX_TEXT(w); }
// GTK raises this for choices made by code as well, so SetListIndex also reaches Event_Change when
// it alters the choice.
void onChanged(GtkComboBox*, gpointer self) { Guarded([&] { static_cast<PopupMenu*>(self)->Event_Change(); }); }
}  // namespace

PopupMenu::PopupMenu() : PopupMenu(gtk_combo_box_text_new()) {}
PopupMenu::PopupMenu(void* w) : Control(w) { g_signal_connect(w, "changed", G_CALLBACK(onChanged), this); }

void PopupMenu::AddRow(const std::string& text, std::any tag) {
  rows_.push_back(Row { text, std::move(tag) });
  gtk_combo_box_text_append_text(CB(widget()), text.c_str());
}

void PopupMenu::AddRows(const std::vector<std::string>& texts) {
  for (auto& t : texts) AddRow(t);
}

void PopupMenu::InsertRow(int64_t index, const std::string& text) {
  // With 3 rows, -2 becomes 0 and 9 becomes 3, which appends. Unclamped, the iterator below would
  // leave the vector.
  index = std::clamp<int64_t>(index, 0, RowCount());
  rows_.insert(rows_.begin() + index, Row { text, {} });
  gtk_combo_box_text_insert_text(CB(widget()), int(index), text.c_str());
}

void PopupMenu::RemoveRow(int64_t index) {
  if (index < 0 || index >= RowCount()) return;
  rows_.erase(rows_.begin() + index);
  gtk_combo_box_text_remove(CB(widget()), int(index));
}

void PopupMenu::DeleteAllRows() {
  rows_.clear();
  gtk_combo_box_text_remove_all(CB(widget()));
}

std::string PopupMenu::List(int64_t index) const {
  return index >= 0 && index < RowCount() ? rows_[size_t(index)].text : std::string();
}
std::any PopupMenu::RowTag(int64_t index) const {
  return index >= 0 && index < RowCount() ? rows_[size_t(index)].tag : std::any();
}
void PopupMenu::SetRowTag(int64_t index, std::any tag) {
  if (index >= 0 && index < RowCount()) rows_[size_t(index)].tag = std::move(tag);
}
int64_t PopupMenu::ListIndex() const { return gtk_combo_box_get_active(GTK_COMBO_BOX(widget())); }
void PopupMenu::SetListIndex(int64_t index) {
  // Any index without a row clears the choice, so a "ListIndex" setting has to come after the rows
  // it refers to.
  gtk_combo_box_set_active(GTK_COMBO_BOX(widget()), index >= 0 && index < RowCount() ? int(index) : -1);
}
std::string PopupMenu::Text() const { return List(ListIndex()); }

void PopupMenu::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "InitialValue") {
    // Rows separated by line ends, as a layout table writes them.
    size_t start = 0;
    // "A\r\nB" adds A from 0 to 1, finds nothing between \r and \n, then adds B from 3 to 4. Blank
    // lines therefore make no rows.
    while (start <= value.size()) {
      size_t end = value.find_first_of("\r\n", start);
      if (end == std::string::npos) end = value.size();
      if (end > start) AddRow(value.substr(start, end - start));
      start = end + 1;
    }
  } else if (key == "ListIndex") SetListIndex(settings::Integer(value));
  else Control::ApplySetting(key, value);
}

ComboBox::ComboBox() : PopupMenu(gtk_combo_box_text_new_with_entry()) {
  gtk_entry_set_width_chars(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(widget()))), 1);
}

// Typed text belongs to no row and leaves ListIndex at -1, so the text is read from the entry.
std::string ComboBox::Text() const { return gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(widget())))); }
void ComboBox::SetText(const std::string& t) { gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(widget()))), t.c_str()); }
void ComboBox::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Text") SetText(value);
  else PopupMenu::ApplySetting(key, value);
}

}  // namespace fw
