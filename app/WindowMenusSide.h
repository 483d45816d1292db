#pragma once
// The menu items that act on windows and the shown room: Close Window, Save Avatar to
// Bag, Fullscreen, Purge Web Cache and the media reload after a media purge; and the main
// window's chrome that a theme switch recolours.
void InstallWindowMenus();
