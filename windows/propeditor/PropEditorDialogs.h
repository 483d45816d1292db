#pragma once
// What the prop editor's small modal dialogs share: one instance each, made anew once the
// last one closed; their window set up centred on the first screen with the editor's
// control kinds; OK and Cancel; and the editor they work on.
#include <cstdint>
#include <memory>

#include "core/Strings.h"
#include "platform/gui/Application.h"
#include "platform/gui/Window.h"
#include "ui/ThemedButton.h"
#include "windows/propeditor/PropEditor.h"

namespace PropEditorDialogs {

// The dialog's one instance, made when there is none or the last one closed.
template <class Dialog>
std::shared_ptr<Dialog> Instance(std::shared_ptr<Dialog>& slot) {
  if (!slot || slot->IsClosed()) slot = std::make_shared<Dialog>();
  return slot;
}
// The instance while it is open.
template <class Dialog>
std::shared_ptr<Dialog> IfOpen(const std::shared_ptr<Dialog>& slot) {
  return slot && !slot->IsClosed() ? slot : nullptr;
}

// A fixed-size window, ready for the editor's controls.
inline void SetUpWindow(fw::Window& w) {
  w.SetMinimumSize(64, 64);
  w.SetMaximumSize(32000, 32000);
  w.SetResizeable(false);
  PropEditor::RegisterKinds();
}

// OK as the default button, Cancel as the cancel one.
inline void OkCancel(ThemedButton& ok, ThemedButton& cancel) {
  ok.SetCaption(Strings::okay());
  ok.SetDefault(true);
  cancel.SetCaption(Strings::cancel());
  cancel.SetCancel(true);
}

// The editor the dialog works on: the open one with a picture, never a new one.
inline std::shared_ptr<PropEditor> Editor() {
  auto e = fw::FirstOpenWindow<PropEditor>();
  return e && e->prop ? e : nullptr;
}

}  // namespace PropEditorDialogs
