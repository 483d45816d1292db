/*
 * Shows a table of cache sizes per key and deletes the entries the user picks. Populate turns the
 * cache index into sorted rows on opening and again after each deletion, so the list, the total
 * and the buttons follow the index rather than being patched. Each row carries its key as a tag,
 * and that tag, not the text shown, is what the deletion passes to WebPCache. The labels are
 * measured after each refill, as the total's text may have grown.
 */
#include "windows/AnimCacheManagerDialog.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "graphics/WebPCache.h"
#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/ListBox.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"

namespace {
// Keeps the last window made, even a closed one, until Instance replaces it.
std::shared_ptr<AnimCacheManagerDialog>& slot() {
  static std::shared_ptr<AnimCacheManagerDialog> instance;
  return instance;
}

// The value rounded to the given fraction digits, zeros at the end left out; the point is
// always ".", whatever the locale.
std::string Pattern(double v, int digits) { return fw::String::Format(v, digits == 2 ? "0.##" : "0.#"); }

// Text that reads as infinity or not-a-number gives 0, which Populate then drops as an unusable
// entry.
int64_t Number(const std::string& text) {
  const double v = fw::String::Val(fw::String::Trim(text));
  return std::isfinite(v) ? fw::String::ToInteger(v) : 0;
}
}  // namespace

// A closed window is replaced, not reopened, so the caller gets one whose Event_Open has yet to
// run.
std::shared_ptr<AnimCacheManagerDialog> AnimCacheManagerDialog::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) s = std::make_shared<AnimCacheManagerDialog>();
  return s;
}

AnimCacheManagerDialog::AnimCacheManagerDialog() : fw::Window(Kind::MovableModal, Placement::OverOpener, 640, 400) {
  SetTitle(Strings::anim_cache_dialog_title());
  SetMinimumSize(480, 240);  // raised for the labels once they have their texts
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, false, false);
  // Labels stretch with the window's width; `bottom` ties one to the lower edge, so the total
  // stays under the list as the height changes.
  auto label = [this](std::shared_ptr<fw::Label>& l, const std::string& name, int64_t top, int64_t height,
                      bool bottom) {
    l = std::make_shared<fw::Label>();
    l->SetBounds(16, top, 608, height);
    l->SetLocks(true, !bottom, true, bottom);
    AddControl(l, name);
  };
  label(headerLabel, "headerLabel", 12, 20, false);
  headerLabel->SetBold(true);
  headerLabel->SetText(Strings::anim_cache_dialog_header());
  label(hintLabel, "hintLabel", 34, 34, false);
  hintLabel->SetItalic(true);
  hintLabel->SetMultiline(true);
  hintLabel->SetText(Strings::anim_cache_dialog_hint());
  cacheList = std::make_shared<fw::ListBox>();
  cacheList->SetBounds(16, 78, 608, 240);
  cacheList->SetLocks(true, true, true, true);
  cacheList->SetColumnCount(3);
  cacheList->SetColumnWidths("60%,20%,20%");
  cacheList->SetHasHeading(true);
  cacheList->SetColumnsResizable(true);
  cacheList->SetScrollBarWhenNeeded(true);
  cacheList->SetSelectionType(fw::ListBox::Selection::Multiple);
  AddControl(cacheList, "cacheList");
  label(totalLabel, "totalLabel", 328, 20, true);
  totalLabel->SetBold(true);
  // `right` ties a button to the right edge instead of the left; all of them keep to the bottom.
  auto button = [this](std::shared_ptr<ThemedButton>& b, const std::string& name, int64_t left, int64_t width,
                       const std::string& caption, bool right) {
    b = std::make_shared<ThemedButton>();
    b->SetBounds(left, 362, width, 22);
    b->SetLocks(!right, false, right, true);
    b->SetCaption(caption);
    AddControl(b, name);
  };
  button(btnDeleteSelected, "btnDeleteSelected", 16, 180, Strings::anim_cache_delete_selected(), false);
  btnDeleteSelected->SetEnabled(false);
  button(btnDeleteAll, "btnDeleteAll", 210, 140, Strings::anim_cache_delete_all(), false);
  button(btnClose, "btnClose", 544, 80, Strings::close(), true);
  btnClose->SetDefault(true);
  btnClose->SetCancel(true);
  cacheList->OnChange = [this](fw::ListBox&) { cacheList_Change(); };
  btnDeleteSelected->OnAction = [this](ThemedButton&) { btnDeleteSelected_Action(); };
  btnDeleteAll->OnAction = [this](ThemedButton&) { btnDeleteAll_Action(); };
  btnClose->OnAction = [this](ThemedButton&) { btnClose_Action(); };
}

// Each step divides by 1024 and the unit is chosen before rounding: 1023 gives "1023 B", 1536
// gives "1.5 KB". Only GB shows two digits.
std::string AnimCacheManagerDialog::HumanBytes(int64_t n) {
  if (n < 1024) return std::to_string(n) + " B";
  double k = double(n) / 1024.0;
  if (k < 1024) return Pattern(k, 1) + " KB";
  double m = k / 1024.0;
  if (m < 1024) return Pattern(m, 1) + " MB";
  return Pattern(m / 1024.0, 2) + " GB";
}

namespace {
// The header and the total are single lines: the box is never narrower than they need, and
// grows to that when a total comes in longer.
void fitOneLineLabels(AnimCacheManagerDialog& d) {
  // The part of the width outside the label, 32 in the layout as built (640 - 608). If a text
  // needs 700, the window needs 732: that becomes the minimum, and a narrower window is widened to
  // it.
  const int64_t beside = d.Width() - d.totalLabel->Width();
  const int64_t need = beside + std::max(fw::LabelNeededWidth(*d.headerLabel), fw::LabelNeededWidth(*d.totalLabel));
  d.SetMinimumSize(std::max<int64_t>(480, need), 240);
  if (d.Width() < need) d.Resize(need, d.Height());
}
}  // namespace

void AnimCacheManagerDialog::Populate() {
  cacheList->RemoveAllRows();
  const auto& index = WebPCache::EnumByKeldar();
  // With nothing indexed, the total's line carries the scan hint instead and both delete buttons
  // are off.
  if (index.empty()) {
    totalLabel->SetText(Strings::anim_cache_scan_hint());
    btnDeleteSelected->SetEnabled(false);
    btnDeleteAll->SetEnabled(false);
    fitOneLineLabels(*this);
    return;
  }
  struct Row {
    std::string key;
    int64_t bytes, files;
  };
  std::vector<Row> rows;
  int64_t total = 0;
  for (const auto& [key, value] : index) {
    // A value starts with bytes and files, split by commas: "2048,3,x" gives 2048 and 3. Without a
    // second comma the rest is taken whole; without a first one the entry is skipped.
    size_t comma = value.find(',');
    if (comma == std::string::npos) continue;
    std::string second = value.substr(comma + 1);
    second = second.substr(0, second.find(','));
    int64_t bytes = Number(value.substr(0, comma)), files = Number(second);
    // Skipped entries count neither in the total nor in the number of rows shown beside it.
    if (bytes <= 0 || files <= 0) continue;
    rows.push_back({key, bytes, files});
    total += bytes;
  }
  // Largest first; equal sizes keep the index's order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.bytes > b.bytes; });
  for (const Row& r : rows) {
    cacheList->AddRow(std::vector<std::string>{KeldarDisplayName(r.key), HumanBytes(r.bytes), std::to_string(r.files)});
    // Tagged right after the row is added, while LastIndex still points to it.
    cacheList->SetRowTagAt(cacheList->LastIndex(), r.key);
  }
  totalLabel->SetText(
      Strings::Fill(Strings::anim_cache_dialog_total_fmt(), {HumanBytes(total), std::to_string(rows.size())}));
  // Turns the button on again after an earlier refill that found the index empty.
  btnDeleteAll->SetEnabled(true);
  fitOneLineLabels(*this);
}

void AnimCacheManagerDialog::Event_Open() {
  cacheList->SetHeading(0, Strings::anim_cache_col_keldar());
  cacheList->SetHeading(1, Strings::size());
  cacheList->SetHeading(2, Strings::anim_cache_col_files());
  Populate();
  // The label colours come after Theme::Apply so that they have the last word. If theming throws,
  // the window still opens with its rows filled.
  try {
    Theme::Apply(this);
    fw::Color text = Theme::GetColor("text_primary");
    headerLabel->SetTextColor(text);
    totalLabel->SetTextColor(text);
  } catch (...) {
  }
  Theme::AttachScrollSkin(cacheList.get(), true, false);
  fw::Window::Event_Open();
}

bool AnimCacheManagerDialog::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void AnimCacheManagerDialog::cacheList_Change() { btnDeleteSelected->SetEnabled(cacheList->SelectedRowCount() > 0); }

void AnimCacheManagerDialog::btnDeleteSelected_Action() {
  if (cacheList->SelectedRowCount() == 0) return;
  // The keys are copied out before the first deletion, so the deletions don't depend on the list's
  // rows or selection.
  std::vector<std::string> keys;
  for (int64_t row = 0; row < cacheList->RowCount(); ++row)
    if (cacheList->Selected(row)) {
      // The local copy keeps the tag alive while `key` points into it; a tag of another type gives
      // null and its row is passed over.
      const std::any tag = cacheList->RowTagAt(row);
      if (auto* key = std::any_cast<std::string>(&tag)) keys.push_back(*key);
    }
  for (const auto& key : keys) WebPCache::DeleteByServer(key);
  Populate();
}

void AnimCacheManagerDialog::btnDeleteAll_Action() {
  // Only the answer 1 goes on to delete; any other leaves the cache and the list as they are.
  if (Globals::ShowStandardAlert(this, 1, Strings::anim_cache_confirm_all_title(), Strings::anim_cache_confirm_all_msg(),
                                 Strings::okay(), Strings::cancel(), "") != 1)
    return;
  int64_t n = WebPCache::DeleteAll();
  Globals::DebugLogCat(Globals::UI, "[anim-cache] Delete All: " + std::to_string(n) + " files removed",
                       fw::Color::RGB(0, 0xCC, 0));
  Populate();
}

void AnimCacheManagerDialog::btnClose_Action() { Close(); }
