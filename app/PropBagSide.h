#pragma once
// The start-up's and shutdown's view of the prop bag on disk: opening it after the main
// window shows, the size figures that decide on a purge, closing it at the end.
#include "app/StartupServices.h"

class PropBagSide : public StartupServices::PropBag {
public:
  // Installs the disk bag for the prop formats and the rooms, and what the store needs of
  // the program (its fatal message, the trash question).
  PropBagSide();
  void RestorePropBagIfPending() override;
  void BackupPropBagIfDue() override;
  void PropBagInitialize() override;
  std::optional<int64_t> IDStreamLength() override;
  int64_t FavPropLength() override;
  void PurgeProps() override;
  void PropBagClose() override;
  void ShowBag() override;
};

// The bag store's answers to the window: the current category for File > Export > Current
// Prop Category and the dialog that names the folder it goes into.
void InstallPropBagServices();
