#include "platform/local_time.h"

namespace vellum::platform {

std::string LocalTimeText(const char *format, std::size_t length, std::time_t instant) {
  std::tm local{};
  if (localtime_r(&instant, &local) == nullptr)
    return std::string(length, '0');
  char text[64] = {};
  if (length >= sizeof text || std::strftime(text, sizeof text, format, &local) != length)
    return std::string(length, '0');
  return std::string(text, length);
}

std::string LocalTimeText(const char *format, std::size_t length) {
  return LocalTimeText(format, length, std::time(nullptr));
}

} // namespace vellum::platform
