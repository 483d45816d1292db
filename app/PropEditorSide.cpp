#include "app/PropEditorSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "platform/gui/Application.h"
#include "props/PropAnimHolds.h"
#include "windows/bag/BagPanel.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/propeditor/PropEditor.h"

namespace {

class PropEditorMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  // Only an editor already shown runs the command: none is made for it.
  std::optional<bool> PropEditorCommand(const std::string& command) override {
    auto w = fw::FirstOpenWindow<PropEditor>();
    if (!w || !w->Visible()) return true;
    return w->MacMenuInvoke(command);
  }
};

}  // namespace

void InstallPropEditor() {
  AppMenuServices::Install(std::make_shared<PropEditorMenus>(AppMenuServices::Slot()));
  // Either editor open (each sets the bag's in-use mark) is brought to the front.
  PropM::ShowPropEditor = [] {
    if (auto w = fw::FirstOpenWindow<PropEditor>()) w->Show();
    else if (auto a = fw::FirstOpenWindow<PropEditorAdvanced>()) a->Show();
  };
  BagPanel::Editors().Still = [](int64_t bagIndex, int64_t position) {
    auto w = PropEditor::Instance();
    w->openprop(bagIndex, position);
    // A record it cannot edit has closed it again.
    if (!w->IsClosed()) w->Show();
  };
}
