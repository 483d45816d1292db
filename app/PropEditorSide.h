#pragma once
// The prop editor in the running program: the application's prop editor commands reach
// the open editor, and the bag's in-use guard brings it to the front.
void InstallPropEditor();
