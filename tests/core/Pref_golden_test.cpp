// The settings record's fixed part as its layout lays it down, built here byte by byte
// from the field list (not from the store's own field table): the writer must produce
// these bytes, and the reader must give back every setting from them.
#include <bit>
#include <cstring>

#include "core/Globals.h"
#include "tests/core/PrefTestSupport.h"

namespace {

// Big-endian pieces of the record.
struct Golden {
  std::string b;
  Golden& raw(const std::string& bytes) { b += bytes; return *this; }
  // A length byte and then the text. The length counts bytes, not letters, and one byte holds at
  // most 255, so longer text must not be passed.
  Golden& pstr(const std::string& text) { b += char(text.size()); b += text; return *this; }
  Golden& boolean(bool v) { b += char(v ? 1 : 0); return *this; }
  Golden& u8(int v) { b += char(v); return *this; }
  // The high byte goes first and negative numbers are in two's complement: -39 gives FF D9, 1039
  // gives 04 0F.
  Golden& i16(int v) { b += char((v >> 8) & 255); b += char(v & 255); return *this; }
  // The same two bytes serve unsigned values up to 65535; the name just marks fields that the
  // reader must not take as signed.
  Golden& u16(int v) { return i16(v); }
  // Writes the eight bytes of the IEEE 754 value from the sign end down: 12345.5 gives 40 C8 1C C0
  // and four zero bytes.
  Golden& dbl(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int shift = 56; shift >= 0; shift -= 8) b += char((bits >> shift) & 255);
    return *this;
  }
};

class PrefGolden : public PrefTest {};

// Sets one setting after another and appends the bytes expected for it, then compares the whole
// with RecordBytes, and last reads the hand-made bytes back into reset settings. Many values come
// from the field number, so that a swapped or shifted field shows: field n has the colour (n, 100
// + n, 255 - n), the place {n, -n, 3n, 1000 + n} or the number n + 20. The order of the g calls is
// the layout itself, so a field cannot be left out without shifting those that follow.
TEST_F(PrefGolden, TheFixedPartIsLaidDownFieldByFieldAndReadBackWhole) {
  Golden g;
  // field 1
  g.raw(std::string(1, '\0'));  // the user name is written empty
  // field 2
  Pref::nametagtextcolor = fw::Color::RGB(2, 102, 253);
  // A colour takes three bytes, red, green and blue, with no alpha.
  g.raw(std::string{char(2), char(102), char(253)});
  // field 3
  Pref::nametagbgcolor = fw::Color::RGB(3, 103, 252);
  g.raw(std::string{char(3), char(103), char(252)});
  // field 4
  Pref::nametagfontmenu = "F4 \xC3\xA9";
  // The last character takes two bytes in UTF-8, so the length byte is 5 although the text has
  // four characters.
  g.pstr("F4 \xC3\xA9");
  // field 5
  Pref::nametagboldbevel = true;
  g.boolean(true);
  // field 6
  Pref::nametagbg = false;
  g.boolean(false);
  // field 7
  Pref::antialiasing = true;
  // Stored inverted: true gives 0. The fields for ViewShowNames, ViewSnapWindowtoRoomSize,
  // OptionsChatLog, editcutselection, editcheckerboard and propeditconstrainproportions work this
  // way too.
  g.boolean(false);
  // field 8
  Pref::Maximized = true;
  g.boolean(true);
  // field 9
  Pref::dlsound = true;
  g.boolean(true);
  // field 10
  Pref::speechfontmenu = "F10 \xC3\xA9";
  g.pstr("F10 \xC3\xA9");
  // field 11
  Pref::editpensize = 31;
  g.u8(31);
  // field 12
  g.raw(std::string("\x00", 1));  // reserved
  // field 13
  Pref::namechange = true;
  g.boolean(true);
  // field 14
  Pref::timestamp = false;
  g.boolean(false);
  // field 15
  Pref::enterleave = true;
  g.boolean(true);
  // field 16
  Pref::smilefile = "F16 \xC3\xA9";
  g.pstr("F16 \xC3\xA9");
  // field 17
  Pref::nametagfontsize = 37;
  // The byte holds the font size less 9, so 37 becomes 28; the next field and the log font size in
  // field 22 do the same.
  g.u8(28);
  // field 18
  Pref::speechfontsize = 38;
  g.u8(29);
  // field 19
  Pref::dooroutlinecolor = fw::Color::RGB(19, 119, 236);
  g.raw(std::string{char(19), char(119), char(236)});
  // field 20
  Pref::encodinglist = 40;
  // The number is written twice in the record, here and as field 38; both bytes must follow
  // encodinglist.
  g.u8(40);
  // field 21
  Pref::logfontmenu = "F21 \xC3\xA9";
  g.pstr("F21 \xC3\xA9");
  // field 22
  Pref::logfontsizemenu = 42;
  g.u8(33);
  // field 23
  Pref::autoop = true;
  g.boolean(true);
  // field 24
  Pref::autostar = false;
  g.boolean(false);
  // field 25
  Pref::autolist = true;
  g.boolean(true);
  // field 26
  Pref::propeditcolorpickerstyle = 46;
  g.u8(46);
  // field 27
  Pref::animation = true;
  g.boolean(true);
  // field 28
  Pref::SetMenuChecked("OptionsSpeechOn", false);
  g.boolean(false);
  // field 29
  Pref::SetMenuChecked("ViewShowNames", true);
  // Inverted: a checked item gives 0, unlike OptionsSpeechOn just above, which is written as it
  // is.
  g.boolean(false);
  // field 30
  Pref::tabLinks = false;
  g.boolean(false);
  // field 31
  Pref::toolbarSmallIcons = true;
  g.boolean(true);
  // field 32
  Pref::SetMenuChecked("OptionsPropWindow", false);
  g.boolean(false);
  // field 33
  g.raw(std::string("\x00\x00\x00", 3));  // reserved
  // field 34
  g.pstr("5.0.311");  // the program version
  // field 35
  Pref::editBGcolor = fw::Color::RGB(35, 135, 220);
  g.raw(std::string{char(35), char(135), char(220)});
  // field 36
  Pref::SetMenuChecked("ViewSnapWindowtoRoomSize", false);
  // Inverted: the unchecked item gives 1.
  g.boolean(true);
  // field 37
  g.raw(std::string("\x00", 1));  // reserved
  // field 38
  g.u8(40);  // the encoding of field 20 again
  // field 39
  Pref::ChatlogXY = {39, -39, 117, 1039};
  g.i16(39).i16(-39).i16(117).i16(1039);
  // field 40
  Pref::PropwinXY = {40, -40, 120, 1040};
  g.i16(40).i16(-40).i16(120).i16(1040);
  // field 41
  Pref::usersXY = {41, -41, 123, 1041};
  g.i16(41).i16(-41).i16(123).i16(1041);
  // field 42
  Pref::paintcordinates = {42, -42, 0, 0};
  // Just the first two numbers are stored; the array's other two have no place in this part of the
  // record.
  g.i16(42).i16(-42);
  // field 43
  Pref::KeldarwinXY = {43, -43, 7, 8};
  // The position goes here, while the other two numbers, 7 and 8, follow in fields 63 and 96.
  g.i16(43).i16(-43);
  // field 44
  Pref::SetMenuChecked("Soundvolume3", true);
  // One byte stands for the whole group of volume items, so the checked step 3 becomes 3 + 1 = 4.
  g.u8(4);  // the first checked step, plus one
  // field 45
  Pref::paintcolor = fw::Color::RGB(45, 145, 210);
  g.raw(std::string{char(45), char(145), char(210)});
  // field 46
  Pref::paintsize = 66;
  g.u8(66);
  // field 47
  Pref::penback = true;
  g.boolean(true);
  // field 48
  Pref::SetMenuChecked("OptionsChatLog", false);
  g.boolean(true);
  // field 49
  Pref::editpenantialias = true;
  g.boolean(true);
  // field 50
  Pref::smileywinXY = {10, 20, 300, 400};
  // All four numbers are written, but the read further down gives back the first two and leaves 0
  // for the others.
  g.i16(10).i16(20).i16(300).i16(400);
  // field 51
  Pref::macrowinXY = {51, -51, 153, 1051};
  g.i16(51).i16(-51).i16(153).i16(1051);
  // field 52
  Pref::lockpropcreation = false;
  g.boolean(false);
  // field 53
  Pref::proitunes = true;
  g.boolean(true);
  // field 54
  Pref::propformat = 74;
  g.u8(74);
  // field 55
  Pref::propname = "F55 \xC3\xA9";
  g.pstr("F55 \xC3\xA9");
  // field 56
  Pref::customcolor = false;
  g.boolean(false);
  // field 57
  Pref::thecustomcolor = fw::Color::RGB(57, 157, 198);
  g.raw(std::string{char(57), char(157), char(198)});
  // field 58
  Pref::homekeldar = "F58 \xC3\xA9";
  g.pstr("F58 \xC3\xA9");
  // field 59
  g.i16(int16_t(Globals::AppVersionCode()));  // the version code
  // field 60
  Pref::pcheck = false;
  g.boolean(false);
  // field 61
  Pref::logstyle = 81;
  g.u8(81);
  // field 62
  Pref::bookmarksXY = {62, -62, 186, 1062};
  g.i16(62).i16(-62).i16(186).i16(1062);
  // field 63
  g.i16(0).i16(7).i16(8);  // reserved: 0, then KeldarwinXY 2 and 3
  // field 64
  Pref::editpencolor = fw::Color::RGB(64, 164, 191);
  g.raw(std::string{char(64), char(164), char(191)});
  // field 65
  Pref::soundsXY = {65, -65, 195, 1065};
  g.i16(65).i16(-65).i16(195).i16(1065);
  // field 66
  g.raw(std::string("\x00\x00", 2));  // reserved
  // field 67
  Pref::SetMenuChecked("OptionsToolbar", true);
  g.boolean(true);
  // field 68
  Pref::logtofile = false;
  g.boolean(false);
  // field 69
  Pref::scripterrorXY = {69, -69, 207, 1069};
  g.i16(69).i16(-69).i16(207).i16(1069);
  // field 70
  Pref::CyborgwinXY = {70, -70, 210, 1070};
  g.i16(70).i16(-70).i16(210).i16(1070);
  // field 71
  Pref::importavatarsize = 128;
  // Two bytes although 128 would fit in one: 00 80.
  g.i16(128);
  // field 72
  Pref::superslidelive = false;
  g.boolean(false);
  // field 73
  Pref::nametagcustomcolor = true;
  g.boolean(true);
  // field 74
  Pref::editflooderase = false;
  g.boolean(false);
  // field 75
  Pref::editcutselection = true;
  // Inverted, while field 74 before it and field 76 after it are stored as they are.
  g.boolean(false);
  // field 76
  Pref::editfilltolerance = 96;
  g.u8(96);
  // field 77
  Pref::edittool = 97;
  g.u8(97);
  // field 78
  Pref::editcheckerboard = false;
  // Inverted too, so false gives 1.
  g.boolean(true);
  // field 79
  Pref::PropEditWinXY = {79, -79, 237, 1079};
  g.i16(79).i16(-79).i16(237).i16(1079);
  // field 80
  Pref::smileydate = 12345.5;
  g.dbl(12345.5);
  // field 81
  Pref::silentpages = true;
  g.boolean(true);
  // field 82
  Pref::silentservermessages = false;
  g.boolean(false);
  // field 83
  Pref::blocknewroompages = true;
  g.boolean(true);
  // field 84
  Pref::bubbleboldtext = false;
  g.boolean(false);
  // field 85
  Pref::bubblecentertext = true;
  g.boolean(true);
  // field 86
  Pref::editshowNametag = false;
  g.boolean(false);
  // field 87
  Pref::catListboxHeight = 40087;
  // 40087 is 9C 97. It is above 32767, so a reader that took the field as signed would give back
  // -25449.
  g.u16(40087);
  // field 88
  Pref::LiveDirectorySize = 108;
  g.u8(108);
  // field 89
  Pref::livedirectoryXY = {89, -89, 267, 1089};
  g.i16(89).i16(-89).i16(267).i16(1089);
  // field 90
  Pref::LiveDirectortCats = 110;
  g.u8(110);
  // field 91
  Pref::nametextAry = {"Ann", "Bob"};
  // Strings within a string: the outer length byte is 8, for 03 Ann 03 Bob. The literals are split
  // because A and B are hex digits and would be read as part of the \x03 escape.
  g.pstr(std::string("\x03" "Ann" "\x03" "Bob"));  // the recent names
  // field 92
  Pref::dontHighlightAvatars = false;
  g.boolean(false);
  // field 93
  Pref::foregroundColor = fw::Color::RGB(93, 193, 162);
  g.raw(std::string{char(93), char(193), char(162)});
  // field 94
  Pref::backgroundColor = fw::Color::RGB(94, 194, 161);
  g.raw(std::string{char(94), char(194), char(161)});
  // field 95
  Pref::lockavatar = true;
  g.boolean(true);
  // field 96
  g.i16(7).i16(8);  // KeldarwinXY 2 and 3
  // field 97
  Pref::speechBubbleSpeed = 117;
  g.u8(117);
  // field 98
  Pref::BrowserWindowXY = {98, -98, 294, 1098};
  g.i16(98).i16(-98).i16(294).i16(1098);
  // field 99
  Pref::disablePropFading = true;
  g.boolean(true);
  // field 100
  Pref::disableZirnPropNames = false;
  g.boolean(false);
  // field 101
  g.raw(std::string("\x00", 1));  // reserved
  // field 102
  Pref::IEversion = 122;
  g.u8(122);
  // field 103
  Pref::propeditresizequality = 123;
  // The byte is the quality less 2, so 123 becomes 121.
  g.u8(121);
  // field 104
  Pref::propeditconstrainproportions = false;
  g.boolean(true);
  // field 105
  Pref::authorScriptEditor = {105, -105, 315, 1105};
  g.i16(105).i16(-105).i16(315).i16(1105);
  // field 106
  Pref::proprequestdelay = 40106;
  g.u16(40106);
  // field 107
  Pref::logalldownloads = true;
  g.boolean(true);
  // field 108
  Pref::maxpropdownloadvalue = 128;
  // 128 has the top bit of the byte set, so a signed reading would give -128.
  g.u8(128);
  // field 109
  Pref::webBrowserSilent = true;
  g.boolean(true);
  // field 110
  Pref::disableGPUrendering = false;
  g.boolean(false);
  // field 111
  Pref::SetMenuChecked("StringsbookmarksAutoUpdateBookmarks", true);
  g.boolean(true);
  // field 112
  Pref::showHidden = false;
  g.boolean(false);
  // field 113
  Pref::externalTextEditor = "/usr/bin/ed \xC3\xA9";
  // This text has a length of two bytes in front, 00 0E for 14 bytes, where the other texts have
  // one. A path can therefore be longer than 255 bytes.
  g.i16(14).raw("/usr/bin/ed \xC3\xA9");

  const std::string written = Pref::RecordBytes();
  // Four more bytes are needed for the tag checked below. Stopping here on a short record also
  // keeps substr from throwing on a start past the end.
  ASSERT_GE(written.size(), g.b.size() + 4);
  EXPECT_TRUE(written.substr(0, g.b.size()) == g.b) << "the writer's fixed part differs from the layout";
  // The comparison above tells just that the bytes differ; this finds where. It stops at the first
  // place because one field of the wrong length shifts the bytes after it.
  for (size_t i = 0; i < g.b.size(); ++i)
    if (written[i] != g.b[i]) {
      ADD_FAILURE() << "first difference at byte " << i;
      break;
    }
  EXPECT_EQ(written.substr(g.b.size(), 4), "PTLV") << "the tagged block follows field 113";

  // The other way: the hand-made bytes alone (a record that ends after field 113).
  Pref::ResetToInitialValues();
  // Cleared by hand so that the check on this item after the read proves that the byte of field 44
  // set it.
  Pref::SetMenuChecked("Soundvolume3", false);
  // The tagged block is left out here, and the reader must still accept the record.
  ASSERT_TRUE(Pref::ReadRecord(g.b));
  // The alpha part is masked off, since the three stored bytes do not hold it. The number streamed
  // after each check is the field number, which names the field in a failure message.
  EXPECT_EQ(Pref::nametagtextcolor.ToARGB() & 0xFFFFFF, fw::Color::RGB(2, 102, 253).ToARGB() & 0xFFFFFF) << 2;
  EXPECT_EQ(Pref::nametagbgcolor.ToARGB() & 0xFFFFFF, fw::Color::RGB(3, 103, 252).ToARGB() & 0xFFFFFF) << 3;
  EXPECT_EQ(Pref::nametagfontmenu, "F4 \xC3\xA9") << 4;
  EXPECT_EQ(Pref::nametagboldbevel, true) << 5;
  EXPECT_EQ(Pref::nametagbg, false) << 6;
  EXPECT_EQ(Pref::antialiasing, true) << 7;
  EXPECT_EQ(Pref::Maximized, true) << 8;
  EXPECT_EQ(Pref::dlsound, true) << 9;
  EXPECT_EQ(Pref::speechfontmenu, "F10 \xC3\xA9") << 10;
  EXPECT_EQ(int64_t(Pref::editpensize), 31) << 11;
  EXPECT_EQ(Pref::namechange, true) << 13;
  EXPECT_EQ(Pref::timestamp, false) << 14;
  EXPECT_EQ(Pref::enterleave, true) << 15;
  EXPECT_EQ(Pref::smilefile, "F16 \xC3\xA9") << 16;
  // 28 + 9 = 37: the reader adds back what the writer took off.
  EXPECT_EQ(int64_t(Pref::nametagfontsize), 37) << 17;
  EXPECT_EQ(int64_t(Pref::speechfontsize), 38) << 18;
  EXPECT_EQ(Pref::dooroutlinecolor.ToARGB() & 0xFFFFFF, fw::Color::RGB(19, 119, 236).ToARGB() & 0xFFFFFF) << 19;
  EXPECT_EQ(int64_t(Pref::encodinglist), 40) << 20;
  EXPECT_EQ(Pref::logfontmenu, "F21 \xC3\xA9") << 21;
  EXPECT_EQ(int64_t(Pref::logfontsizemenu), 42) << 22;
  EXPECT_EQ(Pref::autoop, true) << 23;
  EXPECT_EQ(Pref::autostar, false) << 24;
  EXPECT_EQ(Pref::autolist, true) << 25;
  EXPECT_EQ(int64_t(Pref::propeditcolorpickerstyle), 46) << 26;
  EXPECT_EQ(Pref::animation, true) << 27;
  EXPECT_EQ(Pref::MenuChecked("OptionsSpeechOn"), false) << 28;
  EXPECT_EQ(Pref::MenuChecked("ViewShowNames"), true) << 29;
  EXPECT_EQ(Pref::tabLinks, false) << 30;
  EXPECT_EQ(Pref::toolbarSmallIcons, true) << 31;
  EXPECT_EQ(Pref::MenuChecked("OptionsPropWindow"), false) << 32;
  EXPECT_EQ(Pref::editBGcolor.ToARGB() & 0xFFFFFF, fw::Color::RGB(35, 135, 220).ToARGB() & 0xFFFFFF) << 35;
  EXPECT_EQ(Pref::MenuChecked("ViewSnapWindowtoRoomSize"), false) << 36;
  EXPECT_EQ(Pref::ChatlogXY, (Pref::Place{39, -39, 117, 1039})) << 39;
  EXPECT_EQ(Pref::PropwinXY, (Pref::Place{40, -40, 120, 1040})) << 40;
  EXPECT_EQ(Pref::usersXY, (Pref::Place{41, -41, 123, 1041})) << 41;
  // Checked one number at a time, because the fixed part stores the first two.
  EXPECT_EQ(Pref::paintcordinates[0], 42) << 42;
  EXPECT_EQ(Pref::paintcordinates[1], -42) << 42;
  // Put together from field 43 for 43 and -43 and from the 7 and 8 that fields 63 and 96 both
  // carry.
  EXPECT_EQ(Pref::KeldarwinXY, (Pref::Place{43, -43, 7, 8})) << 43;
  EXPECT_TRUE(Pref::MenuChecked("Soundvolume3")) << 44;
  EXPECT_EQ(Pref::paintcolor.ToARGB() & 0xFFFFFF, fw::Color::RGB(45, 145, 210).ToARGB() & 0xFFFFFF) << 45;
  EXPECT_EQ(int64_t(Pref::paintsize), 66) << 46;
  EXPECT_EQ(Pref::penback, true) << 47;
  EXPECT_EQ(Pref::MenuChecked("OptionsChatLog"), false) << 48;
  EXPECT_EQ(Pref::editpenantialias, true) << 49;
  // 300 and 400 were in the bytes, yet the last two numbers are 0 after the read: a stored size is
  // not restored.
  EXPECT_EQ(Pref::smileywinXY, (Pref::Place{10, 20, 0, 0})) << 50;
  EXPECT_EQ(Pref::macrowinXY, (Pref::Place{51, -51, 153, 1051})) << 51;
  EXPECT_EQ(Pref::lockpropcreation, false) << 52;
  EXPECT_EQ(Pref::proitunes, true) << 53;
  EXPECT_EQ(int64_t(Pref::propformat), 74) << 54;
  EXPECT_EQ(Pref::propname, "F55 \xC3\xA9") << 55;
  EXPECT_EQ(Pref::customcolor, false) << 56;
  EXPECT_EQ(Pref::thecustomcolor.ToARGB() & 0xFFFFFF, fw::Color::RGB(57, 157, 198).ToARGB() & 0xFFFFFF) << 57;
  EXPECT_EQ(Pref::homekeldar, "F58 \xC3\xA9") << 58;
  EXPECT_EQ(Pref::pcheck, false) << 60;
  EXPECT_EQ(int64_t(Pref::logstyle), 81) << 61;
  EXPECT_EQ(Pref::bookmarksXY, (Pref::Place{62, -62, 186, 1062})) << 62;
  EXPECT_EQ(Pref::editpencolor.ToARGB() & 0xFFFFFF, fw::Color::RGB(64, 164, 191).ToARGB() & 0xFFFFFF) << 64;
  EXPECT_EQ(Pref::soundsXY, (Pref::Place{65, -65, 195, 1065})) << 65;
  EXPECT_EQ(Pref::MenuChecked("OptionsToolbar"), true) << 67;
  EXPECT_EQ(Pref::logtofile, false) << 68;
  EXPECT_EQ(Pref::scripterrorXY, (Pref::Place{69, -69, 207, 1069})) << 69;
  EXPECT_EQ(Pref::CyborgwinXY, (Pref::Place{70, -70, 210, 1070})) << 70;
  EXPECT_EQ(int64_t(Pref::importavatarsize), 128) << 71;
  EXPECT_EQ(Pref::superslidelive, false) << 72;
  EXPECT_EQ(Pref::nametagcustomcolor, true) << 73;
  EXPECT_EQ(Pref::editflooderase, false) << 74;
  EXPECT_EQ(Pref::editcutselection, true) << 75;
  EXPECT_EQ(int64_t(Pref::editfilltolerance), 96) << 76;
  EXPECT_EQ(int64_t(Pref::edittool), 97) << 77;
  EXPECT_EQ(Pref::editcheckerboard, false) << 78;
  EXPECT_EQ(Pref::PropEditWinXY, (Pref::Place{79, -79, 237, 1079})) << 79;
  // An exact comparison is right here, as all 64 bits are stored and nothing is rounded.
  EXPECT_EQ(Pref::smileydate, 12345.5) << 80;
  EXPECT_EQ(Pref::silentpages, true) << 81;
  EXPECT_EQ(Pref::silentservermessages, false) << 82;
  EXPECT_EQ(Pref::blocknewroompages, true) << 83;
  EXPECT_EQ(Pref::bubbleboldtext, false) << 84;
  EXPECT_EQ(Pref::bubblecentertext, true) << 85;
  EXPECT_EQ(Pref::editshowNametag, false) << 86;
  EXPECT_EQ(int64_t(Pref::catListboxHeight), 40087) << 87;
  EXPECT_EQ(int64_t(Pref::LiveDirectorySize), 108) << 88;
  EXPECT_EQ(Pref::livedirectoryXY, (Pref::Place{89, -89, 267, 1089})) << 89;
  EXPECT_EQ(int64_t(Pref::LiveDirectortCats), 110) << 90;
  EXPECT_EQ(Pref::nametextAry, (Pref::TextList{"Ann", "Bob"})) << 91;
  EXPECT_EQ(Pref::dontHighlightAvatars, false) << 92;
  EXPECT_EQ(Pref::foregroundColor.ToARGB() & 0xFFFFFF, fw::Color::RGB(93, 193, 162).ToARGB() & 0xFFFFFF) << 93;
  EXPECT_EQ(Pref::backgroundColor.ToARGB() & 0xFFFFFF, fw::Color::RGB(94, 194, 161).ToARGB() & 0xFFFFFF) << 94;
  EXPECT_EQ(Pref::lockavatar, true) << 95;
  EXPECT_EQ(int64_t(Pref::speechBubbleSpeed), 117) << 97;
  EXPECT_EQ(Pref::BrowserWindowXY, (Pref::Place{98, -98, 294, 1098})) << 98;
  EXPECT_EQ(Pref::disablePropFading, true) << 99;
  EXPECT_EQ(Pref::disableZirnPropNames, false) << 100;
  EXPECT_EQ(int64_t(Pref::IEversion), 122) << 102;
  // The reader adds the 2 back: 121 + 2 = 123.
  EXPECT_EQ(int64_t(Pref::propeditresizequality), 123) << 103;
  EXPECT_EQ(Pref::propeditconstrainproportions, false) << 104;
  EXPECT_EQ(Pref::authorScriptEditor, (Pref::Place{105, -105, 315, 1105})) << 105;
  EXPECT_EQ(int64_t(Pref::proprequestdelay), 40106) << 106;
  EXPECT_EQ(Pref::logalldownloads, true) << 107;
  EXPECT_EQ(int64_t(Pref::maxpropdownloadvalue), 128) << 108;
  EXPECT_EQ(Pref::webBrowserSilent, true) << 109;
  EXPECT_EQ(Pref::MenuChecked("StringsbookmarksAutoUpdateBookmarks"), true) << 111;
  EXPECT_EQ(Pref::showHidden, false) << 112;
  // The length is the two-byte one, 14, and the text ends exactly at the end of the record.
  EXPECT_EQ(Pref::externalTextEditor, "/usr/bin/ed \xC3\xA9") << 113;
  EXPECT_TRUE(Pref::MaximizedFromFile) << "field 8 sets both";
}

}  // namespace
