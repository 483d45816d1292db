#pragma once
// The saved operator passwords and the saved server log-ons, each in its own small window:
// a two-column list (name, password drawn as "******"), editing in place by double click
// (the password cell masked) and Delete. A window edits a copy; when it closes, its edits and
// deletions are applied to the settings by key, so that an entry saved while it was open
// (an operator password offered after log-on, a remembered log-on) is kept.
#include <memory>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "platform/gui/Window.h"

class SuperListBox;
class ThemedButton;

class PasswordList : public fw::Window {
public:
  PasswordList(const std::string& title, const std::string& listName, Pref::TextList& names,
               Pref::TextList& passwords);
  ~PasswordList() override;

  std::shared_ptr<SuperListBox> List() const;
  std::shared_ptr<ThemedButton> PushButton1() const;  // Delete

  void PushButton1_Action();
  // Forgets its rows: closing writes nothing back (the settings were emptied meanwhile).
  void ForgetRows();
  int64_t rowval { 0 };

protected:
  void Event_Open() override;
  void Event_Close() override;

private:
  void fill();
  void writeBack();
  bool cellClick(int64_t row, int64_t col);

  std::string listName_;
  Pref::TextList& names_;
  Pref::TextList& passwords_;
  struct Original {
    std::string name, enciphered;
  };
  std::vector<Original> originals_;  // by the index stored in each row's tag
  bool written_ { false };
};

class OperatorPasswords : public PasswordList {
public:
  static std::shared_ptr<OperatorPasswords> Instance();
  static std::shared_ptr<OperatorPasswords> IfOpen();
  OperatorPasswords();
};

class AuthPasswords : public PasswordList {
public:
  static std::shared_ptr<AuthPasswords> Instance();
  static std::shared_ptr<AuthPasswords> IfOpen();
  AuthPasswords();
};
