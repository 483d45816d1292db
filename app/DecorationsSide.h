#pragma once
// The decoration store's view of the program: the shown tab's room, and the start-up's
// loading of the "decorations" folder.
void InstallDecorations();
