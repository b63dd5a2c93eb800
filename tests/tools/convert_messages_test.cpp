// Each message line of a run leaves the error stream in one write, as it arises: the stream the
// tool writes its messages on hands on what it holds at every flush, as standard error does, and
// what each flush hands on must be one whole line.
#include "convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "support/record_builders.h"
#include "support/scratch_folder.h"

namespace vellum::cli {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::kSf;

// A stream buffer that keeps each write it makes: what it holds leaves when it is flushed or
// full, as a file's does. Standard error is such a stream, flushed after every insertion.
class WriteRecorder : public std::streambuf {
public:
  WriteRecorder() : buffer_(std::size_t{1} << 16) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

  const std::vector<std::string> &Writes() const { return writes_; }

protected:
  int sync() override {
    Leave();
    return 0;
  }
  int_type overflow(int_type c) override {
    Leave();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

private:
  void Leave() {
    if (pptr() != pbase())
      writes_.emplace_back(pbase(), pptr());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

  std::vector<char> buffer_;
  std::vector<std::string> writes_;
};

std::string Book(int number) {
  return BuildRecordText(kBookLeader,
                         {{"001", "ocm" + std::to_string(number)},
                          {"245", "10" + kSf + "aTitle number " + std::to_string(number)}});
}

class ConvertMessagesTest : public test_support::ScratchFolderTest {};

// Every kind of message a run says (warnings of a mended record and of mended fields, skipped
// stretches, rejections, an empty file, an input that cannot be read, the summary) leaves in one
// write of one whole line.
TEST_F(ConvertMessagesTest, EachMessageLineLeavesInOneWrite) {
  const std::string damaged = std::string(VELLUM_CORPUS_DIR) + "/records/catmandu-marc/bu_bibs.mrc";
  const std::string one = Book(1);
  const std::string stretches =
      Write("stretches.mrc", "Exported\n" + one + "7" + Book(2) + one.substr(0, 30));
  const std::string empty = Write("empty.mrc", "");
  const std::string missing = (folder_ / "missing.mrc").string();
  const struct {
    const char *name;
    std::vector<std::string> files;
    const char *to;
    std::size_t fewestLines;
  } cases[] = {
      {"damage of every kind", {damaged, stretches, empty}, "marc", 100},
      {"a form that rejects records", {stretches, damaged}, "mads", 100},
      {"inputs that cannot be read", {missing, folder_.string(), missing}, "marc", 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ConvertOptions options;
    options.to = c.to;
    options.files = c.files;
    std::ostringstream out;
    WriteRecorder recorder;
    std::ostream err(&recorder);
    err.setf(std::ios::unitbuf);
    RunConvert(options, out, err, false);
    const std::vector<std::string> &writes = recorder.Writes();
    EXPECT_GE(writes.size(), c.fewestLines);
    for (const std::string &write : writes) {
      SCOPED_TRACE(write);
      EXPECT_TRUE(write.ends_with('\n'));
      EXPECT_EQ(std::count(write.begin(), write.end(), '\n'), 1);
    }
  }
}

} // namespace
} // namespace vellum::cli
