/*
 * Splits the width into equal tabs, paints them, and maps the pointer back to a tab for hover and
 * selection. Painting and TabIndexForX must use the same division, or a press would land on a tab
 * other than the one drawn there. Selection happens on the press, not the release.
 */
#include "ui/ThemedTabHeader.h"

#include "platform/draw/Graphics.h"
#include "ui/Theme.h"

void ThemedTabHeader::SetTabCaptions(const std::vector<std::string>* captions) {
  mTabCaptions.clear();
  if (captions) mTabCaptions = *captions;
  // The size is made signed before subtracting, so an empty list gives -1 and a selection of 0 or
  // more returns to 0.
  if (int64_t(mTabCaptions.size()) - 1 < mSelectedTabIndex) mSelectedTabIndex = 0;
  Repaint();
}

int64_t ThemedTabHeader::TabIndexForX(int64_t x) const {
  const int64_t n = int64_t(mTabCaptions.size()), w = Width();
  if (n == 0 || x < 0 || x > w) return -1;
  const int64_t t = w / n;
  // With more tabs than pixels the division gives 0, and x / t below would divide by zero.
  if (t == 0) return -1;
  // The last tab also takes the remainder: width 100 with 3 tabs gives t = 33, and x = 99 gives 3,
  // held to tab 2.
  return std::min(x / t, n - 1);
}

void ThemedTabHeader::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  const int64_t w = int64_t(g.Width()), h = int64_t(g.Height());
  g.SetForeColor(Theme::GetColor("bg_panel"));
  g.FillRect(0, 0, double(w), double(h));
  const int64_t n = int64_t(mTabCaptions.size());
  if (n == 0) {
    g.SetForeColor(Theme::GetColor("border"));
    g.DrawLine(0, double(h - 1), double(w), double(h - 1));
    return;
  }
  const int64_t t = w / n;
  for (int64_t i = 0; i < n; ++i) {
    // The last tab runs to the full width, here 66 to 100 in the same example.
    const int64_t x0 = i * t, x1 = i == n - 1 ? w : x0 + t;
    // A stored selection outside the tabs matches none of them, so no tab is drawn selected.
    const bool selected = i == mSelectedTabIndex, hovered = !selected && i == mHoverTabIndex;
    g.SetForeColor(Theme::GetColor(selected ? "accent" : hovered ? "accent_hover" : "bg_panel"));
    g.FillRect(double(x0), 0, double(x1 - x0), double(h));
    g.SetForeColor(Theme::GetColor("border"));
    if (i != n - 1) g.DrawLine(double(x1 - 1), 3, double(x1 - 1), double(h - 3));
    if (!selected) g.DrawLine(double(x0), double(h - 1), double(x1), double(h - 1));
    g.SetForeColor(selected ? Theme::ContrastOn(Theme::GetColor("accent")) : Theme::GetColor("text_primary"));
    UseCaptionFont(g);
    const std::string& caption = mTabCaptions[size_t(i)];
    const int64_t d = x1 - x0 - int64_t(g.TextWidth(caption));
    g.DrawString(caption, double(x0 + d / 2), double(CaptionBaseline(g, h)));
  }
}

bool ThemedTabHeader::Event_MouseDown(int64_t x, int64_t) {
  if (!mEnabled) return false;
  const int64_t i = TabIndexForX(x);
  // A press on the selected tab or outside the tabs is still taken, but raises nothing.
  if (i >= 0 && i != mSelectedTabIndex) {
    auto keep = KeepAlive();
    mSelectedTabIndex = i;
    Repaint();
    Event_SelectionChanged(i);
  }
  return true;
}

void ThemedTabHeader::Event_MouseMove(int64_t x, int64_t) {
  if (!mEnabled) return;
  const int64_t i = TabIndexForX(x);
  if (i == mHoverTabIndex) return;
  mHoverTabIndex = i;
  Repaint();
}

void ThemedTabHeader::Event_MouseExit() {
  if (mHoverTabIndex == -1) return;
  mHoverTabIndex = -1;
  Repaint();
}
