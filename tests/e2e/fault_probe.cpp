// Answers whether the running Qt has the fault that a workaround, named as in
// QV_WORKAROUNDS_OFF, is there for: exit status 0 it has, 1 it has not (the Qt version on
// standard output either way), 2 no workaround of that name. For the end-to-end runs without a
// workaround (lib/e2e.py), which are skipped where the fault is not.

#include <QtGlobal>
#include <cstdio>
#include <string_view>

#include "platform/qt/testing.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WORKAROUND\n", argv[0]);
    return 2;
  }
  for (const rt::Workaround workaround : rt::everyWorkaround()) {
    if (rt::workaroundName(workaround) == std::string_view(argv[1])) {
      std::printf("%s\n", qVersion());
      return rt::qtHasFault(workaround) ? 0 : 1;
    }
  }
  std::fprintf(stderr, "no workaround named %s\n", argv[1]);
  return 2;
}
