// The data commands through a plain manager: script text in, final stack or error out.
// Where the framework's text operations leave a choice, the cases below pin it: replace
// and split ignore letter case, an empty search text changes nothing, split keeps empty
// pieces, gives none for the empty text and one per character for an empty separator;
// URL encoding keeps letters, digits and "-_.~" with upper-case hex digits, decoding
// leaves "+" and a bare "%" alone and turns bytes that are no UTF-8 into U+FFFD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "script/engine/ZirnHostTokens.h"
#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

struct Case {
  const char* script;
  const char* result;
};

void expectAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(outcome(c.script), c.result) << c.script;
}

// Runs one script after another in the same manager (as one connection's handlers run),
// answering each run's final stack or its first error.
std::vector<std::string> runsInOneManager(const std::vector<std::string>& scripts) {
  RecordingManager m;
  std::vector<std::string> out;
  for (const auto& s : scripts) {
    m.traces.clear();
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeWithContext(s, *ctx, false);
    m.run();
    out.push_back(m.traces.empty() ? describe(*ctx->stack) : "error: " + m.traces[0]);
    ctx->Destructor();
  }
  m.Destroy();
  return out;
}

TEST(ZirnData, KeywordTest) {
  expectAll({
      {R"z("say" ISFUNCTION "SAY" ISFUNCTION "AND" ISFUNCTION "SHELLCMD" ISFUNCTION "loadscript" ISFUNCTION)z",
       "1 1 1 1 1"},
      // Symbol operators are no keywords, nor are names and the empty word.
      {R"z("==" ISFUNCTION "myvar" ISFUNCTION "" ISFUNCTION 5 ISFUNCTION)z", "0 0 0 0"},
      {R"z([ ] ISFUNCTION)z", "error:   ISFUNCTIONCommand:\nExpected StringToken element.  Got ArrayToken element instead."},
  });
}

TEST(ZirnData, ScriptKindGlobalsOfThePlainManager) {
  // A plain manager runs only the user's kind of script: every SGLOBAL shares one store,
  // apart from GLOBAL's.
  EXPECT_EQ(runsInOneManager({"7 X = X SGLOBAL", "X SGLOBAL X 0 +", "X 0 +"}),
            (std::vector<std::string> {"", "7", "0"}));
  EXPECT_EQ(runsInOneManager({"X SGLOBAL 8 X =", "X SGLOBAL X 0 +", "X GLOBAL X 0 +"}),
            (std::vector<std::string> {"", "8", "0"}));
  // Bound without an assignment: the global keeps its value.
  EXPECT_EQ(runsInOneManager({"X SGLOBAL X 0 +", "5 X = X SGLOBAL", "X SGLOBAL X 0 +"}),
            (std::vector<std::string> {"0", "", "5"}));
  // GLOBAL then SGLOBAL: the GLOBAL global's value is copied, later assignments go to the
  // SGLOBAL global alone.
  EXPECT_EQ(runsInOneManager({"3 X = X GLOBAL X SGLOBAL 4 X =", "X GLOBAL X 0 +", "X SGLOBAL X 0 +"}),
            (std::vector<std::string> {"", "3", "4"}));
  expectAll({
      {"5 SGLOBAL", "error:   SGLOBALCommand:\nExpected ZirnVariable element.  Got IntegerToken element instead."},
      {R"z("x" SGLOBAL)z", "error:   SGLOBALCommand:\nExpected ZirnVariable element.  Got StringToken element instead."},
  });
}

TEST(ZirnData, TimeZoneInWholeHoursCutTowardZero) {
  const char* saved = getenv("TZ");
  const std::string savedZone = saved ? saved : "";
  struct Zone {
    const char* tz;
    const char* hours;
  };
  // POSIX zone texts count west as positive: "IST-5:30" is UTC+5:30.
  for (const Zone& z : {Zone {"UTC0", "0"}, Zone {"CET-1", "1"}, Zone {"EST5", "-5"}, Zone {"IST-5:30", "5"},
                        Zone {"NST3:30", "-3"}}) {
    setenv("TZ", z.tz, 1);
    tzset();
    EXPECT_EQ(outcome("GETTIMEZONE"), z.hours) << z.tz;
  }
  if (saved) setenv("TZ", savedZone.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(ZirnData, RegularExpressions) {
  expectAll({
      {R"z("ABC" "b" REGEXP "ABC" "B" REGEXP)z", "0 1"},
      {R"z("a\x0ab" "a.b" REGEXP)z", "1"},
      {R"z("aXbXc" "a(.*)X" REGEXP POP "$1" GREPSUB)z", R"z("Xb")z"},
      {R"z(12345 "3" REGEXP)z", "1"},
      {R"z("t$1" REGEXPREPLACE)z", R"z("t$1")z"},
      // A search without a match empties the remembered match.
      {R"z("abc" "(b)" REGEXP "abc" "z" REGEXP "[$1]" REGEXPREPLACE)z", R"z(1 0 "[$1]")z"},
      // The filled template alone; "$0" the whole match, a group that took no part empty,
      // a backslash takes the next character literally.
      {R"z("xaby" "(a)(z)?b" REGEXP POP "\\$1=$1 $0 [$2] \\\\" REGEXPREPLACE)z", R"z("$1=a ab [] \")z"},
      // GREPSTR's match fills REGEXPREPLACE's template, and REGEXP's GREPSUB's.
      {R"z("key=val" "(.*)=(.*)" GREPSTR POP "$2:$1" REGEXPREPLACE "ab" "(b)" REGEXP POP "<$1>" GREPSUB)z",
       R"z("val:key" "<b>")z"},
      {R"z(0 ARRAY "x" REGEXP)z", "error:   REGEXPCommand:\nExpected StringToken element.  Got ArrayToken element instead."},
  });
  // A malformed pattern raises GREPSTR's error and keeps the match from before.
  const auto runs = runsInOneManager({R"z("abc" "(b)" REGEXP)z", R"z("abc" "(" REGEXP 5)z", R"z("[$1]" REGEXPREPLACE)z"});
  EXPECT_EQ(runs[0], "1");
  EXPECT_NE(runs[1].find("REGEXPCommand:\nBad GREPSTR search pattern: missing closing parenthesis"), std::string::npos)
      << runs[1];
  EXPECT_EQ(runs[2], R"z("[b]")z");
}

TEST(ZirnData, ReplaceSplitAndJoin) {
  expectAll({
      {R"z("X" "b" "abcb" REPLACE "X" "b" "abcb" REPLACEALL)z", R"z("aXcb" "aXcX")z"},
      {R"z("X" "q" "abc" REPLACE "X" "q" "abc" REPLACEALL)z", R"z("abc" "abc")z"},
      {R"z(7 "n" "n-n" REPLACE)z", R"z("7-n")z"},
      // Letter case is ignored, multi-byte letters too; an empty search text changes nothing.
      {R"z("X" "B" "abcb" REPLACEALL "-" "é" "aÉbéc" REPLACEALL "X" "" "abc" REPLACEALL)z",
       R"z("aXcX" "a-b-c" "abc")z"},
      {R"z("a,b,c" "," EXPLODE "abc" "," EXPLODE)z", R"z(["a" "b" "c"] ["abc"])z"},
      {R"z(",a,,b," "," EXPLODE "" "," EXPLODE "aéb" "" EXPLODE)z", R"z(["" "a" "" "b" ""] [] ["a" "é" "b"])z"},
      {R"z("a→b→c" "→" EXPLODE "aXbxc" "x" EXPLODE)z", R"z(["a" "b" "c"] ["a" "b" "c"])z"},
      {R"z([ "a" "b" 3 ] "-" IMPLODE [ ] "-" IMPLODE [ "x" ] "-" IMPLODE [ "" ] "-" IMPLODE [ "a" "b" 3 ] "" IMPLODE)z",
       R"z("a-b-3" "" "x" "" "ab3")z"},
      {R"z([ "a" NEWHASH "b" ] "-" IMPLODE [ "é" "ü" ] "→" IMPLODE)z", R"z("a--b" "é→ü")z"},
      // A JSON null writes nothing between its separators.
      {R"z("{\"a\":[1,null,2]}" JSONTOHASH "a" GET "," IMPLODE)z", R"z("1,,2")z"},
      {R"z("s" "-" IMPLODE)z", "error:   IMPLODECommand:\nExpected ArrayToken element.  Got StringToken element instead."},
      {R"z([ ] "," EXPLODE)z", "error:   EXPLODECommand:\nExpected StringToken element.  Got ArrayToken element instead."},
  });
}

TEST(ZirnData, UrlCodingAndCharacterCodes) {
  expectAll({
      {R"z("50%" ENCODEURL "50 " ENCODEURL)z", R"z("50%20" "50%20")z"},
      {R"z("é" ENCODEURL "%C3%A9" DECODEURL "a/b?c=d&e" ENCODEURL)z", R"z("%C3%A9" "é" "a%2Fb%3Fc%3Dd%26e")z"},
      {R"z("a-b_c.d~e/f?é" ENCODEURL DECODEURL "no escapes" DECODEURL)z", R"z("a-b_c.d~e/f?é" "no escapes")z"},
      {R"z("a+b%2" DECODEURL "%zz" DECODEURL "%FF" DECODEURL)z", "\"a+b%2\" \"%zz\" \"\xEF\xBF\xBD\""},
      {"65 NUMTOCHAR 233 NUMTOCHAR 8364 NUMTOCHAR 128512 NUMTOCHAR \"66\" NUMTOCHAR",
       "\"A\" \"\xC3\xA9\" \"\xE2\x82\xAC\" \"\xF0\x9F\x98\x80\" \"B\""},
      // No Unicode scalar value: the empty text.
      {"-1 NUMTOCHAR 55296 NUMTOCHAR 1114112 NUMTOCHAR", R"z("" "" "")z"},
      {R"z("A" CHARTONUM "€uro" CHARTONUM "ab" CHARTONUM 65 CHARTONUM "" CHARTONUM)z", "65 8364 97 54 0"},
      {"[ ] NUMTOCHAR", "error:   NUMTOCHARCommand:\nExpected IntegerToken element.  Got ArrayToken element instead."},
  });
}

TEST(ZirnData, HashesAndJson) {
  expectAll({
      {"NEWHASH HASHTOJSON", R"z("{}")z"},
      {R"z("{ }" JSONTOHASH HASHTOJSON "{\"a\":1}" JSONTOHASH HASHTOJSON)z", R"z("{}" "{"a":"1"}")z"},
      {R"z("{\"n\":null,\"t\":true,\"f\":false}" JSONTOHASH HASHTOJSON)z", R"z("{"n":null,"t":"true","f":"false"}")z"},
      {R"z("{\"a\":3000000000,\"b\":-12,\"c\":0,\"d\":9007199254740993,\"e\":0.5,\"f\":-0.25,\"g\":1E2,\"h\":1e2}" JSONTOHASH HASHTOJSON)z",
       R"z("{"a":"3000000000","b":"-12","c":"0","d":"9007199254740992","e":"0.5","f":"-0.25","g":"100","h":"100"}")z"},
      // Past the 64-bit range the number keeps the text of its double.
      {R"z("{\"i\":1234567890123456789012345}" JSONTOHASH "i" GET)z", R"z("1.2345678901234568e+24")z"},
      {R"z("{\"a\":[],\"b\":[ ],\"c\":[[1],[2,[3]]]}" JSONTOHASH HASHTOJSON)z", R"z("{"a":[],"b":[],"c":[["1"],["2",["3"]]]}")z"},
      // No object at the top: one empty entry, of no kind.
      {R"z("[1]" JSONTOHASH "" JSONTOHASH "  " JSONTOHASH 5 JSONTOHASH)z", "ZirnToken ZirnToken ZirnToken ZirnToken"},
      {R"z("{\"a\":\"b\"} junk{[" JSONTOHASH HASHTOJSON "{\"k\":1,\"k\":2}" JSONTOHASH HASHTOJSON)z",
       R"z("{"a":"b"}" "{"k":"2"}")z"},
      {R"z("{\"s\":\"\\u00e9\"}" JSONTOHASH "s" GET)z", "\"\xC3\xA9\""},
      {R"z("{\"s\":\"a/b\x01\"}" JSONTOHASH HASHTOJSON)z", "\"{\"s\":\"a\\/b\x01\"}\""},
      {R"z("{\"s\":\"q\\\"b\\\\s\\/n\\nt\\tr\\rb\\bf\\f\"}" JSONTOHASH HASHTOJSON)z",
       R"z("{"s":"q\"b\\s\/n\nt\tr\rb\bf\f"}")z"},
      // Integers a script stored itself are written as numbers.
      {R"z(NEWHASH H = 5 H "n" PUT "x" H "s" PUT H HASHTOJSON)z", R"z("{"n":5,"s":"x"}")z"},
  });
  const std::string json = "error:   JSONTOHASHCommand:\nCould not parse content as json.";
  expectAll({
      {R"z("{\"a\":007}" JSONTOHASH)z", (json + " Unexpected character: 0").c_str()},
      {R"z("{\"s\":\"\\u0" JSONTOHASH)z", (json + "  Invalid unicode hex string.").c_str()},
      {R"z("{a:1}" JSONTOHASH)z", (json + " Missing \"\" character.").c_str()},
      {R"z("{\"a\" 1}" JSONTOHASH)z", (json + " Missing : character for the key:value pair.").c_str()},
      {R"z("{\"a\":1;\"b\":2}" JSONTOHASH)z", (json + " Unexpected character: ;").c_str()},
      {R"z("{\"a\":[1;2]}" JSONTOHASH)z", (json + " Expected , or ] but got ; instead.").c_str()},
      {R"z("{\"a\":tru,\"b\":1}" JSONTOHASH)z", json.c_str()},
      {R"z("{\"a\":fals,\"b\":1}" JSONTOHASH)z", json.c_str()},
      {R"z("{\"a\":nul,\"b\":1}" JSONTOHASH)z", json.c_str()},
      // The same literals cut short by the end of the text give the same error.
      {R"z("{\"a\":tru" JSONTOHASH)z", json.c_str()},
      {R"z("{\"a\":[nul" JSONTOHASH)z", json.c_str()},
      {R"z("{\"a\":\"\\q\"}" JSONTOHASH)z", json.c_str()},
      {"NEWHASH JSONTOHASH", "error:   JSONTOHASHCommand:\nExpected StringToken element.  Got HashToken element instead."},
      {R"z("x" HASHTOJSON)z", "error:   HASHTOJSONCommand:\nExpected HashToken element.  Got StringToken element instead."},
      // A variable kept in an array has no JSON form.
      {R"z(NEWHASH H = 0 ARRAY A = X A ARRAYAPPEND A H "k" PUT H HASHTOJSON)z", "error:   HASHTOJSONCommand:\nCannot pa"},
  });
}

TEST(ZirnData, ArraysInPlace) {
  expectAll({
      {R"z(0 ARRAY A = A B = 5 A ARRAYAPPEND B "," IMPLODE)z", R"z("5")z"},
      // A variable is kept as itself: the search sees its value of the moment.
      {R"z(0 ARRAY A = 1 X = X A ARRAYAPPEND 2 X = "2" A ARRAYSEARCH)z", "1"},
      {R"z([ 1 2 3 ] A = 9 A 3 ARRAYINSERT 8 A 0 ARRAYINSERT A "," IMPLODE)z", R"z("8,1,2,3,9")z"},
      {"9 [ 1 2 3 ] 4 ARRAYINSERT", "error:   ARRAYINSERTCommand:\nOut of bounds: index 4 doesn't exist in the provided array."},
      {"9 [ 1 2 3 ] -1 ARRAYINSERT", "error:   ARRAYINSERTCommand:\nOut of bounds: index -1 doesn't exist in the provided array."},
      {R"z(0 ARRAY A = 7 A 0 ARRAYINSERT A LENGTH A 0 GET)z", "1 7"},
      {"0 0 ARRAY ARRAYREMOVE", "error:   ARRAYREMOVECommand:\nOut of bounds: index 0 doesn't exist in the provided array."},
      {R"z([ ] A = "42" A 0 ARRAYINSERT "abc" A 0 ARRAYINSERT A 0 GET A 1 GET)z", "0 42"},
      {"NEWHASH [ ] 0 ARRAYINSERT", "error:   ARRAYINSERTCommand:\nExpected IntegerToken element.  Got HashToken element instead."},
      {R"z([ 1 2 3 ] A = 0 A ARRAYREMOVE A "," IMPLODE [ 1 2 3 ] B = 2 B ARRAYREMOVE B "," IMPLODE [ 1 2 3 ] C = "1" C ARRAYREMOVE C "," IMPLODE)z",
       R"z("2,3" "1,2" "1,3")z"},
      {"10 [ 10 20 10 ] ARRAYSEARCH 30 [ 10 20 10 ] ARRAYSEARCH 10 [ ] ARRAYSEARCH", "1 0 0"},
      {R"z("20" [ 10 20 ] ARRAYSEARCH "abc" [ "ABC" ] ARRAYSEARCH)z", "2 0"},
      {R"z("" [ 1 "" ] ARRAYSEARCH "" [ 1 [ ] ] ARRAYSEARCH "" [ 1 NEWHASH ] ARRAYSEARCH)z", "2 2 2"},
      // An empty entry (a JSON null) matches nothing, not even the empty text.
      {R"z("" "{\"a\":[null,\"\"]}" JSONTOHASH "a" GET ARRAYSEARCH)z", "2"},
      {"1 Q ARRAYAPPEND", "error:   ARRAYAPPENDCommand:\nExpected ArrayToken element.  Got IntegerToken element instead."},
  });
}

TEST(ZirnData, BitOperations) {
  expectAll({
      {"12 10 BITAND 12 10 BITOR 12 10 BITXOR", "8 14 6"},
      {"-1 255 BITAND -1 0 BITXOR 0 -1 BITOR", "255 -1 -1"},
      {R"z("12" "10" BITAND "abc" 5 BITOR)z", "8 5"},
      {"1 4 BITSHIFTLEFT 256 4 BITSHIFTRIGHT", "16 16"},
      {"[ ] 1 BITAND", "error:   BITANDCommand:\nExpected IntegerToken element.  Got ArrayToken element instead."},
      {"1 [ ] BITSHIFTLEFT", "error:   BITSHIFTLEFTCommand:\nExpected IntegerToken element.  Got ArrayToken element instead."},
  });
}

// What servers' scripts must not be able to do: hang, exhaust memory or crash the program
// in one step.
TEST(ZirnData, HostileInputEndsAsScriptErrors) {
  // Each array holding the one before twice: 2^40 elements to walk, as text or as JSON.
  const std::string kDoubling = R"z([ ] A = 0 I = { 2 ARRAY B = A B 0 PUT A B 1 PUT B A = I ++ } { I 40 < } WHILE )z";
  expectAll({
      // An array that holds itself, through a variable (ARRAYAPPEND) or directly (PUT),
      // writes its own place as the empty text.
      {R"z(0 ARRAY A = A A ARRAYAPPEND "x" A ARRAYAPPEND "q" A ARRAYSEARCH "x" A ARRAYSEARCH A "-" IMPLODE [ A ] "" IMPLODE STRLEN)z",
       R"z(0 1 "x-x" 1)z"},
      {R"z(1 ARRAY A = A A 0 PUT [ A ] "" IMPLODE STRLEN "" A ARRAYSEARCH A "," IMPLODE)z", R"z(0 1 "")z"},
      // Nested 63 deep the innermost text still counts; at 64 it is cut off.
      {R"z([ "x" ] A = 0 I = { 1 ARRAY B = A B 0 PUT B A = I ++ } { I 63 < } WHILE [ A ] "" IMPLODE STRLEN 1 ARRAY B = A B 0 PUT [ B ] "" IMPLODE STRLEN)z",
       "1 0"},
      {(kDoubling + R"z([ A ] "" IMPLODE)z").c_str(), "error:   IMPLODECommand:\nText too long"},
      {(kDoubling + R"z(NEWHASH H = A H "a" PUT H HASHTOJSON)z").c_str(),
       "error:   HASHTOJSONCommand:\nText too long"},
      // The empty entry of JSONTOHASH refused by every kind of operand.
      {R"z("" JSONTOHASH STRLEN)z", "error:   STRLENCommand:\nExpected StringToken element.  Got ZirnToken element instead."},
      {R"z("" JSONTOHASH 1 BITAND)z", "error:   BITANDCommand:\nExpected IntegerToken element.  Got ZirnToken element instead."},
      {R"z("" JSONTOHASH SGLOBAL)z", "error:   SGLOBALCommand:\nExpected ZirnVariable element.  Got ZirnToken element instead."},
      {R"z(1 "" JSONTOHASH ARRAYAPPEND)z", "error:   ARRAYAPPENDCommand:\nExpected ArrayToken element.  Got ZirnToken element instead."},
      {R"z("" JSONTOHASH HASHTOJSON)z", "error:   HASHTOJSONCommand:\nExpected HashToken element.  Got ZirnToken element instead."},
      {R"z("" JSONTOHASH 1 IF)z", "error:   IFCommand:\nExpected ZirnTokenList element.  Got ZirnToken element instead."},
      {R"z("" JSONTOHASH 1 GET)z", "error:   GETCommand:\nExpected ArrayToken or HashToken element.  Got ZirnToken element instead."},
      {R"z({ } "" JSONTOHASH FOREACH)z", "error:   FOREACHCommand:\nExpected Hash or Array element.  Got ZirnToken element instead."},
      // Shift counts outside the word shift every bit out; the low 32 bits are shifted.
      {"1 31 BITSHIFTLEFT 1 32 BITSHIFTLEFT 1 64 BITSHIFTLEFT 1 -1 BITSHIFTLEFT 1 -1 BITSHIFTRIGHT",
       "2147483648 0 0 0 0"},
      {"3 31 BITSHIFTLEFT -1 0 BITSHIFTRIGHT -1 1 BITSHIFTRIGHT -1 0 BITSHIFTLEFT", "2147483648 4294967295 2147483647 4294967295"},
      // A pattern that backtracks without end fails as a bad pattern at GREPSTR's bounds.
      {R"z("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab" "(a+)+$" REGEXP)z",
       "error:   REGEXPCommand:\nBad GREPSTR search pattern: match limit exceeded"},
  });
  // Doubling "a" 23 times makes 8 MiB; results up to 16 MiB are made, longer ones refused.
  const std::string eightMiB = R"z("a" S = 0 I = { S S & S = I ++ } { I 23 < } WHILE )z";
  expectAll({
      {(eightMiB + R"z("bb" "a" S REPLACEALL STRLEN)z").c_str(), "16777216"},
      {(eightMiB + R"z("bb" "A" S "a" & REPLACEALL)z").c_str(), "error:   REPLACEALLCommand:\nText too long"},
      {(eightMiB + R"z([ S S ] "" IMPLODE STRLEN)z").c_str(), "16777216"},
      {(eightMiB + R"z([ S S ] "," IMPLODE)z").c_str(), "error:   IMPLODECommand:\nText too long"},
      {(eightMiB + R"z(S "(a*)" REGEXP POP "$1$1$1" REGEXPREPLACE)z").c_str(), "error:   REGEXPREPLACECommand:\nText too long"},
  });
  // A 1 MiB text with 1,024-byte replacements would make 1 GiB.
  expectAll({
      {R"z("a" S = 0 I = { S S & S = I ++ } { I 20 < } WHILE "b" R = 0 I = { R R & R = I ++ } { I 10 < } WHILE R "a" S REPLACEALL)z",
       "error:   REPLACEALLCommand:\nText too long"},
      {R"z("a" S = 0 I = { S S & S = I ++ } { I 19 < } WHILE S "" EXPLODE LENGTH S "a" EXPLODE LENGTH S S & "a" EXPLODE)z",
       "error:   EXPLODECommand:\nArray size 1048577 is above the limit of 1000000."},
  });
}

}  // namespace
