/*
 * Supplies the chat hooks with the bag's macro stream and routes the macro keys and the macros
 * window's opening and closing to their targets. MacroChat is built around the hooks found in the
 * slot and overrides the stream alone.
 */
#include "app/AvatarSide.h"

#include <memory>

#include "mainwindow/MainWindowServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "props/PropBagStore.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "windows/avatar/macros.h"

namespace {

struct MacroChat : ForwardingChatHooks {
  using ForwardingChatHooks::ForwardingChatHooks;
  // None while the bag is closed (a purge, the shutdown): no macro is put on then.
  std::shared_ptr<fw::BinaryStream> MacroStream() override {
    return PropM::BagIsOpen() ? PropM::PropBagMacroStream : nullptr;
  }
};

}  // namespace

void InstallAvatarMacros() {
  // The present hooks are passed in before Install replaces them, so they must be in place first.
  ChatHooks::Install(std::make_shared<MacroChat>(ChatHooks::Slot()));
  MainWindowServices::Current().MacroKeys = [](TheRoom& room, int64_t code, bool testOnly) {
    return room.MacroKeys(code, testOnly);
  };
  auto& bar = ChatBarServices::Current();
  bar.ShowAvatarMacros = [] { macros::Instance()->Show(); };
  bar.CloseAvatarMacros = [] {
    if (auto w = macros::IfOpen()) w->Close();
  };
}
