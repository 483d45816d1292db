// Every keyword of the script table that a loop can repeat, run in a loop that only the step
// limit ends, as a room's ENTER handler: a real room with the script host, logged on to the
// tests' scripted chat server on 127.0.0.1. Each runs on the largest operands one run can
// build: a text of 16 MiB (the text limit), arrays of a million elements (the array limit),
// the hash and JSON text of a million-element array, a pattern of 16 KiB. A ping waits in the
// room's socket when the run starts; reported per keyword are the seconds until the server
// has the answer ("answer_s", so what the run leaves to later turns counts too), the steps
// the run took and the loop's passes. Goal: within 0.5 s each.
//
// The rows come from the keyword table itself: a keyword with neither a loop below nor a
// reason to be left out is reported as an error, so a new keyword cannot be missed. The
// left-out keywords are listed as skipped rows, each with its reason. Rows by shape follow
// (BM_Shape/KEYWORD/shape: operands whose shape, not size, makes the work), and whole room
// scripts made by hand (BM_HandMade). Run under Xvfb.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ScriptRoom.h"
#include "bench/ThreadClock.h"
#include "bench/BusyRoom.h"
#include "core/Globals.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "script/commands/ZirnCommands.h"
#include "script/engine/JSONzirn.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnMemory.h"
#include "platform/base/String.h"
#include "tests/support/ScriptShapes.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_test::Message;
using kc_test::T;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The operands a loop may name, each built by the handler before its loop.
const std::map<char, std::string> kOperands = {
    // T: a text of 16 MiB.
    {'T', R"z( "x" T = { T T & T = } { T STRLEN 16777216 < } WHILE )z"},
    // S: "1,1,...,1", a million elements' text (2 MiB).
    {'S', R"z( "1," S = { S S & S = } { S STRLEN 2000000 < } WHILE S 0 1999999 SUBSTRING S = )z"},
    // A: the million texts "1" of S; Z: a million zeros.
    {'A', R"z( S "," EXPLODE A = )z"},
    {'Z', R"z( 1000000 ARRAY Z = )z"},
    // The longest lists their commands take: Y of 500 props, Q of 8,187 points of a
    // polygon, O of 4,096 points of a spot's outline.
    {'Y', R"z( 500 ARRAY Y = )z"},
    {'Q', R"z( 16374 ARRAY Q = )z"},
    {'O', R"z( 8192 ARRAY O = )z"},
    // J: {"a":[1,...,1]} of a million elements; H: its hash.
    {'J', R"z( "{\"a\":[" S & "]}" & J = )z"},
    {'H', R"z( J JSONTOHASH H = )z"},
    // P: "x{9}" repeated to 16 KiB, then "y".
    {'P', R"z( "x{9}" P = { P P & P = } { P STRLEN 16384 < } WHILE P "y" & P = )z"},
    // V: a sound opened by name; M: a remembered match of T.
    {'V', R"z( "census.wav" SOUNDOPEN V DEF )z"},
    {'M', R"z( T "(x)" GREPSTR POP )z"},
    // Shapes that cost a command more than their size says, for the rows by shape below.
    // b: EMPTIES, 524,289 empty texts; n: NESTED, EMPTIES 16 times; r: NESTED 16 times;
    // u: a hash holding NESTED.
    {'b', R"z( "," EMPTIES = { EMPTIES EMPTIES & EMPTIES = } { EMPTIES STRLEN 500000 < } WHILE
               EMPTIES "," EXPLODE EMPTIES = )z"},
    {'n', R"z( [ EMPTIES EMPTIES EMPTIES EMPTIES EMPTIES EMPTIES EMPTIES EMPTIES
                 EMPTIES EMPTIES EMPTIES EMPTIES EMPTIES EMPTIES EMPTIES EMPTIES ] NESTED = )z"},
    {'r', R"z( [ NESTED NESTED NESTED NESTED NESTED NESTED NESTED NESTED
                 NESTED NESTED NESTED NESTED NESTED NESTED NESTED NESTED ] NESTED2 = )z"},
    {'u', R"z( NEWHASH NESTEDHASH = NESTED NESTEDHASH "a" PUT )z"},
    // c: AS, 1 MiB of "a"; f: NEAR, 1,024 "a" and a "b"; l: AS16, 16 MiB of "a"; g: NEAR16,
    // 16 KiB of "a" and a "b".
    {'c', R"z( "a" AS = { AS AS & AS = } { AS STRLEN 1048576 < } WHILE )z"},
    {'f', R"z( "a" NEAR = { NEAR NEAR & NEAR = } { NEAR STRLEN 1024 < } WHILE NEAR "b" & NEAR = )z"},
    {'l', R"z( "a" AS16 = { AS16 AS16 & AS16 = } { AS16 STRLEN 16777216 < } WHILE )z"},
    {'g', R"z( "a" NEAR16 = { NEAR16 NEAR16 & NEAR16 = } { NEAR16 STRLEN 16384 < } WHILE NEAR16 "b" & NEAR16 = )z"},
    // e: ES, 262,144 "é" (512 KiB); w: ESPART, 256 "é" and an "X"; x: ES16, 8 Mi "é" (16 MiB).
    {'e', R"z( "é" ES = { ES ES & ES = } { ES STRLEN 262144 < } WHILE )z"},
    {'w', R"z( "é" ESPART = { ESPART ESPART & ESPART = } { ESPART STRLEN 256 < } WHILE ESPART "X" & ESPART = )z"},
    {'x', R"z( "é" ES16 = { ES16 ES16 & ES16 = } { ES16 STRLEN 8388608 < } WHILE )z"},
    // 1: ONES, 16 MiB of "1"; 2: ONESPART, 16 KiB of "1" and a "2" (no letters).
    {'1', R"z( "1" ONES = { ONES ONES & ONES = } { ONES STRLEN 16777216 < } WHILE )z"},
    {'2', R"z( "1" ONESPART = { ONESPART ONESPART & ONESPART = } { ONESPART STRLEN 16384 < } WHILE ONESPART "2" & ONESPART = )z"},
    // k: KEYS, a JSON object of 262,144 short keys ("k" and 18 binary digits); h: its hash.
    {'k', R"z( "\"k#\":1," KEYS = 0 K = { "0#" "#" KEYS REPLACEALL "1#" "#" KEYS REPLACEALL & KEYS = K ++ } { K 18 < } WHILE
               "" "#" KEYS REPLACEALL KEYS = "{" KEYS & "\"end\":1}" & KEYS = )z"},
    {'h', R"z( KEYS JSONTOHASH KEYHASH = )z"},
    // q: MARKS, a classic pattern of 28,672 "?" in brackets, each one match of its rewrite.
    {'q', R"z( "?" MARKS = { MARKS MARKS & MARKS = } { MARKS STRLEN 28672 < } WHILE
               "[" MARKS 0 28672 SUBSTRING & "]" & MARKS = )z"},
    // m: MARKS, "a" and 16 KiB of its combining marks; q: TURNS, 1 MiB of a Hebrew and a Latin
    // letter in turn; v: ENDRTL, 1 MiB of "w" and a Hebrew letter.
    {'m', R"z( "\xcc\x81" MARKS = { MARKS MARKS & MARKS = } { MARKS STRLEN 16384 < } WHILE "a" MARKS & MARKS = )z"},
    {'q', R"z( "\xd7\x90a" TURNS = { TURNS TURNS & TURNS = } { TURNS STRLEN 1048576 < } WHILE )z"},
    {'v', R"z( "w" ENDRTL = { ENDRTL ENDRTL & ENDRTL = } { ENDRTL STRLEN 1048576 < } WHILE ENDRTL "\xd7\x90" & ENDRTL = )z"},
    // d: DEEP, 1 MiB of "[" and as many "]".
    {'d', R"z( "[" OPEN = { OPEN OPEN & OPEN = } { OPEN STRLEN 1048576 < } WHILE
               "]" CLOSE = { CLOSE CLOSE & CLOSE = } { CLOSE STRLEN 1048576 < } WHILE OPEN CLOSE & DEEP = )z"},
};

struct Row {
  const char* operands;  // letters of kOperands, built in this order
  const char* pass;      // one pass of the loop, leaving the stack as it found it
};

// What each keyword's pass is, by keyword.
const std::map<std::string, Row> kRows = {
    // Operators
    {"AND", {"", "1 1 AND POP"}},
    {"OR", {"", "0 1 OR POP"}},
    {"NOT", {"", "1 NOT POP"}},
    {"DEF", {"T", "T X DEF"}},
    // Builtin
    {"ARRAY", {"", "1000000 ARRAY POP"}},
    {"ATOI", {"T", "T ATOI POP"}},
    {"BEEP", {"", "BEEP"}},
    {"COSINE", {"", "45 COSINE POP"}},
    {"DATETIME", {"", "DATETIME POP"}},
    {"DELAY", {"", "1 DELAY"}},
    {"DUP", {"T", "T DUP POP POP"}},
    {"EXEC", {"T", "{ T POP } EXEC"}},
    {"GET", {"Z", "Z 999999 GET POP"}},
    {"GLOBAL", {"", "X GLOBAL"}},
    {"GREPSTR", {"T", R"z(T "y" GREPSTR POP)z"}},
    {"GREPSUB", {"TM", "T GREPSUB POP"}},
    {"IF", {"", "{ } 1 IF"}},
    {"IFELSE", {"", "{ } { } 1 IFELSE"}},
    {"ITOA", {"", "1234567 ITOA POP"}},
    {"LENGTH", {"Z", "Z LENGTH POP"}},
    {"LOWERCASE", {"T", "T LOWERCASE POP"}},
    {"OVER", {"T", "T 1 OVER POP POP POP"}},
    {"PICK", {"T", "T 0 PICK POP POP"}},
    {"PLATFORM", {"", "PLATFORM POP"}},
    {"POP", {"T", "T POP"}},
    {"PUT", {"Z", "1 Z 999999 PUT"}},
    {"RANDOM", {"", "1000 RANDOM POP"}},
    {"SINE", {"", "45 SINE POP"}},
    {"SQUAREROOT", {"", "1000000 SQUAREROOT POP"}},
    {"STACKDEPTH", {"", "STACKDEPTH POP"}},
    {"STRINDEX", {"T", R"z(T "y" STRINDEX POP)z"}},
    {"STRLEN", {"T", "T STRLEN POP"}},
    {"STRTOATOM", {"T", "T STRTOATOM POP"}},
    {"SUBSTR", {"T", R"z(T "y" SUBSTR POP)z"}},
    {"SUBSTRING", {"T", "T 0 16777215 SUBSTRING POP"}},
    {"SWAP", {"T", "T 1 SWAP POP POP"}},
    {"TANGENT", {"", "45 TANGENT POP"}},
    {"TICKS", {"", "TICKS POP"}},
    {"TOPTYPE", {"T", "T TOPTYPE POP POP"}},
    {"TRACESTACK", {"T", "T TRACESTACK"}},
    {"UNIXTIME", {"", "UNIXTIME POP"}},
    {"UPPERCASE", {"T", "T UPPERCASE POP"}},
    {"VARTYPE", {"", "X VARTYPE POP POP"}},
    {"ZIRNVERSION", {"", "ZIRNVERSION POP"}},
    {"_BREAKPOINT", {"", "_BREAKPOINT"}},
    {"_TRACE", {"T", "T _TRACE"}},
    // Room
    {"ALARMEXEC", {"", "{ } 100000 ALARMEXEC"}},
    {"CHAT", {"T", "T CHAT"}},
    {"CLIENTTYPE", {"", "CLIENTTYPE POP"}},
    {"DEST", {"", "DEST POP"}},
    {"DIMROOM", {"", "50 DIMROOM"}},
    {"DOORIDX", {"", "0 DOORIDX POP"}},
    {"GETPICDIMENSIONS", {"", "-1 1 GETPICDIMENSIONS POP POP"}},
    {"GETPICLOC", {"", "-1 1 GETPICLOC POP POP"}},
    {"GETSPOTLOC", {"", "1 GETSPOTLOC POP POP"}},
    {"GETSPOTSTATE", {"", "1 GETSPOTSTATE POP"}},
    {"GLOBALMSG", {"T", "T GLOBALMSG"}},
    {"ID", {"", "ID POP"}},
    {"INSPOT", {"", "1 INSPOT POP"}},
    {"ISGOD", {"", "ISGOD POP"}},
    {"ISGUEST", {"", "ISGUEST POP"}},
    {"ISLOCKED", {"", "1 ISLOCKED POP"}},
    {"ISWIZARD", {"", "ISWIZARD POP"}},
    {"KELDARCHAT", {"", "KELDARCHAT POP"}},
    {"KILLUSER", {"", "9 KILLUSER"}},
    {"LAUNCHAPP", {"T", "T LAUNCHAPP"}},
    {"LAUNCHEVENT", {"T", "T LAUNCHEVENT"}},
    {"LAUNCHKVB", {"T", "T LAUNCHKVB"}},
    {"LAUNCHPPA", {"T", "T LAUNCHPPA"}},
    {"LOADJAVA", {"T", "T LOADJAVA"}},
    {"SHELLCMD", {"T", "T SHELLCMD"}},
    {"LOCALMSG", {"T", "T LOCALMSG"}},
    {"LOCK", {"", "1 LOCK"}},
    {"LOGMSG", {"T", "T LOGMSG"}},
    {"MACRO", {"", "1 MACRO"}},
    {"ME", {"", "ME POP"}},
    {"MOUSEPOS", {"", "MOUSEPOS POP POP"}},
    {"MOVE", {"", "1 1 MOVE"}},
    {"NATIVELANG", {"", "NATIVELANG POP"}},
    {"NBRDOORS", {"", "NBRDOORS POP"}},
    {"NBRROOMUSERS", {"", "NBRROOMUSERS POP"}},
    {"NBRSPOTS", {"", "NBRSPOTS POP"}},
    {"POSX", {"", "POSX POP"}},
    {"POSY", {"", "POSY POP"}},
    {"PRIVATEMSG", {"T", "T 9 PRIVATEMSG"}},
    {"ROOMHEIGHT", {"", "ROOMHEIGHT POP"}},
    {"ROOMID", {"", "ROOMID POP"}},
    {"ROOMMSG", {"T", "T ROOMMSG"}},
    {"ROOMNAME", {"", "ROOMNAME POP"}},
    {"ROOMUSER", {"", "0 ROOMUSER POP"}},
    {"ROOMWIDTH", {"", "ROOMWIDTH POP"}},
    {"SAY", {"T", "T SAY"}},
    {"SAYAT", {"T", "T 100 200 SAYAT"}},
    {"SELECT", {"", "2 SELECT"}},
    {"SERVERNAME", {"", "SERVERNAME POP"}},
    {"SETALARM", {"", "100000 2 SETALARM"}},
    {"SETLOC", {"", "I 100 % 10 2 SETLOC"}},
    {"SETLOCLOCAL", {"", "I 100 % 10 2 SETLOCLOCAL"}},
    {"SETPICLOC", {"", "I 100 % 8 2 SETPICLOC"}},
    {"SETPICLOCLOCAL", {"", "I 100 % 8 2 SETPICLOCLOCAL"}},
    {"SETPOS", {"", "I 100 % 100 SETPOS"}},
    {"SETSPOTNAMELOCAL", {"T", "T 2 SETSPOTNAMELOCAL"}},
    {"SETSPOTSTATE", {"", "I 2 % 2 SETSPOTSTATE"}},
    {"SETSPOTSTATELOCAL", {"", "I 2 % 2 SETSPOTSTATELOCAL"}},
    {"SPOTDEST", {"", "1 SPOTDEST POP"}},
    {"SPOTIDX", {"", "0 SPOTIDX POP"}},
    {"SPOTNAME", {"", "1 SPOTNAME POP"}},
    {"STATUSMSG", {"T", "T STATUSMSG"}},
    {"STATUSMSGEX", {"T", "T 5 STATUSMSGEX"}},
    {"SUSRMSG", {"T", "T SUSRMSG"}},
    {"UNLOCK", {"", "1 UNLOCK"}},
    {"USERID", {"", "USERID POP"}},
    {"USERNAME", {"", "USERNAME POP"}},
    {"WHOCHAT", {"", "WHOCHAT POP"}},
    {"WHOME", {"", "WHOME POP"}},
    {"WHONAME", {"", "5 WHONAME POP"}},
    {"WHOPOS", {"", "5 WHOPOS POP POP"}},
    {"WHOTARGET", {"", "WHOTARGET POP"}},
    // Props
    {"ADDLOOSEPROP", {"", "77 10 10 ADDLOOSEPROP"}},
    {"CLEARLOOSEPROPS", {"", "CLEARLOOSEPROPS"}},
    {"DOFFPROP", {"", "DOFFPROP"}},
    {"DONPROP", {"T", "T DONPROP"}},
    {"DROPPROP", {"", "1 2 DROPPROP"}},
    {"HASPROP", {"T", "T HASPROP POP"}},
    {"HIDEAVATARS", {"", "HIDEAVATARS"}},
    {"LOADPROPS", {"Y", "Y LOADPROPS"}},
    {"LOOSEPROP", {"", "0 LOOSEPROP POP"}},
    {"LOOSEPROPIDX", {"", "10 LOOSEPROPIDX POP"}},
    {"LOOSEPROPPOS", {"", "0 LOOSEPROPPOS POP POP"}},
    {"MOVELOOSEPROP", {"", "5 6 0 MOVELOOSEPROP"}},
    {"NAKED", {"", "NAKED"}},
    {"NBRLOOSEPROPS", {"", "NBRLOOSEPROPS POP"}},
    {"NBRUSERPROPS", {"", "NBRUSERPROPS POP"}},
    {"PROPCURRENTFRAME", {"Z", "Z PROPCURRENTFRAME POP"}},
    {"PROPDIMENSIONS", {"", "41 PROPDIMENSIONS POP POP"}},
    {"PROPFRAMECOUNT", {"Z", "Z PROPFRAMECOUNT POP"}},
    {"PROPISANIMATED", {"Z", "Z PROPISANIMATED POP"}},
    {"PROPISPAUSED", {"Z", "Z PROPISPAUSED POP"}},
    {"PROPOFFSETS", {"", "41 PROPOFFSETS POP POP"}},
    {"PROPPAUSE", {"Z", "Z PROPPAUSE"}},
    {"PROPPLAY", {"Z", "Z PROPPLAY"}},
    {"PROPRESTART", {"Z", "Z PROPRESTART"}},
    {"PROPSEEKFRAME", {"Z", "7 Z PROPSEEKFRAME"}},
    {"REMOVELOOSEPROP", {"", "0 REMOVELOOSEPROP"}},
    {"REMOVEPROP", {"", "1 REMOVEPROP"}},
    {"SETCOLOR", {"", "I 16 % SETCOLOR"}},
    {"SETDECO", {"Z", "Z SETDECO"}},
    {"SETFACE", {"", "I 13 % SETFACE"}},
    {"SETPROPS", {"Z", "Z SETPROPS"}},
    {"SHOWAVATARS", {"", "SHOWAVATARS"}},
    {"SHOWLOOSEPROPS", {"", "SHOWLOOSEPROPS"}},
    {"TOPPROP", {"", "TOPPROP POP"}},
    {"USERPROP", {"", "0 USERPROP POP"}},
    // Pen and sounds
    {"DRAWTEXT", {"T", "T 30 60 DRAWTEXT"}},
    {"ISPLAYINGSOUND", {"", "ISPLAYINGSOUND POP"}},
    {"LINE", {"", "8 18 108 18 LINE"}},
    {"LINETO", {"", "5 0 LINETO"}},
    {"MEDIAADDRESS", {"", "MEDIAADDRESS POP"}},
    {"MEDIAPRELOAD", {"T", "T MEDIAPRELOAD"}},
    {"MIDILOOP", {"T", "T 3 MIDILOOP"}},
    {"MIDIPLAY", {"T", "T MIDIPLAY"}},
    {"MIDISTOP", {"", "MIDISTOP"}},
    {"OVAL", {"", "-4 6 20 10 OVAL"}},
    {"PAINTCLEAR", {"", "PAINTCLEAR"}},
    {"PAINTUNDO", {"", "PAINTUNDO"}},
    {"PENBACK", {"", "PENBACK"}},
    {"PENBOLD", {"", "1 PENBOLD"}},
    {"PENCOLOR", {"", "255 0 0 PENCOLOR"}},
    {"PENFILLCOLOR", {"", "0 0 0 PENFILLCOLOR"}},
    {"PENFILLOPACITY", {"", "50 PENFILLOPACITY"}},
    {"PENFONT", {"T", "T PENFONT"}},
    {"PENFONTSTYLE", {"SA", "A PENFONTSTYLE"}},
    {"PENFRONT", {"", "PENFRONT"}},
    {"PENITALIC", {"", "0 PENITALIC"}},
    {"PENOPACITY", {"", "255 PENOPACITY"}},
    {"PENPOS", {"", "10 10 PENPOS"}},
    {"PENSIZE", {"", "4 PENSIZE"}},
    {"PENTO", {"", "10 20 PENTO"}},
    {"PENUNDERLINE", {"", "0 PENUNDERLINE"}},
    {"POLYGON", {"Q", "Q POLYGON"}},
    {"SOUND", {"T", "T SOUND"}},
    {"SOUNDGETPOSITION", {"V", "V SOUNDGETPOSITION POP"}},
    {"SOUNDGETVOLUME", {"V", "V SOUNDGETVOLUME POP"}},
    {"SOUNDISPLAYING", {"V", "V SOUNDISPLAYING POP"}},
    {"SOUNDLENGTH", {"V", "V SOUNDLENGTH POP"}},
    {"SOUNDLOOP", {"V", "V SOUNDLOOP"}},
    {"SOUNDOPEN", {"T", "T SOUNDOPEN POP"}},
    {"SOUNDPAUSE", {"V", "V SOUNDPAUSE"}},
    {"SOUNDPLAY", {"V", "V SOUNDPLAY"}},
    {"SOUNDPLAYFROM", {"V", "2500 V SOUNDPLAYFROM"}},
    {"SOUNDRESTART", {"", "SOUNDRESTART"}},
    {"SOUNDSEEK", {"V", "2500 V SOUNDSEEK"}},
    {"SOUNDSETVOLUME", {"V", "15 V SOUNDSETVOLUME"}},
    {"SOUNDSTOP", {"", "SOUNDSTOP"}},
    {"SPOTPAUSE", {"", "1 SPOTPAUSE"}},
    {"SPOTPLAY", {"", "1 SPOTPLAY"}},
    {"SPOTRESTART", {"", "1 SPOTRESTART"}},
    {"TEXTSPEECH", {"T", "T 1 TEXTSPEECH"}},
    {"WEBPAUSE", {"", "1 WEBPAUSE"}},
    {"WEBPLAY", {"", "1 WEBPLAY"}},
    {"WEBRESTART", {"", "1 WEBRESTART"}},
    // Pictures
    {"ADDPIC", {"T", "T 2 ADDPIC"}},
    {"ADDPICNAME", {"T", "T T 2 ADDPICNAME"}},
    {"BGANIMSTATE", {"", "BGANIMSTATE POP"}},
    {"GETBGFRAME", {"", "GETBGFRAME POP"}},
    {"GETPICANGLE", {"", "-1 2 GETPICANGLE POP"}},
    {"GETPICBRIGHTNESS", {"", "-1 2 GETPICBRIGHTNESS POP"}},
    {"GETPICCONTRAST", {"", "-1 2 GETPICCONTRAST POP"}},
    {"GETPICFRAME", {"", "-1 2 GETPICFRAME POP"}},
    {"GETPICNAME", {"", "-1 2 GETPICNAME POP"}},
    {"GETPICOPACITY", {"", "-1 2 GETPICOPACITY POP"}},
    {"GETPICPIXEL", {"", "50 50 0 2 GETPICPIXEL POP"}},
    {"GETPICSATURATION", {"", "-1 2 GETPICSATURATION POP"}},
    {"GETROOMPIC", {"", "GETROOMPIC POP"}},
    {"IMAGERESIZE", {"T", "100 100 T IMAGERESIZE"}},
    {"IMAGESAVEAS", {"T", "T T IMAGESAVEAS"}},
    {"IMAGETOMEDIA", {"T", "T T IMAGETOMEDIA"}},
    {"IMAGETOPROP", {"T", "T IMAGETOPROP POP"}},
    {"INSERTPIC", {"T", "T 0 2 INSERTPIC"}},
    {"NBRBGFRAMES", {"", "NBRBGFRAMES POP"}},
    {"NBRPICFRAMES", {"", "-1 2 NBRPICFRAMES POP"}},
    {"PAUSEBGANIM", {"", "PAUSEBGANIM"}},
    {"PAUSEPIC", {"", "-1 2 PAUSEPIC"}},
    {"REMOVEPIC", {"", "0 2 REMOVEPIC"}},
    {"RESUMEBGANIM", {"", "RESUMEBGANIM"}},
    {"RESUMEPIC", {"", "-1 2 RESUMEPIC"}},
    {"ROOMPICNAME", {"", "ROOMPICNAME POP"}},
    {"SETBGFRAME", {"", "3 SETBGFRAME"}},
    {"SETCURSOR", {"", "1 SETCURSOR"}},
    {"SETCURSORPIC", {"T", "0 0 T SETCURSORPIC"}},
    {"SETPICANGLE", {"", "I 360 % -1 2 SETPICANGLE"}},
    {"SETPICBLUR", {"", "I 2 % -1 2 SETPICBLUR"}},
    {"SETPICBRIGHTNESS", {"", "I 100 % -1 2 SETPICBRIGHTNESS"}},
    {"SETPICCONTRAST", {"", "I 100 % -1 2 SETPICCONTRAST"}},
    {"SETPICFRAME", {"", "4 -1 2 SETPICFRAME"}},
    {"SETPICHUE", {"", "I 360 % -1 2 SETPICHUE"}},
    {"SETPICOPACITY", {"", "I 255 % -1 2 SETPICOPACITY"}},
    {"SETPICSATURATION", {"", "I 100 % -1 2 SETPICSATURATION"}},
    {"SETROOMPIC", {"T", "T SETROOMPIC"}},
    {"SHOWPAINT", {"", "SHOWPAINT"}},
    {"STEPBGANIM", {"", "STEPBGANIM"}},
    // Spots and interface
    {"ADDSPOT", {"O", "O 100 50 ADDSPOT POP"}},
    {"AUTOUSERLAYER", {"", "-1 AUTOUSERLAYER"}},
    {"CLEARHELPTAG", {"", "CLEARHELPTAG"}},
    {"CLEARTOOLTIP", {"", "CLEARTOOLTIP"}},
    {"CLIENTID", {"", "CLIENTID POP"}},
    {"EMBEDLAYER", {"", "1 2 EMBEDLAYER"}},
    {"GETBUBBLESTYLE", {"", "GETBUBBLESTYLE POP POP POP POP"}},
    {"GETROOMOPTIONS", {"", "GETROOMOPTIONS POP"}},
    {"GETSPOTOPTIONS", {"", "1 GETSPOTOPTIONS POP POP POP"}},
    {"GETSPOTPOINTS", {"", "1 GETSPOTPOINTS POP"}},
    {"GETSPOTTEXTSIZE", {"", "0 0 1 GETSPOTTEXTSIZE POP POP POP POP"}},
    {"HIDEBUBBLES", {"", "1 HIDEBUBBLES"}},
    {"HIDESMILEYS", {"", "HIDESMILEYS"}},
    {"ISKEYDOWN", {"", "123 ISKEYDOWN POP"}},
    {"ISRIGHTCLICK", {"", "ISRIGHTCLICK POP"}},
    {"LOCINSPOT", {"", "5 5 1 LOCINSPOT POP"}},
    {"LOCKNAMEPOS", {"", "7 LOCKNAMEPOS"}},
    {"LOCKUSERPROPS", {"", "LOCKUSERPROPS"}},
    {"MOVESPOTBOTTOM", {"", "2 MOVESPOTBOTTOM"}},
    {"MOVESPOTTOP", {"", "2 MOVESPOTTOP"}},
    {"NBRSERVERUSERS", {"", "NBRSERVERUSERS POP"}},
    {"REMOVESPOT", {"", "20000 REMOVESPOT"}},
    {"RESETNAMEPOS", {"", "7 RESETNAMEPOS"}},
    {"SETHELPTAG", {"T", "T SETHELPTAG"}},
    {"SETSPOTCLIP", {"", "255 1 SETSPOTCLIP"}},
    {"SETSPOTCURVE", {"", "I 125 % 1 SETSPOTCURVE"}},
    {"SETSPOTFONT", {"T", "1 0 1 0 1 12 2 255 T 1 SETSPOTFONT"}},
    {"SETSPOTGRADIENT", {"", "255 16711680 0 1 SETSPOTGRADIENT"}},
    {"SETSPOTOPTIONS", {"", "I 2 % 0 0 1 SETSPOTOPTIONS"}},
    {"SETSPOTPATHGRADIENT", {"", "255 16711680 0 1 SETSPOTPATHGRADIENT"}},
    {"SETSPOTPICMODE", {"", "257 1 SETSPOTPICMODE"}},
    {"SETSPOTPOINTS", {"O", "O 0 0 2 SETSPOTPOINTS"}},
    {"SETSPOTSCRIPT", {"T", "T 2 SETSPOTSCRIPT"}},
    {"SETSPOTSTYLE", {"", "-1 2 0 1 SETSPOTSTYLE"}},
    {"SETTOOLTIP", {"T", "T SETTOOLTIP"}},
    {"SETUSERNAME", {"T", "T SETUSERNAME"}},
    {"SHOWSMILEYS", {"", "SHOWSMILEYS"}},
    {"SIGNALMSG", {"T", "T 9 SIGNALMSG"}},
    {"STOPALARM", {"", "6 STOPALARM"}},
    {"STOPALARMS", {"", "STOPALARMS"}},
    {"TIMEREXEC", {"", "{ } 100000 TIMEREXEC"}},
    {"TOPNAME", {"", "X TOPNAME POP POP"}},
    {"UNLOCKUSERPROPS", {"", "UNLOCKUSERPROPS"}},
    {"UPDATELATER", {"", "UPDATELATER"}},
    {"UPDATENOW", {"", "UPDATENOW"}},
    {"USERLANGUAGE", {"", "USERLANGUAGE POP"}},
    {"WHOCOLOR", {"", "5 WHOCOLOR POP"}},
    {"WHOFACE", {"", "5 WHOFACE POP"}},
    // Web
    {"ADDHEADER", {"T", "T T ADDHEADER"}},
    {"CACHESCRIPT", {"T", "T CACHESCRIPT"}},
    {"FILEDATE", {"T", "T FILEDATE POP"}},
    {"FILEDELETE", {"T", "T FILEDELETE"}},
    {"FILEEXISTS", {"T", "T FILEEXISTS POP"}},
    {"GETEMBEDOPACITY", {"", "1 GETEMBEDOPACITY POP"}},
    {"HTTPCANCEL", {"", "HTTPCANCEL"}},
    {"HTTPGET", {"T", "T HTTPGET"}},
    {"HTTPPOST", {"T", "T T HTTPPOST"}},
    {"LOADSCRIPT", {"T", "T LOADSCRIPT"}},
    {"REMOVEHEADER", {"T", "T REMOVEHEADER"}},
    {"RESETHEADERS", {"", "RESETHEADERS"}},
    {"SETEMBEDOPACITY", {"", "150 1 SETEMBEDOPACITY"}},
    {"SETSPOTVIDEOAUDIO", {"", "2 1 SETSPOTVIDEOAUDIO"}},
    {"VIDEOVOLUME", {"", "40 1 VIDEOVOLUME"}},
    {"WEBCLICKTHRU", {"", "2 1 WEBCLICKTHRU"}},
    {"WEBDIALOGS", {"", "1 1 WEBDIALOGS"}},
    {"WEBEMBED", {"T", "T 1 WEBEMBED"}},
    {"WEBFOCUS", {"", "0 1 WEBFOCUS"}},
    {"WEBLOCATION", {"", "1 WEBLOCATION POP"}},
    {"WEBMUTE", {"", "1 WEBMUTE"}},
    {"WEBSCRIPT", {"T", "T 1 WEBSCRIPT"}},
    {"WEBTITLE", {"", "1 WEBTITLE POP"}},
    {"WEBTRANSPARENT", {"", "1 1 WEBTRANSPARENT"}},
    {"WEBUNMUTE", {"", "1 WEBUNMUTE"}},
    // Data
    {"ARRAYAPPEND", {"Z", "1 Z ARRAYAPPEND"}},
    {"ARRAYINSERT", {"Z", "1 Z 0 ARRAYINSERT"}},
    {"ARRAYREMOVE", {"Z", "0 Z ARRAYREMOVE"}},
    {"ARRAYSEARCH", {"SA", R"z("y" A ARRAYSEARCH POP)z"}},
    {"BITAND", {"", "12 10 BITAND POP"}},
    {"BITOR", {"", "12 10 BITOR POP"}},
    {"BITSHIFTLEFT", {"", "1 4 BITSHIFTLEFT POP"}},
    {"BITSHIFTRIGHT", {"", "256 4 BITSHIFTRIGHT POP"}},
    {"BITXOR", {"", "12 10 BITXOR POP"}},
    {"CHARTONUM", {"T", "T CHARTONUM POP"}},
    {"DECODEURL", {"T", "T DECODEURL POP"}},
    {"ENCODEURL", {"T", "T ENCODEURL POP"}},
    {"EXPLODE", {"S", R"z(S "," EXPLODE POP)z"}},
    {"GETTIMEZONE", {"", "GETTIMEZONE POP"}},
    {"HASHTOJSON", {"SJH", "H HASHTOJSON POP"}},
    {"IMPLODE", {"SA", R"z(A "," IMPLODE POP)z"}},
    {"ISFUNCTION", {"T", "T ISFUNCTION POP"}},
    {"JSONTOHASH", {"SJ", "J JSONTOHASH POP"}},
    {"NEWHASH", {"", "NEWHASH POP"}},
    {"NUMTOCHAR", {"", "8364 NUMTOCHAR POP"}},
    {"REGEXP", {"P", R"z("x" P REGEXP POP)z"}},
    {"REGEXPREPLACE", {"TM", "T REGEXPREPLACE POP"}},
    {"REPLACE", {"T", R"z("z" "y" T REPLACE POP)z"}},
    {"REPLACEALL", {"T", R"z("z" "x" T REPLACEALL POP)z"}},
    {"SGLOBAL", {"", "X SGLOBAL"}},
};

// The worst shapes by keyword: operands whose shape, not their size, makes the work (nested
// arrays of empties, searches with long near-matches, parts beyond ASCII or without letters,
// many short keys, deep JSON, texts drawn of a letter and its marks or read right to left).
struct ShapeRow {
  const char* keyword;
  const char* shape;
  const char* operands;
  const char* pass;
};
const ShapeRow kShapeRows[] = {
    {"==", "nested_empties", "bn", R"z(NESTED "x" == POP)z"},
    {"<", "nested_empties", "bn", R"z(NESTED "x" < POP)z"},
    {"&", "nested_empties", "bn", R"z(NESTED "x" & POP)z"},
    {"STRLEN", "nested_empties", "bn", "NESTED STRLEN POP"},
    {"ARRAYSEARCH", "nested_empties", "bn", R"z("x" NESTED ARRAYSEARCH POP)z"},
    {"ARRAYSEARCH", "nested_twice", "bnr", R"z("x" NESTED2 ARRAYSEARCH POP)z"},
    {"IMPLODE", "nested_empties", "bn", R"z(NESTED "," IMPLODE POP)z"},
    {"IMPLODE", "nested_twice", "bnr", R"z(NESTED2 "," IMPLODE POP)z"},
    {"TRACESTACK", "nested_empties", "bn", "NESTED TRACESTACK"},
    {"_TRACE", "nested_empties", "bn", "NESTED _TRACE"},
    {"SAY", "nested_empties", "bn", "NESTED SAY"},
    {"HASHTOJSON", "nested_empties", "bnu", "NESTEDHASH HASHTOJSON POP"},
    {"HASHTOJSON", "short_keys", "kh", "KEYHASH HASHTOJSON POP"},
    {"JSONTOHASH", "short_keys", "k", "KEYS JSONTOHASH POP"},
    {"GET", "short_keys", "kh", R"z(KEYHASH "k010101010101010101" GET POP)z"},
    {"JSONTOHASH", "deep", "d", "DEEP JSONTOHASH POP"},
    {"SUBSTR", "near_1MiB", "cf", "AS NEAR SUBSTR POP"},
    {"STRINDEX", "near_1MiB", "cf", "AS NEAR STRINDEX POP"},
    {"REPLACE", "near_1MiB", "cf", R"z("z" NEAR AS REPLACE POP)z"},
    {"REPLACEALL", "near_1MiB", "cf", R"z("z" NEAR AS REPLACEALL POP)z"},
    {"EXPLODE", "near_1MiB", "cf", "AS NEAR EXPLODE POP"},
    {"SUBSTR", "near_16MiB", "lg", "AS16 NEAR16 SUBSTR POP"},
    {"STRINDEX", "near_16MiB", "lg", "AS16 NEAR16 STRINDEX POP"},
    {"REPLACE", "near_16MiB", "lg", R"z("z" NEAR16 AS16 REPLACE POP)z"},
    {"REPLACEALL", "near_16MiB", "lg", R"z("z" NEAR16 AS16 REPLACEALL POP)z"},
    {"EXPLODE", "near_16MiB", "lg", "AS16 NEAR16 EXPLODE POP"},
    {"SUBSTR", "no_letters_16MiB", "12", "ONES ONESPART SUBSTR POP"},
    {"STRINDEX", "no_letters_16MiB", "12", "ONES ONESPART STRINDEX POP"},
    {"EXPLODE", "no_letters_16MiB", "12", "ONES ONESPART EXPLODE POP"},
    // The longest near-match pattern the search takes (a 16 KiB one is refused as too large).
    {"GREPSTR", "case_sensitive_near_16MiB", "lf", "AS16 NEAR GREPSTR POP"},
    // Many short matches in one long subject: the rewrite of a classic pattern.
    {"GREPSTR", "many_rewrite_matches", "q", R"z("a?b" MARKS GREPSTR POP)z"},
    {"SUBSTR", "beyond_ascii", "ew", "ES ESPART SUBSTR POP"},
    {"STRINDEX", "beyond_ascii", "ew", "ES ESPART STRINDEX POP"},
    {"REPLACE", "beyond_ascii", "ew", R"z("z" ESPART ES REPLACE POP)z"},
    {"REPLACEALL", "beyond_ascii", "ew", R"z("z" ESPART ES REPLACEALL POP)z"},
    {"EXPLODE", "beyond_ascii", "ew", "ES ESPART EXPLODE POP"},
    {"SUBSTR", "beyond_ascii_short_part", "x", R"z(ES16 "éX" SUBSTR POP)z"},
    {"REPLACEALL", "beyond_ascii_every_char", "x", R"z("z" "é" ES16 REPLACEALL POP)z"},
    {"EXPLODE", "beyond_ascii_every_char", "e", R"z(ES "é" EXPLODE POP)z"},
    {"REPLACE", "first_of_16MiB", "T", R"z("z" "x" T REPLACE POP)z"},
    // Texts drawn whose shape, not their length, made their layout cost.
    {"DRAWTEXT", "letter_and_marks", "m", "MARKS 30 60 DRAWTEXT"},
    {"DRAWTEXT", "right_to_left_in_turn", "q", "TURNS 30 60 DRAWTEXT"},
    {"DRAWTEXT", "word_ending_right_to_left", "v", "ENDRTL 30 60 DRAWTEXT"},
    {"DRAWTEXT", "from_far_left", "q", "TURNS -30000 60 DRAWTEXT"},
    {"SETSPOTNAMELOCAL", "letter_and_marks", "m", "MARKS 2 SETSPOTNAMELOCAL"},
    {"SETSPOTNAMELOCAL", "letter_and_marks_renewed", "m", "I ITOA MARKS & 2 SETSPOTNAMELOCAL"},
    {"SETSPOTNAMELOCAL", "right_to_left_in_turn", "q", "TURNS 2 SETSPOTNAMELOCAL"},
};

// Scripts made by hand beside the fuzzing, each run whole as the room's ENTER handler.
const std::pair<const char*, const char*> kHandMade[] = {
    {"nested_equality_loop",
     R"z(","S={S S&S=}{S STRLEN 500000<}WHILE S","EXPLODE B=[B B B B B B B B B B B B B B B B]A={A"x"==POP}{1}WHILE)z"},
    {"near_match_substr",
     R"z("a"S={S S&S=}{S STRLEN 1048576<}WHILE"a"P={P P&P=}{P STRLEN 1024<}WHILE P"b"&P= S P SUBSTR)z"},
    {"beyond_ascii_substr",
     R"z("é"E={E E&E=}{E STRLEN 262144<}WHILE"é"P={P P&P=}{P STRLEN 256<}WHILE P"X"&P= E P SUBSTR)z"},
};

// Left out, with why.
const std::map<std::string, const char*> kLeftOut = {
    {"WHILE", "a loop form"},
    {"FOREACH", "a loop form"},
    {"EXIT", "ends the run"},
    {"RETURN", "ends the run"},
    {"BREAK", "ends the loop"},
    {"ALERTBOX", "a box that waits on the user"},
    {"CONFIRMBOX", "a box that waits on the user"},
    {"PROMPT", "a box that waits on the user"},
    {"SELECTFILE", "a box that waits on the user"},
    {"GOTOROOM", "navigation: leaves the room"},
    {"NETGOTO", "navigation: leaves the server"},
    {"GOTOURL", "navigation: hands the address to the browser"},
    {"LOADWEBSITE", "navigation: opens the page in the browser"},
};

struct Errors : HostHooks {
  std::vector<std::string> lines;
  bool ShowScriptErrors() override { return true; }
  void ScriptErrorLine(std::string_view text, fw::Color) override { lines.emplace_back(text); }
};

// The largest pictures a room takes: a background of 4096 x 4096 for the pen, and spot 2
// covering it, showing state 0 of two such pictures.
constexpr int64_t kSide = 4096;
void ShowBigPictures(TheRoom& room) {
  room.SetBackground(kc_bench::Solid(kSide, kSide, fw::Color::RGB(90, 120, 150)));
  auto& spot = *room.door[1];
  spot.RightEdge = kSide;
  spot.BottomEdge = kSide;
  for (int64_t picId : {1, 2}) {
    spot.stateInfos.push_back(std::make_shared<DoorStateInfo>(picId, 0, 0, false));
    auto pic = std::make_shared<PictureInfo>();
    pic->id = picId;
    pic->image = kc_bench::Solid(kSide, kSide, fw::Color::RGB(200, 10 * picId, 0));
    room.PICTURES.push_back(pic);
  }
}

// The user's media folder, holding the one sound the sound rows open.
struct MediaFolder {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("kc-census-" + std::to_string(getpid()));
  fw::FolderItem saved = Globals::App.UserSupport;
  MediaFolder() {
    std::filesystem::create_directories(root / "Media" / "Sounds");
    std::ofstream(root / "Media" / "Sounds" / "census.wav") << "RIFF";
    Globals::App.UserSupport = fw::FolderItem(root.string());
  }
  ~MediaFolder() {
    Globals::App.UserSupport = saved;
    std::filesystem::remove_all(root);
  }
};

// The script host installed for one row, reporting script errors to `errors`.
struct Installed {
  std::shared_ptr<Errors> errors = std::make_shared<Errors>();
  Installed() {
    fw::Application::StartForTests();
    ChatHooks::Install(nullptr);
    HostHooks::Install(errors);
    InstallScriptHost();
  }
  ~Installed() {
    UninstallScriptHost();
    HostHooks::Install(nullptr);
  }
};

std::string LoopScript(const char* operands, const char* pass) {
  std::string build;
  for (const char* o = operands; *o; ++o) build += kOperands.at(*o);
  return "ON ENTER { I GLOBAL" + build + " 0 I = { " + std::string(pass) + " I ++ } { 1 } WHILE }";
}

// Runs the room's ENTER handler once a pass of the benchmark, with a ping waiting behind it.
void RunScript(benchmark::State& state, const Installed& installed, const std::string& script,
               bool untilTheStepLimit = true) {
  const auto& errors = installed.errors;
  const MediaFolder media;
  for (auto _ : state) {
    kc_bench::ScriptRoom s;
    if (!s.enter("", 1)) {
      state.SkipWithError("the room did not log on");
      break;
    }
    KeldarController& kc = KeldarController::Of(s.room);
    ShowBigPictures(s.room);
    s.room.door[0]->script = script;
    errors->lines.clear();
    // The ping waits in the room's socket before the run starts.
    s.server.Send(Message(T("ping"), "", 0, false));
    while (!s.server.ScriptDone()) std::this_thread::yield();
    const double start = Now();
    kc.triggerHotspotEvent(1, "ENTER");
    fw::RunLoopUntil([&] { return s.receivedType("pong"); }, 120000);
    state.counters["answer_s"] = Now() - start;
    state.counters["steps"] = double(kc.scriptManager->stepsOfLastRun);
    if (ZirnVariable* i = kc.scriptManager->globalVariableStore->getVariable("I"))
      if (i->value()) state.counters["passes"] = double(i->value()->toInteger());
    std::string error;
    for (const auto& l : errors->lines) error += l + " ";
    if (untilTheStepLimit && kc.scriptManager->stepsOfLastRun <= ZirnManager::kMaxSteps)
      state.SetLabel("ended before the step limit: " + error.substr(0, 400));
    else if (!untilTheStepLimit && !error.empty())
      state.SetLabel(error.substr(0, 400));
    kc.scriptManager->clearAlarms();
  }
}

void Census(benchmark::State& state, const std::string& keyword) {
  const auto left = kLeftOut.find(keyword);
  if (left != kLeftOut.end()) {
    state.SkipWithError(("left out: " + std::string(left->second)).c_str());
    return;
  }
  const auto row = kRows.find(keyword);
  if (row == kRows.end()) {
    state.SkipWithError("no loop for this keyword: give it a row or a reason to be left out");
    return;
  }
  const Installed installed;
  for (const std::string& standIn : ZirnCommands::StandInKeywords())
    if (standIn == keyword) {
      state.SkipWithError("left out: a stand-in row (not built)");
      return;
    }
  RunScript(state, installed, LoopScript(row->second.operands, row->second.pass));
}

// Rates: processor time beside the work charged, for one call on an operand of a shape, so
// that one shape's charge can be set against another's (a key stored against an element
// made, an occurrence beyond ASCII against a byte searched). Reports the nanoseconds a
// charged byte of work takes ("ns_per_work_byte"; the charges aim at about one).
struct RateRow {
  const char* name;
  std::function<std::function<void()>()> prepare;  // made once, untimed; the call to time
};
std::string ShortKeys(size_t n, bool asKeys) {
  std::string s = asKeys ? "{" : "{\"a\":[";
  for (size_t i = 0; i < n; ++i) {
    std::string key = "k";
    for (int b = 17; b >= 0; --b) key += char('0' + ((i >> b) & 1));
    s += asKeys ? "\"" + key + "\":1," : "\"" + key + "\",";
  }
  return s + (asKeys ? "\"end\":1}" : "\"end\"]}");
}
const RateRow kRateRows[] = {
    {"JSONTOHASH/elements", [] { return [t = ShortKeys(262144, false)] { benchmark::DoNotOptimize(JSONzirn::parseZirn(t)); }; }},
    {"JSONTOHASH/short_keys", [] { return [t = ShortKeys(262144, true)] { benchmark::DoNotOptimize(JSONzirn::parseZirn(t)); }; }},
    {"HASHTOJSON/elements", [] {
       return [h = JSONzirn::parseZirn(ShortKeys(262144, false))] { benchmark::DoNotOptimize(JSONzirn::serialise(h.get())); };
     }},
    {"HASHTOJSON/short_keys", [] {
       return [h = JSONzirn::parseZirn(ShortKeys(262144, true))] { benchmark::DoNotOptimize(JSONzirn::serialise(h.get())); };
     }},
};
void Rate(benchmark::State& state, const RateRow& row) {
  const auto call = row.prepare();
  std::vector<double> ns;
  int64_t work = 0;
  for (auto _ : state) {
    auto budget = zirnMake<ZirnMemory>(int64_t(1) << 40);
    const ZirnMemory::Scope scope(budget.get());
    const double t0 = bench_clock::threadNs();
    call();
    ns.push_back(bench_clock::threadNs() - t0);
    work = budget->work;
  }
  state.counters["work_bytes"] = double(work);
  state.counters["ns_per_work_byte"] = work ? bench_clock::median(ns) / double(work) : 0;
}

// Rates of whole commands, run as a script would: the build once, then the pass alone,
// charged what the command is charged (its run's steps). The names a pass reads are globals.
struct CommandRateRow {
  const char* name;
  std::string build;
  const char* pass;
};
// A text of `piece` doubled to at least `bytes`, as X.
std::string Doubled(const char* piece, int64_t bytes) {
  return std::string("X GLOBAL \"") + piece + "\" X = { X X & X = } { X STRLEN " + std::to_string(bytes) + " < } WHILE ";
}
// The same text, between quotes when `quoted`, in the middle of `depth` blocks.
std::string InBlocks(const char* piece, int64_t bytes, bool quoted, int depth) {
  return Doubled(piece, bytes) + kc_test::XInBlocks(quoted, depth) + "X = ";
}
// X: 4,096 "$1"; G: 4,096 "x", the text a search remembers as its first group.
const std::string kMarkers = Doubled("$1", 8192) + R"z("x" G = { G G & G = } { G STRLEN 4096 < } WHILE )z";
const CommandRateRow kCommandRateRows[] = {
    {"REGEXPREPLACE/16MiB_template", "T GLOBAL" + kOperands.at('T') + kOperands.at('M'), "T GLOBAL T REGEXPREPLACE POP"},
    // A template of 4,096 "$1" filled with a remembered group of 4,096 characters: 16 MiB made.
    {"GREPSUB/4096_markers", kMarkers + R"z(G "(x*)" GREPSTR POP )z", "X GLOBAL X GREPSUB POP"},
    {"REGEXPREPLACE/4096_markers", kMarkers + R"z(G "(x*)" REGEXP POP )z", "X GLOBAL X REGEXPREPLACE POP"},
    // REPLACEALL along 16 MiB: every character an occurrence, ASCII or beyond, and a part
    // beyond ASCII that occurs nowhere (the text folded, no occurrence found).
    {"REPLACEALL/ascii_every_char", Doubled("x", 16777216), R"z(X GLOBAL "z" "x" X REPLACEALL POP)z"},
    {"REPLACEALL/beyond_ascii_every_char", Doubled("é", 8388608), R"z(X GLOBAL "z" "é" X REPLACEALL POP)z"},
    {"REPLACEALL/beyond_ascii_none", Doubled("é", 8388608), R"z(X GLOBAL "z" "ж" X REPLACEALL POP)z"},
    {"DECODEURL/16MiB", "T GLOBAL" + kOperands.at('T'), "T GLOBAL T DECODEURL POP"},
    {"GREPSTR/16MiB_no_match", "T GLOBAL" + kOperands.at('T'), R"z(T GLOBAL T "y" GREPSTR POP)z"},
    // Values that make a token or a container each: empty objects and arrays, numbers.
    {"JSONTOHASH/empty_objects", Doubled("{},", 524288) + R"z("{\"a\":[" X & "1]}" & X = )z", "X GLOBAL X JSONTOHASH POP"},
    {"JSONTOHASH/empty_arrays", Doubled("[],", 524288) + R"z("{\"a\":[" X & "1]}" & X = )z", "X GLOBAL X JSONTOHASH POP"},
    {"JSONTOHASH/numbers", Doubled("1,", 524288) + R"z("{\"a\":[" X & "1]}" & X = )z", "X GLOBAL X JSONTOHASH POP"},
    {"STRTOATOM/words", Doubled("x ", 1048576), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/blocks", Doubled("{} ", 262144), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/texts", Doubled(R"z(\"\" )z", 1048576), "X GLOBAL X STRTOATOM POP"},
    // A text deep in blocks, copied once a level: quoted, escaped, plain, and dense with
    // the bytes the copy looks at.
    {"STRTOATOM/backslashes_quoted_in_60_blocks", InBlocks(R"z(\\\\)z", 1048576, true, 60), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/escaped_quotes_quoted_in_60_blocks", InBlocks(R"z(\\\")z", 1048576, true, 60), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/letters_quoted_in_32_blocks", InBlocks("x", 1048576, true, 32), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/spaces_in_60_blocks", InBlocks(" ", 1048576, false, 60), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/empty_texts_in_60_blocks", InBlocks(R"z(\"\")z", 262144, false, 60), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/empty_blocks_in_60_blocks", InBlocks("{}", 262144, false, 60), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/mixed_in_60_blocks", InBlocks(kc_test::MixedBlocksAndTexts().c_str(), 262144, false, 60), "X GLOBAL X STRTOATOM POP"},
    {"STRTOATOM/comments_in_a_block", InBlocks(R"z(#\x0a)z", 1048576, false, 1), "X GLOBAL X STRTOATOM POP"},
};
void CommandRate(benchmark::State& state, const CommandRateRow& row) {
  const Installed installed;
  ZirnManager m;
  m.execute(row.build, false, 0);
  std::vector<double> ns;
  int64_t steps = 0;
  for (auto _ : state) {
    const double t0 = bench_clock::threadNs();
    m.execute(row.pass, false, 0);
    ns.push_back(bench_clock::threadNs() - t0);
    steps = m.stepsOfLastRun;
  }
  if (!installed.errors->lines.empty()) state.SetLabel(installed.errors->lines.front().substr(0, 200));
  const double work = double(steps * ZirnMemory::kWorkBytesPerStep);
  state.counters["work_bytes"] = work;
  state.counters["ns_per_work_byte"] = work > 0 ? bench_clock::median(ns) / work : 0;
}

const bool registered = [] {
  std::vector<std::string> keywords;
#define ZIRN_KEYWORD(word, cls, family) keywords.emplace_back(word);
#include "script/commands/ZirnKeywords.def"
#undef ZIRN_KEYWORD
  for (const std::string& k : keywords)
    benchmark::RegisterBenchmark(("BM_Keyword/" + k).c_str(), [k](benchmark::State& s) { Census(s, k); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  for (const ShapeRow& r : kShapeRows)
    benchmark::RegisterBenchmark((std::string("BM_Shape/") + r.keyword + "/" + r.shape).c_str(),
                                 [r](benchmark::State& s) {
                                   const Installed installed;
                                   RunScript(s, installed, LoopScript(r.operands, r.pass));
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  // Whole scripts: the first loops till the step limit, the others are one command each.
  for (const auto& [name, body] : kHandMade)
    benchmark::RegisterBenchmark((std::string("BM_HandMade/") + name).c_str(),
                                 [name = std::string(name), body = std::string(body)](benchmark::State& s) {
                                   const Installed installed;
                                   RunScript(s, installed, "ON ENTER { " + body + " }", name == "nested_equality_loop");
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  for (const RateRow& r : kRateRows)
    benchmark::RegisterBenchmark((std::string("BM_Rate/") + r.name).c_str(), [&r](benchmark::State& s) { Rate(s, r); })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  for (const CommandRateRow& r : kCommandRateRows)
    benchmark::RegisterBenchmark((std::string("BM_Rate/") + r.name).c_str(), [&r](benchmark::State& s) { CommandRate(s, r); })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
