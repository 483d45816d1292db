/*
 * Pins the exact texts shown for navigation and disconnection codes, as tables whose rows are
 * compared with the result of one call each. A mismatch prints the row's code.
 */
#include "wire/ServerErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerErrors, NavigationCodes) {
  const struct {
    int64_t code;
    const char* text;
  } cases[] = {
      {0, "Internal Server Error!"}, {1, "Unknown room."},           {2, "Room is full."},
      {3, "Room is closed."},        {4, "You can't author."},       {5, "The Server is full."},
      {6, "Unknown navigation error."}, {-1, "Unknown navigation error."},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerErrors::NavigationError(c.code), c.text) << c.code;
  // A full server is told in the same words as navigation code 5 and as disconnection code 8.
  EXPECT_EQ(ServerErrors::NavigationError(5), ServerErrors::ServerDown(8, ""));
}

// Code 3 ignores the server's text, code 16 returns it even when empty, and code 0 falls back to
// the REFNUMBER line when it is empty.
TEST(ServerErrors, DisconnectionReasons) {
  const struct {
    int64_t code;
    const char* serverText;
    const char* text;
  } cases[] = {
      {1, "", "You've logged off."},
      {3, "ignored", "You've been killed for flooding!"},
      {7, "", "You've been killed by the System Operator!"},
      {11, "", "Your death penalty is still active."},
      {13, "", "You've been Banished and Killed."},
      {16, "", ""},
      {16, "Maintenance", "Maintenance"},
      {0, "", "You have been disconnected for a reason unknown.  REFNUMBER: 0"},
      {9, "", "You have been disconnected for a reason unknown.  REFNUMBER: 9"},
      {0, "Said the server", "Said the server"},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerErrors::ServerDown(c.code, c.serverText), c.text) << c.code;
}

}  // namespace
