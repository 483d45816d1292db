/*
 * Checks how KeldarFramer cuts a byte stream into an opening message and the messages after it, in
 * both byte orders. Harness::feed hands over bytes and drains Next; its ryit flag, set on the
 * handshake result, moves the framer from looking for the opening to framing messages. What comes
 * out lands in Seen, which the tests compare with the streams that header, message and stream
 * build. The test of the 64-byte limit drives the framer directly instead, with Append and Next.
 */
#include "wire/KeldarFramer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/wire/WireMessages.h"

namespace {

std::string message(const char (&type)[5], std::string body, int32_t reference, bool little) {
  return kc_test::Message(kc_test::T(type), body, reference, little);
}

// Builds a bare 12-byte header. The type bytes go in exactly as given while the length follows the
// byte order, so a little-endian type has to be passed already reversed, such as "klat" for talk.
// The length may claim a body that never follows, which the length tests rely on.
std::string header(const char* raw4, uint32_t lengthField, bool little) {
  fw::MemoryBlock m(12);
  m.SetLittleEndian(little);
  m.SetStringValue(0, std::string(raw4, 4));
  m.SetUInt32Value(4, lengthField);
  return m.ToString();
}

struct Seen {
  int handshakes = 0;
  std::vector<fw::MemoryBlock> messages;
  bool bad = false;
};

// Runs the framer the way the socket does: each read handed over whole, then until it
// wants more bytes.
struct Harness {
  KeldarFramer framer;
  bool ryit = false;
  bool littleEndian = false;
  Seen seen;

  void feed(std::string_view bytes) {
    framer.Take(std::string(bytes));
    while (true) {
      fw::MemoryBlock m;
      switch (framer.Next(ryit, littleEndian, m)) {
        case KeldarFramer::Result::NeedMore: return;
        case KeldarFramer::Result::BadLength:
        case KeldarFramer::Result::BadOpening: seen.bad = true; return;
        case KeldarFramer::Result::Handshake: ryit = true; ++seen.handshakes; break;
        case KeldarFramer::Result::Message: seen.messages.push_back(m); break;
      }
    }
  }
};

// The same conversation in both byte orders: the opening message, then three messages.
std::string stream(bool little) {
  return header(little ? "ryit" : "tiyr", 0, little) + message("talk", "hello", 1234, little) +
         message("ping", "", -7, little) + message("sRom", std::string(300, 'x'), 99, little);
}

void expectConversation(const Harness& h, bool little) {
  EXPECT_EQ(h.seen.handshakes, 1);
  EXPECT_EQ(h.littleEndian, little);
  // Stops this helper before it indexes past the vector; the calling test still carries on.
  ASSERT_EQ(h.seen.messages.size(), 3u);
  const auto& talk = h.seen.messages[0];
  EXPECT_EQ(talk.LittleEndian(), little);
  EXPECT_EQ(talk.UInt32Value(0), 0x74616C6Bu);
  EXPECT_EQ(talk.Int32Value(8), 1234);
  EXPECT_EQ(talk.StringValue(12, 5), "hello");
  EXPECT_EQ(h.seen.messages[1].Size(), 12) << "an empty body gives a bare header";
  EXPECT_EQ(h.seen.messages[1].Int32Value(8), -7);
  EXPECT_EQ(h.seen.messages[2].Size(), 312);
}

TEST(KeldarFramer, WholeConversationInOneReadAndOneByteAtATime) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    Harness whole;
    whole.feed(stream(little));
    expectConversation(whole, little);

    Harness trickle;
    const std::string s = stream(little);
    // raisedAt[k] is the number of bytes fed when message k came out. The opening takes 12 bytes
    // and talk 12 + 5, so the first is raised at 29, and the last at 12 + 17 + 12 + 312 = 353, the
    // end of the stream.
    size_t raisedAt[3] = {0, 0, 0};
    for (size_t i = 0; i < s.size(); ++i) {
      const size_t before = trickle.seen.messages.size();
      trickle.feed(s.substr(i, 1));
      if (trickle.seen.messages.size() != before) raisedAt[before] = i + 1;
    }
    expectConversation(trickle, little);
    EXPECT_EQ(raisedAt[0], 12u + 17u) << "a message is raised when its last byte arrives";
    EXPECT_EQ(raisedAt[2], s.size());
  }
}

TEST(KeldarFramer, TwoAndAHalfMessagesInOneRead) {
  Harness h;
  h.feed(header("tiyr", 0, false));
  const std::string a = message("talk", "one", 1, false), b = message("talk", "two", 2, false),
                    c = message("talk", "three", 3, false);
  // Seven bytes of c end inside its length field, which covers bytes 4 to 7, so the framer has to
  // keep a partial header across reads.
  h.feed(a + b + c.substr(0, 7));
  ASSERT_EQ(h.seen.messages.size(), 2u);
  EXPECT_EQ(h.seen.messages[0].Int32Value(8), 1);
  EXPECT_EQ(h.seen.messages[1].Int32Value(8), 2);
  h.feed(c.substr(7));
  ASSERT_EQ(h.seen.messages.size(), 3u);
  EXPECT_EQ(h.seen.messages[2].StringValue(12, 5), "three");
}

TEST(KeldarFramer, HandshakeSplitAndInAnyLetterCase) {
  Harness split;
  split.feed("tiy");
  EXPECT_EQ(split.seen.handshakes, 0);
  split.feed(header("tiyr", 0, false).substr(3));
  EXPECT_EQ(split.seen.handshakes, 1);
  EXPECT_FALSE(split.littleEndian);

  Harness upper;
  upper.feed(header("RYIT", 0, true));
  EXPECT_EQ(upper.seen.handshakes, 1);
  EXPECT_TRUE(upper.littleEndian);
}

TEST(KeldarFramer, BytesThatCameWithTheHandshakeAreFramed) {
  Harness h;
  h.feed(header("ryit", 4, true) + "abcd" + message("uSta", "\x01\x00", 55, true));
  EXPECT_EQ(h.seen.handshakes, 1);
  ASSERT_EQ(h.seen.messages.size(), 1u) << "the opening message's body is skipped, the next one kept";
  EXPECT_EQ(h.seen.messages[0].Int32Value(8), 55);
}

TEST(KeldarFramer, OtherOpeningBytesWaitOnlyUpTo64Bytes) {
  KeldarFramer f;
  bool little = false;
  fw::MemoryBlock m;
  f.Append("HTTP/1.1 200 OK\r\n\r\n");
  EXPECT_EQ(f.Next(false, little, m), KeldarFramer::Result::NeedMore);
  EXPECT_EQ(f.Buffered(), 19);
  // 19 + 44 = 63 bytes, the longest foreign opening that still waits for more.
  f.Append(std::string(44, 'x'));
  EXPECT_EQ(f.Next(false, little, m), KeldarFramer::Result::NeedMore) << "63 bytes";
  f.Append("x");
  EXPECT_EQ(f.Next(false, little, m), KeldarFramer::Result::BadOpening) << "64 bytes";
}

TEST(KeldarFramer, ImpossibleLengthsAreReportedWithNothingTaken) {
  // The length is reported as a signed number, so 0xFFFFFFFF comes back as -1. The last case is
  // one byte over the limit: kMaxMessageSize - 11 plus the 12-byte header.
  const struct {
    uint32_t lengthField;
    int64_t reported;
  } cases[] = {
      {0xFFFFFFFFu, -1},
      {0x80000000u, -2147483648LL},
      {0x7FFFFFF9u, 0x7FFFFFF9},  // wraps to a small total in 32 bits
      {uint32_t(KeldarFramer::kMaxMessageSize - 11), KeldarFramer::kMaxMessageSize - 11},
  };
  for (bool little : {false, true}) {
    for (const auto& c : cases) {
      Harness h;
      h.feed(header(little ? "ryit" : "tiyr", 0, little) + header(little ? "klat" : "talk", c.lengthField, little));
      EXPECT_TRUE(h.seen.bad) << c.lengthField;
      EXPECT_EQ(h.framer.BadLengthValue(), c.reported);
      // The opening has been consumed by now; the 12 bytes left are the rejected header.
      EXPECT_EQ(h.framer.Buffered(), 12);
    }
  }
  Harness opening;
  opening.feed(header("tiyr", 0xFFFFFFF0u, false));
  EXPECT_TRUE(opening.seen.bad) << "the opening message is checked too";

  Harness largest;
  largest.feed(header("tiyr", 0, false));
  largest.feed(header("sRom", uint32_t(KeldarFramer::kMaxMessageSize - 12), false));
  EXPECT_FALSE(largest.seen.bad) << "the largest message we accept waits for its body";
}

}  // namespace
