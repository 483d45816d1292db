#pragma once
// Reading and writing single rows of the settings record on a stream; shared by the fixed
// part, the tagged block and the old untagged tail.
#include <string>

#include "core/PrefFields.h"
#include "platform/files/BinaryStream.h"

namespace PrefFields {

// What a reading of the record found.
struct ReadOutcome {
  size_t rowsRead = 0;       // fixed-part rows read whole
  bool fixedBroken = false;  // the data ended, or broke, inside the fixed part
  bool damaged = false;      // anything was cut short (fixed part or tagged block)
  bool namesSeen = false;    // the tagged block set the names check mark
  bool apiKeyInRecord = false;
  int64_t soundByte = 0;     // field of the sound volume (0: none read)
};

inline int64_t Remaining(const fw::BinaryStream& s) { return s.Length() - s.Position(); }

int64_t Number(const Target& t);
int64_t ReadNumber(fw::BinaryStream& s, Enc enc);
void WriteNumber(fw::BinaryStream& s, Enc enc, int64_t v);
void SetNumber(const Target& t, int64_t v);

// One fixed-part row; false when the data ends inside it (nothing of it is applied).
bool ReadFixed(fw::BinaryStream& s, const Field& f, ReadOutcome& out);
void WriteFixed(fw::BinaryStream& s, const Field& f);

// The tagged block after its marker; the old tail in its place.
void ReadTagged(fw::BinaryStream& s, ReadOutcome& out);
void ReadUntaggedTail(fw::BinaryStream& s);
void WriteTagged(fw::BinaryStream& s);

// Set while a record is written for a desktop without a secret service: the translation
// key then goes into its entry.
inline bool gWriteApiKey = false;

// The sound-volume step a stored byte stands for.
int64_t SoundStep(int64_t storedByte);
std::string VersionText();

}  // namespace PrefFields
