// appserver_double [--port N] [--tls]: serves the application-server double on 127.0.0.1 and
// prints "PORT <n>" on its first line once it accepts connections (N 0 or absent: a free
// port). It ends on SIGTERM, on "/__control/shutdown" or when its standard input closes.
#include "AppServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {
// Nothing is kept beyond the run, so the double ends at once, without waiting for the
// client's idle keep-alive connections to time out.
void onSignal(int) { _exit(0); }
}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  bool tls = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) port = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--tls") == 0) tls = true;
  }
  appserver::AppServer server(tls);
  int bound = server.bind(port);
  if (bound < 0) {
    std::fprintf(stderr, "appserver_double: cannot bind port %d\n", port);
    return 1;
  }
  std::signal(SIGTERM, onSignal);
  std::signal(SIGINT, onSignal);
  // The test that started us may die without stopping us: end with its pipe.
  std::thread([] {
    char buf[64];
    while (read(0, buf, sizeof buf) > 0) {
    }
    _exit(0);
  }).detach();
  std::printf("PORT %d\n", bound);
  std::fflush(stdout);
  server.run();
  return 0;
}
