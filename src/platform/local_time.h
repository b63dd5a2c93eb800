// Local time: the standard library's local time written with a strftime format, for the dates
// and times that new records and fixed fields are stamped with.
//
// The present moment comes from a clock a host (or a test) can set, as it sets a printer or a
// message box: a stamp then depends on that clock alone, not on when or how fast the caller runs.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

namespace vellum::platform {

// Gives the present moment.
using Clock = std::function<std::time_t()>;

// Installs the clock for the calling thread (objects are used on the thread that created them).
// Pass an empty function to go back to the system's clock. Returns the previous clock.
Clock SetClock(Clock clock);

// The present moment: the installed clock's, else the system's.
std::time_t Now();

// The local time of an instant written by format, when that comes out exactly length octets long.
// Otherwise (no local time for the instant, or a text of another length) length zeros, so that a
// fixed-width stamp keeps its width.
std::string LocalTimeText(const char *format, std::size_t length, std::time_t instant);

// The same for the present moment (Now).
std::string LocalTimeText(const char *format, std::size_t length);

} // namespace vellum::platform
