#pragma once
// Puts the animated prop editor's panes behind the editor window's openers: the colour
// adjust, background removal and shape crop dialogs with their picture passes, the
// paint tools pane, the detached edit panel and the emoticon picker.
void InstallAnimEditorPanes();
