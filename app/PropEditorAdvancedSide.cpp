#include "app/PropEditorAdvancedSide.h"

#include <memory>

#include "app/PropImportSide.h"
#include "services/mediasearch/GiphySearchDialog.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/bag/BagPanel.h"
#include "windows/propwindow/PropWindow.h"

namespace {

// A record the editor cannot read has closed it again: only a live editor is shown.
void openBagProp(int64_t bagIndex, int64_t id) {
  auto w = PropEditorAdvanced::Instance();
  w->LoadFromPropBag(bagIndex, id);
  if (!w->IsClosed()) w->Show();
}

// The blank canvas is shown before it loads: it opens in paint mode, whose pane is modal.
void openBlank(int64_t frames) {
  auto w = PropEditorAdvanced::Instance();
  w->Show();
  w->StartBlankCanvas(frames);
}

class ClassicBagEditors : public PropWindowServices {
public:
  void OpenAnimatedEditor(int64_t bagIndex, int64_t id) override { openBagProp(bagIndex, id); }
  void StartBlankAnimation(int64_t frames) override { openBlank(frames); }
  void ShowStickerSearch() override { GiphySearchDialog::Instance()->Show(); }
};

}  // namespace

void InstallPropEditorAdvanced() {
  BagPanel::Editors().Animated = [](int64_t bagIndex, int32_t id) { openBagProp(bagIndex, id); };
  BagPanel::Editors().Blank = openBlank;
  PropWindowServices::Install(std::make_shared<ClassicBagEditors>());
  InstallPropImport();
}
