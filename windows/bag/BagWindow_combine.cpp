// Combine mode: props picked in order become the frames of one animated prop, handed to the
// animated prop editor. Nothing is written to the bag here.
#include <algorithm>

#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "props/BagEdits.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"

namespace {
constexpr int64_t kFrameDelay = 100, kEditorSpeed = 29;
}  // namespace

// The hint shares the top strip with the search field and the size button, so combine mode swaps
// one for the other. While mEditorLock is set those two are left as they are and the hint alone
// changes. Visibility is compared before it is set, so repeated calls after each pick just refresh
// the count.
void BagWindow::UpdateHint() {
  const bool on = combineMode;
  if (hint()->Visible() != on) hint()->SetVisible(on);
  if (!mEditorLock) {
    if (search()->Visible() == on) search()->SetVisible(!on);
    if (btnSize()->Visible() == on) btnSize()->SetVisible(!on);
  }
  if (!on) return;
  hint()->SetTextColor(Theme::GetColor("accent"));
  hint()->SetText(Strings::Fill(Strings::bagCombineHint(), {std::to_string(grid()->SelectedCount())}));
}

void BagWindow::EnterCombine() {
  try {
    if (mEditorLock || !CatValid()) return;
    // The flag goes up before SetButtons and UpdateHint because UpdateHint reads it. The message
    // comes last, so the window already shows the mode when the explanation appears.
    combineMode = true;
    grid()->SetOrderedPick(true);
    SetButtons();
    UpdateHint();
    fw::MessageBox(Strings::combinepropsinfo1() + "\n" + Strings::combinepropsinfo2() + "\n" +
                   Strings::combinepropsinfo3());
  } catch (const fw::RuntimeException& e) {
    Guard(e, "EnterCombine");
  }
}

void BagWindow::ExitCombine() {
  combineMode = false;
  grid()->SetOrderedPick(false);
  SetButtons();
  UpdateHint();
}

std::shared_ptr<MyPicture> BagWindow::DecodeBagPropAsFrame(int64_t bagIndex) {
  return PropM::FrameFromRecord(bagIndex, PropM::kFrameOriginDefault);
}

std::vector<std::shared_ptr<MyPicture>> BagWindow::CombineFrames(const std::vector<int64_t>& picks) {
  auto* cat = Current();
  if (!cat) return {};
  return PropM::CombineFrames(*cat, picks, PropM::kFrameOriginDefault);
}

void BagWindow::ConfirmCombine() {
  try {
    // The picks are copied, and their frames built, before ExitCombine turns ordered picking off
    // in the grid.
    const auto picks = grid()->PickedIndexes();
    if (picks.size() < 2 || !CatValid()) {
      fw::MessageBox(Strings::combinepropsfailed());
      return;
    }
    const auto frames = CombineFrames(picks);
    ExitCombine();
    // Two picks need not give two frames: CombineFrames returns an empty list when there is no
    // current category. The count is therefore tested again on the result, after the mode has
    // ended.
    if (frames.size() < 2) {
      fw::MessageBox(Strings::combinepropsfailed());
      return;
    }
    // The delay list must be as long as the frame list: three frames go out with {100, 100, 100}.
    PropM::ImportServices().EditorLoadFrames(frames, std::vector<int64_t>(frames.size(), kFrameDelay), true,
                                             kEditorSpeed);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "ConfirmCombine");
  }
}
