/*
 * Implements variable cells and the store that finds them by upper-cased name. Reads and writes of
 * a linked cell go on to its global, while an unlinked one uses its own value. The store takes a
 * new serial whenever it drops cells, so pointers remembered under the old one are no longer used.
 */
#include "script/engine/ZirnVariable.h"

#include "platform/base/String.h"

ZirnVariable::ZirnVariable(std::string name, ZirnRef<ZirnToken> value)
    : ZirnToken(-1, ZirnConstants::VariableType, 0), _name(std::move(name)) {
  setValue(std::move(value));
}

ZirnRef<ZirnToken> ZirnVariable::clone() const {
  auto v = zirnMake<ZirnVariable>(_name, nullptr);
  // Fields are copied directly because setValue would mark the copy initialized; the value token
  // and the linked global are shared, not cloned.
  v->_value = _value;
  v->initialized = initialized;
  v->_globalized = _globalized;
  v->_globalVariable = _globalVariable;
  return v;
}

ZirnRef<ZirnToken> ZirnVariable::linkedOrZero() const {
  if (_globalized) return _globalVariable->value();
  if (_value) return _value;
  return zirnMake<IntegerToken>(int64_t(0), int64_t(-1));
}

void ZirnVariable::setLinked(ZirnRef<ZirnToken> token) { _globalVariable->setValue(std::move(token)); }

uint64_t ZirnVariableStore::nextSerial() {
  static uint64_t next = 0;
  return ++next;
}

ZirnVariableStore::ZirnVariableStore(ZirnExecutionContext* ctx) : context(ctx), serial_(nextSerial()) {}

namespace {
std::string upperName(std::string_view name) {
  bool ascii = true;
  for (unsigned char c : name)
    if (c >= 0x80) ascii = false;
  // Only names with bytes beyond ASCII need the library's case mapping.
  if (!ascii) return fw::String::Uppercase(name);
  std::string s(name);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}
}  // namespace

ZirnVariable* ZirnVariableStore::getVariable(std::string_view name) {
  std::string key = upperName(name);
  auto it = variables.find(key);
  if (it == variables.end()) it = variables.emplace(key, zirnMake<ZirnVariable>(key, nullptr)).first;
  ZirnVariable* v = it->second.get();
  if (key == "CHATSTR") {
    ZirnRef<ZirnToken> current = v->value();
    if (current->tokenType() != ZirnConstants::StringType) v->setValue(zirnMake<StringToken>(v->toString(), -1));
  }
  return v;
}

void ZirnVariableStore::Destructor() {
  context = nullptr;
  for (auto& [name, v] : variables)
    if (!v->_globalized) v->value()->Destroy();
  variables.clear();
  serial_ = nextSerial();
}

void ZirnVariableStore::removeVariable(const std::string& upperName) {
  variables.erase(upperName);
  serial_ = nextSerial();
}
