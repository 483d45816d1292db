#pragma once
// A room whose chat connection is taken to have gone to chatAddress without connecting: the
// web services' connections may reach this machine only when the chat server lies there,
// as the loopback services of these tests do by default.
#include <string>

#include "room/TheRoom.h"

struct ServiceRoom : TheRoom {
  std::string chatAddress = "127.0.0.1";
  std::string WebChatAddress() const override { return chatAddress; }
  std::string DecoChatAddress() const override { return chatAddress; }
};
