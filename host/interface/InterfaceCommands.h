#pragma once
// The interface, user, signal, alarm and information commands, registered with the
// keyword table (host/interface/).
namespace KeldarInterfaceCommands {
void Register();
void RegisterBoxes();   // interface_boxes.cpp
void RegisterPeople();  // interface_people.cpp
void RegisterAlarms();  // interface_alarms.cpp
}  // namespace KeldarInterfaceCommands
