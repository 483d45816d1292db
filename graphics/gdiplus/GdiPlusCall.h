#pragma once
// The one routine every GDI+ wrapper member runs, driven by its row in its class's member
// table: nil tests of the required object arguments (status 2), the support test (17),
// the lists, the entry point bound by name at every call, the call with the object's
// handle first, the status stored and returned.
#include <array>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "graphics/gdiplus/GdiPlusBinder.h"
#include "platform/base/MemoryBlock.h"

// What a member gives back: a status, nothing, or a value whose out location starts at
// the row's start value.
enum class GdiResult : uint8_t { Status, None, Value };

enum GdiFlags : uint8_t {
  kGdiPlain = 0,
  kGdiQuietUnsupported = 1,  // unsupported: nothing is stored (constructors, Flush, destructors)
  kGdiDiscard = 2,           // GDI+'s status is not stored
  kGdiNoSupportTest = 4,     // bound at once, whatever the support test says
  kGdiOnlyWithHandle = 8,    // destructors: nothing happens while the handle is 0
  kGdiShared = 16,           // a shared member: no object, so no handle goes first
  kGdiCreates = 32,          // a creating constructor: the new handle comes back last, none goes first
  kGdiHandleAt = 64,         // the handle goes where the row's h stands (nowhere without one), not first
};

// One row of a member table. args spells the caller's arguments, one letter each:
//   N  a required object (or geometry value), tested before the support test: nil -> 2
//   A  a required object tested after the support test (where GDI+ would read it)
//   o  an optional object, passed as 0 when nil
//   i  an integer, narrowed to 32 bits;  I  a 64-bit integer;  u  a 32-bit unsigned value
//   f  a single;  p  an address (a list, an out location, a structure)
//   r  where a Value row's out location goes when GDI+ takes it before later arguments
//      (the caller passes a placeholder there); without it the location goes last
//   h  where the object's own handle goes in a kGdiHandleAt row (a placeholder too)
struct GdiMember {
  std::string_view member;
  int8_t overload;  // 1 for the first form of a name, 2 for the next, ...
  std::string_view entry;
  std::string_view args;
  GdiResult result = GdiResult::Status;
  int32_t start = 0;
  uint8_t flags = kGdiPlain;
};

inline GdiArg GdiCoordinate(bool nil, int64_t v) { return {GdiArg::Int, nil, v}; }
inline GdiArg GdiCoordinate(bool nil, float v) { return {GdiArg::Single, nil, 0, v}; }

// Row makers for the tables: a status member, a value getter, a constructor (records 17
// where unsupported), a quiet one (records nothing), a destructor.
constexpr GdiMember St(std::string_view m, std::string_view e, std::string_view a = "", int8_t o = 1) {
  return {m, o, e, a};
}
constexpr GdiMember Val(std::string_view m, std::string_view e, std::string_view a = "", int32_t start = 0,
                        int8_t o = 1) {
  return {m, o, e, a, GdiResult::Value, start};
}
constexpr GdiMember Ctor(std::string_view e, std::string_view a = "", int8_t o = 1) {
  return {"Constructor", o, e, a, GdiResult::None, 0, kGdiCreates};
}
constexpr GdiMember QuietCtor(std::string_view e, std::string_view a = "", int8_t o = 1) {
  return {"Constructor", o, e, a, GdiResult::None, 0, uint8_t(kGdiQuietUnsupported | kGdiCreates)};
}
constexpr GdiMember Dtor(std::string_view e, int8_t o = 1) {
  return {"Destructor", o, e, "", GdiResult::None, 0, uint8_t(kGdiQuietUnsupported | kGdiOnlyWithHandle | kGdiDiscard)};
}

// A table's row by name and overload, found while compiling.
template <size_t N>
consteval const GdiMember& GdiRow(const GdiMember (&table)[N], std::string_view member, int overload = 1) {
  for (const auto& r : table)
    if (r.member == member && r.overload == overload) return r;
  throw "no such member";
}

// The coordinates of a point or rectangle that may be missing, for the flat functions
// that take them one by one: a missing one answers 2 at its first coordinate.
template <typename P>
std::array<GdiArg, 2> GdiPointArgs(const P& point) {
  using V = decltype(point.X());
  const bool nil = point.IsNil();
  return {GdiCoordinate(nil, nil ? V(0) : point.X()), GdiCoordinate(false, nil ? V(0) : point.Y())};
}
template <typename R>
std::array<GdiArg, 4> GdiRectArgs(const R& rect) {
  using V = decltype(rect.X());
  const bool nil = rect.IsNil();
  return {GdiCoordinate(nil, nil ? V(0) : rect.X()), GdiCoordinate(false, nil ? V(0) : rect.Y()),
          GdiCoordinate(false, nil ? V(0) : rect.Width()), GdiCoordinate(false, nil ? V(0) : rect.Height())};
}

// The very block of a geometry value, for GDI+ to read or fill in place; nil for a missing one.
template <typename V>
fw::MemoryBlock GdiBlockOf(const V& value) {
  return value.IsNil() ? fw::MemoryBlock() : value.Operator_Convert();
}

// The root of the binding: no fields.
class GdiPlusBase {
public:
  virtual ~GdiPlusBase() = default;
  // Asked of the installed binder at every read; false on this platform.
  static bool IsGdiPlusSupported() { return GdiPlusBinding::IsSupported(); }
  static int64_t Alloc(int64_t size);
  static void Free(int64_t address);
  // Module switch of the picture model's effects; nothing sets it.
  static inline bool mStartupCalled = false;
};

// A wrapper of one native object: its handle and the status of its last operation.
class GdiPlusObject : public GdiPlusBase {
public:
  virtual int64_t Handle() const { return mHandle; }
  // The last status, reset to 0 by reading it.
  int32_t GetLastStatus() {
    int32_t s = mLastResult;
    mLastResult = 0;
    return s;
  }
  // Runs the member of row with arguments made from its letters, the one at nilArg
  // (0-based; -1 none) missing: how the member tables are checked as a whole.
  int32_t InvokeRow(const GdiMember& row, int nilArg, int64_t* out);

protected:
  GdiPlusObject() = default;
  GdiPlusObject(int64_t handle, int32_t status) : mHandle(handle), mLastResult(status) {}
  // The call routine. out: the value location of a Value row (set to its start first);
  // lists: run after the support test, before the binding; a status other than 0 ends
  // the call with it stored.
  int32_t Call(const GdiMember& row, std::initializer_list<GdiArg> args, int64_t* out = nullptr,
               int32_t (*lists)(void*) = nullptr, void* listsData = nullptr);
  int32_t Call(const GdiMember& row, std::span<const GdiArg> args, int64_t* out, int32_t (*lists)(void*),
               void* listsData);
  // A shared member's call: the same routine on an object of its own, whose status is
  // the answer and is kept nowhere.
  static int32_t CallShared(const GdiMember& row, std::initializer_list<GdiArg> args);
  // A call whose lists build (build(): 0 or status 2) after the support test.
  template <typename F>
  int32_t CallListed(const GdiMember& row, std::initializer_list<GdiArg> args, F&& build, int64_t* out = nullptr) {
    using B = std::remove_reference_t<F>;
    return Call(row, args, out, [](void* d) -> int32_t { return (*static_cast<B*>(d))(); }, &build);
  }
  template <typename T>
  T Value(const GdiMember& row, std::initializer_list<GdiArg> args) {
    int64_t out = 0;
    Call(row, args, &out);
    if constexpr (std::is_same_v<T, float>) {
      float f;
      __builtin_memcpy(&f, &out, sizeof f);
      return f;
    } else {
      return T(int32_t(out));
    }
  }

  int64_t mHandle = 0;
  int32_t mLastResult = 0;
};

namespace GdiPlus {
// An error a caller's callback object raised inside GDI+, held while GDI+ unwinds its own
// frames and raised once the flat call has returned.
void HoldError(std::exception_ptr error);
bool ErrorHeld();
void RaiseHeld();

// Sets a class-wide callback slot for one call and puts back what it held on every exit,
// so that neither an error nor a nested call leaves a stale route behind.
template <typename T>
class SlotGuard {
public:
  SlotGuard(T& slot, T value) : slot_(slot), saved_(std::move(slot)) { slot_ = std::move(value); }
  ~SlotGuard() { slot_ = std::move(saved_); }
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

private:
  T& slot_;
  T saved_;
};

// The function-not-found error a missing entry point raises.
[[noreturn]] void RaiseNotFound(std::string_view function, std::string_view library = GdiPlusBinding::kLibrary);
// Binds function now (no support test): for the members that bind at once, and the few
// calls into a library beside GDI+.
GdiFunction BindNow(std::string_view function, std::string_view library = GdiPlusBinding::kLibrary);
}  // namespace GdiPlus
