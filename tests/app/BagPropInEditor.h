#pragma once
// A 44 × 44 20-bit prop written to the bag and opened in the prop editor as a bag window
// opens it, shown.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/StringUtils.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"
#include "tests/support/TestEnv.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorState.h"

namespace kc_test {

inline std::shared_ptr<PropEditor> EditNewBagProp() {
  std::vector<uint32_t> words(44 * 44, 0xFFFF0000u);
  auto pic = PropEditorState::FromWords(44, 44, words.data());
  const auto be = [](int64_t v) { return StringUtils::Short2Ascii(v, false); };
  EXPECT_TRUE(PropM::PropBagWrite(StringUtils::PstringPADDING("hat", 32) + be(44) + be(44) + be(1) + be(2) + be(0) +
                                      be(0x40) + PropM::propencode20BIT(*pic),
                                  77, 77, 0));
  auto w = PropEditor::Instance();
  w->openprop(int64_t(PropM::PBid.size()) - 1, 0);
  EXPECT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  return w;
}

}  // namespace kc_test
