// The event-handler parser: "ON", white space, a name, then the first "{" after it opens the
// body. Everything else outside handlers is skipped a byte at a time.
#include "script/engine/ZirnParser.h"

std::shared_ptr<ZirnEventHandlers> ZirnParser::parseEventHandlers(std::string_view text) {
  ZirnMemory::Scope counted(budget());
  auto table = std::make_shared<ZirnEventHandlers>();
  depth_ = 0;
  script_ = text;
  offset = 0;
  so = 0;
  for (;;) {
    // Outside text.
    uint8_t c = sc(0);
    if (c == 0) break;
    if (isWhiteSpc(c)) {
      ++so;
      continue;
    }
    if (c == ';' || c == '#') {
      skipComment();
      continue;
    }
    if (!(c == 'O' && sc(1) == 'N' && isWhiteSpc(sc(2)))) {
      ++so;
      continue;
    }
    so += 3;
    // Event name.
    std::string name;
    for (;;) {
      c = sc(0);
      if (c == 0) break;
      if (isWhiteSpc(c)) {
        ++so;
      } else if (c == ';' || c == '#') {
        skipComment();
      } else if (!isWordChar(c)) {
        ++so;
      } else {
        int64_t start = so;
        while (isWordChar(sc(0))) ++so;
        name.assign(script_.data() + start, size_t(so - start));
        break;
      }
    }
    // Opening brace.
    for (;;) {
      c = sc(0);
      if (c == 0) break;
      if (c == ';' || c == '#') {
        skipComment();
        if (sc(0) != 0) ++so;
        continue;
      }
      if (c == '{') {
        if (table->HasKey(name)) break;
        std::string_view whole = script_;
        ZirnRef<ZirnTokenList> body = parseAtomList(0);
        script_ = whole;
        std::string upper = name;
        for (char& ch : upper)
          if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
        body->_isOverFlowEvent = upper == "USERMOVE";
        table->Add(name, std::move(body));
        break;
      }
      ++so;
    }
  }
  script_ = {};
  return table;
}
