#pragma once
// Installed fonts and the font names the program uses. Names of other desktops' faces
// ("System", "Segoe UI", "Arial", ...) that are not installed here map to an installed
// family in one table.
#include <string>
#include <string_view>
#include <vector>

namespace fw::Fonts {

// The installed families, sorted, without duplicates.
std::vector<std::string> FontFamilies();
// The family to draw with for a font name: the name itself when it is installed, else
// its entry in the table, else the desktop's ordinary sans-serif face.
std::string Resolve(std::string_view name);
// The size, in pixels, that a text size of 0 stands for in a font: the small system font's
// is the desktop's small step below the others'.
double DefaultTextSize(std::string_view name = {});
// Makes the font map, which starts reading the desktop's font configuration on a thread
// of its own; the first text measured or drawn waits for what is left of that read.
void StartFontSetup();

}  // namespace fw::Fonts
