#pragma once
// The bag panel in the running program: the menu items, the toolbar button, the room
// view's drops, the store's refresh, the uploads' progress and the preferences' colour go
// to BagPanel, which drives the user's bag window.
void InstallBagPanelSide();
