#pragma once
// What a person would see wrong with a shown window's controls as they lie now: one control
// on another, one standing outside its window, container or page, a caption, hint or
// heading cut short, a list too low for one row or a text box for one line. A group box or a rectangle drawn round other controls is their frame,
// not a control on them; a list that hangs a pixel or two over an edge hides its border
// there, as it is made to, and a page panel is only the place of its pages' controls.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/CaptionFit.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/Control.h"
#include "platform/gui/FieldMeasure.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextAreaMeasure.h"
#include "platform/gui/TextField.h"
#include "platform/gui/Window.h"
#include "ui/themedlist/ThemedList.h"

namespace kc_test {

namespace laid_out {

inline void collect(const std::vector<std::shared_ptr<fw::Control>>& controls, std::vector<fw::Control*>& out,
                    std::set<fw::Control*>& seen) {
  for (auto& c : controls) {
    if (!c || !seen.insert(c.get()).second) continue;
    out.push_back(c.get());
    if (auto* box = dynamic_cast<fw::ContainerControl*>(c.get())) collect(box->Controls(), out, seen);
  }
}

// The page a panel shows; a container's one page.
inline int64_t shownPage(const fw::Control& parent) {
  auto* panel = dynamic_cast<const fw::PagePanel*>(&parent);
  return panel ? panel->Value() : 0;
}

inline bool isFrame(const fw::Control& c) {
  const std::string kind = c.KindName();
  return kind == "GroupBox" || kind == "RectangleControl";
}

inline bool holds(const fw::Control& outer, const fw::Control& inner) {
  return inner.Left() >= outer.Left() && inner.Top() >= outer.Top() &&
         inner.Left() + inner.Width() <= outer.Left() + outer.Width() &&
         inner.Top() + inner.Height() <= outer.Top() + outer.Height();
}

inline std::string rect(const fw::Control& c) {
  return c.Name() + " (" + std::to_string(c.Left()) + ", " + std::to_string(c.Top()) + ", " + std::to_string(c.Width()) +
         " x " + std::to_string(c.Height()) + ")";
}

// The caption, hint or headings the control cannot show whole; empty when all show.
inline std::string cutText(fw::Control& c) {
  if (auto* l = dynamic_cast<fw::Label*>(&c)) {
    if (l->Text().empty()) return {};
    const bool fits = fw::LabelWraps(*l) ? fw::LabelNeededHeight(*l, l->Width()) <= l->Height()
                                         : fw::LabelNeededWidth(*l) <= l->Width();
    return fits ? std::string() : "\"" + l->Text() + "\"";
  }
  if (auto* f = dynamic_cast<fw::CaptionFit*>(&c); f && f->CaptionNeededWidth() > c.Width())
    return "its caption needs " + std::to_string(f->CaptionNeededWidth());
  if (auto* t = dynamic_cast<fw::TextField*>(&c); t && !t->Hint().empty() && fw::HintNeededWidth(*t) > t->Width())
    return "hint \"" + t->Hint() + "\"";
  if (auto* list = dynamic_cast<fw::ListBox*>(&c); list && list->HasHeading())
    for (int64_t col = 0; col < list->ColumnCount(); ++col)
      if (!list->Heading(col).empty() && list->ColumnWidth(col) > 0 &&
          list->HeadingNeededWidth(list->Heading(col)) > list->ColumnWidth(col))
        return "heading \"" + list->Heading(col) + "\"";
  return {};
}

// What a list or text box that cannot show one whole row or line of its own needs; empty
// when it shows one.
inline std::string tooLow(fw::Control& c) {
  if (auto* list = dynamic_cast<fw::ListBox*>(&c); list && c.Height() < list->HeightForRows(1))
    return "is too low for one row (" + std::to_string(list->HeightForRows(1)) + " high)";
  if (auto* list = dynamic_cast<ThemedList*>(&c); list && c.Height() < list->HeaderH() + list->RowHeight())
    return "is too low for one row (" + std::to_string(list->HeaderH() + list->RowHeight()) + " high)";
  if (auto* area = dynamic_cast<fw::TextArea*>(&c)) {
    const double line = fw::TextAreaLineHeight(*area), shown = fw::TextAreaShownHeight(*area);
    if (shown < line)
      return "shows " + std::to_string(int64_t(shown)) + " of a line " + std::to_string(int64_t(line + 0.999)) + " high";
  }
  return {};
}

}  // namespace laid_out

// Two controls, by name, that the window's design lays on each other on purpose.
using LaidOnPurpose = std::vector<std::pair<std::string, std::string>>;

// The faults of the window's controls on the screen now, one line each; empty when none. A
// control named in scrolled stands past its space's edges as designed: a picture larger than
// its view, shown in part through scroll bars, or a control the design sets beyond the edge.
inline std::vector<std::string> LayoutFaults(const fw::Window& win, const LaidOnPurpose& onPurpose = {},
                                             const std::set<std::string>& scrolled = {}) {
  std::vector<fw::Control*> all;
  std::set<fw::Control*> seen;
  laid_out::collect(win.Controls(), all, seen);
  // Controls lie on one another only within the same space: a window, a container or a page.
  std::map<std::pair<fw::Control*, int64_t>, std::vector<fw::Control*>> spaces;
  std::vector<std::string> faults;
  for (fw::Control* c : all) {
    if (!c->Visible()) continue;
    // Squeezed to nothing by its anchors, a shown control is lost from its window.
    if (c->Width() <= 0 || c->Height() <= 0) {
      if (c->Parent() ? c->Parent()->OnScreen() && c->PanelIndex() == laid_out::shownPage(*c->Parent()) : win.OnScreen())
        faults.push_back(laid_out::rect(*c) + " has no room left");
      continue;
    }
    if (!c->OnScreen()) continue;
    spaces[{c->Parent(), c->PanelIndex()}].push_back(c);
    const int64_t roomW = c->Parent() ? c->Parent()->Width() : win.Width();
    const int64_t roomH = c->Parent() ? c->Parent()->Height() : win.Height();
    constexpr int64_t kBorder = 2;
    // A page panel draws nothing of its own: what counts is that its pages' controls show.
    const bool drawsItself = std::string(c->KindName()) != "PagePanel" && !scrolled.count(c->Name());
    if (drawsItself && (c->Left() < -kBorder || c->Top() < -kBorder || c->Left() + c->Width() > roomW + kBorder ||
                        c->Top() + c->Height() > roomH + kBorder))
      faults.push_back(laid_out::rect(*c) + " stands outside its " + std::to_string(roomW) + " x " + std::to_string(roomH));
    // Within its container, it still has to lie within the window.
    int64_t left = c->Left(), top = c->Top();
    for (fw::Control* p = c->Parent(); p; p = p->Parent()) left += p->Left(), top += p->Top();
    if (drawsItself && c->Parent() &&
        (left < -kBorder || top < -kBorder || left + c->Width() > win.Width() + kBorder ||
         top + c->Height() > win.Height() + kBorder))
      faults.push_back(laid_out::rect(*c) + " stands outside the window");
    if (const std::string cut = laid_out::cutText(*c); !cut.empty()) faults.push_back(laid_out::rect(*c) + " cuts " + cut);
    if (const std::string low = laid_out::tooLow(*c); !low.empty()) faults.push_back(laid_out::rect(*c) + " " + low);
  }
  for (auto& [space, controls] : spaces)
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        fw::Control& a = *controls[i];
        fw::Control& b = *controls[j];
        const bool apart = a.Left() + a.Width() <= b.Left() || b.Left() + b.Width() <= a.Left() ||
                           a.Top() + a.Height() <= b.Top() || b.Top() + b.Height() <= a.Top();
        if (apart || (laid_out::isFrame(a) && laid_out::holds(a, b)) || (laid_out::isFrame(b) && laid_out::holds(b, a)))
          continue;
        const auto pair = [&](const std::pair<std::string, std::string>& p) {
          return (p.first == a.Name() && p.second == b.Name()) || (p.first == b.Name() && p.second == a.Name());
        };
        if (std::any_of(onPurpose.begin(), onPurpose.end(), pair)) continue;
        faults.push_back(laid_out::rect(a) + " and " + laid_out::rect(b) + " lie on each other");
      }
  return faults;
}

}  // namespace kc_test
