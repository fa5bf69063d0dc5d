/*
 * Passes the ad's link to the operating system to open, unless it is empty.
 */
#include "houseads/AdObject.h"

#include "platform/os/Os.h"

void AdObject::GoToAppLink() const {
  if (!appUrl.empty()) engine::Os::OpenURL(appUrl);
}
