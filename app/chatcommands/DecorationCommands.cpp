// Decoration commands: list, wear and take off the stored name-tag decorations, open the
// picker, show the worn id, offer it to the whisper targets and take an offer.
#include "app/chatcommands/Handlers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/base/MemoryBlock.h"
#include "platform/base/String.h"
#include "props/decorations/DecorationManager.h"
#include "room/TheRoom.h"

namespace ChatCommands {
namespace {

// Decorations are looked up by id in DecorationManager and worn through DecoWear, where 0 means
// none. OfferDecoration sends only the id, as text under this tag, to each whisper target. A
// received offer is held in the room's three pendingOffer fields, which AcceptDecoration checks,
// saves to the store, wears and then clears.
constexpr uint32_t kOfferTag = 0x6F666665;  // 'offe'

// The value need not be a count: AcceptDecoration passes the sender's nick for %1.
std::string WithCount(std::string text, const std::string& value) {
  return fw::String::ReplaceAllB(text, "%1", value);
}

// The three fields are reset together; an id of 0 is what AcceptDecoration reads as no offer.
void ClearOffer(TheRoom& room) {
  room.pendingOfferDecoID = 0;
  room.pendingOfferDecoFromNick.clear();
  room.pendingOfferDecoExpiresAt = 0;
}

}  // namespace

End Decoration(Command& c) {
  DecorationManager::EnsureInit();
  if (c.rest.empty()) {
    const auto ids = DecorationManager::AvailableIDs();
    if (ids.empty()) {
      std::string where = DecorationManager::Folder().NativePath();
      if (where.empty() || where.back() != '/') where += '/';
      c.log("No decorations found. Drop PNGs named 1.png, 2.png... in " + where, kBlue);
    } else {
      std::string list;
      for (int64_t id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
      c.log("Available deco IDs: " + list, kBlue);
    }
    c.log("Currently wearing: " + std::to_string(Pref::currentDecorationID) + "  (0 = none)", kBlue);
    return End::Common;
  }
  // 0 has to be caught here, since the check further down answers ids below 1 with the usage line.
  if (fw::String::Lowercase(c.rest) == "off" || c.rest == "0") {
    c.room.DecoWear(0);
    c.log("Decoration cleared", kRed);
    return End::Common;
  }
  const int64_t id = fw::String::ToInteger(fw::String::Val(c.rest));
  if (id < 1) {
    c.log("Usage: ~deco N (positive integer) | ~deco off | ~deco (no arg = list)", kBlue);
  } else if (!DecorationManager::GetByID(id)) {
    c.log("Decoration ID " + std::to_string(id) + " not found. Run ~deco for the list.", kRed);
  } else {
    c.room.DecoWear(id);
    c.log("Decoration set to ID " + std::to_string(id), kGreen);
  }
  return End::Common;
}

End DecorationWindowCommand(Command&) {
  // The chat bar's picker opener loads the store first.
  if (auto& show = ChatBarServices::Current().ShowDecorationPicker) show();
  return End::Common;
}

End DecorationId(Command& c) {
  c.log(std::to_string(Pref::currentDecorationID), kBlue);
  return End::Common;
}

End OfferDecoration(Command& c) {
  TheRoom& room = c.room;
  if (!room.HasWhisperTargets() || room.currentUserId == 0) return End::Stop;
  // A negative lastDecoID is read as none, so only ids from 1 up are offered.
  const int64_t id = std::max<int64_t>(room.lastDecoID, 0);
  if (id == 0) {
    c.log(Strings::decoOfferNoneToOffer(), kBlue);
    return End::Stop;
  }
  int64_t count = 0;
  // The loop runs over a copy, so a change to whisperIds during sendBlow cannot invalidate it.
  for (int64_t target : std::vector<int64_t>(room.whisperIds)) {
    if (target == 0 || target == room.currentUserId) continue;
    fw::MemoryBlock to(4);
    // The byte order must be set before the id is written: 258 becomes 02 01 00 00 in
    // little-endian and 00 00 01 02 in big-endian.
    to.SetLittleEndian(room.servertype);
    to.SetInt32Value(0, int32_t(target));
    room.sendBlow(0, false, room.currentUserId, to.ToString(), kOfferTag, std::to_string(id));
    ++count;
  }
  // Skipped targets are not counted, so if the user is the only target nothing is reported, yet
  // the command still ends as Common.
  if (count > 0) c.log(WithCount(Strings::decoOfferSent(), std::to_string(count)), kGreen);
  return End::Common;
}

End AcceptDecoration(Command& c) {
  TheRoom& room = c.room;
  const int64_t id = room.pendingOfferDecoID;
  // An offer is still good in the very second it expires and lapses one second later.
  if (id == 0 || room.pendingOfferDecoExpiresAt <= 0 || DecorationManager::NowSeconds() > room.pendingOfferDecoExpiresAt) {
    c.log(Strings::decoOfferNonePending(), kBlue);
    ClearOffer(room);
    return End::Stop;
  }
  const auto d = DecorationManager::GetByID(id);
  // The offer is kept here, so the user can repeat the command once the picture has arrived, as
  // long as it has not expired.
  if (!d || !d->PIC || d->PIC->Width < 2) {
    c.log(Strings::decoOfferStillLoading(), kBlue);
    return End::Stop;
  }
  std::string format = d->format.empty() ? "png" : d->format;
  std::string data = d->rawBytes;
  if (data.empty()) {
    try {
      data = d->PIC->toPngData();
    } catch (...) {
      data.clear();
    }
    // The bytes were just encoded as PNG, so the label must follow them: a record marked "webp"
    // without raw bytes is saved as "png".
    format = "png";
  }
  if (data.empty()) {
    c.log("Could not save decoration (image data missing).", kRed);
    return End::Stop;
  }
  // Copies first: saving replaces the stored record d points into.
  const std::string crc = d->CRC, name = d->Name, from = room.pendingOfferDecoFromNick;
  DecorationManager::SaveLocal(id, crc, name, from, data, format);
  // A save that could not write leaves the old record in the store: no success to report,
  // and the offer stays for another try.
  if (DecorationManager::GetByID(id) == d) {
    c.log("Could not save decoration.", kRed);
    return End::Stop;
  }
  c.log(WithCount(Strings::decoOfferAccepted(), from), kGreen);
  room.DecoWear(id);
  // Besides success, only a missing or lapsed offer clears the fields; the other stops leave them
  // for a retry.
  ClearOffer(room);
  return End::Common;
}

}  // namespace ChatCommands
