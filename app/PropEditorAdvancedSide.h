#pragma once
// The animated prop editor in the running program: the bag windows' edit of an animated
// prop and their blank animation, and the file import's "Manual" choice open it.
void InstallPropEditorAdvanced();
