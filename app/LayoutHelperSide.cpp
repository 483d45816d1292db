/*
 * Answers the menu's layout helper request by opening the helper directly, without asking the
 * earlier services, while a forwarding wrapper passes the other requests on to them.
 */
#include "app/LayoutHelperSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "windows/layouthelper/LayoutHelper.h"

namespace {

class LayoutHelperMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  void ShowLayoutHelper() override { Globals::LayoutHelperShow(); }
};

}  // namespace

void InstallLayoutHelperSide() {
  AppMenuServices::Install(std::make_shared<LayoutHelperMenus>(AppMenuServices::Slot()));
}
