#include "app/PropBagSide.h"

#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropBagStore.h"

PropBagSide::PropBagSide() {
  PropM::InstallDiskPropBag();
  // Only when the bag cannot exist at all (no data folder): nothing of the user's can be
  // lost by stopping here, and going on would lose every prop that arrives.
  PropM::StoreHooks().FatalMessage = [](const std::string& text) {
    fw::MessageBox(text);
    std::exit(0);
  };
}

void PropBagSide::RestorePropBagIfPending() { PropM::RestorePropBagIfPending(); }

void PropBagSide::BackupPropBagIfDue() { PropM::BackupPropBagIfDue(); }

void PropBagSide::PropBagInitialize() { PropM::PropBagInitialize(); }

std::optional<int64_t> PropBagSide::IDStreamLength() {
  if (!PropM::PropBagIDStream || PropM::PropBagIDStream->IsClosed()) return std::nullopt;
  return PropM::PropBagIDStream->Length();
}

int64_t PropBagSide::FavPropLength() { return int64_t(PropM::GetFavPropLength()); }

void PropBagSide::PropBagClose() { PropM::PropBagClose(); }

void PropBagSide::PurgeProps() { PropM::purgeprops(); }
