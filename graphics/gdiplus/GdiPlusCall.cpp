/*
 * Turns one row of a member table and its typed arguments into a call of a GDI+ function bound by
 * name. The checks come first, then the optional list step, then the binding, and last the values
 * are laid out in the order the flat function takes them. An error held during a callback lives in
 * a slot of its own, apart from the status kept in each wrapper object. InvokeRow feeds the same
 * routine with arguments made up from the letters of the row.
 */
#include "graphics/gdiplus/GdiPlusCall.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/MemoryBlock.h"

namespace GdiPlus {
namespace {
// One slot per thread, so an error held by a callback is raised on the thread that ran it and
// cannot surface in a call on another.
thread_local std::exception_ptr gHeld;
}
void HoldError(std::exception_ptr error) { gHeld = std::move(error); }
bool ErrorHeld() { return gHeld != nullptr; }
void RaiseHeld() {
  // The exchange empties the slot before the throw; otherwise the next call that looks for a held
  // error would raise this one again.
  if (gHeld) std::rethrow_exception(std::exchange(gHeld, nullptr));
}

void RaiseNotFound(std::string_view function, std::string_view library) {
  throw fw::FunctionNotFoundException("Function \"" + std::string(function) + "\" not found in \"" +
                                      std::string(library) + "\"");
}
GdiFunction BindNow(std::string_view function, std::string_view library) {
  GdiFunction fn = GdiPlusBinding::Current().Bind(library, function);
  // With no binder installed, Bind answers an empty function, so a caller that skips the support
  // test ends here with an exception, not with status 17.
  if (!fn) RaiseNotFound(function, library);
  return fn;
}
}  // namespace GdiPlus

int64_t GdiPlusBase::Alloc(int64_t size) {
  if (!IsGdiPlusSupported()) return 0;
  GdiValue v[] = {{GdiArg::Int, size}};
  return GdiPlus::BindNow("GdipAlloc")(v);
}

void GdiPlusBase::Free(int64_t address) {
  if (!IsGdiPlusSupported()) return;
  GdiValue v[] = {{GdiArg::Int, address}};
  GdiPlus::BindNow("GdipFree")(v);
}

int32_t GdiPlusObject::Call(const GdiMember& row, std::initializer_list<GdiArg> args, int64_t* out,
                            int32_t (*lists)(void*), void* listsData) {
  return Call(row, std::span<const GdiArg>(args.begin(), args.size()), out, lists, listsData);
}

int32_t GdiPlusObject::Call(const GdiMember& row, std::span<const GdiArg> args, int64_t* out,
                            int32_t (*lists)(void*), void* listsData) {
  const bool quiet = row.flags & kGdiQuietUnsupported;
  // Set ahead of all the checks, so a getter stopped by one of them still reads the row's start
  // value.
  if (out) *out = row.start;
  // 1. Required arguments.
  for (size_t k = 0; k < args.size() && k < row.args.size(); ++k)
    if (row.args[k] == 'N' && args[k].nil) return mLastResult = 2;
  // 2. Support.
  if (!(row.flags & kGdiNoSupportTest) && !IsGdiPlusSupported()) {
    // The caller gets 17, but the stored status keeps what it held.
    if (quiet) return 17;
    return mLastResult = 17;
  }
  if ((row.flags & kGdiOnlyWithHandle) && mHandle == 0) return 0;
  for (size_t k = 0; k < args.size() && k < row.args.size(); ++k)
    if (row.args[k] == 'A' && args[k].nil) return mLastResult = 2;
  // 3. Lists.
  if (lists)
    if (int32_t s = lists(listsData); s != 0) return mLastResult = s;
  // 4. Binding, at every call.
  GdiFunction fn = GdiPlus::BindNow(row.entry);
  // 5. The call: handle first (not for a creating constructor, which has none yet),
  // objects by their handle, the out location last.
  GdiValue buffer[24];
  std::vector<GdiValue> more;
  // An upper bound: own handle, arguments, out location. With an out location, 22 arguments make
  // 24 and fit the buffer; 23 make 25 and go to the vector. The number really passed is k.
  const size_t n = 1 + args.size() + (out ? 1 : 0);
  GdiValue* v = buffer;
  if (n > std::size(buffer)) {
    more.resize(n);
    v = more.data();
  }
  size_t k = 0;
  bool outPlaced = false;
  if (!(row.flags & (kGdiShared | kGdiCreates | kGdiHandleAt))) v[k++] = {GdiArg::Int, mHandle};
  for (size_t j = 0; j < args.size(); ++j) {
    const GdiArg& a = args[j];
    const char letter = j < row.args.size() ? row.args[j] : 0;
    // The placeholder argument is dropped and the out location takes its position; outPlaced keeps
    // it from being added a second time at the end.
    if (letter == 'r' && out) {
      v[k++] = {GdiArg::Address, 0, 0, out};
      outPlaced = true;
      continue;
    }
    if (letter == 'h') {
      v[k++] = {GdiArg::Int, mHandle};
      continue;
    }
    const bool wide = letter == 'I';
    switch (a.kind) {
      case GdiArg::Object: v[k++] = {GdiArg::Int, a.obj ? a.obj->Handle() : 0}; break;
      case GdiArg::Int: v[k++] = {GdiArg::Int, wide ? a.i : int64_t(int32_t(a.i))}; break;
      case GdiArg::UInt: v[k++] = {GdiArg::UInt, int64_t(uint32_t(a.i))}; break;
      case GdiArg::Single: v[k++] = {GdiArg::Single, 0, a.f}; break;
      case GdiArg::Address: v[k++] = {GdiArg::Address, 0, 0, const_cast<void*>(a.p)}; break;
      // Read here and not when the arguments were made, because the list step writes the count in
      // between.
      case GdiArg::IntAt: v[k++] = {GdiArg::Int, int64_t(int32_t(*static_cast<const int64_t*>(a.p)))}; break;
      case GdiArg::Blocked: {
        auto* block = static_cast<fw::MemoryBlock*>(const_cast<void*>(a.p));
        // The address is taken this late because the list step may have put a new block into the
        // variable; an earlier address would belong to the old one.
        v[k++] = {GdiArg::Address, 0, 0, block->IsNil() ? nullptr : block->Data()};
        break;
      }
    }
  }
  if (out && !outPlaced) v[k++] = {GdiArg::Address, 0, 0, out};
  int32_t status = fn(std::span<GdiValue>(v, k));
  // 6. The status.
  if (!(row.flags & kGdiDiscard)) mLastResult = status;
  return status;
}

namespace {
// A stand-in object whose handle the generic runs pass.
class AnyObject final : public GdiPlusObject {
public:
  AnyObject() : GdiPlusObject(0x51, 0) {}
  using GdiPlusObject::Call;
};
}  // namespace

int32_t GdiPlusObject::CallShared(const GdiMember& row, std::initializer_list<GdiArg> args) {
  AnyObject none;
  return static_cast<GdiPlusObject&>(none).Call(row, args);
}

int32_t GdiPlusObject::InvokeRow(const GdiMember& row, int nilArg, int64_t* out) {
  static const AnyObject any;
  static int64_t scratch[64];
  std::vector<GdiArg> args;
  for (size_t k = 0; k < row.args.size(); ++k) {
    const bool nil = int(k) == nilArg;
    switch (row.args[k]) {
      case 'N':
      case 'A':
      case 'o': args.push_back(GdiArg::Obj(nil ? nullptr : &any)); break;
      case 'i':
      case 'I':
      case 'h':
      case 'r': args.push_back(GdiArg::I(0)); break;
      case 'u': args.push_back(GdiArg::U(0)); break;
      case 'f': args.push_back(GdiArg::F(0)); break;
      default: args.push_back(GdiArg::Addr(nil ? nullptr : scratch)); break;
    }
  }
  int64_t local = 0;
  // A Value row needs an out location to be called correctly, so a local one serves when the
  // caller gave none.
  return Call(row, std::span<const GdiArg>(args), row.result == GdiResult::Value ? (out ? out : &local) : nullptr,
              nullptr, nullptr);
}
