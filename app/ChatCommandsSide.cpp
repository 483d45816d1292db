#include "app/ChatCommandsSide.h"

#include "mainwindow/chatbar/ChatBarServices.h"

void InstallChatCommands() {
  ChatBarServices::Current().ChatComs = [](TheRoom& room, const std::string& line, bool typed) {
    ChatCommands::Run(room, line, typed);
  };
}
