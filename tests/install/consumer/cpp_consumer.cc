// Uses the C++ classes of the installed libvellumcrafter.a. Exit status 0 when all went as
// expected.
#include <iostream>
#include <string>

#include <vellumcrafter/utf8_vellumcrafter.h>

int main() {
  vellum::Utf8Vellumcrafter object;
  const std::string format = object.MarcRecordFormat();
  if (format != "B") {
    std::cerr << "cpp_consumer: MarcRecordFormat is \"" << format << "\", not \"B\"\n";
    return 1;
  }
  std::cout << "cpp_consumer: MarcRecordFormat \"B\"\n";
  return 0;
}
