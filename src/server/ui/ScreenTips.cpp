/*
 * Holds at most one observer, called before the alert controller gets the tip; setting another
 * replaces it, and an empty one ends the calls.
 */
#include "server/ui/ScreenTips.h"

#include "components/UserAlerts.h"

namespace server::ui {

namespace {
TipObserver& observer() {
  static TipObserver o;
  return o;
}
}  // namespace

void showTip(const std::string& key, const std::string& message) {
  if (observer()) observer()(key, message);
  components::UserAlertsController::instance().addNewTip(key, message);
}

void setTipObserver(TipObserver o) { observer() = std::move(o); }

}  // namespace server::ui
