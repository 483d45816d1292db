#pragma once
// The themed controls as kinds of layout tables ("ThemedButton", "ThemedCheckBox",
// "ThemedRadioButton", "ThemedPopupMenu", "ThemedBevelButton", "ThemedList",
// "SuperTextArea"). Registering again changes nothing.
void InstallThemedControlKinds();
