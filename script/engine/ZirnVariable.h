#pragma once
// Script variables: named cells of a context's store, optionally linked to a global cell.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "script/engine/ZirnToken.h"

class ZirnExecutionContext;

class ZirnVariable final : public ZirnToken {
public:
  ZirnVariable(std::string name, ZirnRef<ZirnToken> value);

  ZirnRef<ZirnToken> clone() const override;
  ZirnRef<ZirnToken> dereference() override { return value(); }
  bool toBoolean() const override { return value()->toBoolean(); }
  std::string toString() const override { return value()->toString(); }
  const char* className() const override { return "ZirnVariable"; }

  const std::string& name() const { return _name; }
  // The linked global's value when linked; else the stored value, or a fresh integer 0
  // (not stored) while unset.
  ZirnRef<ZirnToken> value() const {
    if (!_globalized && _value) return _value;
    return linkedOrZero();
  }
  // Nothing changes nothing.
  void setValue(ZirnRef<ZirnToken> token) {
    if (_globalized) return setLinked(std::move(token));
    if (!token) return;
    _value = std::move(token);
    initialized = true;
  }
  void globalize(ZirnRef<ZirnVariable> global) {
    _globalVariable = std::move(global);
    _globalized = true;
  }
  // GLOBAL's and SGLOBAL's binding: a variable assigned before it was bound hands its
  // current value (its own, or the global it was bound to) to the new global first.
  void bindTo(ZirnVariable& global) {
    if (&global == this) return;  // never link a cell to itself
    if (initialized) global.setValue(value());
    globalize(ZirnRef<ZirnVariable>(&global));
  }

  bool initialized { false };
  bool _globalized { false };
  ZirnRef<ZirnVariable> _globalVariable;
  std::string _name;
  ZirnRef<ZirnToken> _value;

private:
  ZirnRef<ZirnToken> linkedOrZero() const;
  void setLinked(ZirnRef<ZirnToken> token);
};

class ZirnVariableStore : public ZirnRefCounted {
public:
  explicit ZirnVariableStore(ZirnExecutionContext* context);

  // Finds or makes the variable of the name (upper-cased). CHATSTR is always handed out
  // holding a string token.
  ZirnVariable* getVariable(std::string_view name);
  // Drops the context, destroys the values of unlinked variables, empties the store.
  void Destructor();
  // Removes a variable (the manager's garbage collection of globals).
  void removeVariable(const std::string& upperName);

  // Back reference to the owning context. Not counted: the context owns the store, and a
  // counted pair would leak whenever a caller forgot the context's Destructor.
  ZirnExecutionContext* context;
  std::unordered_map<std::string, ZirnRef<ZirnVariable>> variables;

  // Changes whenever a variable may have left the store (a clear, a removal); unique among
  // all stores ever made, so a name token may keep a plain pointer to the variable it found
  // for as long as the store it runs in shows the same serial.
  uint64_t serial() const { return serial_; }

private:
  static uint64_t nextSerial();
  uint64_t serial_;
};
