#include "server/services/Browser.h"

#include "platform/Text.h"
#include "platform/net/Network.h"

#include <QDesktopServices>

namespace server::host {

namespace {

class DesktopBrowser : public Browser {
 public:
  void openUrl(const std::string& url) override {
    // Only web pages: a server-supplied base URL never opens anything else.
    if (!platform::net::isHttpUrl(url)) return;
    QDesktopServices::openUrl(platform::net::toUrl(url));
  }
};

Browser*& installed() {
  static Browser* b = nullptr;
  return b;
}

}  // namespace

Browser& browser() {
  static DesktopBrowser desktop;
  return installed() ? *installed() : desktop;
}

void setBrowser(Browser* b) { installed() = b; }

}  // namespace server::host
