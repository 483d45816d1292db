#pragma once
// The translation composer beside the chat bar: one line, a target language, Send. The
// line goes through the translator and then to the shown tab as room talk, or as whispers
// to the whisper targets chosen in the chat bar; short lines and lines the translator
// does not take go out untranslated at once. Chat commands are refused here. One window,
// through Instance (made hidden; ShowNear shows it).
//
// Edges: a translation arrives later, perhaps after the window or its tab closed. The
// request holds its tab weakly and the whisper targets as they were at Send: the answer
// goes to that tab and those targets, and is dropped (logged) when the tab is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"

namespace fw {
class Label;
class TextField;
}
class ThemedButton;
class ThemedPopupMenu;
class TheRoom;

class TranslatorComposer : public fw::Window {
public:
  static std::shared_ptr<TranslatorComposer> Instance();
  static std::shared_ptr<TranslatorComposer> IfOpen();

  TranslatorComposer();

  std::vector<std::string> mChatHistory;
  int64_t mHistoryIndex { 0 };

  std::shared_ptr<fw::Label> lblLang, lblHint;
  std::shared_ptr<ThemedPopupMenu> popLang;
  std::shared_ptr<fw::TextField> txtInput;
  std::shared_ptr<ThemedButton> btnSend;

  bool txtInput_KeyDown(const std::string& key);
  void btnSend_Action();
  bool Event_KeyDown(const std::string& key) override;
  void Event_Open() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void ShowNear(int64_t x, int64_t y);

  // The translator: starts a job for the text into the target language and answers
  // through done (ok, translated text), perhaps before it returns; false when it did not
  // take the job. Empty until the translation module installs one. A translator that
  // sends the line itself takes the job and never calls done.
  using Done = std::function<void(bool ok, const std::string& translated)>;
  static std::function<bool(const std::string& text, const std::string& target, Done done)> Translate;
  // Tests stand in for the main window's shown tab.
  static std::function<std::shared_ptr<TheRoom>()> ShownRoomForTests;

  // ---- without a display
  // The place for a button at (x, y) when none was saved.
  static void PlaceNear(int64_t x, int64_t y, int64_t w, int64_t h, int64_t screenWidth, int64_t& left, int64_t& top);
  // The recall cursor after Up (or Down) over count entries.
  static int64_t HistoryStep(int64_t count, int64_t index, bool up);
  // The line to the tab as the chat bar sends it: whispers to these targets ("[Group PM] "
  // first for two or more), else room talk.
  static void SendToRoom(TheRoom& room, const std::string& line, const std::vector<int64_t>& targets);

private:
  void populateLangPicker();
  void doSendTranslated();
};
