// Any bytes as the settings record, read as the start-up reads one (over the initial
// values): reading never fails other than by answering false. The first record written
// after that carries the reader's corrections of whatever the input left unset (initial
// values the reader's range checks replace); from then on what the writer lays out reads
// back to the very same bytes, and two writes of one state are identical.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Pref.h"

namespace {
std::string ReadThenWrite(std::string_view record) {
  Pref::ResetToInitialValues();
  Pref::ReadRecord(record);
  std::string written = Pref::RecordBytes();
  if (Pref::RecordBytes() != written) std::abort();  // writing changes nothing
  return written;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string first = ReadThenWrite(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string settled = ReadThenWrite(first);
  if (ReadThenWrite(settled) != settled) std::abort();
  return 0;
}
