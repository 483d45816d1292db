#include "host/KeldarPictureCommands.h"

void KeldarPictureCommands::Register() {
  RegisterEffectCommands();
  RegisterRoomPictureCommands();
  RegisterPaintListing();
  RegisterCursorCommands();
}
