// The command-line host of the public class.
//   vellumcrafter call STEP...   run each step on one instance, late bound
#include <cstdio>
#include <iostream>
#include <string>

#include "call_steps.h"
#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace {

void PrintUsage() {
  std::cerr << "usage: vellumcrafter call STEP...\n"
               "  STEP is 'Member arg1 arg2 ...' (a call or property read) or 'Member=value'\n"
               "  (a property write). Arguments are separated by blanks, may be double-quoted,\n"
               "  take C escapes (\\xNN \\\\ \\\" \\t \\n \\r), and @PATH stands for a file's bytes.\n";
}

int RunCall(int argc, char** argv) {
  vellum::Utf8Vellumcrafter object;
  bool anyFailed = false;
  for (int i = 2; i < argc; ++i) {
    std::string output;
    if (!vellum::cli::RunStep(object, argv[i], output)) anyFailed = true;
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
  }
  return anyFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  const std::string command = argv[1];
  if (command == "call") return RunCall(argc, argv);
  if (command == "--help" || command == "-h") {
    PrintUsage();
    return 0;
  }
  std::cerr << "vellumcrafter: unknown command '" << command << "'\n";
  PrintUsage();
  return 2;
}
