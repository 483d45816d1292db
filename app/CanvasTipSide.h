#pragma once
// Canvas-mode tool tips reach the room the main window shows.
void InstallCanvasTipSide();
