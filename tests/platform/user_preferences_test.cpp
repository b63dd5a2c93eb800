#include "platform/user_preferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::platform {
namespace {

using test_support::kSf;
using test_support::Utf8Of;

// Puts a handler in place for one test and restores the one before it.
class ScopedHandler {
public:
  explicit ScopedHandler(UserPreferenceHandler handler)
      : previous_(SetUserPreferenceHandler(std::move(handler))) {}
  ~ScopedHandler() { SetUserPreferenceHandler(std::move(previous_)); }
  ScopedHandler(const ScopedHandler &) = delete;
  ScopedHandler &operator=(const ScopedHandler &) = delete;

private:
  UserPreferenceHandler previous_;
};

// Answers "TRUE" for the decomposition preference and leaves every other one to the file.
std::optional<std::string> BypassOnly(const std::string &section, const std::string &name) {
  if (section == "Preferences" && name == "BypassAutoDecompose")
    return "TRUE";
  return std::nullopt;
}

TEST(UserPreferencesTest, HandlerAnswersFirstAndLeavesTheRestToTheFile) {
  const test_support::PreferenceFile file(
      "[Preferences]\nBypassAutoDecompose=false\nOther=from the file\n");
  EXPECT_EQ(ReadUserPreference("Preferences", "BypassAutoDecompose"), "false");
  {
    const ScopedHandler host(BypassOnly);
    EXPECT_EQ(ReadUserPreference("Preferences", "BypassAutoDecompose"), "TRUE");
    EXPECT_EQ(ReadUserPreference("Preferences", "Other"), "from the file");
    EXPECT_EQ(ReadUserPreference("Elsewhere", "BypassAutoDecompose"), "");
    // An empty answer is an answer: it stands in place of the file's value.
    const ScopedHandler blank(
        [](const std::string &, const std::string &) { return std::optional<std::string>(""); });
    EXPECT_EQ(ReadUserPreference("Preferences", "Other"), "");
  }
  // Gone with its scope: the file alone again.
  EXPECT_EQ(ReadUserPreference("Preferences", "BypassAutoDecompose"), "false");
}

TEST(UserPreferencesTest, HandlerHoldsForTheThreadThatInstalledIt) {
  const test_support::PreferenceFile file("");
  const ScopedHandler host(BypassOnly);
  std::string elsewhere = "unread";
  std::thread other([&] { elsewhere = ReadUserPreference("Preferences", "BypassAutoDecompose"); });
  other.join();
  EXPECT_EQ(elsewhere, "");
  EXPECT_EQ(ReadUserPreference("Preferences", "BypassAutoDecompose"), "TRUE");
}

// The public class reads the preference through the layer: a host that answers it keeps a UTF-8
// record's precomposed letters, whatever the file says.
TEST(UserPreferencesTest, HostAnswerReachesTheLoadOfAUtf8Record) {
  const test_support::PreferenceFile file("[Preferences]\nBypassAutoDecompose=false\n");
  const std::string record = test_support::BuildRecordText(
      test_support::kUtf8BookLeader, {{"001", "x"}, {"245", "10" + kSf + "aCaf" + Utf8Of(0xE9)}});
  const auto titleAfterLoad = [&] {
    Utf8Vellumcrafter object;
    object.CharacterSetOut("U");
    object.MarcRecordIn(record);
    object.FldFindFirst("245");
    return object.FldText();
  };
  EXPECT_EQ(titleAfterLoad(), kSf + "aCafe" + Utf8Of(0x301));
  const ScopedHandler host(BypassOnly);
  EXPECT_EQ(titleAfterLoad(), kSf + "aCaf" + Utf8Of(0xE9));
}

} // namespace
} // namespace vellum::platform
