// The message box. A host can install a handler that shows it its own way; by default the message
// goes to standard error, and the user is asked for a button only when standard input and standard
// error are both terminals. The style flags and the button codes are the Windows ones.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace vellum::platform {

// Button codes a message box answers with.
inline constexpr std::int32_t kButtonOk = 1;
inline constexpr std::int32_t kButtonCancel = 2;
inline constexpr std::int32_t kButtonAbort = 3;
inline constexpr std::int32_t kButtonRetry = 4;
inline constexpr std::int32_t kButtonIgnore = 5;
inline constexpr std::int32_t kButtonYes = 6;
inline constexpr std::int32_t kButtonNo = 7;

// Shows `message` with the title `caption`; `options` holds the style flags (buttons in the low
// four bits, default button in 0x300). Returns the code of the button chosen.
using MessageBoxHandler = std::function<std::int32_t(
    const std::string &message, std::int32_t options, const std::string &caption)>;

// Installs the handler for the calling thread (objects are used on the thread that created them).
// Pass an empty function to go back to the default. Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

std::int32_t ShowMessageBox(const std::string &message, std::int32_t options,
                            const std::string &caption);

namespace detail {

// The default message box over the given streams: writes the caption and the message to `out`;
// when `interactive`, lists the buttons and reads the answer from `in` one line at a time (an
// empty line or the end of input picks the default button, an unknown answer is asked again a
// few times before the default is taken); otherwise answers the default button without reading.
// ShowMessageBox uses it with standard input and standard error.
std::int32_t DefaultMessageBox(const std::string &message, std::int32_t options,
                               const std::string &caption, std::istream &in, std::ostream &out,
                               bool interactive);

} // namespace detail

} // namespace vellum::platform
