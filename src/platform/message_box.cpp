#include "platform/message_box.h"

namespace vellum::platform {

namespace {
thread_local MessageBoxHandler installedHandler;
} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler previous = std::move(installedHandler);
  installedHandler = std::move(handler);
  return previous;
}

std::int32_t ShowMessageBox(const std::string &message, std::int32_t options,
                            const std::string &caption) {
  if (installedHandler)
    return installedHandler(message, options, caption);
  return kButtonOk; // the default handler is not written yet
}

} // namespace vellum::platform
