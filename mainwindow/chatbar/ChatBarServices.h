#pragma once
// What the chat bar and the main window's menu commands reach of parts of the program that
// are not built yet or sit above the window: the chat commands, the emoji picker and the
// translation composer, the audio layer, the preferences, toolbar, macro, smiley,
// decoration, authoring, operator and progress windows, the prop bag and the folder
// dialog. Each hook left empty does nothing and answers the neutral value; none throws.
// The owners install theirs at start-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"

class TheRoom;
struct PropInfo;

struct ChatBarServices {
  // ---- clock of the status band (empty: the framework's microseconds)
  std::function<double()> Microseconds;

  // ---- chat line targets
  // A "~" line, whole; typed is false for lines a window sends (they leave the chat input alone).
  std::function<void(TheRoom&, const std::string& line, bool typed)> ChatComs;

  // ---- small windows beside the chat bar (screen point of the button's top-left corner)
  std::function<void(int64_t x, int64_t y)> ShowEmojiPicker;
  std::function<void()> CloseEmojiPicker;
  std::function<void(int64_t x, int64_t y)> ShowTranslatorComposer;
  std::function<void()> CloseTranslatorComposer;

  // ---- audio
  std::function<void()> StopSound, StopMidi;
  std::function<void(int64_t step)> SetVolumeStep;  // 0..10; the player plays at step x 25.5

  // ---- windows the menu commands open
  std::function<void()> ShowThemesPage;      // the preferences window on its themes pane
  std::function<void()> SelectUserNameText;  // the preferences window, its user name selected
  std::function<void()> ShowAvatarMacros, CloseAvatarMacros;
  std::function<void()> ShowSmileys, CloseSmileys;
  std::function<void()> ShowDecorationPicker;  // after loading the decoration store when needed
  std::function<void()> ShowOperatorDialog;
  // The room authoring window on its room page, focus in the room id field; and its close.
  std::function<void(TheRoom&)> ShowRoomInfoPage;
  std::function<void()> CloseAuthorWindow;

  // ---- prop bag: the window in use shows these props picked out
  std::function<void(const std::vector<std::shared_ptr<PropInfo>>& props)> LocateProps;

  // ---- export of the current prop category
  struct Category {
    std::string name;
    std::vector<int32_t> ids;
    std::function<std::string(int64_t position)> png;  // the prop's PNG file, empty when unreadable
  };
  std::function<bool(Category&)> CurrentCategory;                                // false: none
  std::function<fw::FolderItem(const std::string& proposedName)> ChooseNewFolder;  // nil: cancelled
  std::function<void(const std::string& message, int64_t maximum)> ShowProgress;
  std::function<void(int64_t value)> SetProgress;
  std::function<void()> CloseProgress;
  std::function<void(const fw::FolderItem&)> OpenFolder;  // empty: the desktop's file manager

  // The hooks of the running program.
  static ChatBarServices& Current() {
    static ChatBarServices services;
    return services;
  }
};
