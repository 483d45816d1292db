/*
 * Builds the bug report form from a table of named controls and turns its fields into a report
 * when Send is pressed. The constructor creates the controls and ties their events to the methods
 * here; the accessors find controls by name, so they work only once the table is applied. On
 * opening, waiting crash details move from the globals into the dialog, and the theme's colours
 * and frames are added. Sending checks the summary, hands the report over and closes the window.
 */
#include "services/reports/ReportBugDialog.h"

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "net/TransferHooks.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "services/reports/BugReporter.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedKinds.h"

namespace {

constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

// Weak, so it does not keep a finished dialog alive; whoever calls Instance has to hold the
// pointer it returns.
std::weak_ptr<ReportBugDialog> gOpen;

// Each row gives a name, a kind, left, top, width, height and the locked edges, laid out for the
// 520 by 482 window made in the constructor. For example, btnSend starts at 420 and is 80 wide, so
// it ends at 500 and leaves the same margin of 20 as the left side. A name changed here must
// change in the accessors and in Event_Open too.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      {"lblScope", "Label", 20, 14, 480, 64, L | T | R},
      {"lblSummary", "Label", 20, 86, 480, 18, L | T | R},
      {"txtSummary", "TextField", 20, 108, 480, 22, L | T | R},
      {"lblRepro", "Label", 20, 142, 480, 18, L | T | R},
      {"txtRepro", "TextArea", 20, 164, 480, 70, L | T | R},
      {"lblEmail", "Label", 20, 242, 480, 18, L | T | R},
      {"txtEmail", "TextField", 20, 264, 480, 22, L | T | R},
      {"chkIncludeLog", "ThemedCheckBox", 20, 298, 480, 20, L | T | R},
      {"lblPreview", "Label", 20, 326, 480, 72, L | T | R},
      {"lblBetaHint", "Canvas", 20, 404, 480, 36, L | T | R},
      {"btnCancel", "ThemedButton", 20, 448, 80, 22, L | B},
      {"btnSend", "ThemedButton", 420, 448, 80, 22, R | B},
  };
  return rows;
}

std::string betaHintText() { return Strings::reportbug_beta_hint(); }

}  // namespace

std::shared_ptr<ReportBugDialog> ReportBugDialog::Instance() {
  if (auto open = IfOpen()) return open;
  auto made = std::make_shared<ReportBugDialog>();
  gOpen = made;
  return made;
}

std::shared_ptr<ReportBugDialog> ReportBugDialog::IfOpen() {
  auto w = gOpen.lock();
  // A closed window can live on while someone still holds it. It does not count as open, so
  // Instance makes a new dialog instead of returning a dead one.
  return w && !w->IsClosed() ? w : nullptr;
}

std::string ReportBugDialog::BetaPageURL() { return "https://" + TransferHooks::productSiteHost + "/beta"; }

ReportBugDialog::ReportBugDialog() : fw::Window(Kind::MovableModal, Placement::ParentScreen, 520, 482) {
  SetTitle(Strings::reportbug_title());
  SetMinimumSize(480, 482);
  SetMaximumSize(32000, 32000);
  SetResizeable(false);
  SetTitleBarBoxes(true, true, false);
  // The table names ThemedButton and ThemedCheckBox, so these kinds have to be installed before it
  // is applied.
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  const auto label = [this](const std::string& name, const std::string& text, bool bold) {
    auto l = ControlAs<fw::Label>(name);
    l->SetText(text);
    l->SetBold(bold);
    // Black is only the starting colour: Event_Open gives the four bold labels the theme's text
    // colour. The preview label is not among them and is set to grey below.
    l->SetTextColor(fw::Color::RGB(0, 0, 0));
    return l;
  };
  label("lblScope", Strings::reportbug_scope(), true)->SetMultiline(true);
  label("lblSummary", Strings::reportbug_summary(), true);
  label("lblRepro", Strings::reportbug_repro(), true);
  label("lblEmail", Strings::reportbug_email(), true);
  auto preview = label("lblPreview", Strings::reportbug_preview_hint(), false);
  preview->SetMultiline(true);
  preview->SetTextColor(fw::Color::RGB(0x55, 0x55, 0x55));
  txtSummary()->SetHasBorder(false);
  txtEmail()->SetHasBorder(false);
  // Several lines need Return for themselves, so this box is left out of the key handlers set
  // below for the two single-line fields.
  txtRepro()->SetMultiline(true);
  txtRepro()->SetHasBorder(false);  // the theme's frame is its only one
  txtSummary()->SetTabIndex(0);
  txtRepro()->SetTabIndex(1);
  txtEmail()->SetTabIndex(2);
  chkIncludeLog()->SetCaption(Strings::reportbug_attachlog());
  // The log goes along unless the user clears the box.
  chkIncludeLog()->SetValue(true);
  auto hint = lblBetaHint();
  hint->SetTransparent(true);
  hint->SetHelpTag("Click to open " + TransferHooks::productSiteHost + "/beta");
  hint->SetMouseCursor(fw::MouseCursor::FingerPointer());
  // The colour is read at each paint, so Event_Open only has to change mHintColor and invalidate
  // the canvas. Drawing at the text's ascent puts the top of the line at the top of the canvas,
  // since the position given is the baseline.
  hint->OnPaint = [this](fw::Canvas& c, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    g.SetForeColor(mHintColor);
    g.SetItalic(true);
    g.SetUnderline(true);
    g.SetTextSize(12);
    g.DrawString(betaHintText(), 0, g.TextAscent(), double(c.Width()));
  };
  hint->OnMouseDown = [this](fw::Canvas&, int64_t, int64_t) { return lblBetaHint_MouseDown(); };
  btnCancel()->SetCaption(Strings::reportbug_cancel());
  btnCancel()->SetCancel(true);
  btnSend()->SetCaption(Strings::reportbug_send());
  btnSend()->SetDefault(true);
  // The fields take Return and Escape before the window would: the dialog's keys go first.
  for (auto field : {txtSummary(), txtEmail()})
    field->OnKeyDown = [this](fw::TextField&, const std::string& key) { return Globals::DialogKey(this, key); };
  btnCancel()->OnAction = [this](ThemedButton&) { btnCancel_Action(); };
  btnSend()->OnAction = [this](ThemedButton&) { btnSend_Action(); };
}

std::shared_ptr<fw::Label> ReportBugDialog::lblScope() const { return ControlAs<fw::Label>("lblScope"); }
std::shared_ptr<fw::TextField> ReportBugDialog::txtSummary() const { return ControlAs<fw::TextField>("txtSummary"); }
std::shared_ptr<fw::TextArea> ReportBugDialog::txtRepro() const { return ControlAs<fw::TextArea>("txtRepro"); }
std::shared_ptr<fw::TextField> ReportBugDialog::txtEmail() const { return ControlAs<fw::TextField>("txtEmail"); }
std::shared_ptr<ThemedCheckBox> ReportBugDialog::chkIncludeLog() const {
  return ControlAs<ThemedCheckBox>("chkIncludeLog");
}
std::shared_ptr<fw::Canvas> ReportBugDialog::lblBetaHint() const { return ControlAs<fw::Canvas>("lblBetaHint"); }
std::shared_ptr<ThemedButton> ReportBugDialog::btnCancel() const { return ControlAs<ThemedButton>("btnCancel"); }
std::shared_ptr<ThemedButton> ReportBugDialog::btnSend() const { return ControlAs<ThemedButton>("btnSend"); }

void ReportBugDialog::Event_Open() {
  // Each pending value is emptied as it is taken, so a later dialog does not report the same crash
  // again. The summary lands in a field the user can edit, while the stack and exception have no
  // control and wait in members until Send.
  if (!Globals::pendingCrashSummary.empty()) {
    txtSummary()->SetText(Globals::pendingCrashSummary);
    Globals::pendingCrashSummary.clear();
  }
  if (!Globals::pendingCrashStack.empty()) mCrashStack = std::exchange(Globals::pendingCrashStack, std::string());
  if (!Globals::pendingCrashException.empty())
    mCrashException = std::exchange(Globals::pendingCrashException, std::string());
  txtSummary()->SetFocus();
  try {
    Theme::Apply(this);
    const fw::Color text = Theme::GetColor("text_primary");
    for (const char* name : {"lblScope", "lblSummary", "lblRepro", "lblEmail"})
      ControlAs<fw::Label>(name)->SetTextColor(text);
    // The beta hint, drawn by the window itself, takes the labels' colour too.
    mHintColor = text;
    // A new colour alone draws nothing; the canvas must be repainted to show it.
    lblBetaHint()->Invalidate(true);
  } catch (...) {
    // Opens with its design colours.
  }
  Theme::AttachFrame(txtSummary().get());
  Theme::AttachFrame(txtRepro().get());
  Theme::AttachFrame(txtEmail().get());
  Theme::AttachScrollSkin(txtRepro().get(), true, false);
  fw::Window::Event_Open();
}

void ReportBugDialog::btnSend_Action() {
  // A summary of spaces alone trims to nothing and is refused. The dialog then stays open with its
  // other fields and crash details intact, and the user can go on typing.
  const std::string summary = fw::String::Trim(txtSummary()->Text());
  if (summary.empty()) {
    fw::MessageBox(Strings::reportbug_summary_required());
    txtSummary()->SetFocus();
    return;
  }
  BugReporter::Report r;
  // Either a stack or an exception makes this a crash report. A crash that left only a summary
  // goes out as "user", because the summary is by then ordinary text in the field.
  r.kind = !mCrashStack.empty() || !mCrashException.empty() ? "crash-with-note" : "user";
  r.summary = summary;
  // Passed on untrimmed, unlike the summary and the address, so the user's own layout of the steps
  // survives.
  r.repro = txtRepro()->Text();
  r.email = fw::String::Trim(txtEmail()->Text());
  r.includeLog = chkIncludeLog()->Value();
  r.stack = mCrashStack;
  r.exception = mCrashException;
  BugReporter::SendReport(r);
  Close();
}

bool ReportBugDialog::lblBetaHint_MouseDown() {
  fw::ShowURL(BetaPageURL());
  return true;
}

bool ReportBugDialog::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
