/*
 * Wraps GDI+ images, bitmaps, metafiles, image attributes, matrices, regions and effects. A
 * typical method looks up a row by name and number in a member table, lists its arguments, and
 * hands both to Call, CallListed or CallShared, getting a status back where 0 means success.
 * Checks and conversions that must wait until GDI+ is there sit in a step that runs after the
 * arguments are listed and before GDI+ is asked; a non-zero status from it refuses the call. The
 * list therefore holds addresses of local blocks the step fills later, and outputs are copied to
 * the caller afterwards.
 */
#include "graphics/gdiplus/GdiPlusImaging.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Exceptions.h"

namespace {
// A caller's block GDI+ writes size bytes into: more than it holds is refused.
struct FillStep {
  // The block stays the caller's; the step only looks at it, so it must outlive the call.
  fw::MemoryBlock* block;
  int64_t size;
  const char* what;
  int32_t operator()() const {
    // The missing block is looked at before the size, so a nil block with a bad size throws
    // instead of returning status 2.
    if (!block || block->IsNil()) throw fw::NilObjectException(what);
    // With a 100-byte block, size 100 passes, while 101 and -1 both give 2. The last bound keeps
    // the size inside a signed 32-bit integer, whatever the block holds.
    return size < 0 || size > block->Size() || size > 0x7FFFFFFF ? 2 : 0;
  }
};
}  // namespace

int32_t GdiPlusImage::GetPalette(fw::MemoryBlock* palette, int64_t size) {
  return CallListed(GdiRow(kImageMembers, "GetPalette"), {GdiArg::Block(palette), GdiArg::I(size)},
                    FillStep{palette, size, "No palette block"});
}

// The id names the property and size is the room offered in buffer. FillStep checks that room
// before GDI+ writes, so the argument list can name the buffer without testing it first.
int32_t GdiPlusImage::GetPropertyItem(uint32_t id, int64_t size, fw::MemoryBlock* buffer) {
  return CallListed(GdiRow(kImageMembers, "GetPropertyItem"), {GdiArg::U(id), GdiArg::I(size), GdiArg::Block(buffer)},
                    FillStep{buffer, size, "No property item buffer"});
}

std::shared_ptr<GdiPlusBitmap> GdiPlusBitmap::Clone(int64_t x, int64_t y, int64_t width, int64_t height,
                                                    int32_t format) {
  // GDI+ writes the new bitmap's handle here. It is wrapped only when the status is 0, so a failed
  // copy gives nullptr and not an object around handle 0.
  int64_t handle = 0;
  int32_t s = Call(GdiRow(kImageMembers, "Clone"), {GdiArg::I(x), GdiArg::I(y), GdiArg::I(width), GdiArg::I(height),
                                                    GdiArg::I(format), GdiArg::I(0), GdiArg::Addr(&handle)});
  if (s != 0) return nullptr;
  return std::shared_ptr<GdiPlusBitmap>(new GdiPlusBitmap(handle, s));
}

// A null colour is answered with status 2 before GDI+ is involved, and that status is also kept in
// mLastResult.
int32_t GdiPlusBitmap::GetPixel(int64_t x, int64_t y, GdiPlusColor* colour) {
  if (!colour) return mLastResult = 2;
  // The colour takes what GDI+ left, whatever its status; where GDI+ is not asked it keeps its own.
  int64_t argb = 0;
  // Set by the step, which runs just before the native call. It tells a call that reached GDI+ and
  // failed from one that never got there, which the status alone cannot do.
  bool asked = false;
  const int32_t s = CallListed(GdiRow(kImageMembers, "GetPixel"), {GdiArg::I(x), GdiArg::I(y)}, [&] {
    asked = true;
    return 0;
  }, &argb);
  // GDI+ delivers the pixel through the 64-bit argb; the colour takes the low 32 bits. If the call
  // was made but wrote nothing, argb is still 0 and the colour is set to 0.
  if (asked) colour->SetValue(uint32_t(argb));
  return s;
}

int32_t GdiPlusBitmap::ApplyEffect(const GdiPlusEffect* effect, const GdiPlusRect* area) {
  const GdiMember& row = GdiRow(kImageMembers, "ApplyEffect");
  // An absent area becomes a nil block, and the IsNil flag in the list below is read while the
  // list is built, so this block must be ready before CallListed. The wide names elsewhere can
  // wait, because only their address is listed.
  fw::MemoryBlock a = area ? GdiBlockOf(*area) : fw::MemoryBlock();
  return CallListed(row, {GdiArg::I(effect ? effect->RawHandle() : 0), GdiArg::Block(&a, a.IsNil())}, [&]() -> int32_t {
    // The handle 0 listed for a null effect is not used: this throws first. Binding the entry
    // point beforehand means that a failure to bind shows up ahead of the missing effect.
    if (!effect) {
      GdiPlus::BindNow(row.entry);
      throw fw::NilObjectException("No effect to apply");
    }
    return 0;
  });
}

namespace {
// The wide copy of a name, made only once GDI+ is there.
struct NameStep {
  // Both members are references, so the name and the block have to live until CallListed returns.
  // The block must be the same one whose address is in the argument list, or GDI+ would be given
  // an empty name.
  const std::string& text;
  fw::MemoryBlock& wide;
  int32_t operator()() const {
    wide = GdiList::WideCopy(text);
    return 0;
  }
};
// Turns a rectangle into the block Record wants. A nil rectangle is mapped to a nil block without
// converting it, which leaves the error to Record, to be raised once the entry point is bound.
template <typename R>
fw::MemoryBlock FrameOf(const R& frame) {
  return frame.IsNil() ? fw::MemoryBlock() : frame.Operator_Convert();
}
}  // namespace

void GdiPlusBitmap::OpenNative(const std::string& path) {
  // The path is UTF-8: GDI+ gets it decoded, not byte by byte.
  fw::MemoryBlock wide;
  // GDI+ writes the new handle straight into mHandle. Row 4 opens the file without colour
  // management; the constructor below uses row 10 for the same arguments with it.
  CallListed(GdiRow(kImageMembers, "Constructor", 4), {GdiArg::Block(&wide), GdiArg::Addr(&mHandle)},
             NameStep{path, wide});
}

// Loads a bitmap resource by name from the module given by instance. The name goes through the
// same wide copy as a path.
GdiPlusBitmap::GdiPlusBitmap(int64_t instance, const std::string& name) {
  fw::MemoryBlock wide;
  CallListed(GdiRow(kImageMembers, "Constructor", 9), {GdiArg::I(instance), GdiArg::Block(&wide), GdiArg::Addr(&mHandle)},
             NameStep{name, wide});
}

// Both branches end with mHandle filled by GDI+; only the table row differs.
GdiPlusBitmap::GdiPlusBitmap(const std::string& path, bool useColourManagement) {
  if (!useColourManagement) {
    OpenNative(path);
    return;
  }
  fw::MemoryBlock wide;
  CallListed(GdiRow(kImageMembers, "Constructor", 10), {GdiArg::Block(&wide), GdiArg::Addr(&mHandle)},
             NameStep{path, wide});
}

// The constructor does not pass on the status from CallListed, so a non-null pointer alone does
// not say that the file was loaded. Clone differs: it gives nullptr on failure.
std::shared_ptr<GdiPlusImage> GdiPlusBitmap::FromFile(const std::string& path, bool useColourManagement) {
  return std::make_shared<GdiPlusBitmap>(path, useColourManagement);
}

// Both handles travel in one HBitmap, and that type selects the constructor.
std::shared_ptr<GdiPlusBitmap> GdiPlusBitmap::FromHBITMAP(int64_t bitmap, int64_t palette) {
  return std::make_shared<GdiPlusBitmap>(HBitmap{bitmap, palette});
}

std::shared_ptr<GdiPlusBitmap> GdiPlusBitmap::FromResource(int64_t instance, const std::string& name) {
  return std::make_shared<GdiPlusBitmap>(instance, name);
}

GdiPlusImage::GdiPlusImage(const std::string& path, bool useColourManagement) {
  fw::MemoryBlock wide;
  // Rows 5 and 6 take the same two arguments, so the choice of row is all that colour management
  // changes. The numbers must agree with the rows of this name in kImageMembers, which images and
  // bitmaps share.
  CallListed(useColourManagement ? GdiRow(kImageMembers, "Constructor", 6) : GdiRow(kImageMembers, "Constructor", 5),
             {GdiArg::Block(&wide), GdiArg::Addr(&mHandle)}, NameStep{path, wide});
}

std::shared_ptr<GdiPlusImage> GdiPlusImage::FromFile(const std::string& path, bool useColourManagement) {
  return std::make_shared<GdiPlusImage>(path, useColourManagement);
}

std::shared_ptr<GdiPlusImage> GdiPlusImage::Clone() {
  int64_t handle = 0;
  // Row 2 is the whole-image copy; the first Clone row in the same table is the bitmap copy that
  // takes an area and a format.
  if (Call(GdiRow(kImageMembers, "Clone", 2), {GdiArg::Addr(&handle)}) != 0) return nullptr;
  return std::shared_ptr<GdiPlusImage>(new GdiPlusImage(handle, mLastResult));
}

// Reads all property items into one block and then splits off the fixed-size records at its front.
// The two numbers are those GetPropertySize reports, so a caller asks for them first.
int32_t GdiPlusImage::GetAllPropertyItems(int64_t totalBufferSize, int64_t numProperties,
                                          std::vector<GdiPlus::PropertyItem>& items) {
  constexpr int64_t kRecord = int64_t(GdiPlus::PropertyItem::Size);
  fw::MemoryBlock block;
  auto step = [&]() -> int32_t {
    // The size goes to GDI+ as an unsigned 32-bit number, so anything that would not fit is
    // refused here.
    if (totalBufferSize < 0 || totalBufferSize > 0xFFFFFFFFll) return 2;
    if (int32_t s = GdiList::CheckCount(numProperties)) return s;
    // The block takes the larger of the two sizes, because the loop below reads numProperties
    // whole records. If a caller gave 3 items but a total of only 10 bytes, the block would still
    // be 3 * kRecord bytes long and the loop would stay inside it.
    block = fw::MemoryBlock(std::max(totalBufferSize, numProperties * kRecord));
    return 0;
  };
  const int32_t s = CallListed(GdiRow(kImageMembers, "GetAllPropertyItems"),
                               {GdiArg::U(uint32_t(totalBufferSize)), GdiArg::U(uint32_t(numProperties)), GdiArg::Block(&block)},
                               step);
  if (s != 0) return s;
  // Reached only with status 0, so a refused or failed call leaves the caller's items as they
  // were.
  items.clear();
  for (int64_t k = 0; k < numProperties; ++k) {
    GdiPlus::PropertyItem item;
    std::memcpy(item.bytes.data(), block.Data() + k * kRecord, size_t(kRecord));
    items.push_back(item);
  }
  return s;
}

int32_t GdiPlusImage::GetBounds(GdiPlusRectF& rect, int32_t& unit) {
  // Nothing is copied back to rect here: it gets its bounds only through the block GdiBlockOf
  // returns. Replacing that block with a separate copy would lose the result.
  fw::MemoryBlock block = GdiBlockOf(rect);
  return Call(GdiRow(kImageMembers, "GetBounds"), {GdiArg::Block(&block, block.IsNil()), GdiArg::Addr(&unit)});
}

int32_t GdiPlusImage::GetEncoderParameterList(const GdiPlus::CLSID& encoder, int64_t size,
                                              GdiPlusEncoderParameters* buffer) {
  // The result reaches the caller only through this block, as no copy back follows. A null buffer
  // gives a nil block, flagged as missing in the list.
  fw::MemoryBlock block = buffer ? buffer->Operator_Convert() : fw::MemoryBlock();
  // GDI+ fills size bytes of the list's block: more than it holds is refused.
  auto step = [&]() -> int32_t { return size < 0 || size > block.Size() || size > 0xFFFFFFFFll ? 2 : 0; };
  // The cast to 32 bits happens while the list is built, before step runs. A size of 0x100000010
  // would be listed as 16, so step tests the full 64-bit value and refuses it before GDI+ sees the
  // shortened one.
  return CallListed(GdiRow(kImageMembers, "GetEncoderParameterList"),
                    {GdiArg::Addr(encoder.bytes.data()), GdiArg::U(uint32_t(size)), GdiArg::Block(&block, !buffer)}, step);
}

// Unlike GetPropertyIdList, this fills the caller's list in place, so the list must already hold
// count entries.
int32_t GdiPlusImage::GetFrameDimensionsList(std::vector<GdiPlus::CLSID>& dimensions, int64_t count) {
  constexpr int64_t kRecord = int64_t(GdiPlus::CLSID::Size);
  fw::MemoryBlock block;
  auto step = [&]() -> int32_t {
    if (int32_t s = GdiList::CheckCount(count)) return s;
    // Compares the list's length with count before the block is made; the copy loop further down
    // writes by index and does not grow the list.
    GdiList::CheckArray(&dimensions, int64_t(dimensions.size()), count);
    block = fw::MemoryBlock(count * kRecord);
    return 0;
  };
  const int32_t s = CallListed(GdiRow(kImageMembers, "GetFrameDimensionsList"),
                               {GdiArg::Block(&block), GdiArg::U(uint32_t(count))}, step);
  if (s != 0) return s;
  // Entries beyond count keep their old values, and a failed call changes none of them.
  for (int64_t k = 0; k < count; ++k)
    std::memcpy(dimensions[size_t(k)].bytes.data(), block.Data() + k * kRecord, size_t(kRecord));
  return s;
}

int32_t GdiPlusImage::GetPhysicalDimension(GdiPlusSizeF& size) {
  // GDI+ writes into these locals, as size is set through its setters and offers no address to
  // pass. They start at 0, so a call that fails without writing sets size to 0 by 0.
  float width = 0, height = 0;
  bool called = false;
  const int32_t s = CallListed(GdiRow(kImageMembers, "GetPhysicalDimension"),
                               {{GdiArg::Address, size.IsNil(), 0, 0, &width}, GdiArg::Addr(&height)}, [&] {
                                 called = true;
                                 return 0;
                               });
  // Without this, a call that never reached GDI+ would overwrite the caller's size with zeros.
  if (!called) return s;
  size.SetWidth(width);
  size.SetHeight(height);
  return s;
}

int32_t GdiPlusImage::GetPropertyIdList(int64_t numProperties, std::vector<uint32_t>& list) {
  fw::MemoryBlock block;
  auto step = [&]() -> int32_t {
    if (int32_t s = GdiList::CheckCount(numProperties)) return s;
    // An id takes 4 bytes: 3 ids need 12, and the last is read at offset 8.
    block = fw::MemoryBlock(numProperties * 4);
    return 0;
  };
  const int32_t s = CallListed(GdiRow(kImageMembers, "GetPropertyIdList"),
                               {GdiArg::U(uint32_t(numProperties)), GdiArg::Block(&block)}, step);
  if (s != 0) return s;
  // The old contents go only after success, and the list then holds exactly numProperties ids,
  // whatever its length before.
  list.clear();
  for (int64_t k = 0; k < numProperties; ++k) list.push_back(block.UInt32Value(k * 4));
  return s;
}

int32_t GdiPlusImage::GetPropertySize(int64_t& totalBufferSize, int64_t& numProperties) {
  // GDI+ writes two 32-bit counts: the caller's variables take them whole, once GDI+ had them.
  uint32_t total = 0, number = 0;
  bool called = false;
  const int32_t s = CallListed(GdiRow(kImageMembers, "GetPropertySize"), {GdiArg::Addr(&total), GdiArg::Addr(&number)},
                               [&] {
                                 called = true;
                                 return 0;
                               });
  if (called) {
    // Widening from unsigned keeps large counts positive: 0xFFFFFFFF arrives as 4294967295, not
    // -1. The values are taken even when the status is an error, provided the call was made.
    totalBufferSize = total;
    numProperties = number;
  }
  return s;
}

// Makes a thumbnail, letting aborter stop the work. GDI+ is given a null data pointer; the
// callback finds the aborter and its data in two shared slots instead, since a std::any cannot
// travel through a plain C callback argument.
std::shared_ptr<GdiPlusImage> GdiPlusImage::GetThumbnailImage(int64_t width, int64_t height, ImageAborter* aborter,
                                                              const std::any& callbackData) {
  int64_t handle = 0;
  int32_t s;
  if (aborter) {
    // Both guards must stay alive across the Call, because PrivateImageAbort reads the slots while
    // GDI+ is drawing. The block around them ends their hold before any held error is raised.
    GdiPlus::SlotGuard<std::any> data(mStupidCallbackDataHack, callbackData);
    GdiPlus::SlotGuard<ImageAborter*> route(mCurrentImageAbortCallback, aborter);
    s = Call(GdiRow(kImageMembers, "GetThumbnailImage"),
             {GdiArg::U(uint32_t(width)), GdiArg::U(uint32_t(height)), GdiArg::Addr(&handle),
              GdiArg::Addr(reinterpret_cast<void*>(&PrivateImageAbort)), GdiArg::Addr(nullptr)});
  } else {
    s = Call(GdiRow(kImageMembers, "GetThumbnailImage"), {GdiArg::U(uint32_t(width)), GdiArg::U(uint32_t(height)),
                                                          GdiArg::Addr(&handle), GdiArg::Addr(nullptr), GdiArg::Addr(nullptr)});
  }
  // Raises an exception the callback stored during the call. It comes before the status test, so
  // the caller gets the aborter's own error and not just a nullptr.
  GdiPlus::RaiseHeld();
  if (s != 0) return nullptr;
  return std::shared_ptr<GdiPlusImage>(new GdiPlusImage(handle, mLastResult));
}

// Called by GDI+ during GetThumbnailImage; 1 asks it to stop and 0 to go on. Once an error is
// held, the aborter is not asked again, so the first exception is the one that gets reported.
int32_t GdiPlusImage::PrivateImageAbort(void*) {
  if (GdiPlus::ErrorHeld() || !mCurrentImageAbortCallback) return 0;
  try {
    return mCurrentImageAbortCallback->ImageAbort(mStupidCallbackDataHack) ? 1 : 0;
  } catch (...) {
    // A C++ exception must not unwind through GDI+'s own frames, so it is parked here until
    // RaiseHeld runs on our side of the call.
    GdiPlus::HoldError(std::current_exception());
    return 0;  // GDI+ goes on; the error passes on once it returns
  }
}

namespace {
// The parameters' block, which GDI+ reads: a missing one is an error once GDI+ is there.
struct ParametersStep {
  // The table row's entry name, needed so that the entry point can be bound before the error is
  // thrown.
  std::string_view entry;
  const GdiPlusEncoderParameters* parameters;
  int32_t operator()() const {
    if (!parameters) {
      GdiPlus::BindNow(entry);
      throw fw::NilObjectException("No encoder parameters");
    }
    return 0;
  }
};
}  // namespace

int32_t GdiPlusImage::Save(const std::string& file, const GdiPlus::CLSID& encoder,
                           const GdiPlusEncoderParameters* parameters) {
  // Held as a reference because the step needs row.entry as well as the call.
  const GdiMember& row = GdiRow(kImageMembers, "Save");
  fw::MemoryBlock wide;
  // Made early, as it depends on nothing the step does. With no parameters it stays nil, and the
  // step throws before GDI+ could be handed it.
  fw::MemoryBlock block = parameters ? parameters->Operator_Convert() : fw::MemoryBlock();
  return CallListed(row, {GdiArg::Block(&wide), GdiArg::Addr(encoder.bytes.data()), GdiArg::Block(&block)}, [&] {
    // The parameters are checked before the name is converted, so when they are missing that error
    // comes first and no wide copy is made.
    ParametersStep{row.entry, parameters}();
    return NameStep{file, wide}();
  });
}

int32_t GdiPlusImage::SaveAdd(const GdiPlusEncoderParameters* parameters) {
  const GdiMember& row = GdiRow(kImageMembers, "SaveAdd");
  fw::MemoryBlock block = parameters ? parameters->Operator_Convert() : fw::MemoryBlock();
  return CallListed(row, {GdiArg::Block(&block)}, ParametersStep{row.entry, parameters});
}

int32_t GdiPlusImage::SaveAdd(const GdiPlusImage* image, const GdiPlusEncoderParameters* parameters) {
  // Row 2 adds a separate image as the next frame, where the first SaveAdd row works from this
  // image alone.
  const GdiMember& row = GdiRow(kImageMembers, "SaveAdd", 2);
  fw::MemoryBlock block = parameters ? parameters->Operator_Convert() : fw::MemoryBlock();
  return CallListed(row, {GdiArg::Obj(image), GdiArg::Block(&block)}, ParametersStep{row.entry, parameters});
}

GdiPlusMetaFile::GdiPlusMetaFile(const std::string& file) {
  fw::MemoryBlock wide;
  CallListed(GdiRow(kMetafileMembers, "Constructor", 6), {GdiArg::Block(&wide), GdiArg::Addr(&mHandle)},
             NameStep{file, wide});
}

GdiPlusMetaFile::GdiPlusMetaFile(int64_t emf, bool deleteEmf) {
  // The flag goes over as 1 or 0. When it is set, GDI+ deletes the emf handle along with the
  // metafile, so the caller must not delete it too.
  Call(GdiRow(kMetafileMembers, "Constructor", 1), {GdiArg::I(emf), GdiArg::I(deleteEmf ? 1 : 0), GdiArg::Addr(&mHandle)});
}

GdiPlusMetaFile::GdiPlusMetaFile(int64_t wmf, const Metafile::WmfPlaceableFileHeader& header, bool deleteWmf) {
  // GDI+ takes the delete flag ahead of the placeable header, the reverse of this constructor's
  // parameters. Keep the list in GDI+'s order.
  Call(GdiRow(kMetafileMembers, "Constructor", 5),
       {GdiArg::I(wmf), GdiArg::I(deleteWmf ? 1 : 0), GdiArg::Addr(header.bytes.data()), GdiArg::Addr(&mHandle)});
}

GdiPlusMetaFile::GdiPlusMetaFile(const std::string& file, const Metafile::WmfPlaceableFileHeader& header) {
  fw::MemoryBlock wide;
  CallListed(GdiRow(kMetafileMembers, "Constructor", 10),
             {GdiArg::Block(&wide), GdiArg::Addr(header.bytes.data()), GdiArg::Addr(&mHandle)}, NameStep{file, wide});
}

// Does the work of the six recording constructors. A null file means there is no name argument at
// all, and framed says whether the caller supplied a frame, so that a nil frame can be told from
// none being wanted.
void GdiPlusMetaFile::Record(const GdiMember& row, const std::string* file, int64_t dc, int64_t type, bool framed,
                             const fw::MemoryBlock& frame, int64_t unit, const std::string& description) {
  fw::MemoryBlock name, text;
  // With framed false this stays nil, and GDI+ gets no frame whatever was passed in.
  fw::MemoryBlock box = framed ? frame : fw::MemoryBlock();
  auto step = [&]() -> int32_t {
    // A frame asked for but missing is the caller's error, not a recording without one;
    // the entry point is bound before it is looked at.
    if (framed) {
      GdiPlus::BindNow(row.entry);
      if (frame.IsNil()) throw fw::NilObjectException("No frame to record the metafile in");
    }
    // The name and description are converted last, after the binding and the frame check, so no
    // wide copy is made for a call that is about to throw.
    if (file) name = GdiList::WideCopy(*file);
    text = GdiList::WideCopy(description);
    return 0;
  };
  // GDI+ takes the frame unit and the type as its 32-bit enumerations.
  const std::initializer_list<GdiArg> tail = {GdiArg::I(dc), GdiArg::I(type), GdiArg::Block(&box), GdiArg::I(unit),
                                              GdiArg::Block(&text), GdiArg::Addr(&mHandle)};
  // The list's length varies, 7 arguments with a file and 6 without, so it is put together in a
  // vector. It keeps the addresses of name, text and box, which step may still fill because the
  // blocks themselves stay where they are.
  std::vector<GdiArg> args;
  if (file) args.push_back(GdiArg::Block(&name));
  args.insert(args.end(), tail);
  // Call takes a plain function pointer and a context pointer here, so the captureless lambda
  // turns the context back into step and runs it. Step is a local and outlives the call.
  Call(row, std::span<const GdiArg>(args), nullptr, [](void* d) -> int32_t { return (*static_cast<decltype(step)*>(d))(); },
       &step);
}

GdiPlusMetaFile::GdiPlusMetaFile(int64_t referenceDc, const GdiPlusRect& frame, int64_t frameUnit, int64_t type,
                                 const std::string& description) {
  // Rows 2 to 4 record without a file, and rows 7 to 9 take the file name first. Within both
  // groups the order is integer frame, float frame, no frame; a mismatch would pair a frame block
  // with an entry point that reads it as the other number type.
  Record(GdiRow(kMetafileMembers, "Constructor", 2), nullptr, referenceDc, type, true, FrameOf(frame), frameUnit,
         description);
}
GdiPlusMetaFile::GdiPlusMetaFile(int64_t referenceDc, const GdiPlusRectF& frame, int64_t frameUnit, int64_t type,
                                 const std::string& description) {
  Record(GdiRow(kMetafileMembers, "Constructor", 3), nullptr, referenceDc, type, true, FrameOf(frame), frameUnit,
         description);
}
GdiPlusMetaFile::GdiPlusMetaFile(int64_t referenceDc, int64_t type, const std::string& description) {
  // No frame is wanted, so framed is false and the nil block is not an error. The unit is still an
  // argument of the entry point and is passed as a fixed 6.
  Record(GdiRow(kMetafileMembers, "Constructor", 4), nullptr, referenceDc, type, false, fw::MemoryBlock(), 6, description);
}
GdiPlusMetaFile::GdiPlusMetaFile(const std::string& file, int64_t referenceDc, const GdiPlusRect& frame,
                                 int64_t frameUnit, int64_t type, const std::string& description) {
  Record(GdiRow(kMetafileMembers, "Constructor", 7), &file, referenceDc, type, true, FrameOf(frame), frameUnit,
         description);
}
GdiPlusMetaFile::GdiPlusMetaFile(const std::string& file, int64_t referenceDc, const GdiPlusRectF& frame,
                                 int64_t frameUnit, int64_t type, const std::string& description) {
  Record(GdiRow(kMetafileMembers, "Constructor", 8), &file, referenceDc, type, true, FrameOf(frame), frameUnit,
         description);
}
GdiPlusMetaFile::GdiPlusMetaFile(const std::string& file, int64_t referenceDc, int64_t type,
                                 const std::string& description) {
  Record(GdiRow(kMetafileMembers, "Constructor", 9), &file, referenceDc, type, false, fw::MemoryBlock(), 6, description);
}

int32_t GdiPlusMetaFile::GdipGetMetafileHeaderFromMetafile(GdiPlusMetafileHeader* header) {
  // The header is filled only through the block it converts to, as nothing is copied back
  // afterwards. A null header is flagged as missing, and GDI+ is left to judge it.
  fw::MemoryBlock block = header ? header->Operator_Convert() : fw::MemoryBlock();
  return Call(GdiRow(kMetafileMembers, "GdipGetMetafileHeaderFromMetafile"), {GdiArg::Block(&block, !header)});
}

int32_t GdiPlusMetaFile::EmfToWmfBits(int64_t emf, uint32_t bufferSize, fw::MemoryBlock* buffer, int64_t mapMode,
                                      int64_t flags) {
  // A null pointer and a nil block count alike. The size check is then skipped, as there is
  // nothing to overrun, and GDI+ gets a null buffer, which it answers with the number of bytes
  // needed.
  const bool missing = !buffer || buffer->IsNil();
  // GDI+ writes up to bufferSize bytes: never more than the buffer holds.
  if (!missing && int64_t(bufferSize) > buffer->Size()) return 2;
  return CallShared(GdiRow(kMetafileMembers, "EmfToWmfBits"),
                    {GdiArg::I(emf), GdiArg::U(bufferSize), GdiArg::Block(buffer, missing), GdiArg::I(mapMode),
                     GdiArg::I(flags)});
}

int32_t GdiPlusMetaFile::GetMetafileHeader(int64_t emf, GdiPlusMetafileHeader* header) {
  fw::MemoryBlock block = header ? header->Operator_Convert() : fw::MemoryBlock();
  return CallShared(GdiRow(kMetafileMembers, "GetMetafileHeader"), {GdiArg::I(emf), GdiArg::Block(&block, !header)});
}

int32_t GdiPlusMetaFile::GetMetafileHeader(int64_t wmf, const Metafile::WmfPlaceableFileHeader& placeable,
                                           GdiPlusMetafileHeader* header) {
  fw::MemoryBlock block = header ? header->Operator_Convert() : fw::MemoryBlock();
  return CallShared(GdiRow(kMetafileMembers, "GetMetafileHeader", 2),
                    {GdiArg::I(wmf), GdiArg::Addr(placeable.bytes.data()), GdiArg::Block(&block, !header)});
}

int32_t GdiPlusMetaFile::GetMetafileHeader(const std::string& file, GdiPlusMetafileHeader* header) {
  fw::MemoryBlock block = header ? header->Operator_Convert() : fw::MemoryBlock();
  // Converted before CallShared, which is given no step here, so the wide copy is made whether or
  // not GDI+ is there.
  fw::MemoryBlock wide = GdiList::WideCopy(file);
  return CallShared(GdiRow(kMetafileMembers, "GetMetafileHeader", 3),
                    {GdiArg::Block(&wide), GdiArg::Block(&block, !header)});
}

int32_t GdiPlusMetaFile::PlayRecord(int32_t type, int64_t flags, int64_t size, const fw::MemoryBlock* data) {
  // A nil block is treated like a null pointer, so Data() is only asked of a block that has some.
  const bool given = data && !data->IsNil();
  // With no data the record plays empty, whatever size was asked.
  if (!given) size = 0;
  // Carries the checked values on its own: data is null here when nothing was given, and size has
  // by then been set to 0, so that case passes at once.
  struct Step {
    const fw::MemoryBlock* data;
    int64_t size;
    int32_t operator()() const {
      if (!data) return 0;
      // Tested before the block's own length so that the size fits the signed 32-bit argument.
      // With a 12-byte block, size 12 passes and 16 gives status 2.
      if (size < 0 || size > 0x7FFFFFFF) return 2;
      // GDI+ reads size bytes of the record: more than given is refused.
      return size > data->Size() ? 2 : 0;
    }
  };
  return CallListed(GdiRow(kMetafileMembers, "PlayRecord"),
                    {GdiArg::I(type), GdiArg::I(flags), GdiArg::I(size), GdiArg::Addr(given ? data->Data() : nullptr)},
                    Step{given ? data : nullptr, size});
}

int32_t GdiPlusImageAttributes::SetColorMatrix(const GdiPlusColorMatrix* matrix, int32_t flags, int32_t type) {
  fw::MemoryBlock block = matrix ? matrix->Operator_Convert() : fw::MemoryBlock();
  // The 1 switches the adjustment on. The null address stands where SetColorMatrices passes its
  // grey matrix, so both methods feed the same argument positions.
  return Call(GdiRow(kAttributesMembers, "SetColorMatrix"),
              {GdiArg::I(type), GdiArg::I(1), GdiArg::Block(&block, !matrix), GdiArg::Addr(nullptr), GdiArg::I(flags)});
}

int32_t GdiPlusImageAttributes::SetColorMatrices(const GdiPlusColorMatrix* colour, const GdiPlusColorMatrix* grey,
                                                 int32_t flags, int32_t type) {
  // Either matrix may be absent: its block is then nil and flagged as missing on its own, without
  // affecting the other.
  fw::MemoryBlock c = colour ? colour->Operator_Convert() : fw::MemoryBlock();
  fw::MemoryBlock g = grey ? grey->Operator_Convert() : fw::MemoryBlock();
  return Call(GdiRow(kAttributesMembers, "SetColorMatrices"),
              {GdiArg::I(type), GdiArg::I(1), GdiArg::Block(&c, !colour), GdiArg::Block(&g, !grey), GdiArg::I(flags)});
}

int32_t GdiPlusImageAttributes::SetOutputChannelColorProfile(const std::string& profile, int32_t type) {
  fw::MemoryBlock name;
  return CallListed(GdiRow(kAttributesMembers, "SetOutputChannelColorProfile"),
                    {GdiArg::I(type), GdiArg::I(1), GdiArg::Block(&name)}, [&]() -> int32_t {
                      // The name is listed by address while still empty and gets its contents
                      // here, just before GDI+ reads it.
                      name = GdiList::WideCopy(profile);
                      return 0;
                    });
}

int32_t GdiPlusImageAttributes::SetRemapTable(int64_t count, const std::vector<GdiPlus::ColorMap>* map, int32_t type) {
  fw::MemoryBlock block;
  auto build = [&]() -> int32_t {
    if (int32_t s = GdiList::CheckCount(count)) return s;
    // A null map is counted as holding 0 entries, so this check has a valid length to compare
    // before the loop dereferences map.
    GdiList::CheckArray(map, map ? int64_t(map->size()) : 0, count);
    block = fw::MemoryBlock(count * 8);
    // Packs the first count pairs one after another, 8 bytes apiece: 3 pairs give a 24-byte block
    // with the last at offset 16. Further entries in the map are ignored.
    for (int64_t i = 0; i < count; ++i) std::memcpy(block.Data() + i * 8, (*map)[size_t(i)].bytes.data(), 8);
    return 0;
  };
  return CallListed(GdiRow(kAttributesMembers, "SetRemapTable"),
                    {GdiArg::I(type), GdiArg::I(1), GdiArg::I(count), GdiArg::Block(&block)}, build);
}

// Shared by both rectangle constructors. GDI+ builds the matrix that carries the rectangle onto
// the parallelogram given by three points, and writes its handle to mHandle.
template <typename R, typename P>
void GdiPlusMatrix::Map(const GdiMember& row, const R& rect, const std::vector<P>* points) {
  fw::MemoryBlock r, p;
  // Once GDI+ is there: the entry point, then the rectangle, then the points.
  auto build = [&]() -> int32_t {
    GdiPlus::BindNow(row.entry);
    if (rect.IsNil()) throw fw::NilObjectException("No rectangle to map");
    r = rect.Operator_Convert();
    if (!points) throw fw::NilObjectException("No points to map the rectangle to");
    // Three points are required and only the first three are used; a shorter list gives status 2,
    // while a null one throws.
    if (points->size() < 3) return 2;
    p = GdiList::Points(points, 3);
    return 0;
  };
  CallListed(row, {GdiArg::Block(&r), GdiArg::Block(&p), GdiArg::Addr(&mHandle)}, build);
}

GdiPlusMatrix::GdiPlusMatrix(const GdiPlusRectF& rect, const std::vector<GdiPlusPointF>* points) {
  // Row 3 goes with float rectangles and points, row 2 with integer ones, so row and template
  // types must change together.
  Map(GdiRow(kMatrixMembers, "Constructor", 3), rect, points);
}

GdiPlusMatrix::GdiPlusMatrix(const GdiPlusRect& rect, const std::vector<GdiPlusPoint>* points) {
  Map(GdiRow(kMatrixMembers, "Constructor", 2), rect, points);
}

int32_t GdiPlusMatrix::RotateAt(float angle, const GdiPlusPointF* centre, int32_t order) {
  // Stored before any check, so the member changes even when the call is then refused.
  this->angle = angle;
  // Comes before the centre is looked at, so without GDI+ a missing centre gives a status and not
  // an exception.
  if (!IsGdiPlusSupported()) return mLastResult = 17;
  if (!centre || centre->IsNil()) throw fw::NilObjectException("No centre to rotate about");
  const float x = centre->X(), y = centre->Y();
  const auto& translate = GdiRow(kMatrixMembers, "Translate");
  const auto& rotate = GdiRow(kMatrixMembers, "Rotate");
  auto move = [&](float dx, float dy) { return Call(translate, {GdiArg::F(dx), GdiArg::F(dy), GdiArg::I(order)}); };
  // Order 0 prepends, so the calls run backwards for the centre to be moved to the origin first,
  // then turned, then moved back. On an identity matrix with centre (10, 0) and 90 degrees, the
  // point (20, 0) becomes (10, 0), then (0, 10), then (10, 10). Both branches give that result;
  // with a matrix already in place they differ in which side the turn is applied on.
  if (order == 0) {
    move(x, y);
    Call(rotate, {GdiArg::F(angle), GdiArg::I(order)});
    return move(-x, -y);
  }
  move(-x, -y);
  Call(rotate, {GdiArg::F(angle), GdiArg::I(order)});
  return move(x, y);
}

int32_t GdiPlusMatrix::GetElements(std::vector<float>& elements) {
  // A local buffer keeps the caller's list unchanged when the call fails; on success assign sets
  // its length to 6.
  float values[6] = {};
  int32_t s = Call(GdiRow(kMatrixMembers, "GetElements"), {GdiArg::Addr(values)});
  if (s != 0) return s;
  elements.assign(values, values + 6);
  return s;
}

// Shared by the point and vector transforms. The points are packed into one block that GDI+
// changes in place, and the list is rebuilt from it.
template <typename P>
int32_t GdiPlusMatrix::Mapped(const GdiMember& row, std::vector<P>* points, int64_t count) {
  fw::MemoryBlock block;
  int32_t s = CallListed(row, {GdiArg::Block(&block), GdiArg::I(count)}, [&] { return GdiList::Build(block, points, count); });
  // Leaves the caller's points untouched on failure, and keeps a null list from being dereferenced
  // below.
  if (s != 0 || !points) return s;
  points->clear();
  // A point takes 8 bytes, so point 2 starts at offset 16. The list was cleared first and ends
  // with count points, even if it held more before.
  for (int64_t i = 0; i < count; ++i) GdiList::AppendPoint(*points, block, i * 8);
  return s;
}

int32_t GdiPlusMatrix::TransformPoints(std::vector<GdiPlusPointF>* points, int64_t count) {
  return Mapped(GdiRow(kMatrixMembers, "TransformPoints"), points, count);
}
int32_t GdiPlusMatrix::TransformPoints(std::vector<GdiPlusPoint>* points, int64_t count) {
  // Row 2 is the integer form, here and in TransformVectors; the first row takes floats. The
  // blocks are the same size either way, so a wrong row would misread the numbers without any size
  // check noticing.
  return Mapped(GdiRow(kMatrixMembers, "TransformPoints", 2), points, count);
}
int32_t GdiPlusMatrix::TransformVectors(std::vector<GdiPlusPointF>* points, int64_t count) {
  return Mapped(GdiRow(kMatrixMembers, "TransformVectors"), points, count);
}
int32_t GdiPlusMatrix::TransformVectors(std::vector<GdiPlusPoint>* points, int64_t count) {
  return Mapped(GdiRow(kMatrixMembers, "TransformVectors", 2), points, count);
}

std::shared_ptr<GdiPlusMatrix> GdiPlusMatrix::Clone() {
  int64_t handle = 0;
  if (Call(GdiRow(kMatrixMembers, "Clone"), {GdiArg::Addr(&handle)}) != 0) return nullptr;
  return std::make_shared<GdiPlusMatrix>(handle, mLastResult);
}

GdiPlusRegion::GdiPlusRegion(const fw::MemoryBlock& data, int64_t size) {
  // GDI+ reads size bytes: never more than the block holds.
  auto step = [&]() -> int32_t { return size < 0 || size > data.Size() || size > 0x7FFFFFFF ? 2 : 0; };
  // Nil data is flagged as missing in the list; the step has its say on the size before GDI+ reads
  // anything.
  CallListed(GdiRow(kRegionMembers, "Constructor", 7),
             {GdiArg::Block(&data, data.IsNil()), GdiArg::I(size), GdiArg::Addr(&mHandle)}, step);
}

std::shared_ptr<GdiPlusRegion> GdiPlusRegion::Clone() {
  int64_t handle = 0;
  if (Call(GdiRow(kRegionMembers, "Clone"), {GdiArg::Addr(&handle)}) != 0) return nullptr;
  return std::shared_ptr<GdiPlusRegion>(new GdiPlusRegion(handle, mLastResult));
}

int32_t GdiPlusRegion::GetData(fw::MemoryBlock& buffer, int64_t bufferSize, int64_t& sizeFilled) {
  // GDI+ writes a 32-bit count: the caller's variable takes it whole, only once GDI+ had it.
  uint32_t filled = 0;
  bool called = false;
  auto step = [&]() -> int32_t {
    if (bufferSize < 0 || bufferSize > buffer.Size() || bufferSize > 0xFFFFFFFFll) return 2;
    // Starts from the caller's value, so if GDI+ fails without writing a count, the caller gets
    // the same number back, cut to 32 bits.
    filled = uint32_t(sizeFilled);
    called = true;
    return 0;
  };
  const int32_t s = CallListed(GdiRow(kRegionMembers, "GetData"),
                               {GdiArg::Block(&buffer, buffer.IsNil()), GdiArg::U(uint32_t(bufferSize)), GdiArg::Addr(&filled)},
                               step);
  // Taken even with an error status, as long as the checks passed and the call was made.
  if (called) sizeFilled = filled;
  return s;
}

namespace {
// A scan is four 4-byte numbers at offsets 0, 4, 8 and 12, passed to the rectangle's constructor
// in that order. The overload on the list's type decides whether they are read as integers or
// floats.
void AppendScan(std::vector<GdiPlusRect>& rects, const fw::MemoryBlock& b, int64_t at) {
  rects.emplace_back(b.Int32Value(at), b.Int32Value(at + 4), b.Int32Value(at + 8), b.Int32Value(at + 12));
}
void AppendScan(std::vector<GdiPlusRectF>& rects, const fw::MemoryBlock& b, int64_t at) {
  rects.emplace_back(b.SingleValue(at), b.SingleValue(at + 4), b.SingleValue(at + 8), b.SingleValue(at + 12));
}
}  // namespace

// GDI+ answers with a 32-bit number, and any non-zero value counts as visible. GdiPointArgs
// supplies the two coordinates, so row must be the one matching the point's number type.
template <typename P>
bool GdiPlusRegion::VisibleAt(const GdiMember& row, const P& point, const GdiPlusObject* graphics) {
  const auto c = GdiPointArgs(point);
  return Value<int32_t>(row, {c[0], c[1], GdiArg::Obj(graphics)}) != 0;
}

template <typename R>
bool GdiPlusRegion::VisibleIn(const GdiMember& row, const R& rect, const GdiPlusObject* graphics) {
  const auto c = GdiRectArgs(rect);
  return Value<int32_t>(row, {c[0], c[1], c[2], c[3], GdiArg::Obj(graphics)}) != 0;
}

bool GdiPlusRegion::IsVisible(const GdiPlusPoint& point, const GdiPlusObject* graphics) {
  // Rows 1 to 4 are integer point, float point, integer rectangle and float rectangle.
  return VisibleAt(GdiRow(kRegionMembers, "IsVisible"), point, graphics);
}
bool GdiPlusRegion::IsVisible(const GdiPlusPointF& point, const GdiPlusObject* graphics) {
  return VisibleAt(GdiRow(kRegionMembers, "IsVisible", 2), point, graphics);
}
bool GdiPlusRegion::IsVisible(const GdiPlusRect& rect, const GdiPlusObject* graphics) {
  return VisibleIn(GdiRow(kRegionMembers, "IsVisible", 3), rect, graphics);
}
bool GdiPlusRegion::IsVisible(const GdiPlusRectF& rect, const GdiPlusObject* graphics) {
  return VisibleIn(GdiRow(kRegionMembers, "IsVisible", 4), rect, graphics);
}

// Works in two modes. An empty rects only asks how many scans there are; otherwise count is the
// room offered, and rects is replaced with the scans. For a region of 3 scans, an empty list gives
// count 3 and stays empty, a filled list with count 5 ends with 3 rectangles, and count 2 is
// refused with status 2.
template <typename R>
int32_t GdiPlusRegion::Scans(const GdiMember& row, const GdiPlusMatrix* matrix, std::vector<R>& rects,
                             int64_t& count) {
  constexpr int64_t kRecord = 16;
  // Fixed before the call, since rects is cleared and refilled later on.
  const bool query = rects.empty();
  fw::MemoryBlock block;
  int32_t n = 0;  // GDI+ writes a 32-bit count; the caller's variable takes it sign-extended
  bool called = false;
  auto step = [&]() -> int32_t {
    if (!query) {
      if (int32_t s = GdiList::CheckCount(count)) return s;
      // GDI+ writes every scan it has, whatever room it was given.
      int64_t scans = 0;
      // Asks for the true number of scans first, with the same matrix, as that may change how many
      // there are. An error here ends the step with that status.
      if (int32_t s = Call(GdiRow(kRegionMembers, "GetRegionScansCount"), {GdiArg::I(0), GdiArg::Obj(matrix)}, &scans))
        return s;
      if (count < int64_t(uint32_t(scans))) return 2;
      block = fw::MemoryBlock(count * kRecord);
      n = int32_t(count);
    }
    // Set only after the checks have passed, so a refusal leaves the caller's count alone.
    called = true;
    return 0;
  };
  const int32_t s = CallListed(row, {GdiArg::Block(&block, query), GdiArg::Addr(&n), GdiArg::Obj(matrix)}, step);
  if (!called) return s;
  count = n;
  // The count has already been handed over by now; the rectangles are replaced only when they were
  // asked for and the call succeeded.
  if (query || s != 0) return s;
  rects.clear();
  // The number GDI+ wrote is held to what the block can contain, so the reads below stay inside
  // it.
  const int64_t filled = std::min<int64_t>(count, block.Size() / kRecord);
  for (int64_t k = 0; k < filled; ++k) AppendScan(rects, block, k * kRecord);
  return s;
}

// Instantiated here for callers that see only the template's declaration. Another rectangle type
// would need its own line and its own AppendScan.
template int32_t GdiPlusRegion::Scans(const GdiMember&, const GdiPlusMatrix*, std::vector<GdiPlusRect>&, int64_t&);
template int32_t GdiPlusRegion::Scans(const GdiMember&, const GdiPlusMatrix*, std::vector<GdiPlusRectF>&, int64_t&);

// Asks for the size first and makes a block of exactly that length for GDI+ to fill. A size of 0
// or less gives a nil block without a second call.
fw::MemoryBlock GdiPlusEffect::GetAuxData() {
  const int64_t size = GetAuxDataSize();
  if (size <= 0) return fw::MemoryBlock();
  fw::MemoryBlock data(size);
  Call(GdiRow(kEffectMembers, "GetAuxData"), {GdiArg::Addr(data.Data())});
  return data;
}
