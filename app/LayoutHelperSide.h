#pragma once
// The layout helper in the running program: Operator > Layout Helper... and the room's
// authoring menus open it (or bring it forward).
void InstallLayoutHelperSide();
