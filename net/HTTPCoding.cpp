#include "net/HTTPCoding.h"

#include <array>
#include <cstring>

namespace HTTPCoding {

std::string Base64Encode(std::string_view bytes) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// ---- MD5 (RFC 1321) ----
namespace {
constexpr std::array<uint32_t, 64> kMD5K = [] {
  std::array<uint32_t, 64> k {};
  const uint32_t t[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
      0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
      0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
      0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
      0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
      0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
      0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
  for (int i = 0; i < 64; ++i) k[i] = t[i];
  return k;
}();
constexpr int kMD5S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
inline uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }
}  // namespace

std::string MD5Hex(std::string_view bytes) {
  uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::string msg(bytes);
  uint64_t bitLen = uint64_t(bytes.size()) * 8;
  msg += char(0x80);
  while (msg.size() % 64 != 56) msg += char(0);
  for (int i = 0; i < 8; ++i) msg += char((bitLen >> (8 * i)) & 0xff);
  for (size_t off = 0; off < msg.size(); off += 64) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      const auto* p = reinterpret_cast<const uint8_t*>(msg.data() + off + 4 * i);
      m[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) { f = (b & c) | (~b & d); g = i; }
      else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
      else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) % 16; }
      else { f = c ^ (b | ~d); g = (7 * i) % 16; }
      uint32_t t = d;
      d = c;
      c = b;
      b = b + rotl(a + f + kMD5K[i] + m[g], kMD5S[i]);
      a = t;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d;
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (uint32_t v : h)
    for (int i = 0; i < 4; ++i) {
      uint8_t byte = (v >> (8 * i)) & 0xff;
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  return out;
}

uint32_t CRC32(std::string_view bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> t {};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (char ch : bytes) c = table[(c ^ uint8_t(ch)) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// ---- inflate (RFC 1951), canonical Huffman decoding one bit at a time ----
namespace {

struct Inflater {
  const uint8_t* in { nullptr };
  size_t inLen { 0 };
  size_t pos { 0 };
  uint32_t bitBuf { 0 };
  int bitCount { 0 };
  std::string out;
  uint64_t cap { 0 };

  struct Huffman {
    short count[16];
    short symbol[320];
  };

  // Throws int on a damaged or short stream; caught below.
  int bits(int need) {
    uint32_t v = bitBuf;
    while (bitCount < need) {
      if (pos >= inLen) throw 1;
      v |= uint32_t(in[pos++]) << bitCount;
      bitCount += 8;
    }
    bitBuf = v >> need;
    bitCount -= need;
    return int(v & ((1u << need) - 1));
  }

  void put(char c) {
    if (out.size() >= cap) throw 2;
    out += c;
  }

  void stored() {
    bitBuf = 0;
    bitCount = 0;
    if (pos + 4 > inLen) throw 1;
    unsigned len = in[pos] | (in[pos + 1] << 8);
    unsigned nlen = in[pos + 2] | (in[pos + 3] << 8);
    pos += 4;
    if (len != (~nlen & 0xffff)) throw 1;
    if (pos + len > inLen) throw 1;
    if (out.size() + len > cap) throw 2;
    out.append(reinterpret_cast<const char*>(in + pos), len);
    pos += len;
  }

  int decode(const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      code |= bits(1);
      int count = h.count[len];
      if (code - count < first) return h.symbol[index + (code - first)];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    throw 1;
  }

  static int construct(Huffman& h, const short* length, int n) {
    short offs[16];
    std::memset(h.count, 0, sizeof h.count);
    for (int s = 0; s < n; ++s) h.count[length[s]]++;
    if (h.count[0] == n) return 0;
    int left = 1;
    for (int len = 1; len < 16; ++len) {
      left <<= 1;
      left -= h.count[len];
      if (left < 0) return left;
    }
    offs[1] = 0;
    for (int len = 1; len < 15; ++len) offs[len + 1] = offs[len] + h.count[len];
    for (int s = 0; s < n; ++s)
      if (length[s] != 0) h.symbol[offs[length[s]]++] = short(s);
    return left;
  }

  void codes(const Huffman& lencode, const Huffman& distcode) {
    static const short lbase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const short lext[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const short dbase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                    33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const short dext[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      int symbol = decode(lencode);
      if (symbol < 256) {
        put(char(symbol));
      } else if (symbol == 256) {
        return;
      } else {
        symbol -= 257;
        if (symbol >= 29) throw 1;
        size_t len = lbase[symbol] + bits(lext[symbol]);
        symbol = decode(distcode);
        if (symbol >= 30) throw 1;
        size_t dist = dbase[symbol] + bits(dext[symbol]);
        if (dist > out.size()) throw 1;
        if (out.size() + len > cap) throw 2;
        size_t from = out.size() - dist;
        for (size_t i = 0; i < len; ++i) out += out[from + i];
      }
    }
  }

  void fixed() {
    static Huffman lencode, distcode;
    static bool built = false;
    if (!built) {
      short lengths[288];
      int s = 0;
      for (; s < 144; ++s) lengths[s] = 8;
      for (; s < 256; ++s) lengths[s] = 9;
      for (; s < 280; ++s) lengths[s] = 7;
      for (; s < 288; ++s) lengths[s] = 8;
      construct(lencode, lengths, 288);
      for (s = 0; s < 30; ++s) lengths[s] = 5;
      construct(distcode, lengths, 30);
      built = true;
    }
    codes(lencode, distcode);
  }

  void dynamic() {
    static const short order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    short lengths[320];
    int nlen = bits(5) + 257;
    int ndist = bits(5) + 1;
    int ncode = bits(4) + 4;
    if (nlen > 286 || ndist > 30) throw 1;
    int index = 0;
    for (; index < ncode; ++index) lengths[order[index]] = short(bits(3));
    for (; index < 19; ++index) lengths[order[index]] = 0;
    Huffman lencode, distcode;
    if (construct(lencode, lengths, 19) != 0) throw 1;
    index = 0;
    while (index < nlen + ndist) {
      int symbol = decode(lencode);
      if (symbol < 16) {
        lengths[index++] = short(symbol);
      } else {
        short len = 0;
        int repeat;
        if (symbol == 16) {
          if (index == 0) throw 1;
          len = lengths[index - 1];
          repeat = 3 + bits(2);
        } else if (symbol == 17) {
          repeat = 3 + bits(3);
        } else {
          repeat = 11 + bits(7);
        }
        if (index + repeat > nlen + ndist) throw 1;
        while (repeat--) lengths[index++] = len;
      }
    }
    if (lengths[256] == 0) throw 1;
    int err = construct(lencode, lengths, nlen);
    if (err < 0 || (err > 0 && nlen - lencode.count[0] != 1)) throw 1;
    err = construct(distcode, lengths + nlen, ndist);
    if (err < 0 || (err > 0 && ndist - distcode.count[0] != 1)) throw 1;
    codes(lencode, distcode);
  }

  void run() {
    int last;
    do {
      last = bits(1);
      int type = bits(2);
      if (type == 0) stored();
      else if (type == 1) fixed();
      else if (type == 2) dynamic();
      else throw 1;
    } while (!last);
  }
};

// Where the deflate data starts behind the wrapper's header; npos when it is no such header.
size_t DeflateStart(std::string_view b, Wrapper wrapper) {
  auto at = [&](size_t i) { return uint8_t(b[i]); };
  if (wrapper == Wrapper::Zlib) {
    if (b.size() < 2) return std::string_view::npos;
    if ((at(0) & 0x0f) != 8 || ((at(0) << 8) | at(1)) % 31 != 0 || (at(1) & 0x20)) return std::string_view::npos;
    return 2;
  }
  if (b.size() < 10 || at(0) != 31 || at(1) != 139 || at(2) != 8) return std::string_view::npos;
  int flags = at(3);
  size_t p = 10;
  if (flags & 4) {
    if (p + 2 > b.size()) return std::string_view::npos;
    p += 2 + (at(p) | (at(p + 1) << 8));
  }
  for (int bit : {8, 16})
    if (flags & bit) {
      while (p < b.size() && b[p] != 0) ++p;
      ++p;
    }
  if (flags & 2) p += 2;
  return p <= b.size() ? p : std::string_view::npos;
}

void PutLE32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}

std::string StoredBlocks(std::string_view bytes) {
  std::string out;
  size_t pos = 0;
  do {
    size_t n = std::min<size_t>(65535, bytes.size() - pos);
    bool last = pos + n == bytes.size();
    out += char(last ? 1 : 0);
    out += char(n & 0xff);
    out += char(n >> 8);
    out += char(~n & 0xff);
    out += char((~n >> 8) & 0xff);
    out.append(bytes.substr(pos, n));
    pos += n;
  } while (pos < bytes.size());
  return out;
}

}  // namespace

std::optional<std::string> Inflate(std::string_view bytes, Wrapper wrapper, uint64_t maxOutput) {
  size_t start = DeflateStart(bytes, wrapper);
  if (start == std::string_view::npos) return std::nullopt;
  Inflater inf;
  inf.in = reinterpret_cast<const uint8_t*>(bytes.data()) + start;
  inf.inLen = bytes.size() - start;
  inf.cap = maxOutput;
  try {
    inf.run();
  } catch (int) {
    return std::nullopt;
  }
  if (wrapper == Wrapper::Gzip) {
    // The trailer's checksum is checked; its length field is never used to size anything.
    size_t t = start + inf.pos;
    if (t + 8 > bytes.size()) return std::nullopt;
    uint32_t crc = 0;
    for (int i = 3; i >= 0; --i) crc = (crc << 8) | uint8_t(bytes[t + i]);
    if (crc != CRC32(inf.out)) return std::nullopt;
  }
  return std::move(inf.out);
}

std::string Gzip(std::string_view bytes) {
  std::string out("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
  out += StoredBlocks(bytes);
  PutLE32(out, CRC32(bytes));
  PutLE32(out, uint32_t(bytes.size()));
  return out;
}

std::string ZlibStored(std::string_view bytes) {
  std::string out("\x78\x01", 2);
  out += StoredBlocks(bytes);
  uint32_t a = 1, b = 0;
  for (char c : bytes) {
    a = (a + uint8_t(c)) % 65521;
    b = (b + a) % 65521;
  }
  uint32_t adler = (b << 16) | a;
  for (int i = 3; i >= 0; --i) out += char((adler >> (8 * i)) & 0xff);
  return out;
}

}  // namespace HTTPCoding
