#include "script/engine/ZirnTokenList.h"

#include "script/engine/ZirnError.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnUtil.h"

ZirnRef<ZirnToken> ZirnCommand::clone() const { throw ZirnError("You cannot clone a command token.", -1); }

ZirnTokenList::ZirnTokenList(ZirnRef<ZirnTokenArray> tokens)
    : ZirnToken(-1, ZirnConstants::TokenListType, 0), tokenList(tokens ? std::move(tokens) : zirnMake<ZirnTokenArray>()) {}

ZirnTokenList::~ZirnTokenList() = default;

ZirnRef<ZirnToken> ZirnTokenList::clone() const {
  auto l = zirnMake<ZirnTokenList>(tokenList);
  l->source_ = source_;
  l->scriptCharacterOffset = scriptCharacterOffset;
  // The copy runs the same tokens, whose offsets carry the same base: a fault in a block of
  // a handler is shown against the block's text at the place of its command.
  l->characterOffsetCompensation = characterOffsetCompensation;
  return l;
}

ZirnRef<ZirnToken> ZirnTokenList::literalCopy(ZirnRef<ZirnToken>& spare) const {
  if (reusedSpare(spare)) return spare;
  return spare = clone();
}

const std::string& ZirnTokenList::sourceScript() const {
  static const std::string empty;
  return source_ ? source_->text : empty;
}

void ZirnTokenList::setSourceScript(std::string text) { source_ = zirnMake<ZirnSharedText>(std::move(text)); }

void ZirnTokenList::addToken(ZirnRef<ZirnToken> token, int64_t offset) {
  // A shared constant carries -1 for every holder; a list that needs a place gets its own.
  if (token->isSharedConstant()) token = token->clone();
  token->scriptCharacterOffset = offset;
  tokenList->countToken();
  tokenList->tokens.push_back(std::move(token));
}

void ZirnTokenList::execute(ZirnExecutionContext& ctx) {
  ZirnManager* m = ctx.manager;
  if (!m || m->callStack.size() > ZirnManager::kMaxCallDepth) {
    // Refused as before, the context taken all the same.
    context = ZirnRef<ZirnExecutionContext>(&ctx);
    if (!m) throw ZirnError("No script manager for this context.", -1);
    throw ZirnError("Max call stack depth of 256 exceeded.", -1);
  }
  m->startList(*this, ctx);
}

ZirnRef<ZirnToken> ZirnTokenList::getNextToken() {
  if (position >= length()) throw ZirnError("Read past end of tokenlist.", -1);
  return tokenList->tokens[size_t(++position)];
}

ZirnToken* ZirnTokenList::getCurrentToken() const {
  if (position < 0 || position > length()) return nullptr;
  return tokenList->tokens[size_t(position)].get();
}

ZirnRef<ZirnToken> ZirnTokenList::popToken() {
  if (tokenList->tokens.empty()) throw ZirnError("Unable to pop token, the stack is empty.", -1);
  ZirnRef<ZirnToken> t = std::move(tokenList->tokens.back());
  tokenList->tokens.pop_back();
  return t;
}

void ZirnTokenList::_end() {
  _running = false;
  context = nullptr;
  if (finish) finish();
}

ZirnError ZirnTokenList::wrapCommandError(const ZirnError& e, const ZirnToken* command) {
  int64_t offset = e.characterOffset == -1 ? command->scriptCharacterOffset : e.characterOffset;
  std::string message = "  " + ZirnUtil::className(command) + ":\n" + e.Message();
  _end();
  return ZirnError(std::move(message), offset);
}

void ZirnTokenList::_step() {
  const auto& tokens = tokenList->tokens;
  if (position + 1 >= int64_t(tokens.size())) {
    _end();
    return;
  }
  // Held for the whole step: a command may start a nested run that ends this list or
  // drops the context from under us.
  ZirnRef<ZirnExecutionContext> ctx = context;
  if (ctx->anyRequest()) {
    if (ctx->returnRequested) ctx->returnRequested = false;
    _end();
    return;
  }
  ZirnToken* t = tokens[size_t(++position)].get();
  if (t->isCommand()) {
    // The list holds the token (its array cannot change under a step) and the manager
    // holds the list, so the command stays alive through its own execute.
    try {
      ZirnManager::executeCommand(*t, *ctx);
    } catch (const ZirnError& e) {
      throw wrapCommandError(e, t);
    }
  } else if (t->tokenType() == ZirnConstants::TokenListType) {
    ctx->stack->Push(t->clone());
  } else {
    ctx->stack->Push(t);
  }
}
