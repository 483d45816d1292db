/*
 * Fills the XOR table from a fixed seed and runs texts through it in either direction.
 * InitializeEncryption has to come before the first EncryptString or DecryptString, as transform
 * uses the table as it finds it. Both share transform and differ only in which byte feeds the
 * chain.
 */
#include "wire/KeldarCrypt.h"

#include "platform/base/Exceptions.h"

namespace KeldarCrypt {

// Zero would mark the table as unfilled and make LongRandom return 2147483647 each time.
void MySRand(int64_t seed) { gSeed = seed == 0 ? 1 : seed; }

// Schrage's method keeps 16807 * state inside 64 bits without a modulo of the product.
int64_t LongRandom() {
  const int64_t hi = static_cast<int64_t>(static_cast<double>(gSeed) / 127773.0);
  const int64_t lo = gSeed % 127773;
  const int64_t t = 16807 * lo - 2836 * hi;
  gSeed = t > 0 ? t : t + 2147483647;
  return gSeed;
}

int64_t MyRandom(int64_t bound) {
  const int64_t r = LongRandom();
  return static_cast<int64_t>((static_cast<double>(r) / 2147483647.0) * static_cast<double>(bound));
}

bool InitializeEncryption() {
  if (gSeed != 0) return true;
  MySRand(kTableSeed);
  for (auto& entry : gEncryptTable) entry = static_cast<uint8_t>(MyRandom(256));
  // Leaves a nonzero state, which marks the table as filled.
  MySRand(1);
  return false;
}

namespace {

// The chaining byte always comes from the enciphered byte, in both directions.
std::string transform(fw::MemoryBlock& block, bool encipher) {
  if (block.IsNil()) return {};
  const int64_t n = block.Size();
  if (n > kMaxLength)
    throw fw::OutOfBoundsException("text of " + std::to_string(n) + " bytes is too long to encipher");
  uint8_t* bytes = block.Data();
  uint8_t a = 0;
  for (int64_t k = 0; k < n; ++k) {
    // The last byte, k = 0, uses entries 0 and 1; k = 255 uses 510 and 511.
    uint8_t& b = bytes[n - 1 - k];
    const uint8_t in = b;
    const uint8_t out = static_cast<uint8_t>(in ^ a ^ gEncryptTable[2 * k]);
    b = out;
    a = static_cast<uint8_t>((encipher ? out : in) ^ gEncryptTable[2 * k + 1]);
  }
  return block.ToString();
}

}  // namespace

std::string EncryptString(fw::MemoryBlock block) { return transform(block, true); }
std::string DecryptString(fw::MemoryBlock block) { return transform(block, false); }

}  // namespace KeldarCrypt
