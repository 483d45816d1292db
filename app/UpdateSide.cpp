/*
 * Hands the transfer code's update offers directly to SoftwareUpdate::ShowOffer.
 */
#include "app/UpdateSide.h"

#include "net/TransferHooks.h"
#include "services/update/SoftwareUpdate.h"

void InstallUpdate() { TransferHooks::ShowUpdateOffer = SoftwareUpdate::ShowOffer; }
