// Yield to the host's message loop. Long walks over the store call YieldToHost between steps so
// that an interactive host can stay responsive; by default nothing happens. A host (or a test) can
// install a hook, which may re-enter the record object.
#pragma once

#include <functional>

namespace vellum::platform {

using YieldHook = std::function<void()>;

// Installs the hook for the calling thread (objects are used on the thread that created them).
// Pass an empty function to remove it. Returns the previous hook.
YieldHook SetYieldHook(YieldHook hook);

void YieldToHost();

// Whether YieldToHost would do nothing now: no hook is installed, or the hook is already running.
// A walk may then take shortcuts that a re-entering host would notice.
bool YieldDoesNothing();

} // namespace vellum::platform
