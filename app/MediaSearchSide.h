#pragma once
// The media search: the start-up fetches of the two service keys, and the window the
// "~giphy" word opens.
void InstallMediaSearch();
