#include "script/engine/JSONzirn.h"

#include <gtest/gtest.h>

#include "script/engine/ZirnError.h"
#include "tests/script/ZirnTestSupport.h"

namespace {

// A readable form of what the reader made: hashes {k:v,...}, arrays [..], strings "..".
std::string show(const ZirnToken* t) {
  if (!t) return "null";
  if (t->tokenType() == ZirnConstants::HashType) {
    auto* h = static_cast<const HashToken*>(t);
    std::string s = "{";
    for (int64_t i = 0; i < h->data->Count(); ++i)
      s += (i ? "," : "") + h->data->Key(i).StringValue() + ":" + show(h->data->ValueAt(i).get());
    return s + "}";
  }
  if (t->tokenType() == ZirnConstants::ArrayType) {
    std::string s = "[";
    const auto& e = static_cast<const ArrayToken*>(t)->data->elements;
    for (size_t i = 0; i < e.size(); ++i) s += (i ? "," : "") + show(e[i].get());
    return s + "]";
  }
  return (t->tokenType() == ZirnConstants::StringType ? "s'" : "i'") + t->toString() + "'";
}

TEST(JSONzirn, ReadsObjects) {
  struct Case {
    std::string text;
    std::string result;  // "nothing" for no hash
  } cases[] = {
      {R"({"a":1})", "{a:s'1'}"},
      {R"({"n":-12.5e+1})", "{n:s'-125'}"},
      {R"({"big":2147483648})", "{big:s'2147483648'}"},
      {R"({"z":0.5})", "{z:s'0.5'}"},
      {R"({"m":-0})", "{m:s'0'}"},
      {R"({"t":true,"f":false,"x":null})", "{t:s'true',f:s'false',x:null}"},
      {"{}", "{}"},
      {R"( {"a":[]})", "{a:[]}"},
      {"[1,2]", "nothing"},
      {"", "nothing"},
      {"x", "nothing"},
      {R"({"a":"b"} xyz)", "{a:s'b'}"},
      {R"({"a":1,"a":2})", "{a:s'2'}"},
      {R"({"A":1,"a":2})", "{A:s'1',a:s'2'}"},
      {R"({"u":"\u00e9\n\/\""})", "{u:s'\xc3\xa9\n/\"'}"},
      {R"({"s":"\ud83d\ude00"})", "{s:s'\xef\xbf\xbd\xef\xbf\xbd'}"},
      {R"({"a":[1,"x",{"b":null}]})", "{a:[s'1',s'x',{b:null}]}"},
      // Equal values, and empty containers side by side.
      {R"({"a":[1,1,"x","x",true,true,{},{},[],[]],"b":{"c":"x","d":1}})",
       "{a:[s'1',s'1',s'x',s'x',s'true',s'true',{},{},[],[]],b:{c:s'x',d:s'1'}}"},
  };
  for (const auto& c : cases) {
    ZirnRef<HashToken> h = JSONzirn::parseZirn(c.text);
    EXPECT_EQ(h ? show(h.get()) : "nothing", c.result) << c.text;
  }
}

TEST(JSONzirn, ReaderFaults) {
  struct Case {
    std::string text;
    std::string message;  // "unsupported" / "bounds" for the framework's failures
  } cases[] = {
      // The end of the text reads as a zero byte, named by nothing; the last byte is not
      // read again. At the end, where a value is due, stands an integer 0.
      {R"({"a":1)", "Could not parse content as json. Unexpected character: "},
      {R"({"a":"x")", "Could not parse content as json. Unexpected character: "},
      {R"({"a":[1,)", "Could not parse content as json. Expected , or ] but got  instead."},
      {R"({"a)", "Could not parse content as json. Missing : character for the key:value pair."},
      {R"({a:1})", "Could not parse content as json. Missing \"\" character."},
      {R"({"a":[1 2]})", "Could not parse content as json. Expected , or ] but got 2 instead."},
      {R"({"a":"\x"})", "Could not parse content as json."},
      {R"({"a":"\u12)", "Could not parse content as json.  Invalid unicode hex string."},
      {R"({"a":-})", "unsupported"},
      {R"({"a":1.})", "unsupported"},
      // A literal cut short by the end of the text, as a value and as an element.
      {R"({"a":tru)", "Could not parse content as json."},
      {R"({"a":nul)", "Could not parse content as json."},
      {R"({"a":[t)", "Could not parse content as json."},
      {R"({"a":fals)", "Could not parse content as json."},
      {R"({"a":null)", "Could not parse content as json. Unexpected character: "},
      {R"({"a":@})", "Could not parse content as json."},
  };
  for (const auto& c : cases) {
    std::string got;
    try {
      JSONzirn::parseZirn(c.text);
      got = "(no fault)";
    } catch (const ZirnError& e) {
      got = e.Message();
      EXPECT_EQ(e.characterOffset, -1);
    } catch (const fw::UnsupportedFormatException&) {
      got = "unsupported";
    } catch (const fw::OutOfBoundsException&) {
      got = "bounds";
    }
    EXPECT_EQ(got, c.message) << c.text;
  }
}

TEST(JSONzirn, Writes) {
  auto hash = JSONzirn::parseZirn(R"({"a":1,"t":true,"x":null})");
  EXPECT_EQ(JSONzirn::serialise(hash.get()), R"({"a":"1","t":"true","x":null})");

  ZirnHash inner;
  inner.SetValue(fw::Variant("b"), nullptr);
  auto array = zirnMake<ArrayToken>(nullptr, -1);
  array->data->elements = {zirnMake<IntegerToken>(int64_t(1), int64_t(-1)), zirnMake<StringToken>("x", -1),
                           zirnMake<HashToken>(&inner, false, -1)};
  ZirnHash outer;
  outer.SetValue(fw::Variant("a"), array);
  HashToken top(&outer, false, -1);
  EXPECT_EQ(JSONzirn::serialise(&top), R"({"a":[1,"x",{"b":null}]})");

  StringToken special(std::string("q\"b\\s/n\n\x01", 9), -1);
  EXPECT_EQ(JSONzirn::serialise(&special), std::string("\"q\\\"b\\\\s\\/n\\n\x01\""));
  EXPECT_EQ(JSONzirn::serialise(nullptr), "");
  ZirnHash withInt;
  withInt.SetValue(fw::Variant(int64_t(5)), zirnMake<StringToken>("five", -1));
  HashToken intKeys(&withInt, false, -1);
  EXPECT_EQ(JSONzirn::serialise(&intKeys), R"({"5":"five"})");

  ZirnHash withFile;
  withFile.SetValue(fw::Variant("f"), zirnMake<FileToken>(nullptr, -1));
  HashToken bad(&withFile, false, -1);
  try {
    JSONzirn::serialise(&bad);
    FAIL();
  } catch (const ZirnError& e) {
    EXPECT_EQ(e.Message(), "Cannot pa");
  }
}

TEST(JSONzirn, DeepNestingAndSelfHoldingContainersEndInScriptErrors) {
  std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_THROW(JSONzirn::parseZirn(deep), ZirnError);
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_THROW(JSONzirn::parseZirn(objects), ZirnError);
  EXPECT_TRUE(JSONzirn::parseZirn(R"({"a":[[1]]})"));  // the reader recovers its depth

  auto array = zirnMake<ArrayToken>(nullptr, -1);
  array->data->elements.push_back(array);  // holds itself
  EXPECT_THROW(JSONzirn::serialise(array.get()), ZirnError);
  array->data->elements.clear();  // breaks the cycle so the test leaks nothing
}

// What the reader makes is held against the scripts' memory as it reads: a text of more
// empty containers or distinct texts than fit ends at the bound with everything it made
// given back, and a read hash holds its tokens until it goes.
TEST(JSONzirn, ReadValuesAreHeldAgainstTheScriptsMemory) {
  auto memory = zirnMake<ZirnMemory>(int64_t(4) << 20);
  const ZirnMemory::Scope scope(memory.get());
  std::string distinct;
  for (int i = 0; i < 100000; ++i) distinct += std::to_string(1000000 + i) + ",";
  const std::string texts[] = {
      [] {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += "{},";
        return "{\"a\":[" + s + "1]}";
      }(),
      [] {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += "[],";
        return "{\"a\":[" + s + "1]}";
      }(),
      "{\"a\":[" + distinct + "1]}",
  };
  for (const std::string& text : texts) {
    EXPECT_THROW(JSONzirn::parseZirn(text), ZirnError) << text.substr(0, 20);
    EXPECT_EQ(memory->used, 0) << text.substr(0, 20);
  }
  {
    ZirnRef<HashToken> h = JSONzirn::parseZirn(R"({"a":[{},[],"x",1000001],"b":{"c":[]}})");
    ASSERT_TRUE(h);
    EXPECT_GE(memory->used, 5 * ZirnMemory::kMadeContainerBytes + 2 * ZirnMemory::kMadeTokenBytes);
  }
  EXPECT_EQ(memory->used, 0);
}

}  // namespace
