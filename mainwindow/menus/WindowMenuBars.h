#pragma once
// The menu bars of the other windows, one shared instance each, made on first use and
// kept for the run: the prop editor's, the authoring window's script page, the server
// directory's (whose check marks hold the directory's filters) and the script editor's.
// A build that fails stores nothing; the next request builds again.
#include <memory>

namespace fw { class MenuItem; }

namespace WindowMenuBars {
std::shared_ptr<fw::MenuItem> PropEditorMenu();
std::shared_ptr<fw::MenuItem> AuthorMenu();
std::shared_ptr<fw::MenuItem> DirectoryMenu();
std::shared_ptr<fw::MenuItem> CyborgMenu();
}  // namespace WindowMenuBars
