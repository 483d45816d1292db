/*
 * A click and a push from code take the same path: the window's other SuperButtons come out, this
 * one goes in, then the handler runs and finds the group already settled.
 */
#include "ui/SuperButton.h"

#include "core/GlobalsHelpers.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Window.h"

void SuperButton::Event_Action() {
  // Keeps the button alive until the end of the call, even if the handler drops the last other
  // reference to it.
  auto keep = weak_from_this().lock();
  Refresh(false);
  disableOthers();
  SetValue(true);
  Event_MyAction();
}

void SuperButton::disableOthers() {
  fw::Window* w = TrueWindow();
  if (!w) return;
  const auto& list = w->Controls();
  for (size_t i = list.size(); i-- > 0;) {
    auto* other = dynamic_cast<SuperButton*>(list[i].get());
    if (other && other != this) other->SetValue(false);
  }
}

void SuperButton::Push() {
  auto keep = weak_from_this().lock();
  disableOthers();
  SetValue(true);
  Event_MyAction();
}

void SuperButton::SetIcon(const std::string& name) {
  const fw::FolderItem& resources = Globals::App.ResourceFiles;
  if (!resources) return;
  fw::FolderItem file = resources.Child(name + ".png");
  if (!file || !file.Exists()) return;
  SetIcon(fw::Picture::Open(file.NativePath()));
}
