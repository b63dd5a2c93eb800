// The command-line host of the public class.
//   vellumcrafter call STEP...   run each step on one object, late bound through the C interface
#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

#include <fstream>

#include "call_steps.h"
#include "convert.h"

namespace {

void PrintUsage() {
  std::cerr
      << "usage: vellumcrafter call STEP...\n"
         "       vellumcrafter convert [--to marc|text|raw|marcxml|mods|mads|dc] [--charset-in "
         "CODE] "
         "[--charset-out CODE]\n"
         "                             [--order-folder DIR] [-o OUT] FILE...\n"
         "  STEP is 'Member arg1 arg2 ...' (a call or property read) or 'Member=value'\n"
         "  (a property write). Arguments are separated by blanks, may be double-quoted,\n"
         "  take C escapes (\\xNN \\\\ \\\" \\t \\n \\r), and @PATH stands for a file's bytes.\n"
         "  Member may be a dispatch identifier (0x and eight hex digits); an unquoted Null\n"
         "  or Empty passes that value.\n";
}

// Creates one object through the class factory, as a scripting host does, and runs each step on
// it by GetIDsOfNames and Invoke.
int RunCall(int argc, char **argv) {
  vellum::cli::ScriptObject object;
  if (!object.Get()) {
    char status[16];
    std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(object.Status()));
    std::cerr << "vellumcrafter call: cannot create the object (error " << status << ")\n";
    return 1;
  }
  bool anyFailed = false;
  for (int i = 2; i < argc; ++i) {
    std::string output;
    if (!vellum::cli::RunStep(object.Get(), argv[i], output))
      anyFailed = true;
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
  }
  return anyFailed ? 1 : 0;
}

int RunConvertCommand(int argc, char **argv) {
  vellum::cli::ConvertOptions options;
  std::string error;
  if (!vellum::cli::ParseConvertArguments(std::vector<std::string>(argv + 2, argv + argc), options,
                                          error)) {
    std::cerr << "vellumcrafter convert: " << error << "\n";
    PrintUsage();
    return 2;
  }
  std::ofstream file;
  if (!options.outputPath.empty()) {
    file.open(options.outputPath, std::ios::binary);
    if (!file) {
      std::cerr << "vellumcrafter convert: cannot write " << options.outputPath << "\n";
      return 2;
    }
  }
  std::ostream &out = options.outputPath.empty() ? std::cout : file;
  return vellum::cli::RunConvert(options, out, std::cerr, isatty(2) != 0);
}

} // namespace

int main(int argc, char **argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  const std::string command = argv[1];
  if (command == "call")
    return RunCall(argc, argv);
  if (command == "convert")
    return RunConvertCommand(argc, argv);
  if (command == "--help" || command == "-h") {
    PrintUsage();
    return 0;
  }
  std::cerr << "vellumcrafter: unknown command '" << command << "'\n";
  PrintUsage();
  return 2;
}
