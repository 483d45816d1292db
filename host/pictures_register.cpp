/*
 * Registers the picture script commands group by group through one entry point; a new group needs
 * its call added here.
 */
#include "host/KeldarPictureCommands.h"

void KeldarPictureCommands::Register() {
  RegisterPictureListCommands();
  RegisterEffectCommands();
  RegisterRoomPictureCommands();
  RegisterPaintListing();
  RegisterCursorCommands();
  RegisterSpotAnimationCommands();
  RegisterBackgroundAnimationCommands();
  RegisterImageCommands();
}
