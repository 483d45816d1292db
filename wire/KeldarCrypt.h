#pragma once
// The chat protocol's text cipher: a chained XOR from the last byte to the first against a
// 513-byte table that a Park-Miller generator fills once per run. The servers fill the same
// table from the same seed, so both sides read each other's texts.
//
// The cipher works on bytes and knows no text encoding: callers convert first and give the
// result its encoding afterwards. Each byte uses two table entries, so a block of at most
// kMaxLength bytes can be transformed; a longer one is refused before any byte changes.
#include <array>
#include <cstdint>
#include <string>

#include "platform/base/MemoryBlock.h"

namespace KeldarCrypt {

// The seed every server we talk to fills its table from.
inline constexpr int64_t kTableSeed = 666666;
inline constexpr int64_t kMaxLength = 256;

inline std::array<uint8_t, 513> gEncryptTable {};
inline int64_t gSeed = 0;  // 0 until the table is filled

// True when the table was already filled (nothing done), false when this call filled it.
bool InitializeEncryption();

// Transform the block in place and return all its bytes. A nil block gives "". More than
// kMaxLength bytes raise fw::OutOfBoundsException with the block untouched.
std::string EncryptString(fw::MemoryBlock block);
std::string DecryptString(fw::MemoryBlock block);

void MySRand(int64_t seed);
int64_t LongRandom();
int64_t MyRandom(int64_t bound);

}  // namespace KeldarCrypt
