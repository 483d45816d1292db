// A category's props leaving it: copied into a purged bag, or given as a PNG file.
#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "props/PropM.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"

namespace PropM {

// Reads prop records out of the open bag stream, either one as PNG bytes or a whole category's for
// a purge. The PNG path finds its record through catStart and catLen, takes the flags at byte 42
// and hands on a stored PNG as it is, or decodes the data and converts the picture. The purge path
// looks each category entry up in the bag's own tables and appends its record to a new stream.
// Both share PropBagStream and its position, so each seeks before it reads.
std::string PropCatagory::getPropAsPNG(int64_t position) {
  if (position < 0 || position >= int64_t(catStart.size())) throw fw::OutOfBoundsException("category position");
  if (!PropBagStream || PropBagStream->IsClosed()) return {};
  try {
    if (simulateGetPropAsPNGIOOnNext) {
      simulateGetPropAsPNGIOOnNext = false;
      throw fw::IOException("Synthetic IO 131 from ~xt propaspng", 131);
    }
    auto& d = *PropBagStream;
    const int64_t start = catStart[size_t(position)], len = catLen[size_t(position)];
    // A damaged entry is treated as a read that failed, before anything is allocated.
    if (len < 44 || len > kMaxRecordBytes || start + len > d.Length()) throw fw::IOException("damaged record", 0);
    d.SetPosition(start + 42);
    const int64_t flags = d.ReadInt16();
    if ((flags & 0x800) || (flags & 0x400)) {
      d.SetPosition(start + 4884);
      const int64_t n = len >= 4888 ? d.ReadInt32() : 0;
      // n stays 0 when the record ends before its length field, so that case is refused here too.
      // A record of 5000 bytes can hold a payload of at most 100, since 4900 + 101 runs past its
      // end.
      if (n < 1 || n > kMaxRecordBytes || len < 4900 + n) throw fw::IOException("damaged payload length", 0);
      d.SetPosition(start + 4900);
      const std::string payload = d.Read(n);
      if (!(flags & 0x800)) return payload;  // a PNG already
      auto picture = WebPCodec::Decode(payload);
      return picture ? picture->toPngData() : std::string();
    }
    d.SetPosition(start + 44);
    const std::string data = d.Read(len - 44);
    auto picture = DecodePropData(int64_t(data.size()), flags, data, false);
    return picture ? picture->toPngData() : std::string();
  } catch (const fw::IOException& e) {
    const std::string text = "getPropAsPNG: IO " + std::to_string(e.ErrorNumber()) + " index=" + std::to_string(position) +
                             ", returning empty";
    Globals::AppendCrashLog("BAG", text);
    Globals::DebugLogCat(Globals::UI, "[BAG] " + text, fw::Color::RGB(0xFF, 0x80, 0x00));
    return {};
  }
}

// The three added lists grow in step, one place per copied record, and belong to the caller. A
// record they already name is not copied again. The answer is 0 only when the category file was
// written to its end.
int64_t PropCatagory::PurgeStart(fw::BinaryStream& newProps, fw::BinaryStream& newPids, std::vector<int64_t>& addedID,
                                 std::vector<uint32_t>& addedCRC, std::vector<uint32_t>& addedStart,
                                 const fw::FolderItem& into) {
  try {
    if (thefile.IsNil() || into.IsNil()) return 100;
    auto out = fw::BinaryStream::Create(into.Child(thefile.Name()), true);
    out->SetLittleEndian(false);
    auto entry = [](fw::BinaryStream& s, int32_t id, uint32_t crc, uint32_t start, uint32_t len) {
      s.WriteInt32(id);
      s.WriteUInt32(crc);
      s.WriteUInt32(start);
      s.WriteUInt32(len);
    };
    auto& hooks = StoreHooks();
    for (size_t i = 0; i < catID.size(); ++i) {
      if (hooks.ProgressStep) hooks.ProgressStep();
      if (catID[i] == 0 || catLen[i] <= 44 || catID[i] <= -2147483440) continue;
      const int64_t k = BagFindProp(catID[i], catCRC[i]);
      if (k < 0) continue;
      const auto kk = size_t(k);
      const int64_t f = purgeFindAdded(k, addedID, addedCRC);
      // Already in newProps: the category file gets an entry pointing at that copy, and newPids
      // gets none, so it lists a record once.
      if (f >= 0) {
        entry(*out, PBid[kk], PBcrc[kk], addedStart[size_t(f)], PBlen[kk]);
        continue;
      }
      std::string record;
      try {
        const int64_t start = PBstart[kk], len = PBlen[kk];
        if (len < 44 || start < 0 || !PropBagStream || PropBagStream->Length() < start + len || len > kMaxRecordBytes)
          continue;
        PropBagStream->SetPosition(start);
        record = PropBagStream->Read(len);
        if (int64_t(record.size()) != len) throw fw::IOException("short read", 0);
      } catch (const std::exception& e) {
        return PurgeReadFailed(e, PBid[kk], PBstart[kk]);
      }
      // Taken before the write, this is where the record will begin: with 1000 bytes in newProps
      // and a record of 300, start is 1000 and the next one gets 1300.
      const auto start = uint32_t(newProps.Length());
      addedID.push_back(PBid[kk]);
      addedCRC.push_back(PBcrc[kk]);
      addedStart.push_back(start);
      entry(*out, PBid[kk], PBcrc[kk], start, PBlen[kk]);
      entry(newPids, PBid[kk], PBcrc[kk], start, PBlen[kk]);
      newProps.SetPosition(newProps.Length());
      newProps.Write(record);
    }
    out->Sync();
    out->Close();
    return 0;
  } catch (const fw::IOException& e) {
    // An error number of 0 would read as success, so it becomes 100.
    return e.ErrorNumber() != 0 ? e.ErrorNumber() : 100;
  } catch (const fw::RuntimeException&) {
    return 100;
  }
}

}  // namespace PropM
