// The toolbar's button set: the catalogue, the default set and the file "Tool Bar2", which
// holds the ids (not the captions) so a stored toolbar reads in any language.
#include "core/Pref.h"
#include "core/PrefSave.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"

namespace Pref {

namespace {

struct CatalogueRow {
  const char* id;
  std::string (*caption)(std::string_view);
};
const CatalogueRow kCatalogue[] = {
    {"back", Strings::goback},          {"forward", Strings::goforward},      {"userlist", Strings::userlist},
    {"roomlist", Strings::roomlist},    {"browser", Strings::livedirectory},  {"sounds", Strings::sounds},
    {"smiley", Strings::smileyfaces},   {"paint", Strings::draw},             {"logicon", Strings::log},
    {"door", Strings::toggledoors},     {"nametagson", Strings::togglenames}, {"propbag", Strings::propwindow},
    {"trash", Strings::proptrash},      {"zirneditor", Strings::editcyborg},  {"author", Strings::authoringmode},
    {"preferences", Strings::options},  {"home", Strings::home},              {"chatarchive", Strings::chatlogarchive},
    {"zoomout", Strings::smaller},      {"zoomin", Strings::larger},          {"translate", Strings::translate_menu},
    {"decos", Strings::decorationbag},
};

bool layoutCode(const std::string& id) { return id == "-" || id == "~" || id == " "; }

fw::FolderItem toolbarFile(const std::string& name, bool makeFolder) {
  fw::FolderItem folder = Globals::PrefsFolderForApp();
  if (!folder) return {};
  // A toolbar arranged before the first save of the preferences is kept all the same.
  if (makeFolder && !folder.Exists()) folder.CreateFolder();
  return folder.Child(name);
}

}  // namespace

std::vector<ToolbarButton> ToolbarButtonList() {
  std::vector<ToolbarButton> list;
  for (const CatalogueRow& row : kCatalogue) list.push_back({row.caption({}), row.id});
  return list;
}

std::string ToolbarIconList(const std::string& id) {
  for (const CatalogueRow& row : kCatalogue)
    if (Globals::NoCaseLess::Equal(id, row.id)) return row.caption({});
  return id;
}

const TextList& DefaultToolbar() {
  static const TextList ids = {"back", "forward", "-", "userlist", "roomlist", "browser", "sounds", "paint", "-",
                               "door", "nametagson", "~", "smiley", "propbag", "decos", "-", "preferences"};
  return ids;
}

void ToolbarReset(ToolbarTarget& toolbar) {
  toolbar.RemoveAllItems();
  for (const std::string& id : DefaultToolbar()) {
    if (layoutCode(id)) toolbar.AppendItem(id, "");
    else toolbar.AppendItem(ToolbarIconList(id), id);
  }
}

void ToolbarLoad(ToolbarTarget& toolbar) {
  fw::FolderItem file = toolbarFile("Tool Bar2", false);
  if (file && file.Exists()) {
    try {
      auto stream = fw::BinaryStream::Open(file);
      // An empty file (a saved empty toolbar) reads as nothing, and so as the default set.
      while (!stream->EndOfFile()) {
        std::string id = stream->ReadPString();
        toolbar.AppendItem(ToolbarIconList(id), id);
      }
      stream->Close();
    } catch (const fw::IOException&) {
      // Unreadable: the default set below.
    }
  }
  if (toolbar.ItemCount() == 0) ToolbarReset(toolbar);
}

void ToolbarSave() {
  fw::FolderItem file = toolbarFile("Tool Bar2.tmp", true);
  if (!file || !MainToolbarIds) return;
  std::optional<TextList> ids = MainToolbarIds();
  if (!ids) return;
  WritePrefFile(file, true, [&](fw::BinaryStream& s) {
    for (const std::string& id : *ids) s.Write(StringUtils::makePstring(id));
  });
}

}  // namespace Pref
