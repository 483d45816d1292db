/*
 * Lets a test feed the dispatcher a message and compare what it hands on as plain text. Body
 * assembles bytes in a chosen byte order, and Message puts a header before them and marks the
 * block with the same order. Recorder takes the place of the client behind DispatchHooks: most
 * calls become a line in its list, while questions are answered from fields that the test sets
 * beforehand. So a test sets the Recorder up first, dispatches, and then reads joined or lastRoom.
 * Wording and order of the lines are part of what tests compare, so changing either changes their
 * expected text.
 */
#pragma once
// Builds server messages in either byte order and records what the dispatcher hands on.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "room/dispatch/DispatchHooks.h"
#include "room/dispatch/TheRoomDispatch.h"

namespace dispatch_test {

// A builder whose calls chain, each adding to the end. The byte order is fixed at construction and
// affects only the numbers wider than one byte; text and raw bytes go in as given.
class Body {
public:
  explicit Body(bool little) : mLittle(little) {}
  // Negative values pass through the unsigned cast as two's complement, and put keeps the low four
  // bytes, so -1 becomes four bytes of FF.
  Body& i32(int64_t v) { return put(static_cast<uint64_t>(v), 4); }
  Body& i16(int64_t v) { return put(static_cast<uint64_t>(v), 2); }
  Body& u8(int64_t v) { return put(static_cast<uint64_t>(v), 1); }
  Body& raw(const std::string& s) { mBytes += s; return *this; }
  Body& cstr(const std::string& s) { mBytes += s; mBytes.push_back('\0'); return *this; }
  // One length byte and then the text, so s may hold at most 255 bytes. At 256 the length byte
  // would wrap to 0 with the text still following.
  Body& pstr(const std::string& s) { u8(static_cast<int64_t>(s.size())); return raw(s); }
  Body& zeros(size_t n) { mBytes.append(n, '\0'); return *this; }
  // Refers to the builder's own bytes: it is good only while the Body lives, and later additions
  // change it.
  const std::string& bytes() const { return mBytes; }

private:
  // Writes the low width bytes of v, lowest first in little-endian order and highest first
  // otherwise. For 0x0102 at width 2 that is 02 01 or 01 02; the big-endian shifts are 8 and then
  // 0.
  Body& put(uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
      mBytes.push_back(static_cast<char>((v >> (mLittle ? 8 * i : 8 * (width - 1 - i))) & 0xFF));
    return *this;
  }
  bool mLittle;
  std::string mBytes;
};

// A whole message: header (type, body length, reference) then the body.
inline fw::MemoryBlock Message(const char (&type)[5], int64_t reference, const std::string& body, bool little) {
  // The header uses the order given here, but the body arrives finished. The caller must have
  // built it with the same value of little, or its numbers will be read back reversed.
  Body b(little);
  // The type is written as a number like the other two, so its four letters stand reversed in a
  // little-endian message. The length counts the body alone, without the 12 bytes of header.
  b.i32(TheRoomDispatch::Type(type)).i32(static_cast<int64_t>(body.size())).i32(reference).raw(body);
  auto m = fw::MemoryBlock::FromString(b.bytes());
  // Without this the block would not know which order its numbers were written in.
  m.SetLittleEndian(little);
  return m;
}

// A small room with one spot, one picture and one loose prop.
inline RoomDescription Lobby() {
  // Holds one of each kind of item, so that code going through the lists has something to read in
  // each.
  RoomDescription d;
  d.id = 86;
  d.name = "Lobby";
  // Left untidy, with spaces at both ends and a step up inside, so a test can tell the address as
  // sent from a tidied one.
  d.background = "  http://media.example/a/../bg.png ";
  // The escape ends after E4 because s is no hex digit; a letter from a to f there would be taken
  // into it. The byte is not valid UTF-8 in this place, so it shows whether text is converted.
  d.password = "p\xE4ss";  // a Mac Roman byte
  RoomDescription::Spot s;
  s.id = 1;
  // Seven values: a leading 0, then the pairs 1,1 and 50,1 and 50,50 from index 1 on.
  s.Points = { 0, 1, 1, 50, 1, 50, 50 };
  s.stateInfos = { { 3, 0, 0 } };
  s.name = "Door";
  s.script = "ON SELECT {}";
  d.spots = { s };
  d.pictures = { { 3, "door.png", 0 } };
  d.looseProps = { { 100, 5, 10, 10 } };
  return d;
}

// Joins with commas and no spaces, so 3 and 4 give 3,4 and an empty list gives an empty string.
inline std::string Ids(const std::vector<int64_t>& v) {
  std::string s;
  for (int64_t x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
  return s;
}

// Every call as one line of text.
class Recorder : public DispatchHooks {
public:
  // In the order the calls arrived, which is what shows a step taken too early or too late.
  std::vector<std::string> calls;
  // From here on come the answers to the dispatcher's questions. They may be changed at any point
  // before a dispatch, and reading them leaves no line in calls.
  int64_t myId = 0;
  int64_t roomId = 0;
  int64_t whisperCount = 0;
  double whisperTime = 0;
  double now = 0;
  bool appActive = true;
  bool inRoom = true;
  std::vector<std::string> ownTalk;  // lines the user said lately
  uint8_t packetLog = 0;
  std::optional<int64_t> cachedProp;
  bool propOutOfMemory = false;

  void add(const std::string& s) { calls.push_back(s); }
  // No calls at all give an empty string, so an expected text of nothing means that the message
  // was swallowed.
  std::string joined() const {
    std::string s;
    for (const auto& c : calls) s += (s.empty() ? "" : " | ") + c;
    return s;
  }

  uint8_t logpackets() override { return packetLog; }
  // Speaker and text are run together without a space between them; the colour is dropped here and
  // in logmsg.
  void PacketTrace(const std::string& speaker, fw::Color, const std::string& text) override {
    add("trace " + speaker + text);
  }
  void logmsg(const std::string& text, fw::Color) override { add("log " + text); }
  void sendRegistration() override { add("regi"); }
  void AuthRequested() override { add("auth"); }
  void sendPong() override { add("pong"); }
  void ServerFlags(int64_t flags) override { add("sinf " + std::to_string(flags)); }
  void ServerInfo(const std::string& name) override { add("server " + name); }
  void AuthoringButtonByOperator() override { add("sInf"); }
  void MediaAddress(const std::string& a) override { add("http " + a); }
  void NavigationError(int64_t c) override { add("sErr " + std::to_string(c)); }
  void ServerDown(int64_t c, const std::string& t) override { add("down " + std::to_string(c) + " " + t); }
  void RoomDescIn() override { add("descin"); }
  void BeginEntryHold() override { add("hold"); }
  void sendBlowInfo() override { add("blowinfo"); }
  void clearroom(bool all) override { add(all ? "clear all" : "clear spots"); }
  void UpdateRoomHistory(int64_t id) override { add("history " + std::to_string(id)); }
  void roomdata(const RoomDescription& r, bool entering) override {
    add("roomdata " + std::to_string(r.id) + (entering ? " entering" : ""));
    // The line carries just the id and the entering flag. The copy lets a test look at the other
    // fields afterwards.
    lastRoom = r;
  }
  void EndOfRoom() override { add("endr"); }
  void RoomSet(const RoomDescription& r) override { add("roomset " + std::to_string(r.id)); lastRoom = r; }
  void UserFace(int64_t id, int64_t f) override { add("face " + std::to_string(id) + " " + std::to_string(f)); }
  void UserColor(int64_t id, int64_t c) override { add("color " + std::to_string(id) + " " + std::to_string(c)); }
  void UserProps(int64_t id, const std::vector<int64_t>& p) override { add("props " + std::to_string(id) + " " + Ids(p)); }
  void UserDress(int64_t id, int64_t f, int64_t c, const std::vector<int64_t>& p) override {
    add("dress " + std::to_string(id) + " " + std::to_string(f) + " " + std::to_string(c) + " " + Ids(p));
  }
  void UserMove(int64_t id, int64_t x, int64_t y) override {
    add("move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void UserLeft(int64_t id) override { add("left " + std::to_string(id)); }
  void UserName(int64_t id, const std::string& n) override { add("name " + std::to_string(id) + " " + n); }
  void OwnUserId(int64_t id) override { add("id " + std::to_string(id)); }
  void UserStatus(int64_t f) override { add("status " + std::to_string(f)); }
  // The shared text for one arrival: id 7 at 10,20 with face 1, colour 2 and props 3 and 4 reads
  // 7@10,20 f1 c2 [3,4] Ann.
  static std::string arrival(const Arrival& a) {
    return std::to_string(a.id) + "@" + std::to_string(a.x) + "," + std::to_string(a.y) + " f" +
           std::to_string(a.face) + " c" + std::to_string(a.color) + " [" + Ids(a.props) + "] " + a.name;
  }
  void UserArrived(const Arrival& a, const fw::MemoryBlock&) override { add("arrived " + arrival(a)); }
  // Each arrival stands in its own braces, so an empty list leaves the bare word users.
  void RoomUsers(const std::vector<Arrival>& us, const fw::MemoryBlock&) override {
    std::string s = "users";
    for (const auto& a : us) s += " {" + arrival(a) + "}";
    add(s);
  }
  void SignedOff(int64_t id, int64_t n) override { add("bye " + std::to_string(id) + " " + std::to_string(n)); }
  void SignedOn(int64_t id, int64_t n) override { add("logon " + std::to_string(id) + " " + std::to_string(n)); }
  // Only the size of the block is noted, as with the other calls that hand a message on whole; its
  // content is not compared.
  void ServerUserList(const fw::MemoryBlock& m) override { add("ulist " + std::to_string(m.Size())); }
  int64_t currentUserId() override { return myId; }
  // Returned by reference, so the dispatcher can change the count and the test can read the result
  // from whisperCount.
  int64_t& mWhisperSentCount() override { return whisperCount; }
  double mWhisperSentTime() override { return whisperTime; }
  double Microseconds() override { return now; }
  // Uses up one remembered line per match: a line said twice absorbs two echoes, and a third
  // counts as new talk. The match is exact. It returns straight after the erase, which makes the
  // iterator unusable.
  bool TakeOwnTalkEcho(const std::string& text) override {
    for (auto it = ownTalk.begin(); it != ownTalk.end(); ++it)
      if (*it == text) { ownTalk.erase(it); return true; }
    return false;
  }
  void CHAT(int64_t id, const std::string& text, bool whisper) override {
    add(std::string(whisper ? "whisper " : "chat ") + std::to_string(id) + " " + text);
  }
  void Signal(int64_t s, int64_t t, const std::string& text) override {
    add("signal " + std::to_string(s) + ">" + std::to_string(t) + " " + text);
  }
  bool AppActive() override { return appActive; }
  void PlayInternalSound(const std::string& n) override { add("sound " + n); }
  int64_t ROOMINFOid() override { return roomId; }
  void setdoorstate(int64_t r, int64_t s, int64_t st, bool q, bool k) override {
    add("doorstate " + std::to_string(r) + "/" + std::to_string(s) + " " + std::to_string(st) + (q ? " quiet" : "") + (k ? " keep" : ""));
  }
  void spotmove(int64_t r, int64_t s, int64_t x, int64_t y, bool k) override {
    add("spotmove " + std::to_string(r) + "/" + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y) + (k ? " keep" : ""));
  }
  // The hook takes y before x, but the line shows x first, as for moves and loose props. Keep the
  // swap, or expected texts would read with the coordinates exchanged.
  void setpicloc(int64_t r, int64_t s, int64_t i, int64_t y, int64_t x, bool k) override {
    add("picloc " + std::to_string(r) + "/" + std::to_string(s) + " " + std::to_string(i) + " " + std::to_string(x) + "," + std::to_string(y) + (k ? " keep" : ""));
  }
  void EntrySpotStateEcho() override { add("echo"); }
  void NoteServerState(int64_t r, int64_t s, int64_t st) override { add("note state " + std::to_string(r) + "/" + std::to_string(s) + " " + std::to_string(st)); }
  void NoteServerLoc(int64_t r, int64_t s) override { add("note loc " + std::to_string(r) + "/" + std::to_string(s)); }
  void NoteServerPicLoc(int64_t r, int64_t s) override { add("note picloc " + std::to_string(r) + "/" + std::to_string(s)); }
  void runscriptLOCK() override { add("LOCK"); }
  void runscriptUNLOCK() override { add("UNLOCK"); }
  void drawCMD(const fw::MemoryBlock& m) override { add("draw " + std::to_string(m.Size())); }
  void FileData(const fw::MemoryBlock& m) override { add("file " + std::to_string(m.Size())); }
  void FileNotFound(const std::string& n) override { add("fnfe " + n); }
  void RoomList(const fw::MemoryBlock& m) override { add("rlist " + std::to_string(m.Size())); }
  std::optional<int64_t> CacheProp(const fw::MemoryBlock&) override {
    // Thrown before the line is added, so a failed prop leaves no cacheprop in the list.
    if (propOutOfMemory) throw std::bad_alloc();
    add("cacheprop");
    // Empty unless the test sets it, which lets a test play both outcomes of caching a prop.
    return cachedProp;
  }
  void LOOSEpropADD(int64_t y, int64_t x, int64_t id, uint32_t crc, bool local) override {
    add("propadd " + std::to_string(id) + " " + std::to_string(crc) + " " + std::to_string(x) + "," + std::to_string(y) + (local ? " local" : ""));
  }
  void LOOSEpropMOVE(int64_t y, int64_t x, int64_t e) override {
    add("propmove " + std::to_string(e) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void LOOSEpropDELETE(int64_t i) override { add("propdel " + std::to_string(i)); }
  void PropRanks(int64_t d, int64_t f) override { add("ranks " + std::to_string(d) + " " + std::to_string(f)); }
  void sendBagProp(int64_t id, uint32_t crc) override { add("bagprop " + std::to_string(id) + " " + std::to_string(crc)); }
  void SetKeldarToken(const std::string& t, const std::string& u) override { add("token " + t + " " + u); }
  void SetZirnGag(bool on) override { add(std::string("zirngag ") + (on ? "on" : "off")); }
  void SetPunishGags(int64_t uid, const std::string& g) override { add("punish " + std::to_string(uid) + " " + g); }
  void SetRejPrivReady() override { add("rejpriv ready"); }
  void RejPrivSayLog(const fw::JSONItem& report) override {
    // A report without a say entry still gives a line, with nothing after the prefix, and does not
    // look up the missing name.
    add("rejpriv say " + (report.HasName("say") ? report.Value("say").StringValue() : std::string()));
  }
  void SetRejPriv(int64_t uid, bool on, int64_t left) override {
    add("rejpriv " + std::to_string(uid) + (on ? " on " : " off ") + std::to_string(left));
  }
  void SetJailed(bool on) override { add(std::string("jail ") + (on ? "on" : "off")); }
  void AskNickPassword(const std::string& m, const std::string& s, const std::string& n) override { add("nickpw " + m + " " + s + " " + n); }
  void AskPropAuth(const std::vector<int64_t>& ids, int64_t mins, bool open) override {
    add("propauth " + Ids(ids) + " " + std::to_string(mins) + (open ? " open" : ""));
  }
  // Not recorded by itself. The nonce is in the answer, so a test can recognise it wherever the
  // dispatcher sends it on.
  std::string AttestReply(int64_t nonce) override { return "'verifyreply " + std::to_string(nonce); }
  void sendTalk(int64_t id, const std::string& t) override { add("talk " + std::to_string(id) + " " + t); }
  void SetServerTextEncoding(const std::string& n) override { add("encoding " + n); }
  // Fixed text, so that replies built from it can be compared word for word.
  std::string VersionText() override { return "me is on KeldarChat v5.0.3110 for Linux"; }
  std::string ProfileText() override { return "my profile"; }
  uint8_t BlowInfoByte() override { return 2; }
  void sendBlow(const std::string& receiver, int64_t tag, const std::string& payload) override {
    // The receiver is noted by its length in bytes and not its content, and the tag as text, which
    // keeps the line readable.
    add("blow to " + std::to_string(receiver.size()) + "b " + TheRoomDispatch::Long2Ascii(tag, false) + " " + payload);
  }
  // The same answer for every id, so a test cannot have one user present and another absent.
  bool UserInRoom(int64_t) override { return inRoom; }
  void SetBlowFlags(int64_t id, uint8_t f) override { add("blowflags " + std::to_string(id) + " " + std::to_string(f)); }
  void ShowProfile(int64_t id, const std::string& p) override { add("profile " + std::to_string(id) + " " + p); }
  void UserDecoration(int64_t id, int64_t d) override { add("deco " + std::to_string(id) + " " + std::to_string(d)); }
  void DecorationOffer(int64_t id, int64_t d) override { add("offer " + std::to_string(id) + " " + std::to_string(d)); }

  // Written by both roomdata and RoomSet, so it holds whichever came last, and a default
  // description until then.
  RoomDescription lastRoom;
};

}  // namespace dispatch_test
