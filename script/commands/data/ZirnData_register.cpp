/*
 * Gathers the data command families behind one call; each family enters its own keywords, so a new
 * family needs its call added here.
 */
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/data/ZirnDataFamily.h"

void ZirnCommandFamilies::registerDataCommands() {
  ZirnDataFamily::registerGlobalsCommands();
  ZirnDataFamily::registerPatternCommands();
  ZirnDataFamily::registerTextCommands();
  ZirnDataFamily::registerCodeCommands();
  ZirnDataFamily::registerHashCommands();
  ZirnDataFamily::registerArrayCommands();
  ZirnDataFamily::registerBitCommands();
}
