// `vellumcrafter convert`: reads every record of each file through the File members, loads it,
// and writes it in the chosen form: "marc" ISO 2709 record text, "text" the record display text
// (TextFormatted with its defaults), "raw" the raw display (TextRaw), each display followed by
// CR LF CR LF, "marcxml" one MARCXML collection holding every record (the record object's
// MARCXML document of each, form 0, without its frame), "mods" one MODS collection holding the
// mods element of every bibliographic record (form 1, likewise), "mads" one MADS collection of
// the authority records (form 1), or "dc" one Dublin Core document in RDF of the bibliographic
// records (form 2); rejected records, and records the form does not describe, are named on the
// error stream.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::cli {

struct ConvertOptions {
  std::string to = "marc"; // "marc", "text", "raw", "marcxml", "mods", "mads" or "dc"
  // Standard MARC-8 unless named; a record whose leader/09 is "a" is read as UTF-8 whatever this
  // says, and "U" detects each record's set.
  std::string charsetIn = "M";
  // "" writes each record in the set it was read in ("marc", "text", "raw") or holds it in UTF-8
  // (the XML forms).
  std::string charsetOut;
  std::string orderFolder;
  std::string outputPath;         // "" or "-" for standard output
  std::vector<std::string> files; // "-" for standard input
  bool help = false;              // --help or -h: show the usage and convert nothing
};

// The name that stands for standard input among the files and for standard output after -o.
inline constexpr const char *kStandardStream = "-";

// Parses the arguments after "convert"; returns false with a message on a usage error (an unknown
// option or form, a character set the object refuses, among them an empty one, an option without
// its value or given twice, an empty output or order folder name, no file). --help or -h ends the
// parse with `help` set. As GNU tools take them, "--" ends the options (every argument after it is
// a file, also one that begins with "-"), a long option may carry its value after "=" (--to=text),
// and -o its value joined to it, as getopt reads it (-oFILE).
bool ParseConvertArguments(const std::vector<std::string> &args, ConvertOptions &options,
                           std::string &error);

// Whether the output is standard output: no -o, or "-o -".
bool WritesStandardOutput(const ConvertOptions &options);

// The output's name in messages: its path, or "(standard output)".
std::string OutputName(const ConvertOptions &options);

// What the run reads before it opens its output: every input looked at, in the order of the files,
// those that can be read only once (a named pipe, a socket, a device) opened and held until their
// turn, and the order folder's files (bibsup.cfg, holdsup.cfg, authsup.cfg, as found), read
// whole, once. What it holds is the tool's own.
class ConvertInputs {
public:
  ConvertInputs();
  ~ConvertInputs(); // closes every input not read
  ConvertInputs(const ConvertInputs &) = delete;
  ConvertInputs &operator=(const ConvertInputs &) = delete;

  struct Held;
  Held &held() { return *held_; }
  const Held &held() const { return *held_; }

private:
  std::unique_ptr<Held> held_;
};

// Looks at every input and reads the order folder's files, before anything is written. A file or a
// folder is looked at by `stat` and `access`, never opened (it is opened when its turn comes), so
// that any number of them can be read in one run; an input that loses what it holds when opened
// twice (a named pipe, a socket, a character device) is opened now and held. Names on `err` each
// input that cannot be read as a file of records (a folder, a file that is not there or may not be
// read, one that cannot be held open) and an order folder that is none, and gives 2, a usage error;
// so too, named once by the process's limit of open files, more inputs to hold than that limit
// leaves room for besides the descriptors open (the standard streams among them) and those the run
// opens itself (the output, the one file being read, the preferences file); none of them is opened
// then. With no input to hold, the descriptors the run opens itself (the preferences file where the
// record object reads it) are counted the same way, and a limit that leaves too little room for
// them is named once, a usage error, before the output is opened. The limit is raised toward the
// system's ceiling (the hard limit) where that makes the room. Else names each file of the order
// folder that is there but cannot be read (a folder of that name, a file it may not open, a read
// that fails) with the system's reason and gives 1; else 0. A file of the order folder that is not
// there is none: the built-in rules stand for it; when the folder could not be listed to look for
// it without regard to case (one that may be searched but not listed), that is named, as a warning.
// A section of an order file longer than the record object reads (kProfileSectionLimit) is named
// once for the file, as a warning. Opening waits for nothing: a named pipe is waited for when its
// turn to be read comes.
int OpenInputs(const ConvertOptions &options, ConvertInputs &inputs, std::ostream &err);

// The input that the output already is (the same device and inode, so that a hard or symbolic link
// to an input counts), named as in messages, or "" when none is: writing would truncate it before
// it is read, or grow it while it is read. The inputs are told as OpenInputs looked at them,
// standard input and standard output count as the files they stand for, and the order folder's
// files as inputs; an output that is no regular file (a device, a terminal, a pipe) is never one.
// An output path in the order folder whose name is an order file's name, without regard to case,
// is that order file whether or not it exists yet: the record object would read it as its rules.
// RunConvert asks the same of each input again when its turn comes.
std::string InputAtOutput(const ConvertOptions &options, const ConvertInputs &inputs);

// Runs the conversion on the inputs OpenInputs looked at: each is opened once, when its turn comes
// (unless it was held open since), and read from that descriptor; the record objects take the
// order rules from the texts read there. An input that is gone, may not be read or has become a
// folder when its turn comes is named then with its reason, and so is one that has become the
// output (a hard or symbolic link to it put in its place; the output is looked at as the options
// name it, once the run begins), which is not read; the run goes on with the next, and what was
// written stays. Without `charsetOut`, record text and the displays are written in the set each
// record was read in, so that no translation changes an octet, and the XML forms are written from
// records held in UTF-8 ("U"); the collection is written whole, empty when no record is. Records
// written in UTF-8 keep every character as it came: the run answers the preference
// BypassAutoDecompose itself. What the load notes it left out, wrote over or mended (LoadNotes) is
// named as a warning. Exit status: 0 when every record was written; 1 when some were rejected (a
// record the end of its file cuts short before any record terminator among them, or a record the
// form does not describe) or a file holds no record, and, before anything is written, when a file
// of the order folder cannot be read (OpenInputs), or when an input cannot be opened or read at its
// turn or has become the output; 2 for a usage error: an input that is a folder or cannot be read,
// or an order folder that is none (OpenInputs, looked at before anything is written). Every write
// is checked: one that fails (a full disk) names the output and the system's reason, ends the run
// and gives 1; a reader that went away (a closed pipe) ends it without a word.
int RunConvert(const ConvertOptions &options, ConvertInputs &inputs, std::ostream &out,
               std::ostream &err, bool showProgress);

// OpenInputs, then the conversion when it gave 0; else its status.
int RunConvert(const ConvertOptions &options, std::ostream &out, std::ostream &err,
               bool showProgress);

// Writes a message, whole lines, on the error stream in one write and hands it on at once: no line
// is written in pieces, and a run that is killed has said everything up to its last record.
// Every message of the tool goes this way.
void WriteMessage(std::ostream &err, std::string_view message);

} // namespace vellum::cli
