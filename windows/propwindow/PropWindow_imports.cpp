// Props from a clipboard picture, a picture file or a folder of them, and finding given props
// (the worn ones) in the bag: their category shown, they selected and scrolled to.
#include <algorithm>

#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/WindowsClipboard.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Slider.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropImport.h"
#include "props/PropInfo.h"
#include "props/PropPaste.h"
#include "ui/controls/SuperListBox.h"
#include "windows/propwindow/PropWindow.h"

void PropWindow::ImageClipboard2Props() {
  BagPanel::PasteImage("No image found in the clipboard.\n\nPlease copy an image first and try again.");
}

void PropWindow::ImageFile2Props() {
  BagPanel::ImportImageFile();
  Canvas1()->UpdateNow();
}

void PropWindow::ImportFolder() {
  BagPanel::ImportImageFolder([this] {
    DrawBag(nullptr);
    Canvas1()->UpdateNow();
  });
}

void PropWindow::LocateProps(const std::vector<std::shared_ptr<PropInfo>>& props) {
  std::vector<int64_t> found;
  int64_t highest = -1, category = -1;
  for (int64_t i = 0; i < int64_t(PropM::PropCatagories.size()); ++i) {
    const auto& c = PropM::PropCatagories[size_t(i)];
    if (!c) continue;
    std::vector<int64_t> here;
    for (const auto& p : props)
      if (p)
        if (const int64_t at = c->FindProp(int32_t(p->ID)); at >= 0 && std::find(here.begin(), here.end(), at) == here.end())
          here.push_back(at);
    if (here.empty()) continue;
    // The last category holding any of them is shown; the selection holds only its props.
    category = i;
    found = here;
    highest = *std::max_element(here.begin(), here.end());
  }
  SelectedProps.clear();
  if (found.empty()) {
    fw::MessageBox(Strings::currentlywornpropsnotfound());
    return;
  }
  auto list = Listbox1();
  const int64_t row = list->RowCount() - category - 1;
  if (category != PropM::CurrentCatagoryIndex || list->SelectedRowIndex() != row) {
    PropM::CurrentCatagoryIndex = category;
    if (row >= 0 && row < list->RowCount()) list->SetSelectedRowIndex(row);  // shows it, nothing selected
  } else {
    SelectedProps = found;
  }
  if (auto* c = Current()) ScrollBar1()->SetValue(c->propCount() - highest);
  SetControls(true);
}
