// The tool buttons: Move to and Copy to with their category menus, New with its ways to make
// props, Add, Show Tag, and the upload progress bar with its hide timer.
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/gui/ProgressBar.h"
#include "props/BagEdits.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropImport.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "windows/bag/BagMenuRows.h"
#include "windows/propwindow/PropWindow.h"

namespace {
// The category behind the chosen row, from the table the menu was built with; -1 for a
// separator or a row the table does not have.
int64_t chosenCategory(const std::vector<int64_t>& table, const ThemedBevelButton& b) {
  const int64_t v = b.MenuValue();
  return v >= 0 && v < int64_t(table.size()) ? table[size_t(v)] : -1;
}
}  // namespace

void PropWindow::BevelButton2_Action(ThemedBevelButton& b) {
  if (const int64_t t = chosenCategory(mMenuCats, b); t >= 0) contextMoveSelectedTo(t);
}

void PropWindow::BevelButton3_Action(ThemedBevelButton& b) {
  if (const int64_t t = chosenCategory(mMenuCats, b); t >= 0) contextCopySelectedTo(t);
}

void PropWindow::BevelButton5_BuildMenu(ThemedBevelButton& b) { BagMenuRows::FillNewMenu(b); }

void PropWindow::BevelButton5_Action(ThemedBevelButton& b) {
  switch (b.MenuValue()) {
    case 0: ImageClipboard2Props(); break;
    case 2: ImageFile2Props(); break;
    case 3: ImportFolder(); break;
    case 5:
      // A blank picture in the still import window, to be saved as a new prop.
      PropM::ImportServices().LoadNewPropImage(std::make_shared<MyPicture>(220, 220, GdiPlus::Format32bppPARGB));
      break;
    case 6: PropWindowServices::Current().StartBlankAnimation(1); break;
    default: break;
  }
  b.SetMenuValue(1);
}

void PropWindow::BevelButton6_Action() {
  if (mEditorLock || !PropM::PropBagStream) return;
  const std::string name = CatagoryAddUniqueName(-1);
  if (!PropM::AddCategory(name)) return;
  auto list = Listbox1();
  list->AddRowAt(0, {name, ""});
  updatepropcounts();
  list->SetColumnEditable(0, true);
  list->EditCellAt(0, 0);
}

void PropWindow::chkIndicators_Action(bool on) {
  ShowPropIndicators = on;
  Pref::showPropIndicators = on;
  mThumbCache.clear();
  mHaveThumbCache = false;
  DrawBag(nullptr);
}

void PropWindow::UploadStart() {
  progTimer.SetRunMode(fw::Timer::Mode::Off);
  ProgressBar1()->SetValue(10);
  ProgressBar1()->SetVisible(true);
}

void PropWindow::UploadValue(int64_t value, bool show) {
  auto bar = ProgressBar1();
  if (show && !bar->Visible()) bar->SetVisible(true);
  if (bar->Value() < bar->Maximum()) bar->SetValue(value);
}

void PropWindow::UploadDoneSoon() { progTimer.SetRunMode(fw::Timer::Mode::Single); }

void PropWindow::UploadHide() { ProgressBar1()->SetVisible(false); }
