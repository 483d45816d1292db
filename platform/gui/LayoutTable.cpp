/*
 * Turns rows of a control table into live controls. Make looks a kind up among the registered
 * makers first and then in the built-in table; the new control takes the row's geometry and
 * settings, then its hook runs, and only then does it join the window or container. The row stays
 * with the control through ControlSpecOf, and CloneControl reads it back to build another member
 * of a control array. An unknown kind or a missing parent throws, and Apply leaves the controls of
 * earlier rows in place.
 */
#include "platform/gui/LayoutTable.h"

#include <map>

#include "platform/gui/Control.h"
#include "platform/gui/ContainerControl.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/Window.h"
#include "platform/gui/Controls.h"

namespace fw {
namespace LayoutTable {

namespace {
template <class T>
std::shared_ptr<Control> make() { return std::make_shared<T>(); }

const std::map<std::string, std::shared_ptr<Control> (*)()>& factories() {
  static const std::map<std::string, std::shared_ptr<Control> (*)()> table = {
      {"Canvas", make<Canvas>},
      {"Label", make<Label>},
      {"PushButton", make<PushButton>},
      {"BevelButton", make<BevelButton>},
      {"CheckBox", make<CheckBox>},
      {"RadioButton", make<RadioButton>},
      {"TextField", make<TextField>},
      {"TextArea", make<TextArea>},
      {"PopupMenu", make<PopupMenu>},
      {"ComboBox", make<ComboBox>},
      {"Slider", make<Slider>},
      {"ScrollBar", make<ScrollBar>},
      {"ProgressBar", make<ProgressBar>},
      {"GroupBox", make<GroupBox>},
      {"Separator", make<Separator>},
      {"RectangleControl", make<RectangleControl>},
      {"PagePanel", make<PagePanel>},
      {"TabPanel", make<TabPanel>},
      {"ContainerControl", make<ContainerControl>},
      {"ListBox", make<ListBox>},
  };
  return table;
}
// A static inside a function is built on first use, so a static initializer elsewhere may register
// a kind before main begins.
std::map<std::string, std::function<std::shared_ptr<Control>()>>& ownKinds() {
  static std::map<std::string, std::function<std::shared_ptr<Control>()>> kinds;
  return kinds;
}
}  // namespace

void RegisterKind(const std::string& kind, std::function<std::shared_ptr<Control>()> make) {
  ownKinds()[kind] = std::move(make);
}

std::shared_ptr<Control> Make(const std::string& kind) {
  // A registered kind hides the built-in one of the same name. An empty maker counts as none, and
  // the lookup goes on to the built-in table.
  if (auto own = ownKinds().find(kind); own != ownKinds().end() && own->second) return own->second();
  auto it = factories().find(kind);
  if (it == factories().end()) throw UnsupportedOperationException("no control kind " + kind);
  return it->second();
}

namespace {
// The control of a row with its rectangle, locks, visibility, tab place and settings.
std::shared_ptr<Control> fromRow(const ControlSpec& row) {
  auto c = Make(row.kind);
  c->SetBounds(row.left, row.top, row.width, row.height);
  // Locks 5 is LockLeftEdge | LockRightEdge (1 + 4): the first and third arguments are nonzero,
  // the other two zero.
  c->SetLocks(row.locks & LockLeftEdge, row.locks & LockTopEdge, row.locks & LockRightEdge,
              row.locks & LockBottomEdge);
  c->SetVisible(row.visible);
  if (row.tabIndex >= 0) c->SetTabIndex(row.tabIndex);
  // Settings run in the row's order, so one that depends on another must follow it: a ListBox
  // takes InitialValue as headings only once HasHeading is set.
  for (auto& [key, value] : row.settings) c->ApplySetting(key, value);
  return c;
}
}  // namespace

std::shared_ptr<Control> Create(Window& w, const std::shared_ptr<const ControlSpec>& row) {
  auto c = fromRow(*row);
  Control* parent = nullptr;
  if (!row->parent.empty()) {
    // The parent is looked up in the window, so its row must come before the rows it holds.
    auto p = w.ControlByName(row->parent);
    if (!p) throw KeyNotFoundException("no container " + row->parent + " for " + row->name);
    parent = p.get();
  }
  if (row->hook) row->hook(*c);
  w.AddControl(c, row->name, row->index, parent, row->page);
  // FitLabelsToText passes over a control that has no row here.
  ControlSpecOf(*c) = row;
  return c;
}

void Apply(Window& w, const std::vector<ControlSpec>& rows) {
  // Each row is copied into its own shared pointer, so the controls do not depend on the table's
  // lifetime.
  for (auto& row : rows) Create(w, std::make_shared<const ControlSpec>(row));
}

std::shared_ptr<Control> Create(ContainerControl& container, const std::shared_ptr<const ControlSpec>& row,
                                const Control* below) {
  auto c = fromRow(*row);
  if (row->hook) row->hook(*c);
  ControlSpecOf(*c) = row;
  container.AddControl(c, row->name, row->index, below);
  return c;
}

void Apply(ContainerControl& container, const std::vector<ControlSpec>& rows) {
  for (auto& row : rows) Create(container, std::make_shared<const ControlSpec>(row));
}

}  // namespace LayoutTable

// Uses member 0 as the model, or else what the bare name finds. The rectangle and locks come from
// the model as it is now; visibility, settings, page and hook come from its row, so later changes
// to those are not carried over.
std::shared_ptr<Control> Window::CloneControl(const std::string& name, int64_t index) {
  auto first = ControlByName(name, 0);
  if (!first) first = ControlByName(name);
  if (!first) throw KeyNotFoundException("no control " + name + " to clone");
  if (ControlByName(name, index)) throw InvalidArgumentException(name + " already has a member " + std::to_string(index));
  auto firstRow = ControlSpecOf(*first);
  auto row = std::make_shared<ControlSpec>(firstRow ? *firstRow : ControlSpec {});
  row->name = name;
  row->kind = first->KindName();
  row->index = index;
  row->left = first->Left();
  row->top = first->Top();
  row->width = first->Width();
  row->height = first->Height();
  row->locks = (first->LockLeft() ? unsigned(LockLeftEdge) : 0u) | (first->LockTop() ? unsigned(LockTopEdge) : 0u) |
               (first->LockRight() ? unsigned(LockRightEdge) : 0u) | (first->LockBottom() ? unsigned(LockBottomEdge) : 0u);
  if (first->Parent()) row->parent = first->Parent()->Name();
  return LayoutTable::Create(*this, row);
}

}  // namespace fw
