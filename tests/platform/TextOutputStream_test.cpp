/*
 * Writes a small log through created and appended streams and compares the file's raw bytes, so
 * that line ends and encoding show exactly.
 */
#include "platform/files/TextOutputStream.h"

#include <gtest/gtest.h>


#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "tests/platform/FileTestHelpers.h"
#include "tests/support/TestEnv.h"

using fw::FolderItem;
using fw::TextOutputStream;

TEST(TextOutputStream, CreatesAppendsAndConverts) {
  FolderItem f(kc_test::FreshFolder("textout").string() + "/log.txt");
  {
    auto out = TextOutputStream::Create(f);
    out->WriteLine("one");
    out->Write("two");
    out->Close();
  }
  {
    // This stream is not closed by hand: leaving the block drops it, and its bytes must be in the
    // file by then.
    auto out = TextOutputStream::Append(f);
    out->Delimiter = "\r\n";
    out->WriteLine(" more");
  }
  EXPECT_EQ(kc_test::ReadFileBytes(f), "one\ntwo more\r\n");

  auto latin = TextOutputStream::Create(f);
  latin->SetEncoding("ISO-8859-1");
  latin->Write("caf\xC3\xA9 \xE2\x82\xAC");  // the euro sign has no Latin-1 byte
  latin->Close();
  // The accented letter becomes the one byte E9, the euro sign a question mark.
  EXPECT_EQ(kc_test::ReadFileBytes(f), "caf\xE9 ?");

  EXPECT_THROW(TextOutputStream::Create(FolderItem(kc_test::TestRoot().string()).Child("none").Child("x")),
               fw::IOException);
}
