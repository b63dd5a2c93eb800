#include "call_steps.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "vellumcrafter/dispatch.h"

namespace vellum::cli {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string ReadFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::invalid_argument("cannot read file '" + path + "'");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads one argument starting at `pos`; leaves `pos` after it.
std::string ReadArgument(std::string_view text, std::size_t &pos) {
  if (text[pos] == '@') {
    std::size_t end = pos + 1;
    while (end < text.size() && text[end] != ' ')
      ++end;
    const std::string path(text.substr(pos + 1, end - pos - 1));
    pos = end;
    return ReadFileBytes(path);
  }
  const bool quoted = text[pos] == '"';
  if (quoted)
    ++pos;
  std::string arg;
  while (pos < text.size()) {
    const char c = text[pos];
    if (quoted && c == '"') {
      ++pos;
      return arg;
    }
    if (!quoted && c == ' ')
      return arg;
    if (c != '\\' || pos + 1 >= text.size()) {
      arg.push_back(c);
      ++pos;
      continue;
    }
    const char e = text[pos + 1];
    pos += 2;
    switch (e) {
    case 't':
      arg.push_back('\t');
      break;
    case 'n':
      arg.push_back('\n');
      break;
    case 'r':
      arg.push_back('\r');
      break;
    case '\\':
      arg.push_back('\\');
      break;
    case '"':
      arg.push_back('"');
      break;
    case 'x': {
      const int hi = pos < text.size() ? HexDigit(text[pos]) : -1;
      const int lo = pos + 1 < text.size() ? HexDigit(text[pos + 1]) : -1;
      if (hi < 0 || lo < 0)
        throw std::invalid_argument("\\x needs two hexadecimal digits");
      arg.push_back(static_cast<char>(hi * 16 + lo));
      pos += 2;
      break;
    }
    default:
      arg.push_back('\\');
      arg.push_back(e);
    }
  }
  if (quoted)
    throw std::invalid_argument("unterminated double quote");
  return arg;
}

} // namespace

ParsedStep ParseStep(std::string_view step) {
  ParsedStep parsed;
  std::size_t pos = 0;
  while (pos < step.size() && step[pos] == ' ')
    ++pos;
  while (pos < step.size() && step[pos] != ' ' && step[pos] != '=') {
    parsed.member.push_back(step[pos]);
    ++pos;
  }
  if (parsed.member.empty())
    throw std::invalid_argument("no member named");
  if (pos < step.size() && step[pos] == '=') {
    parsed.isPut = true;
    ++pos;
    if (pos >= step.size()) {
      parsed.args.emplace_back();
      return parsed;
    }
    parsed.args.push_back(ReadArgument(step, pos));
    if (pos != step.size())
      throw std::invalid_argument("a property write takes one value");
    return parsed;
  }
  while (true) {
    while (pos < step.size() && step[pos] == ' ')
      ++pos;
    if (pos >= step.size())
      break;
    parsed.args.push_back(ReadArgument(step, pos));
  }
  return parsed;
}

std::string FormatValue(const Variant &value) {
  switch (value.Type()) {
  case VarType::Empty:
    return {};
  case VarType::Null:
    return "Null";
  case VarType::Boolean:
    return value.AsBooleanValue() ? "True" : "False";
  case VarType::String: {
    std::string out = "\"";
    for (unsigned char c : value.AsStringValue()) {
      if (c >= 0x20 && c < 0x7F) {
        out.push_back(static_cast<char>(c));
      } else {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
      }
    }
    out.push_back('"');
    return out;
  }
  default:
    return value.ToString();
  }
}

bool RunStep(Utf8Vellumcrafter &object, std::string_view step, std::string &output) {
  try {
    const ParsedStep parsed = ParseStep(step);
    std::vector<Variant> args(parsed.args.begin(), parsed.args.end());
    std::vector<Variant> finalValues;
    const InvokeKind kind = parsed.isPut ? InvokeKind::Put : InvokeKind::Call;
    const Variant result = Invoke(object, parsed.member, kind, args, &finalValues);
    output += FormatValue(result) + "\n";
    const MemberSpec *member = ResolveMember(parsed.member, kind);
    for (std::size_t i = 0; member && i < member->params.size(); ++i) {
      if (!member->params[i].byRef)
        continue;
      output +=
          "  " + std::string(member->params[i].name) + " = " + FormatValue(finalValues[i]) + "\n";
    }
    return true;
  } catch (const AutomationError &e) {
    output +=
        "error " + std::to_string(e.Number()) + " (" + e.Source() + "): " + e.Description() + "\n";
  } catch (const std::invalid_argument &e) {
    output += "error 5 (vellumcrafter): " + std::string(e.what()) + "\n";
  } catch (const std::exception &e) {
    output += "error 51 (vellumcrafter): internal error: " + std::string(e.what()) + "\n";
  }
  return false;
}

} // namespace vellum::cli
