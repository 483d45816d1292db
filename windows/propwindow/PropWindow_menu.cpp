// The grid's right-click menu: a press on a prop that is not selected makes it the whole
// selection; each row carries its command in its tag, which DoGridMenu parses.
#include <algorithm>
#include <any>

#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropAnimHolds.h"
#include "props/PropBag.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "windows/bag/BagMenuRows.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propwindow/PropWindow.h"

std::shared_ptr<fw::MenuItem> PropWindow::GridMenu(int64_t x, int64_t y) {
  if (combineMode) return BagMenuRows::PropMenu(true, -1, 0, false, "", false);
  auto* c = Current();
  if (!PropM::PropBagStream || !c) return nullptr;
  const int64_t i = GetClickedPropIndex(x, y);
  if (i < 0 || i > c->propCount()) return nullptr;
  if (findSelectedProp(i) < 0) {
    SelectedProps = {i};
    DrawBag(nullptr);
  }
  const bool single = SelectedProps.size() == 1;
  std::string name;
  if (single && i < int64_t(c->catCRC.size())) {
    try {
      const int64_t b = PropM::FindBagProp(c->catID[size_t(i)], c->catCRC[size_t(i)]);
      if (b >= 0 && b < int64_t(PropM::PBstart.size())) name = fw::String::Trim(PropM::Bag().RecordName(b));
    } catch (const fw::RuntimeException&) {
      name.clear();  // the name row is left out; the id rows still come
    }
  }
  // An open editor changes nothing here: it files its prop by id, so moves, deletes and
  // duplicates under it keep their place, and Edit brings that editor forward instead.
  return BagMenuRows::PropMenu(false, i, c->catID[size_t(i)], single, name, true);
}

void PropWindow::DoGridMenu(const std::string& tag) {
  using BagMenuRows::NumberAfter;
  if (tag == "combine-cancel") {
    exitCombineMode();
  } else if (tag.rfind("move:", 0) == 0) {
    contextMoveSelectedTo(NumberAfter(tag, 5));
  } else if (tag.rfind("copy:", 0) == 0) {
    contextCopySelectedTo(NumberAfter(tag, 5));
  } else if (tag.rfind("rebuildthumb:", 0) == 0) {
    contextRebuildSingleThumb(NumberAfter(tag, 13));
  } else if (tag.rfind("copyname:", 0) == 0 || tag.rfind("copyid:", 0) == 0) {
    fw::Clipboard::SetText(tag.substr(tag.find(':') + 1));
  } else if (tag.rfind("duplicate:", 0) == 0) {
    contextDuplicateSingleProp(NumberAfter(tag, 10));
  } else if (tag == "wear") {
    WearSelected();
  } else if (tag == "edit") {
    EditSelected();
  } else if (tag == "delete") {
    contextDeleteSelectedDirect();
  } else if (tag == "naked") {
    Naked();
  }
}

void PropWindow::EditSelected() {
  auto* c = Current();
  if (SelectedProps.size() != 1 || !c) {
    fw::Beep();
    return;
  }
  if (PropM::PropEditorInUse()) return;
  const int64_t s = SelectedProps.front();
  if (s < 0 || s >= int64_t(c->catID.size()) || s >= int64_t(c->catCRC.size())) return;
  const int32_t id = c->catID[size_t(s)];
  // The entry shown, by its checksum too: several records may carry one id.
  const int64_t b = PropM::FindBagProp(id, c->catCRC[size_t(s)]);
  if (b < 0 || b >= int64_t(PropM::PBstart.size())) return;
  int64_t flags = 0;
  try {
    auto& file = PropM::PropBagStream;
    if (!file || file->IsClosed()) throw fw::IOException("the bag is not open");
    // The flags lie in the record's header; a shorter record has none.
    if (PropM::PBlen[size_t(b)] >= 44) {
      file->SetPosition(PropM::PBstart[size_t(b)] + 42);
      flags = file->ReadInt16();
    }
  } catch (const fw::IOException&) {
    fw::Beep();
    return;
  }
  if (PropM::GetFlag(flags, PropM::PropFormatWebP)) {
    PropWindowServices::Current().OpenAnimatedEditor(b, id);
    return;
  }
  PropEditor::Instance()->openprop(b, s);
}
