// BITAND, BITOR and BITXOR over all 64 bits; BITSHIFTLEFT and BITSHIFTRIGHT within a
// 32-bit word.
#include <cstdint>

#include "script/commands/data/ZirnDataFamily.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnDataFamily::popInteger;

ZIRN_SIMPLE_COMMAND(BITANDCommand)
ZIRN_SIMPLE_COMMAND(BITORCommand)
ZIRN_SIMPLE_COMMAND(BITXORCommand)
ZIRN_SIMPLE_COMMAND(BITSHIFTLEFTCommand)
ZIRN_SIMPLE_COMMAND(BITSHIFTRIGHTCommand)

template <class Op>
void combine(ZirnExecutionContext& ctx, Op op) {
  const int64_t b = popInteger(ctx);
  const int64_t a = popInteger(ctx);
  ctx.stack->Push(ZirnUtil::integerResult(op(a, b)));
}

// The low 32 bits of the value, shifted within the word; a count outside 0 to 31 shifts
// every bit out (C++ leaves such shifts undefined). The result reads as non-negative.
int64_t shift32(int64_t value, int64_t count, bool left) {
  if (count < 0 || count > 31) return 0;
  const uint32_t word = uint32_t(uint64_t(value));
  return int64_t(left ? uint32_t(word << count) : uint32_t(word >> count));
}

template <bool Left>
void shift(ZirnExecutionContext& ctx) {
  const int64_t count = popInteger(ctx);
  const int64_t value = popInteger(ctx);
  ctx.stack->Push(ZirnUtil::integerResult(shift32(value, count, Left)));
}

void BITANDCommand::execute(ZirnExecutionContext& ctx) { combine(ctx, [](int64_t a, int64_t b) { return a & b; }); }
void BITORCommand::execute(ZirnExecutionContext& ctx) { combine(ctx, [](int64_t a, int64_t b) { return a | b; }); }
void BITXORCommand::execute(ZirnExecutionContext& ctx) { combine(ctx, [](int64_t a, int64_t b) { return a ^ b; }); }
void BITSHIFTLEFTCommand::execute(ZirnExecutionContext& ctx) { shift<true>(ctx); }
void BITSHIFTRIGHTCommand::execute(ZirnExecutionContext& ctx) { shift<false>(ctx); }

}  // namespace

void ZirnDataFamily::registerBitCommands() {
  ZirnCommands::Register("BITANDCommand", zirnFactory<BITANDCommand>());
  ZirnCommands::Register("BITORCommand", zirnFactory<BITORCommand>());
  ZirnCommands::Register("BITXORCommand", zirnFactory<BITXORCommand>());
  ZirnCommands::Register("BITSHIFTLEFTCommand", zirnFactory<BITSHIFTLEFTCommand>());
  ZirnCommands::Register("BITSHIFTRIGHTCommand", zirnFactory<BITSHIFTRIGHTCommand>());
}
