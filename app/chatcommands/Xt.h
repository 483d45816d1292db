#pragma once
// The "~xt" subcommands, each with the subcommand as read (for "webmax" its count text).
#include <string>

#include "app/chatcommands/ChatCommand.h"

namespace ChatCommands {

using XtHandler = End (*)(Command&, const std::string& sub);

// Fault injections (XtFaults.cpp).
End XtFault(Command& c, const std::string& sub);
End XtOOM(Command& c, const std::string& sub);
End XtOOMRoom(Command& c, const std::string& sub);
// Self-checks, test windows and update checks (XtChecks.cpp).
End XtFont(Command& c, const std::string& sub);
End XtPaintNest(Command& c, const std::string& sub);
End XtTitle(Command& c, const std::string& sub);
End XtLogSkin(Command& c, const std::string& sub);
End XtLogHide(Command& c, const std::string& sub);
End XtPropOpen(Command& c, const std::string& sub);
End XtListTest(Command& c, const std::string& sub);
End XtBagTest(Command& c, const std::string& sub);
End XtUpdateTest(Command& c, const std::string& sub);
End XtUpdateTestBeta(Command& c, const std::string& sub);
End XtQuitRebuild(Command& c, const std::string& sub);
// Stress tests and crash simulations (XtStress.cpp).
End XtPropDepth(Command& c, const std::string& sub);
// TranslationCommands.cpp
End XtTranslateFlood(Command& c, const std::string& sub);
End XtTranslateStuck(Command& c, const std::string& sub);
End XtPropTest(Command& c, const std::string& sub);
End XtPacketOOB(Command& c, const std::string& sub);
End XtHard(Command& c, const std::string& sub);
End XtReentry(Command& c, const std::string& sub);

}  // namespace ChatCommands
