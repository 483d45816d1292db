// Combine mode: props clicked in order become the frames of one animated prop, handed to the
// animated prop editor. The picked props themselves are not changed.
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/gui/MessageDialog.h"
#include "props/BagEdits.h"
#include "props/PropBagStore.h"
#include "props/PropImport.h"
#include "ui/ThemedBevelButton.h"
#include "windows/propwindow/PropWindow.h"

namespace {
// The Combine button enters the mode, leaves it with at most one prop picked, and otherwise
// confirms. The picks are kept in SelectedProps in click order, and that order becomes the frame
// order handed to the editor.
constexpr int64_t kFrameDelay = 100, kEditorSpeed = 29;
}  // namespace

void PropWindow::enterCombineMode() {
  combineMode = true;
  SelectedProps.clear();
  DrawBag(nullptr);
  for (const char* name : {"BevelButton1", "BevelButton2", "BevelButton3", "BevelButton4", "BevelButton7"})
    Button(name)->SetEnabled(false);
  fw::MessageBox(Strings::combinepropsinfo1() + "\n" + Strings::combinepropsinfo2() + "\n" +
                 Strings::combinepropsinfo3());
}

void PropWindow::exitCombineMode() {
  combineMode = false;
  SelectedProps.clear();
  DrawBag(nullptr);
  // SetControls can only switch this button off for combine mode, so it is switched back on here,
  // except for the Bag.
  Button("BevelButton7")->SetEnabled(PropM::CurrentCatagoryIndex != 1);
  SetControls(true);
}

std::vector<std::shared_ptr<MyPicture>> PropWindow::CombineFrames() const {
  auto* c = Current();
  if (!c) return {};
  return PropM::CombineFrames(*c, SelectedProps, PropM::kFrameOriginClassic);
}

void PropWindow::confirmCombine() {
  if (SelectedProps.size() < 2) {
    fw::MessageBox(Strings::combinepropsfailed());
    return;
  }
  // Taken before the mode ends, because exitCombineMode clears SelectedProps.
  const auto frames = CombineFrames();
  exitCombineMode();
  // Checked again: two picks may still yield fewer than two frames.
  if (frames.size() < 2) {
    fw::MessageBox(Strings::combinepropsfailed());
    return;
  }
  // Each frame gets the same delay: 3 frames give {100, 100, 100}.
  PropM::ImportServices().EditorLoadFrames(frames, std::vector<int64_t>(frames.size(), kFrameDelay), true,
                                           kEditorSpeed);
}

void PropWindow::btnCombine_Action() {
  if (!combineMode)
    enterCombineMode();
  else if (SelectedProps.size() <= 1)
    exitCombineMode();
  else
    confirmCombine();
}
