#include "platform/gui/LabelFit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gui/CaptionFit.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/Control.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Window.h"

namespace fw {

namespace {

// The controls that share one coordinate space: a window, one page of a panel, a container.
struct Space {
  Control* owner = nullptr;  // nullptr: the window itself
  std::vector<Control*> members;
};

void collect(const std::vector<std::shared_ptr<Control>>& controls, std::map<std::pair<Control*, int64_t>, Space>& spaces,
             bool inContainer, Control* container) {
  for (auto& c : controls) {
    Control* owner = inContainer ? container : c->Parent();
    const int64_t page = inContainer ? 0 : c->PanelIndex();
    auto& s = spaces[{owner, page}];
    s.owner = owner;
    s.members.push_back(c.get());
    if (auto* box = dynamic_cast<ContainerControl*>(c.get())) collect(box->Controls(), spaces, true, box);
  }
}

bool overlapsVertically(const Control& a, const Control& b) {
  return a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}
bool overlapsHorizontally(const Control& a, const Control& b) {
  return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width();
}

constexpr int64_t kKeptGap = 8;

int64_t spaceWidth(const Window& w, const Space& s) { return s.owner ? s.owner->Width() : w.Width(); }
int64_t spaceHeight(const Window& w, const Space& s) { return s.owner ? s.owner->Height() : w.Height(); }

bool overlaps(const Control& a, int64_t left, const Control& b) {
  return overlapsVertically(a, b) && left < b.Left() + b.Width() && b.Left() < left + a.Width();
}

// The nearest hidden control in the way of a hidden label's text moves right with every
// hidden control of its column (the same left edge), so far as none of them then meets a
// control it did not meet before or passes the space's edge; otherwise nothing moves.
void makeRoomAmongHidden(Window& w, Space& s, Control& l, int64_t need) {
  Control* mate = nullptr;
  for (Control* m : s.members)
    if (m != &l && !m->Visible() && overlapsVertically(*m, l) && m->Left() > l.Left() && (!mate || m->Left() < mate->Left()))
      mate = m;
  if (!mate || mate->Left() >= l.Left() + need) return;
  const int64_t shift = l.Left() + need - mate->Left();
  std::vector<Control*> column;
  for (Control* m : s.members)
    if (m != &l && !m->Visible() && m->Left() == mate->Left()) column.push_back(m);
  for (Control* c : column) {
    if (c->Left() + shift + c->Width() > spaceWidth(w, s)) return;
    for (Control* o : s.members) {
      if (o == c || o == &l || std::find(column.begin(), column.end(), o) != column.end()) continue;
      if (overlaps(*c, c->Left() + shift, *o) && !overlaps(*c, c->Left(), *o)) return;
    }
  }
  for (Control* c : column) c->SetLeft(c->Left() + shift);
}

// A single-line label or caption that needs `need`: into the room up to the next control
// on its row (or the edge); where that is short, every control from that column on moves
// right.
void fitWidth(Window& w, Space& s, Control& l, int64_t need, int64_t& windowGrowth) {
  if (need <= l.Width()) return;
  int64_t limit = spaceWidth(w, s);
  for (Control* m : s.members)
    if (m != &l && m->Visible() && overlapsVertically(*m, l) && m->Left() > l.Left()) limit = std::min(limit, m->Left());
  const int64_t room = std::max(limit, l.Left() + l.Width()) - l.Left();
  // A hidden one takes only free room: moving shown controls for it would open gaps. The
  // hidden ones beside it show with it (a slider beside its label): their column moves
  // over for it where that runs into nothing, rather than lie over its text.
  if (!l.Visible() && need <= room) makeRoomAmongHidden(w, s, l, need);
  if (need <= room || !l.Visible()) {
    l.SetWidth(std::min(need, std::max(room, l.Width())));
    return;
  }
  const int64_t shift = need - room;
  // One that keeps to the right edge keeps its margin there.
  const int64_t margin = l.LockRight() ? std::max<int64_t>(spaceWidth(w, s) - (l.Left() + l.Width()), 0) : 0;
  l.SetWidth(need);
  const int64_t labelLeft = l.Left();
  std::vector<Control*> column;
  int64_t right = l.Left() + l.Width() + margin;
  for (Control* m : s.members) {
    if (m == &l) continue;
    const bool moves = m->Left() >= limit;
    if (moves) column.push_back(m);
    right = std::max(right, m->Left() + m->Width() + (moves ? shift : 0));
    // One that keeps to the right edge keeps its margin there too.
    if (moves && m->LockRight()) right = std::max(right, spaceWidth(w, s) + shift);
  }
  const int64_t over = std::max<int64_t>(right - spaceWidth(w, s), 0);
  // The space grows by `over`, and its anchors then move a control locked to its right
  // edge by as much (or widen one locked to both edges): that part of the shift is left
  // to them.
  for (Control* m : column) {
    const int64_t byAnchor = m->LockRight() ? std::min(over, shift) : 0;
    if (m->LockRight() && m->LockLeft())
      m->SetBounds(m->Left() + shift, m->Top(), m->Width() - byAnchor, m->Height());
    else
      m->SetLeft(m->Left() + shift - byAnchor);
  }
  if (over <= 0) return;
  // The anchors of one that keeps to the right edge would carry it past its text.
  if (l.LockRight()) {
    if (l.LockLeft()) l.SetWidth(need - over);
    else l.SetLeft(labelLeft - over);
  }
  if (s.owner) s.owner->SetWidth(s.owner->Width() + over);
  // The window takes what its space or container now reaches past its right edge.
  const int64_t ownerRight = s.owner ? s.owner->Left() + s.owner->Width() : right;
  windowGrowth = std::max(windowGrowth, ownerRight - w.Width());
}

// A wrapping label: on one line when the room beside it holds the text, else downwards
// into the room above the next control below it; where that is short, the controls from
// that row on move down, as far as a container holds them (a page laid out past its panel
// is not held by it); the window grows for them.
void fitHeight(Window& w, Space& s, Label& l, int64_t designHeight, int64_t& windowGrowth) {
  const int64_t oneLine = LabelNeededWidth(l);
  int64_t right = spaceWidth(w, s);
  for (Control* m : s.members)
    if (m != &l && m->Visible() && overlapsVertically(*m, l) && m->Left() > l.Left()) right = std::min(right, m->Left());
  if (oneLine > l.Width() && oneLine <= right - l.Left()) {
    l.SetWidth(oneLine);
    return;
  }
  const int64_t need = LabelNeededHeight(l, l.Width());
  if (need <= l.Height()) return;
  int64_t limit = spaceHeight(w, s);
  for (Control* m : s.members)
    if (m != &l && m->Visible() && overlapsHorizontally(*m, l) && m->Top() > l.Top()) limit = std::min(limit, m->Top());
  // The gap the table left above the control below (or the edge) stays, up to a few
  // pixels, so that the last line does not run into it.
  const int64_t edge = !s.owner && limit == w.Height() && designHeight > 0 ? std::min(limit, designHeight) : limit;
  const int64_t gap = std::clamp<int64_t>(edge - (l.Top() + l.Height()), 0, kKeptGap);
  const int64_t room = limit - gap - l.Top();
  int64_t shift = need - std::max(room, l.Height());
  if (shift <= 0 || !l.Visible()) {
    l.SetHeight(std::max(l.Height(), std::min(need, room)));
    return;
  }
  int64_t bottom = 0;
  for (Control* m : s.members)
    if (m != &l && m->Top() >= limit) bottom = std::max(bottom, m->Top() + m->Height());
  // A page whose rows already reach past its panel is one its window is sized to when the
  // page is shown: the panel's present height does not bound it.
  const bool sizedToPage = dynamic_cast<PagePanel*>(s.owner) && bottom > spaceHeight(w, s);
  if (s.owner && !sizedToPage) shift = std::min(shift, std::max<int64_t>(spaceHeight(w, s) - bottom, 0));
  const int64_t over = s.owner ? 0 : std::max<int64_t>(std::max(bottom + shift, l.Top() + need + gap) - w.Height(), 0);
  // The window grows by `over`, and its anchors then move a control locked to its bottom
  // edge by as much (or stretch one locked to top and bottom): that part is left to them.
  for (Control* m : s.members) {
    if (m == &l || m->Top() < limit) continue;
    const int64_t byAnchor = m->LockBottom() ? std::min(over, shift) : 0;
    if (m->LockBottom() && m->LockTop())
      m->SetBounds(m->Left(), m->Top() + shift, m->Width(), m->Height() - byAnchor);
    else
      m->SetTop(m->Top() + shift - byAnchor);
  }
  const int64_t height = std::max(room, l.Height()) + shift;
  if (l.LockBottom() && l.LockTop()) l.SetHeight(height - over);
  else if (l.LockBottom()) l.SetBounds(l.Left(), l.Top() - over, l.Width(), height);
  else l.SetHeight(height);
  windowGrowth = std::max(windowGrowth, over);
}

}  // namespace

void FitLabelsToText(Window& w, int64_t designHeight) {
  std::map<std::pair<Control*, int64_t>, Space> spaces;
  collect(w.Controls(), spaces, false, nullptr);
  int64_t growth = 0, heightGrowth = 0;
  for (auto& [key, s] : spaces) {
    // The labels and the captions drawn beside a check box or radio button.
    std::vector<Control*> texts;
    for (Control* m : s.members) {
      if (!ControlSpecOf(*m)) continue;
      auto* l = dynamic_cast<Label*>(m);
      auto* c = dynamic_cast<CaptionFit*>(m);
      if (l ? !l->Text().empty() : c && c->CaptionNeededWidth() > 0) texts.push_back(m);
    }
    // Left columns first, so that a column moved over is measured where it ends up.
    std::stable_sort(texts.begin(), texts.end(), [](Control* a, Control* b) { return a->Left() < b->Left(); });
    for (Control* t : texts) {
      auto* l = dynamic_cast<Label*>(t);
      if (!l) fitWidth(w, s, *t, dynamic_cast<CaptionFit&>(*t).CaptionNeededWidth(), growth);
      else if (LabelWraps(*l)) fitHeight(w, s, *l, designHeight, heightGrowth);
      else fitWidth(w, s, *l, LabelNeededWidth(*l), growth);
    }
  }
  if (growth > 0 || heightGrowth > 0) w.Resize(w.Width() + growth, w.Height() + heightGrowth);
}

}  // namespace fw
