// The bag's category list: Trash and Bag first, then the user's categories in the order of
// the numbers their file names begin with; filing a prop in the current category; emptying
// the trash.
#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "props/PropBagStore.h"

namespace PropM {

std::vector<std::shared_ptr<PropCatagory>> PropCatagories;
int64_t CurrentCatagoryIndex = 1;

namespace {
// A user category's file: digits, "-", the category's name (no line break in it) and
// ".favs". Its number and name; nothing for any other file.
std::optional<std::pair<int64_t, std::string>> numberedCategory(std::string_view file) {
  constexpr std::string_view kEnd = ".favs";
  if (file.size() < kEnd.size() || file.substr(file.size() - kEnd.size()) != kEnd) return std::nullopt;
  file.remove_suffix(kEnd.size());
  size_t digits = 0;
  while (digits < file.size() && file[digits] >= '0' && file[digits] <= '9') ++digits;
  if (digits == 0 || digits == file.size() || file[digits] != '-') return std::nullopt;
  const std::string_view name = file.substr(digits + 1);
  if (name.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  int64_t number = 0;
  // More digits than a number holds: no category.
  if (std::from_chars(file.data(), file.data() + digits, number).ec != std::errc()) return std::nullopt;
  return std::make_pair(number, std::string(name));
}

PropCatagory* current() {
  if (CurrentCatagoryIndex < 0 || CurrentCatagoryIndex >= int64_t(PropCatagories.size())) return nullptr;
  return PropCatagories[size_t(CurrentCatagoryIndex)].get();
}
}  // namespace

std::shared_ptr<PropCatagory> SafeCategory(const std::string& name, const fw::FolderItem& file) {
  try {
    return std::make_shared<PropCatagory>(name, file, loadedBAGversion, true);
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLogCat(Globals::BOO,
                         "[PROPBAG] '" + name + "' could not be loaded (" + e.Message() + ") -- stays empty for this session",
                         fw::Color::RGB(0xCC, 0x00, 0x00));
    return std::make_shared<PropCatagory>(name, fw::FolderItem(), loadedBAGversion, true);
  }
}

void PropBagFavInit() {
  PropCatagories.clear();
  PropCatagories.push_back(SafeCategory(Strings::trash(), TheBag.Child("Trash.favs")));
  PropCatagories.push_back(SafeCategory(Strings::bag(), TheBag.Child(Globals::PackageName() + ".favs")));
  std::map<int64_t, std::vector<std::shared_ptr<PropCatagory>>> byNumber;
  bool shared = false;
  for (const auto& item : TheBag.Children()) {
    if (item.IsNil() || !item.Exists()) continue;
    const auto found = numberedCategory(item.Name());
    if (!found) continue;
    const auto& [number, name] = *found;
    std::shared_ptr<PropCatagory> category;
    try {
      category = std::make_shared<PropCatagory>(name, item, loadedBAGversion, true);
    } catch (const fw::RuntimeException&) {
      continue;  // tried again at the next start
    }
    auto& slot = byNumber[number];
    if (!slot.empty()) shared = true;
    slot.push_back(category);
  }
  for (auto& [number, categories] : byNumber)
    for (auto& c : categories) PropCatagories.push_back(c);
  if (shared) renameAllPropCategories();
}

void renameAllPropCategories() {
  for (size_t p = 2; p < PropCatagories.size(); ++p)
    if (PropCatagories[p]) PropCatagories[p]->Rename(PropCatagories[p]->name, int64_t(p));
}

bool PropBagSaveFav(int64_t id, uint32_t crc, bool flush) {
  PropCatagory* c = current();
  if (!c || c->FindProp(int32_t(uint32_t(id))) >= 0) return false;
  return c->SaveProp(id, crc, flush);
}

int64_t FindFavProp(int32_t id) {
  PropCatagory* c = current();
  return c ? c->FindProp(id) : -1;
}

uint64_t GetFavPropLength() {
  uint64_t total = 0;
  for (const auto& c : PropCatagories)
    if (c && c->PropStream && !c->PropStream->IsClosed()) total += uint64_t(c->PropStream->Length());
  return total;
}

int64_t CountFavProps() {
  int64_t total = 0;
  for (const auto& c : PropCatagories)
    if (c) total += c->propCount() + 1;
  return total;
}

void updatepropwindow() {
  if (StoreHooks().RefreshBag) StoreHooks().RefreshBag(false);
}

void EmptyPropTrash() {
  bool yes = false;
  if (StoreHooks().ConfirmEmptyTrash) {
    yes = StoreHooks().ConfirmEmptyTrash();
  } else {
    // Asked over the main window, as the bag windows' other questions are, whichever window
    // is in front.
    const std::shared_ptr<fw::Window> main = Globals::MainWindow ? Globals::MainWindow() : nullptr;
    yes = Globals::ShowStandardAlert(main.get(), 1, Strings::emptytrash(), Strings::areyousureemptytrash(),
                                     Strings::empty(), Strings::cancel(), "") == 1;
  }
  if (!yes || PropCatagories.empty() || !PropCatagories[0]) return;
  auto& trash = *PropCatagories[0];
  // A trash that could not be read keeps its file: it may still hold what the user wants.
  if (trash.thefile.IsNil() || trash.LoadFailed) return;
  trash.CloseStream();
  trash.PropStream = fw::BinaryStream::Create(trash.thefile, true);
  trash.PropStream->SetLittleEndian(false);
  trash.catID.clear();
  trash.catCRC.clear();
  trash.catLen.clear();
  trash.catStart.clear();
  if (StoreHooks().RefreshBag) StoreHooks().RefreshBag(true);
}

}  // namespace PropM
