#include "script/commands/ZirnCommands.h"

#include <array>
#include <vector>

#include "script/commands/ZirnCommandFamilies.h"
#include "script/engine/ZirnCommand.h"
#include "script/engine/ZirnError.h"

namespace {

// What a row makes while its class is not built.
class ZirnStandInCommand final : public ZirnCommand {
public:
  ZirnStandInCommand(const char* keyword, const char* className) : keyword_(keyword), className_(className) {}
  void execute(ZirnExecutionContext&) override {
    throw ZirnError(std::string(keyword_) + " is not available in this build", -1);
  }
  const char* className() const override { return className_; }

private:
  // Borrowed, not copied: both strings must outlive the command and end in a null.
  const char* keyword_;
  const char* className_;
};

struct Row {
  std::string_view keyword;
  const char* className;
  ZirnCommands::Factory make;  // empty: the stand-in
};

struct Table {
  std::vector<Row> rows;
  std::array<std::vector<size_t>, 256> byInitial;

  Table() {
#define ZIRN_KEYWORD(word, cls, family) rows.push_back({word, #cls, {}});
#include "script/commands/ZirnKeywords.def"
#undef ZIRN_KEYWORD
    // Indexes stay valid because rows never grows after this constructor. The cast keeps bytes
    // from 0x80 up from becoming negative where char is signed.
    for (size_t i = 0; i < rows.size(); ++i) byInitial[uint8_t(rows[i].keyword[0])].push_back(i);
  }

  const Row* find(std::string_view word) const {
    if (word.empty()) return nullptr;
    for (size_t i : byInitial[uint8_t(word[0])])
      if (word == rows[i].keyword) return &rows[i];
    return nullptr;
  }
};

// The table while the families register themselves inside its first use.
Table* building = nullptr;

Table& table() {
  static Table* t = [] {
    auto* made = new Table();  // lives for the program, like the keywords themselves
    // Set before the families run: their registrations must reach this table without calling
    // table() again, which would re-enter the static's unfinished initialization.
    building = made;
    ZirnCommandFamilies::registerOperators();
    ZirnCommandFamilies::registerFlowCommands();
    ZirnCommandFamilies::registerArrayCommands();
    ZirnCommandFamilies::registerStackCommands();
    ZirnCommandFamilies::registerStringCommands();
    ZirnCommandFamilies::registerMathTimeCommands();
    ZirnCommandFamilies::registerDebugCommands();
    ZirnCommandFamilies::registerDataCommands();
    building = nullptr;
    return made;
  }();
  return *t;
}

Table& rowsForRegistration() { return building ? *building : table(); }

}  // namespace

namespace ZirnCommands {

ZirnRef<ZirnToken> DefaultCommands(std::string_view upperWord) {
  const Row* row = table().find(upperWord);
  if (!row) return {};
  if (row->make) return row->make();
  return ZirnRef<ZirnToken>(new ZirnStandInCommand(row->keyword.data(), row->className));
}

bool IsKeyword(std::string_view upperWord) { return table().find(upperWord) != nullptr; }

void Register(std::string_view className, Factory factory) {
  // No early exit, since several rows may name one class. A class name without a row changes
  // nothing and raises no error.
  for (Row& r : rowsForRegistration().rows)
    if (className == r.className) r.make = factory;
}

void RegisterKeyword(std::string_view keyword, Factory factory) {
  // Call after Register for the same class, which would otherwise overwrite this row's factory.
  for (Row& r : rowsForRegistration().rows)
    if (keyword == r.keyword) r.make = factory;
}

std::string ClassNameOf(std::string_view keyword) {
  const Row* row = table().find(keyword);
  return row ? row->className : "";
}

int RowCount() { return int(table().rows.size()); }

std::vector<std::string> StandInKeywords() {
  std::vector<std::string> out;
  for (const Row& r : table().rows)
    if (!r.make) out.emplace_back(r.keyword);
  return out;
}

}  // namespace ZirnCommands
