/*
 * Formats an instant as local-time text of an exact length, taking the current time from a clock
 * that each thread can replace for itself.
 */
#include "platform/local_time.h"

#include <utility>

namespace vellum::platform {

namespace {

// Empty until this thread installs a clock; Now then reads the system time.
thread_local Clock installedClock;

} // namespace

Clock SetClock(Clock clock) {
  Clock previous = std::move(installedClock);
  installedClock = std::move(clock);
  return previous;
}

std::time_t Now() { return installedClock ? installedClock() : std::time(nullptr); }

std::string LocalTimeText(const char *format, std::size_t length, std::time_t instant) {
  std::tm local{};
  if (localtime_r(&instant, &local) == nullptr)
    return std::string(length, '0');
  char text[64] = {};
  // With "%Y%m%d" and length 8, a five-digit year makes nine characters, so eight zeros come back.
  if (length >= sizeof text || std::strftime(text, sizeof text, format, &local) != length)
    return std::string(length, '0');
  return std::string(text, length);
}

std::string LocalTimeText(const char *format, std::size_t length) {
  return LocalTimeText(format, length, Now());
}

} // namespace vellum::platform
