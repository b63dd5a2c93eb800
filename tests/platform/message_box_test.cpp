/*
 * Checks message boxes at three levels: the built-in answer, a handler installed for the thread,
 * and the MyMsgBox method, whose calls reach that handler. The built-in answer is driven with
 * string streams and a flag that says whether there is a terminal, so no test waits for a person.
 * In the options, the low four bits pick the set of buttons and the bits at 0x300 the default
 * button, counted from zero. A test that installs a handler puts the earlier one back at its end,
 * since it would otherwise stay with the thread.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::platform {
namespace {

// Puts a handler in place for one test and restores the one before it.
class ScopedHandler {
public:
  explicit ScopedHandler(MessageBoxHandler handler)
      : previous_(SetMessageBoxHandler(std::move(handler))) {}
  // Has to run on the thread that built the object, because handlers are kept per thread.
  ~ScopedHandler() { SetMessageBoxHandler(std::move(previous_)); }
  // A copy would put the same earlier handler back a second time, perhaps over one installed
  // since.
  ScopedHandler(const ScopedHandler &) = delete;
  ScopedHandler &operator=(const ScopedHandler &) = delete;

private:
  MessageBoxHandler previous_;
};

TEST(MessageBoxTest, WithoutATerminalAnswersTheDefaultButtonAtOnce) {
  struct Case {
    std::int32_t options;
    std::int32_t answer;
  };
  // For example, 0x302 is set 2 (Abort, Retry, Ignore) with default index 3; there is no fourth
  // button, so the first one, Abort, is the answer. A set number without buttons of its own, as in
  // 0x10F, acts as OK alone.
  const Case cases[] = {
      {0x000, kButtonOk},
      {0x100, kButtonOk}, // OK alone: past the last button is the first
      {0x001, kButtonOk},
      {0x101, kButtonCancel},
      {0x201, kButtonOk},
      {0x002, kButtonAbort},
      {0x102, kButtonRetry},
      {0x202, kButtonIgnore},
      {0x302, kButtonAbort},
      {0x003, kButtonYes},
      {0x103, kButtonNo},
      {0x203, kButtonCancel},
      {0x303, kButtonYes},
      {0x004, kButtonYes},
      {0x104, kButtonNo},
      {0x204, kButtonYes},
      {0x005, kButtonRetry},
      {0x105, kButtonCancel},
      {0x006, kButtonOk},
      {0x10F, kButtonOk},
      // Icons, modality and other flags change nothing.
      {0x024, kButtonYes},
      {0x1134, kButtonNo},
      {0x40131, kButtonCancel},
      {-1, kButtonOk},
  };
  for (const Case &c : cases) {
    // Both lines would be valid answers to many of the sets, so the position checked below has to
    // show that they were left unread.
    std::istringstream in("n\n2\n");
    std::ostringstream out;
    EXPECT_EQ(detail::DefaultMessageBox("The record is locked.", c.options, "Save", in, out, false),
              c.answer)
        << "options 0x" << std::hex << c.options;
    EXPECT_EQ(out.str(), "Save:\nThe record is locked.\n");
    EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), 0) << "nothing is read without a terminal";
  }
}

TEST(MessageBoxTest, AsksForAButtonOnATerminal) {
  struct Case {
    std::int32_t options;
    std::string input;
    std::int32_t answer;
    int questions; // how often the buttons were listed
  };
  // A button is picked by letter, name or number, in either case and with blanks or a carriage
  // return around it. With 0x101 the default is Cancel, so OK for "ok" proves that the unfinished
  // line was read. In the last row "c" would pick Cancel, but three refused answers end the asking
  // before it is read.
  const Case cases[] = {
      {4, "n\n", kButtonNo, 1},
      {4, "YES\n", kButtonYes, 1},
      {4, "2\n", kButtonNo, 1},
      {3, "c\n", kButtonCancel, 1},
      {2, "  r \r\n", kButtonRetry, 1},
      {2, "ignore\n", kButtonIgnore, 1},
      {0x104, "\n", kButtonNo, 1}, // an empty answer picks the default
      {0x104, "", kButtonNo, 1},   // so does the end of input
      {0x101, "ok", kButtonOk, 1}, // a last line without its newline counts
      {4, "maybe\nn\n", kButtonNo, 2},
      {1, "3\n", kButtonOk, 2},             // there is no third button; then the input ends
      {5, "x\nx\nx\nc\n", kButtonRetry, 3}, // gives up asking and takes the default
  };
  for (const Case &c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    EXPECT_EQ(detail::DefaultMessageBox("Delete the field?", c.options, "", in, out, true),
              c.answer)
        << "options " << c.options << ", input \"" << c.input << "\"";
    const std::string shown = out.str();
    EXPECT_EQ(shown.rfind("Delete the field?\n", 0), 0u) << shown;
    int questions = 0;
    // The message itself does not hold the word "Choose", so each match is one prompt.
    for (std::size_t at = shown.find("Choose"); at != std::string::npos;
         at = shown.find("Choose", at + 1))
      ++questions;
    EXPECT_EQ(questions, c.questions) << shown;
  }

  std::istringstream in("\n");
  std::ostringstream out;
  // 0x203 is set 3 with default index 2, so Enter stands for the third button. A caption that is
  // not empty gets a line of its own above the message.
  detail::DefaultMessageBox("Continue?", 0x203, "Vellumcrafter", in, out, true);
  EXPECT_EQ(out.str(), "Vellumcrafter:\nContinue?\nChoose 1 [Y]es, 2 [N]o, 3 [C]ancel "
                       "(Enter: Cancel): ");
}

TEST(MessageBoxTest, InstalledHandlerAnswersForItsThreadUntilRestored) {
  struct Seen {
    std::string message;
    std::int32_t options = 0;
    std::string caption;
  } seen;
  MessageBoxHandler before = SetMessageBoxHandler(
      [&seen](const std::string &message, std::int32_t options, const std::string &caption) {
        seen = {message, options, caption};
        return kButtonIgnore;
      });
  EXPECT_FALSE(before) << "no handler is installed at first";
  // The options reach the handler whole, with the bits outside the button set still in them.
  EXPECT_EQ(ShowMessageBox("Not found", 0x32, "Find"), kButtonIgnore);
  EXPECT_EQ(seen.message, "Not found");
  EXPECT_EQ(seen.options, 0x32);
  EXPECT_EQ(seen.caption, "Find");

  bool otherThreadHadOne = true;
  // The join comes first so that the flag is written before it is read. The empty handler set on
  // that thread leaves this thread's in place, as the calls below show.
  std::thread([&] { otherThreadHadOne = static_cast<bool>(SetMessageBoxHandler({})); }).join();
  EXPECT_FALSE(otherThreadHadOne) << "a handler belongs to the thread that installed it";

  {
    // A handler may put another in its place while it runs.
    ScopedHandler inner([](const std::string &, std::int32_t, const std::string &) {
      // The handler that is running still gives its own answer, Yes; its replacement answers from
      // the next call on and is dropped when the scope ends.
      SetMessageBoxHandler(
          [](const std::string &, std::int32_t, const std::string &) { return kButtonNo; });
      return kButtonYes;
    });
    EXPECT_EQ(ShowMessageBox("", 4, ""), kButtonYes);
    EXPECT_EQ(ShowMessageBox("", 4, ""), kButtonNo);
  }
  // Options 0 offer only OK, yet Ignore comes back: a handler's answer is not checked against the
  // buttons asked for.
  EXPECT_EQ(ShowMessageBox("", 0, ""), kButtonIgnore) << "the outer handler is back";
  MessageBoxHandler removed = SetMessageBoxHandler(std::move(before));
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed("", 0, ""), kButtonIgnore);
}

TEST(MessageBoxTest, MyMsgBoxAnswersALongAndLeavesItsArgumentsAlone) {
  std::vector<std::string> calls;
  ScopedHandler handler(
      [&calls](const std::string &message, std::int32_t options, const std::string &caption) {
        calls.push_back(caption + "|" + message + "|" + std::to_string(options));
        return kButtonRetry;
      });
  Utf8Vellumcrafter o;
  EXPECT_EQ(o.MyMsgBox("Try again?", 5, "Load"), Variant(Long{kButtonRetry}));

  // Late bound the arguments are converted for the call only: the caller's variables keep their
  // values and types although the parameters are by reference.
  std::vector<Variant> args{Variant("hello"), Variant("260"), Variant(Long{5})};
  const std::vector<Variant> given = args;
  // The lower-case name still finds the method. The text "260" becomes the number 260 and the Long
  // 5 the text "5", which gives the second entry expected in the calls.
  const Variant result = Invoke(o, "mymsgbox", InvokeKind::Call, args);
  EXPECT_EQ(result.Type(), VarType::Long);
  EXPECT_EQ(result, Variant(Long{kButtonRetry}));
  EXPECT_EQ(args, given);
  EXPECT_EQ(calls, (std::vector<std::string>{"Load|Try again?|5", "5|hello|260"}));
}

} // namespace
} // namespace vellum::platform
