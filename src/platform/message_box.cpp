#include "platform/message_box.h"

#include <unistd.h>

#include <array>
#include <cstddef>
#include <iostream>
#include <span>
#include <string_view>
#include <utility>

namespace vellum::platform {

namespace {

thread_local MessageBoxHandler installedHandler;

// A button is picked by its name, its first letter (unique within each style) or its place.
struct Button {
  std::int32_t code;
  std::string_view name;
};

constexpr Button kOk{kButtonOk, "OK"};
constexpr Button kCancel{kButtonCancel, "Cancel"};
constexpr Button kAbort{kButtonAbort, "Abort"};
constexpr Button kRetry{kButtonRetry, "Retry"};
constexpr Button kIgnore{kButtonIgnore, "Ignore"};
constexpr Button kYes{kButtonYes, "Yes"};
constexpr Button kNo{kButtonNo, "No"};

constexpr std::array kOkOnly{kOk};
constexpr std::array kOkCancel{kOk, kCancel};
constexpr std::array kAbortRetryIgnore{kAbort, kRetry, kIgnore};
constexpr std::array kYesNoCancel{kYes, kNo, kCancel};
constexpr std::array kYesNo{kYes, kNo};
constexpr std::array kRetryCancel{kRetry, kCancel};

// The buttons of the style in the low four bits; an unknown style shows OK alone.
std::span<const Button> ButtonsOf(std::int32_t options) {
  switch (options & 0xF) {
  case 1:
    return kOkCancel;
  case 2:
    return kAbortRetryIgnore;
  case 3:
    return kYesNoCancel;
  case 4:
    return kYesNo;
  case 5:
    return kRetryCancel;
  default:
    return kOkOnly;
  }
}

// The default button from bits 0x300 (first to fourth); one past the last button is the first.
const Button &DefaultOf(std::span<const Button> buttons, std::int32_t options) {
  const std::size_t place = static_cast<std::size_t>((options >> 8) & 0x3);
  return place < buttons.size() ? buttons[place] : buttons[0];
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
      return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The button an answer names: its letter, its name or its place, in either case; nullptr if none.
const Button *ButtonNamed(std::span<const Button> buttons, std::string_view answer) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Button &b = buttons[i];
    if ((answer.size() == 1 &&
         (AsciiUpper(answer[0]) == b.name[0] || answer[0] == static_cast<char>('1' + i))) ||
        SameIgnoringCase(answer, b.name))
      return &b;
  }
  return nullptr;
}

// How often the buttons are offered; after that many answers that name none, the default is taken.
constexpr int kMostQuestions = 3;

} // namespace

namespace detail {

std::int32_t DefaultMessageBox(const std::string &message, std::int32_t options,
                               const std::string &caption, std::istream &in, std::ostream &out,
                               bool interactive) {
  const std::span<const Button> buttons = ButtonsOf(options);
  const Button &fallback = DefaultOf(buttons, options);
  if (!caption.empty())
    out << caption << ":\n";
  out << message;
  if (message.empty() || message.back() != '\n')
    out << '\n';
  if (!interactive) {
    out.flush();
    return fallback.code;
  }
  for (int question = 0; question < kMostQuestions; ++question) {
    // "Choose 1 [Y]es, 2 [N]o (Enter: Yes): "
    out << "Choose";
    for (std::size_t i = 0; i < buttons.size(); ++i)
      out << (i ? ", " : " ") << i + 1 << " [" << buttons[i].name[0] << ']'
          << buttons[i].name.substr(1);
    out << " (Enter: " << fallback.name << "): ";
    out.flush();
    std::string line;
    if (!std::getline(in, line)) {
      out << '\n';
      break;
    }
    const std::string_view answer = TrimBlanks(line);
    if (answer.empty())
      return fallback.code;
    if (const Button *chosen = ButtonNamed(buttons, answer))
      return chosen->code;
    out << "No button is called \"" << answer << "\".\n";
  }
  out.flush();
  return fallback.code;
}

} // namespace detail

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler previous = std::move(installedHandler);
  installedHandler = std::move(handler);
  return previous;
}

std::int32_t ShowMessageBox(const std::string &message, std::int32_t options,
                            const std::string &caption) {
  if (installedHandler) {
    // A copy, so that a handler may install another one while it runs.
    const MessageBoxHandler handler = installedHandler;
    return handler(message, options, caption);
  }
  const bool interactive = isatty(STDIN_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
  return detail::DefaultMessageBox(message, options, caption, std::cin, std::cerr, interactive);
}

} // namespace vellum::platform
