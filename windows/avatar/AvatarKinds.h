#pragma once
// The control kinds the avatar windows build from their control tables.
namespace AvatarKinds {
void Register();  // once; later calls do nothing
}
