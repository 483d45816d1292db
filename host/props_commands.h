#pragma once
// The prop and avatar commands: worn props and their queries, loose props, prop animation
// and information, and the avatar's look, registered with the keyword table.
namespace KeldarPropCommands {
void Register();
// One family each (props_worn.cpp, props_loose.cpp, props_anim.cpp, props_avatar.cpp).
void RegisterWorn();
void RegisterLoose();
void RegisterAnim();
void RegisterAvatar();
}  // namespace KeldarPropCommands
