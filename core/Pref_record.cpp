// The fixed part of the settings record, row by row from the field table.
#include <algorithm>
#include <limits>

#include "core/Pref.h"
#include "core/PrefFieldsIO.h"

namespace PrefFields {

using Pref::Place;

// A target that is no pointer to an arithmetic type counts as 0.
int64_t Number(const Target& t) {
  return std::visit(
      [](auto p) -> int64_t {
        if constexpr (std::is_pointer_v<decltype(p)>) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_arithmetic_v<T>) return int64_t(*p);
        }
        return 0;
      },
      t);
}

// Other targets are left untouched. The cast does not check the range, so a caller with a limit
// clamps first, as ReadFixed does for ImportSize.
void SetNumber(const Target& t, int64_t v) {
  std::visit(
      [v](auto p) {
        if constexpr (std::is_pointer_v<decltype(p)>) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, bool>) *p = v != 0;
          else if constexpr (std::is_arithmetic_v<T>) *p = static_cast<T>(v);
        }
      },
      t);
}

}  // namespace PrefFields

namespace PrefFields {
namespace {

// Null when the target holds another type. ReadFixed and WriteFixed use the result at once, so a
// row's enc must match the type its target points to.
template <class T>
T* as(const Target& t) {
  auto p = std::get_if<T*>(&t);
  return p ? *p : nullptr;
}

// The place grows as far as needed, with zeros in the gap.
void setPlace(Place& place, size_t index, int64_t v) {
  if (place.size() <= index) place.resize(index + 1, 0);
  place[index] = v;
}
// Elements the place lacks read as 0, so a short place still fills its whole row.
int64_t placeAt(const Place& place, size_t index) { return index < place.size() ? place[index] : 0; }

}  // namespace

// The caller makes sure that enough bytes remain; text, colour and place rows have their own code
// and give 0 here.
int64_t ReadNumber(fw::BinaryStream& s, Enc enc) {
  switch (enc) {
    case Enc::Bool: return s.ReadBoolean();
    case Enc::U8: return s.ReadUInt8();
    case Enc::I8: return s.ReadInt8();
    case Enc::U16: return s.ReadUInt16();
    case Enc::I16: return s.ReadInt16();
    case Enc::I32: return s.ReadInt32();
    case Enc::I64: return s.ReadInt64();
    default: return 0;
  }
}
// A value too wide for the field keeps its low bits: 300 in a U8 field is written as 44.
void WriteNumber(fw::BinaryStream& s, Enc enc, int64_t v) {
  switch (enc) {
    case Enc::Bool: s.WriteBoolean(v != 0); break;
    case Enc::U8: s.WriteUInt8(uint8_t(v)); break;
    case Enc::I8: s.WriteInt8(int8_t(v)); break;
    case Enc::U16: s.WriteUInt16(uint16_t(v)); break;
    case Enc::I16: s.WriteInt16(int16_t(v)); break;
    case Enc::I32: s.WriteInt32(int32_t(v)); break;
    case Enc::I64: s.WriteInt64(v); break;
    default: break;
  }
}


// Stored bytes count from 1. With ten steps, 1 gives step 0 and 10 gives step 9, while 0 and 11
// both fall to step 9. A negative byte gives a negative step, which ReadFixed turns away.
int64_t SoundStep(int64_t storedByte) {
  int64_t steps = Pref::soundVolumeSteps;
  return storedByte == 0 || storedByte > steps ? steps - 1 : storedByte - 1;
}

std::string VersionText() {
  auto& app = Globals::App;
  return std::to_string(app.MajorVersion) + "." + std::to_string(app.MinorVersion) + "." +
         std::to_string(app.BugVersion);
}

bool ReadFixed(fw::BinaryStream& s, const Field& f, ReadOutcome& out) {
  int64_t width = FixedWidth(f);
  // Rows of known width are checked before any byte is taken; the text rows below check their
  // length prefix and then their body.
  if (width > 0 && Remaining(s) < width) return false;
  switch (f.enc) {
    case Enc::PStr: {
      if (Remaining(s) < 1) return false;
      int64_t n = s.ReadUInt8();
      if (Remaining(s) < n) return false;
      std::string v = s.Read(n);
      switch (f.special) {
        // WriteFixed leaves this row empty, as the names travel in the packed row. A filled one
        // goes to the head of the list and drops its duplicate, whereas packed names are appended
        // without that check.
        case Special::NameText: if (!v.empty()) Pref::nametext(v); break;
        case Special::PackedNames: Pref::nametextLoadSave(v); break;
        case Special::None: *as<std::string>(f.target) = std::move(v); break;
        // Other texts, such as the version, are read only to move past them.
        default: break;
      }
      return true;
    }
    case Enc::Text16: {
      if (Remaining(s) < 2) return false;
      int64_t n = s.ReadInt16();
      // A negative length counts as an empty text, and reading goes on right after the two length
      // bytes.
      if (n < 0) n = 0;
      if (Remaining(s) < n) return false;
      *as<std::string>(f.target) = s.Read(n);
      return true;
    }
    case Enc::RGB: {
      uint8_t r = s.ReadUInt8(), g = s.ReadUInt8(), b = s.ReadUInt8();
      *as<fw::Color>(f.target) = fw::Color::RGB(r, g, b);
      return true;
    }
    case Enc::Double: *as<double>(f.target) = s.ReadDouble(); return true;
    case Enc::XY: {
      int64_t v[4] = {};
      // All values are read before the flags are looked at, so the stream stands at the next row
      // even when they are ignored. The array limits a row to four.
      for (int i = 0; i < f.count; ++i) v[i] = s.ReadInt16();
      if (f.flags & IgnoredOnRead) return true;
      Place& place = *as<Place>(f.target);
      // With TopLeftOnly the values after the second are stored as 0: 10, 20, 300, 200 becomes 10,
      // 20, 0, 0.
      int keep = (f.flags & TopLeftOnly) ? 2 : f.count;
      for (int i = 0; i < keep; ++i) setPlace(place, f.first + i, v[i]);
      for (int i = keep; i < f.count; ++i) setPlace(place, f.first + i, 0);
      return true;
    }
    default: break;
  }
  if (f.special == Special::Reserved) {
    s.Read(width);
    return true;
  }
  int64_t v = ReadNumber(s, f.enc);
  // Inversion comes before the bias here, and WriteFixed undoes them in reverse. With both set and
  // a bias of 1, a stored 0 becomes 1 and then 2; writing takes 2 to 1 and back to 0.
  if (f.flags & Inverted) v = !v;
  v += f.bias;
  switch (f.special) {
    case Special::MenuCheck: Pref::SetMenuChecked(f.item, v != 0); break;
    case Special::Maximized: Pref::Maximized = Pref::MaximizedFromFile = v != 0; break;
    case Special::ShowHidden:
      Pref::showHidden = v != 0;
      Pref::showHiddenRooms = Pref::showHiddenUsers = true;
      break;
    // The raw byte is kept for the caller. One mark is set and none cleared, so marks from before
    // must be gone for this step to be the one saved next.
    case Special::SoundVolume: {
      out.soundByte = v;
      int64_t step = SoundStep(v);
      if (step >= 0 && step < Pref::soundVolumeSteps) Pref::SetMenuChecked("Soundvolume" + std::to_string(step), true);
      break;
    }
    case Special::VersionCode: break;
    case Special::ImportSize: SetNumber(f.target, std::clamp<int64_t>(v, 0, Pref::kImportAvatarSizeMax)); break;
    default: SetNumber(f.target, v); break;
  }
  return true;
}

void WriteFixed(fw::BinaryStream& s, const Field& f) {
  switch (f.enc) {
    case Enc::PStr: {
      std::string v;
      switch (f.special) {
        case Special::PackedNames: v = Pref::nametextLoadSave(); break;
        case Special::VersionText: v = VersionText(); break;
        case Special::None: v = *as<std::string>(f.target); break;
        default: break;
      }
      // The length goes into one byte, hence the cut at 255; packed names already keep within it.
      s.WritePString(Pref::CutUTF8(v, 255));
      return;
    }
    case Enc::Text16: {
      // The cut keeps the length positive as an Int16, since the reader takes a negative one for
      // an empty text.
      std::string v = Pref::CutUTF8(*as<std::string>(f.target), std::numeric_limits<int16_t>::max());
      s.WriteInt16(int16_t(v.size()));
      s.Write(v);
      return;
    }
    case Enc::RGB: {
      fw::Color c = *as<fw::Color>(f.target);
      s.WriteUInt8(c.red);
      s.WriteUInt8(c.green);
      s.WriteUInt8(c.blue);
      return;
    }
    case Enc::Double: s.WriteDouble(*as<double>(f.target)); return;
    case Enc::XY: {
      const Place& place = *as<Place>(f.target);
      for (int i = 0; i < f.count; ++i) s.WriteInt16(int16_t(placeAt(place, f.first + i)));
      return;
    }
    default: break;
  }
  if (f.special == Special::Reserved) {
    // An I16 row is written once whatever its count. The bytes written must equal FixedWidth, by
    // which the reader skips them, or all later rows shift.
    for (int i = 0; i < (f.enc == Enc::I16 ? 1 : f.count); ++i) WriteNumber(s, f.enc, f.constant);
    return;
  }
  int64_t v = 0;
  switch (f.special) {
    case Special::MenuCheck: v = Pref::MenuChecked(f.item); break;
    case Special::Maximized: v = Pref::Maximized; break;
    case Special::ShowHidden: v = Pref::showHidden; break;
    case Special::VersionCode: v = Pref::versionNumber(); break;
    // The first checked step is saved as its number plus one. With none checked the value is
    // soundVolumeSteps + 1, which SoundStep reads as the last step.
    case Special::SoundVolume: {
      int64_t i = 0;
      while (i < Pref::soundVolumeSteps && !Pref::MenuChecked("Soundvolume" + std::to_string(i))) ++i;
      v = i + 1;
      break;
    }
    default: v = Number(f.target); break;
  }
  v -= f.bias;
  if (f.flags & Inverted) v = !v;
  WriteNumber(s, f.enc, v);
}

}  // namespace PrefFields
