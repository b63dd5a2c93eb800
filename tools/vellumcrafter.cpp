// The command-line host of the public class.
//   vellumcrafter call STEP...      run each step on one object, late bound through the C interface
//   vellumcrafter convert FILE...   read records and write them in another form
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "call_steps.h"
#include "convert.h"

namespace {

constexpr std::string_view kCallUsage =
    "usage: vellumcrafter call STEP...\n"
    "  STEP is 'Member arg1 arg2 ...' (a call or property read) or 'Member=value'\n"
    "  (a property write). Arguments are separated by blanks, may be double-quoted,\n"
    "  take C escapes (\\xNN \\\\ \\\" \\t \\n \\r), and @PATH stands for a file's bytes.\n"
    "  Member may be a dispatch identifier (0x and eight hex digits); an unquoted Null\n"
    "  or Empty passes that value.\n";

constexpr std::string_view kConvertUsage =
    "usage: vellumcrafter convert [--to marc|text|raw|marcxml|mods|mads|dc]\n"
    "                             [--charset-in CODE] [--charset-out CODE]\n"
    "                             [--order-folder DIR] [-o OUT] [--] FILE...\n"
    "  FILE or OUT '-' is standard input or output. --charset-in is M (standard MARC-8)\n"
    "  unless named: O or V for the MARC-8 variants, U to detect each record's set, L for\n"
    "  Windows-1252; a record whose leader/09 is 'a' is read as UTF-8 whatever it says.\n"
    "  Without --charset-out, marc, text and raw write each record in the set it was read\n"
    "  in, and the XML forms hold records in UTF-8 (U). '--' ends the options; a long\n"
    "  option takes its value after '=' as well (--to=text).\n";

constexpr std::string_view kToolUsage =
    "usage: vellumcrafter call STEP...\n"
    "       vellumcrafter convert [OPTION...] FILE...\n"
    "       vellumcrafter --version\n"
    "  'vellumcrafter call --help' and 'vellumcrafter convert --help' tell more.\n";

bool AsksForHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

// The system's reason the last call failed; a failure that set none counts as an input/output
// error.
int LastError() { return errno != 0 ? errno : EIO; }

// Names an output the command cannot write, with the system's reason, in one line.
void NameUnwritable(std::string_view command, std::string_view output, int error) {
  vellum::cli::WriteMessage(std::cerr, std::string(command) + ": cannot write " +
                                           std::string(output) + ": " + std::strerror(error) +
                                           "\n");
}

// Writes the text on standard output and hands it on at once; 0 when it was written, else 1 with
// the system's reason named as every other write names it (a reader that went away, a pipe into
// head, has all it wanted: nothing to tell).
int WriteStandardOutput(std::string_view command, std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return 0;
  if (errno != EPIPE)
    NameUnwritable(command, "(standard output)", LastError());
  return 1;
}

// Creates one object through the class factory, as a scripting host does, and runs each step on
// it by GetIDsOfNames and Invoke.
int RunCall(const std::vector<std::string> &steps) {
  for (const std::string &step : steps) {
    if (AsksForHelp(step))
      return WriteStandardOutput("vellumcrafter call", kCallUsage);
  }
  vellum::cli::ScriptObject object;
  if (!object.Get()) {
    char status[16];
    std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(object.Status()));
    vellum::cli::WriteMessage(std::cerr, "vellumcrafter call: cannot create the object (error " +
                                             std::string(status) + ")\n");
    return 1;
  }
  bool anyFailed = false;
  for (const std::string &step : steps) {
    std::string output;
    if (!vellum::cli::RunStep(object.Get(), step, output))
      anyFailed = true;
    if (WriteStandardOutput("vellumcrafter call", output) != 0)
      return 1;
  }
  return anyFailed ? 1 : 0;
}

int RunConvertCommand(const std::vector<std::string> &arguments) {
  vellum::cli::ConvertOptions options;
  std::string error;
  if (!vellum::cli::ParseConvertArguments(arguments, options, error)) {
    vellum::cli::WriteMessage(std::cerr, "vellumcrafter convert: " + error + "\n" +
                                             std::string(kConvertUsage));
    return 2;
  }
  if (options.help)
    return WriteStandardOutput("vellumcrafter convert", kConvertUsage);
  // The output is opened last, once nothing can refuse the run: a usage error leaves it as it was.
  // Every input is looked at here (those that can be read only once are opened and held), and the
  // order rules are read whole, so that one that cannot be read leaves the output as it was.
  vellum::cli::ConvertInputs inputs;
  if (const int status = vellum::cli::OpenInputs(options, inputs, std::cerr); status != 0)
    return status;
  // Opening the output truncates it, and writing grows it: an output that is one of the inputs
  // would be lost unread, or read without end.
  if (const std::string input = vellum::cli::InputAtOutput(options, inputs); !input.empty()) {
    vellum::cli::WriteMessage(std::cerr, "vellumcrafter convert: the output " +
                                             vellum::cli::OutputName(options) + " is the input " +
                                             input + ": refusing to write over it\n");
    return 2;
  }
  std::ofstream file;
  const bool toStandardOutput = vellum::cli::WritesStandardOutput(options);
  if (!toStandardOutput) {
    file.open(options.outputPath, std::ios::binary);
    if (!file) {
      NameUnwritable("vellumcrafter convert", options.outputPath, LastError());
      return 2;
    }
  }
  std::ostream &out = toStandardOutput ? std::cout : file;
  const int status = vellum::cli::RunConvert(options, inputs, out, std::cerr, isatty(2) != 0);
  // A write that failed was named already; closing can fail too (on a network file system, what
  // the system held back is written then).
  const bool named = out.bad();
  errno = 0;
  if (toStandardOutput) {
    // A standard output the caller closed was never written to.
    if (!named && ::close(STDOUT_FILENO) != 0 && errno != EBADF) {
      NameUnwritable("vellumcrafter convert", "(standard output)", LastError());
      return 1;
    }
    return status;
  }
  file.close();
  if (!named && file.fail()) {
    NameUnwritable("vellumcrafter convert", options.outputPath, LastError());
    return 1;
  }
  return status;
}

} // namespace

int main(int argc, char **argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) {
    vellum::cli::WriteMessage(std::cerr, kToolUsage);
    return 2;
  }
  const std::string command = argv[1];
  const std::vector<std::string> rest(argv + 2, argv + argc);
  if (command == "call")
    return RunCall(rest);
  if (command == "convert")
    return RunConvertCommand(rest);
  if (AsksForHelp(command)) {
    return WriteStandardOutput("vellumcrafter", std::string(kToolUsage) + "\n" +
                                                    std::string(kConvertUsage) + "\n" +
                                                    std::string(kCallUsage));
  }
  if (command == "--version")
    return WriteStandardOutput("vellumcrafter",
                               std::string("vellumcrafter ") + VELLUM_VERSION + "\n");
  vellum::cli::WriteMessage(std::cerr, "vellumcrafter: unknown command '" + command + "'\n" +
                                           std::string(kToolUsage));
  return 2;
}
