#pragma once
// The connection tabs' side of the program: start-up reopens the saved tabs and dials
// them one at a time, a tab without a room shows the splash picture, and the zoom
// commands step the shown room's zoom.
#include "app/MainWindowSide.h"

class TabSessionSide : public MainWindowSide {
public:
  int64_t RestoreTabSession() override;
  void StartTabAutoConnect() override;
};

// Installs TabSessionSide as the start-up's main window, the tabs' splash picture and
// the zoom steps; after the main window side is installed.
void InstallTabSession();
