#pragma once
// The variables each event hands its handlers, and what is read back after the run: one
// row per event name, as data. Events without a row set CHATSTR only and read it back.
#include <cstdint>
#include <string_view>

namespace KeldarEventVariables {

// Where a variable's value comes from before the run.
enum class Source : uint8_t {
  TempInt,         // the room's tempInt (the event's subject)
  ChatStr,         // the room's chatstr
  IsWhisper,       // the room's iswhisper
  MouseOverUser,   // the room's mouseoveruserid
  HttpHeaders,     // the headers of the web answer being handled (a hash)
  HttpType,        // the MIME type of the answer of the running kind's downloader
  HttpContents,    // the content not yet consumed
  BytesDone,       // progress of the running kind's downloader
  BytesLeft,
};

// What is read back after the run.
enum class WriteBack : uint8_t {
  ChatStr,   // CHATSTR -> chatstr
  KeyStr,    // KEYSTR -> chatstr
  Nothing,
  Received,  // CONTENTS -> the unconsumed content when a text; FILENAME -> chatstr
};

struct Variable {
  const char* name;
  Source source;
};

struct Row {
  const char* event;
  Variable vars[4];  // unused entries have a null name
  WriteBack back;
};

// The row of an event (names ignore letter case); none for an event without a row.
const Row* Find(std::string_view event);

}  // namespace KeldarEventVariables
