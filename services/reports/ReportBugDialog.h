#pragma once
// The form in which the user writes a bug report: what happened, the steps, an optional
// e-mail address and whether the recent activity log goes with it. Send hands it to the
// bug reporter and closes at once; the outcome is reported in the chat log. When a crash
// left its details pending, the dialog takes them over as it opens and the report goes
// out as a crash with the user's note.
#include <memory>
#include <string>

#include "platform/base/Color.h"
#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class Label;
class TextArea;
class TextField;
}  // namespace fw
class ThemedButton;
class ThemedCheckBox;

class ReportBugDialog : public fw::Window {
public:
  // The dialog open now, or a new one; the caller shows it modally.
  static std::shared_ptr<ReportBugDialog> Instance();
  static std::shared_ptr<ReportBugDialog> IfOpen();
  static std::string BetaPageURL();

  ReportBugDialog();

  std::string mCrashStack, mCrashException;
  fw::Color mHintColor = fw::Color::RGB(0x33, 0x99, 0xFF);  // the design colour until the theme gives its own

  std::shared_ptr<fw::Label> lblScope() const;
  std::shared_ptr<fw::TextField> txtSummary() const;
  std::shared_ptr<fw::TextArea> txtRepro() const;
  std::shared_ptr<fw::TextField> txtEmail() const;
  std::shared_ptr<ThemedCheckBox> chkIncludeLog() const;
  std::shared_ptr<fw::Canvas> lblBetaHint() const;
  std::shared_ptr<ThemedButton> btnCancel() const;
  std::shared_ptr<ThemedButton> btnSend() const;

  void btnSend_Action();
  void btnCancel_Action() { Close(); }
  bool lblBetaHint_MouseDown();

protected:
  void Event_Open() override;
  bool Event_KeyDown(const std::string& key) override;
};
