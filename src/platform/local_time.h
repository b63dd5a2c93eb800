// Local time: the standard library's local time written with a strftime format, for the dates
// and times that new records and fixed fields are stamped with.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace vellum::platform {

// The local time of an instant written by format, when that comes out exactly length octets long.
// Otherwise (no local time for the instant, or a text of another length) length zeros, so that a
// fixed-width stamp keeps its width.
std::string LocalTimeText(const char *format, std::size_t length, std::time_t instant);

// The same for the present moment.
std::string LocalTimeText(const char *format, std::size_t length);

} // namespace vellum::platform
