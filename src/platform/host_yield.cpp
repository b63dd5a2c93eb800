#include "platform/host_yield.h"

#include <utility>

namespace vellum::platform {

namespace {
// The hook belongs to the host's thread: objects are only used on the thread that made them.
thread_local YieldHook g_hook;
thread_local bool g_inHook = false;
} // namespace

YieldHook SetYieldHook(YieldHook hook) { return std::exchange(g_hook, std::move(hook)); }

void YieldToHost() {
  // A hook that re-enters a yielding walk must not recurse into itself without end.
  if (!g_hook || g_inHook)
    return;
  g_inHook = true;
  try {
    g_hook();
  } catch (...) {
    g_inHook = false;
    throw;
  }
  g_inHook = false;
}

bool YieldDoesNothing() { return !g_hook || g_inHook; }

} // namespace vellum::platform
