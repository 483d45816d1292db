#pragma once
// How the GDI+ wrappers reach the flat functions: a binder looks a function up by name in
// a library at each call and answers a callable over typed arguments, or nothing when the
// function is missing. The installed binder answers "not supported" and loads nothing;
// tests install one of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

class GdiPlusObject;

// One argument of a flat call. Objects pass as their handle, looked up after the binding.
struct GdiArg {
  enum Kind : uint8_t { Object, Int, Single, UInt, Address, Blocked, IntAt };
  Kind kind = Int;
  bool nil = false;  // an object argument that was not given
  int64_t i = 0;
  float f = 0;
  const void* p = nullptr;
  const GdiPlusObject* obj = nullptr;

  static GdiArg Obj(const GdiPlusObject* o) { return {Object, o == nullptr, 0, 0, nullptr, o}; }
  static GdiArg I(int64_t v) { return {Int, false, v}; }
  static GdiArg F(float v) { return {Single, false, 0, v}; }
  static GdiArg U(uint32_t v) { return {UInt, false, int64_t(v)}; }
  static GdiArg Addr(const void* a) { return {Address, a == nullptr, 0, 0, a}; }
  template <typename C>
  static GdiArg Colour(const C* c) { return {UInt, c == nullptr, c ? int64_t(c->GetValue()) : 0}; }
  // A block built by the list step: its bytes' address is taken at the call.
  static GdiArg Block(const void* block, bool missing = false) { return {Blocked, missing, 0, 0, block}; }
  // A count known only once the list step has run: read from where it lives at the call.
  static GdiArg CountAt(const int64_t* count) { return {IntAt, false, 0, 0, count}; }
  // A native handle read from an object that may be missing.
  static GdiArg HandleOf(bool missing, int64_t handle) { return {Int, missing, handle}; }
};

// An argument as the flat function receives it: a number, a handle or an address.
struct GdiValue {
  GdiArg::Kind kind;
  int64_t i = 0;
  float f = 0;
  void* p = nullptr;
};
using GdiFunction = std::function<int32_t(std::span<GdiValue>)>;

class GdiPlusBinder {
public:
  virtual ~GdiPlusBinder() = default;
  virtual bool IsSupported() = 0;
  // The function, or an empty one when the library lacks it.
  virtual GdiFunction Bind(std::string_view library, std::string_view function) = 0;
};

namespace GdiPlusBinding {
constexpr std::string_view kLibrary = "gdiplus.dll";
// The binder in use; the program's own answers false and binds nothing.
GdiPlusBinder& Current();
bool IsSupported();
// Puts a binder in place (nil: the program's own again); returns the one installed
// before (nil for the program's own).
std::shared_ptr<GdiPlusBinder> Install(std::shared_ptr<GdiPlusBinder> binder);
}  // namespace GdiPlusBinding
