#pragma once
// The decoration store's view of the program: the shown tab's room, the start-up's loading
// of the "decorations" folder, and the picker window the menus open and the store refreshes.
void InstallDecorations();
