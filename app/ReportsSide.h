#pragma once
// Bug reports, their dialog and the debug access codes, reached from the start-up, the
// Help menu, the crash prompt and the debug chat commands.
void InstallReports();
