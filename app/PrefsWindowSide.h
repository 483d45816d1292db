#pragma once
// The preferences window in the running program: Options > Preferences, the toolbar's
// Options button, the speech settings, the translate item without a language, the chat
// log's options, View > Themes... and Avatars > Change Name... open it, some at a pane.
void InstallPrefsWindowSide();
