#include "convert.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "call_steps.h"
#include "platform/ini_profile.h"
#include "platform/input_file.h"
#include "platform/user_preferences.h"
#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::cli {

namespace {

constexpr std::string_view kMarcForm = "marc";
constexpr std::string_view kTextForm = "text";
constexpr std::string_view kRawForm = "raw";
constexpr std::string_view kMarcXmlForm = "marcxml";
constexpr std::string_view kModsForm = "mods";
constexpr std::string_view kMadsForm = "mads";
constexpr std::string_view kDublinCoreForm = "dc";
// Ends each record's display text, so that an empty line stands between records.
constexpr std::string_view kDisplaySeparator = "\r\n\r\n";
// Held for the XML forms unless the caller names a set: a MARC-8 record is then translated once,
// as it loads, and the document is written from the store without converting each value.
constexpr std::string_view kXmlCharacterSet = "U";

struct CollectionForm;
const CollectionForm *FindCollectionForm(std::string_view name);

bool TakesValue(const std::string &option) {
  return option == "--to" || option == "--charset-in" || option == "--charset-out" ||
         option == "--order-folder" || option == "-o";
}

bool IsXmlForm(std::string_view form) {
  return form == kMarcXmlForm || FindCollectionForm(form) != nullptr;
}

// Settings go to the instance before the first record, exactly as a caller would set them.
void SetObjectUp(const ConvertOptions &options, Utf8Vellumcrafter &object) {
  if (!options.orderFolder.empty())
    object.FldOrderFolder(options.orderFolder);
  object.CharacterSetIn(options.charsetIn);
  if (!options.charsetOut.empty())
    object.CharacterSetOut(options.charsetOut);
  else if (IsXmlForm(options.to))
    object.CharacterSetOut(std::string(kXmlCharacterSet));
}

// While it lives, the record objects of the calling thread load UTF-8 records with every character
// as it came: it answers the preference BypassAutoDecompose with TRUE, and leaves every other
// preference to the handler installed before it, or to the preferences file.
class CharactersKeptAsTheyCome {
public:
  CharactersKeptAsTheyCome() : previous_(platform::SetUserPreferenceHandler({})) {
    platform::SetUserPreferenceHandler(
        [previous = previous_](const std::string &section,
                               const std::string &name) -> std::optional<std::string> {
          if (section == "Preferences" && name == "BypassAutoDecompose")
            return "TRUE";
          return previous ? previous(section, name) : std::nullopt;
        });
  }
  ~CharactersKeptAsTheyCome() { platform::SetUserPreferenceHandler(std::move(previous_)); }
  CharactersKeptAsTheyCome(const CharactersKeptAsTheyCome &) = delete;
  CharactersKeptAsTheyCome &operator=(const CharactersKeptAsTheyCome &) = delete;

private:
  platform::UserPreferenceHandler previous_;
};

// ---- What the load left out ----

// Names what the last load left out of the record, kept empty, wrote over or mended, as the load
// tells it. A form that writes the fields of the store that hold nothing (the displays) loses no
// field kept empty, and neither do the descriptions (MODS, MADS, Dublin Core), which are no copy
// of the fields; record text and MARCXML write no empty field, and name each. The XML forms write
// UTF-8 whatever set the record is held in, and a subfield code is named as they write it. Only
// record text and MARCXML write subfields: the displays show the codes 0-9 and a-z alone, and the
// descriptions no code at all, so no code that is not ASCII is named for them.
void WarnOfLoadNotes(Utf8Vellumcrafter &object, bool writesEmptyFields, bool writesXml,
                     bool writesSubfields, const std::string &name, long number,
                     std::ostream &err) {
  const std::vector<LoadNote> notes =
      writesXml ? object.LoadNotesAsXmlWritesTheRecord() : object.LoadNotes();
  for (const LoadNote &note : notes) {
    if (writesEmptyFields && note.kind == LoadNote::Kind::kKeptEmpty)
      continue;
    if (!writesSubfields && note.kind == LoadNote::Kind::kCodeNotAscii)
      continue;
    WriteMessage(err, name + ": record " + std::to_string(number) +
                          ": warning: " + ShownOctets(note.message) + "\n");
  }
}

// The MARCXML form of XMLRecordOut.
constexpr Integer kMarcXml = 0;

// The declaration and the collection's start tag, and the collection's end tag, as the record
// object writes them for any record of the form: taken from `sample`.
struct CollectionFrame {
  std::string head;
  std::string tail;
};

CollectionFrame FrameOf(Integer form, Utf8Vellumcrafter &sample) {
  CollectionFrame frame;
  sample.XmlCollectionFrame(form, frame.head, frame.tail);
  return frame;
}

// A form whose documents the tool gathers into one collection: the record object gives the frame
// of its document (the declaration and the collection's start, the collection's end) and each
// record's element; the tool writes the frame once.
struct CollectionForm {
  std::string_view name;
  Integer code; // the XMLRecordOut form
  // Set when the record's element is the lines right under the root, which the collection wraps
  // in an element of this name.
  std::string_view wrapper;
  std::string_view sample;    // a record the form describes, for the frame
  std::string_view described; // what the form describes, for the message on any other record
};

// MODS and Dublin Core in RDF describe bibliographic records (a book is the sample), MADS
// authority records.
constexpr std::string_view kSampleBook = "a";
constexpr std::string_view kSampleAuthority = "z";
constexpr CollectionForm kCollectionForms[] = {
    {kModsForm, 1, "", kSampleBook, "bibliographic"},
    {kMadsForm, 1, "", kSampleAuthority, "authority"},
    // Dublin Core in RDF writes a record's elements directly under the root; in the collection
    // each record's lines stand in an rdf:Description of their own.
    {kDublinCoreForm, 2, "rdf:Description", kSampleBook, "bibliographic"},
};

// The form's name in messages.
std::string FormLabel(std::string_view name) {
  if (name == kDublinCoreForm)
    return "Dublin Core";
  std::string label(name);
  for (char &c : label)
    c = static_cast<char>(c - 'a' + 'A');
  return label;
}

const CollectionForm *FindCollectionForm(std::string_view name) {
  for (const CollectionForm &form : kCollectionForms) {
    if (form.name == name)
      return &form;
  }
  return nullptr;
}

// The frame of the form's collection, as the record object writes it for any record the form
// describes: taken from a new record of that kind.
CollectionFrame FrameOf(const CollectionForm &form) {
  Utf8Vellumcrafter sample;
  sample.NewRecord(std::string(form.sample));
  return FrameOf(form.code, sample);
}

// Whether the record the object holds is of the kind the form describes. The record object writes
// form 1 as MADS for an authority record and as MODS for any other, so the MODS collection takes
// no authority record and the MADS collection nothing else.
bool OfTheKindDescribed(const CollectionForm &form, Utf8Vellumcrafter &object) {
  constexpr Integer kModsOrMads = 1;
  return form.code != kModsOrMads ||
         (object.MarcRecordFormat() == "A") == (form.described == "authority");
}

// Why the record the object holds has no document of the form.
std::string NoDocumentReason(const CollectionForm &form, Utf8Vellumcrafter &object) {
  const std::string format = object.MarcRecordFormat();
  const std::string what = FormLabel(form.name);
  if (format == "A")
    return "an authority record has no " + what;
  if (format == "H")
    return "a holdings record has no " + what;
  const std::string leader = object.Leader();
  if (format == "Q" || format == "W" || format == "?") {
    const std::string type = leader.size() > 6 ? leader.substr(6, 1) : "";
    return "a record of leader/06 '" + type + "' has no " + what;
  }
  if (form.described == "authority")
    return "a bibliographic record has no " + what;
  return "it cannot be written as " + what;
}

// Gathers record texts and writes them in pieces of a few kilobytes: a file stream hands any write
// of a kilobyte or more straight to the system, and a record is about that long. The pieces are
// as small as the C library's own streams write, so that the octets gathered land where the last
// ones were, still in the processor's cache. Whatever is gathered
// is written when the writer goes, also when an error ends the run. A write that fails is kept
// with the system's reason, and nothing more is written after it.
class BatchedWriter {
public:
  explicit BatchedWriter(std::ostream &out) : out_(out) { pending_.reserve(kBatchSize); }
  ~BatchedWriter() { Flush(); }
  BatchedWriter(const BatchedWriter &) = delete;
  BatchedWriter &operator=(const BatchedWriter &) = delete;

  void Write(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kBatchSize)
      Flush();
  }

  // Writes what is gathered and hands it on from the stream's own buffer.
  void Finish() {
    Flush();
    errno = 0;
    if (!Failed() && !out_.flush())
      error_ = ErrorOrUnknown();
  }

  void Flush() {
    if (pending_.empty() || Failed()) {
      pending_.clear();
      return;
    }
    errno = 0;
    if (!out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size())))
      error_ = ErrorOrUnknown();
    pending_.clear();
  }

  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }

private:
  // A stream that fails without a system error (none set errno) still failed.
  static int ErrorOrUnknown() { return errno != 0 ? errno : EIO; }

  static constexpr std::size_t kBatchSize = std::size_t{1} << 12;
  std::ostream &out_;
  std::string pending_;
  int error_ = 0;
};

// Writes one record's element into the collection.
void WriteElement(const CollectionForm &form, std::string_view element, BatchedWriter &writer) {
  if (form.wrapper.empty()) {
    writer.Write(element);
    return;
  }
  writer.Write("\r\n<");
  writer.Write(form.wrapper);
  writer.Write(">");
  writer.Write(element);
  writer.Write("\r\n</");
  writer.Write(form.wrapper);
  writer.Write(">");
}

// Names a damaged stretch with its octets. A stretch is no record and takes no record number.
void ReportStretch(const SkippedStretch &stretch, const std::string &name, std::ostream &err) {
  WriteMessage(err, name + ": octets " + std::to_string(stretch.first) + " to " +
                        std::to_string(stretch.last) + " skipped: " + ShownOctets(stretch.reason) +
                        "\n");
}

// Names the damaged stretch that the last read passed over; True when there was one.
bool ReportSkippedStretch(Utf8Vellumcrafter &object, const std::string &name, std::ostream &err) {
  const SkippedStretch stretch = object.FileSkippedStretch();
  if (stretch.reason.empty())
    return false;
  ReportStretch(stretch, name, err);
  return true;
}

// The record the last read found, by its number among the records of its file and its octets,
// as a rejection names it.
std::string RecordFound(Utf8Vellumcrafter &object, long number) {
  const OctetSpan octets = object.FileRecordOctets();
  std::string label = "record " + std::to_string(number);
  if (octets.last >= octets.first)
    label +=
        " (octets " + std::to_string(octets.first) + " to " + std::to_string(octets.last) + ")";
  return label;
}

} // namespace

bool WritesStandardOutput(const ConvertOptions &options) {
  return options.outputPath.empty() || options.outputPath == kStandardStream;
}

std::string OutputName(const ConvertOptions &options) {
  return WritesStandardOutput(options) ? "(standard output)" : options.outputPath;
}

namespace {

// The name of a file of the run in messages: "(standard input)" for "-".
std::string InputName(const std::string &given) {
  return given == kStandardStream ? "(standard input)" : given;
}

// The input of the run that a name gives, looked at without opening it: "-" is the standard input.
platform::InputFile LookAtInput(const std::string &given) {
  return given == kStandardStream ? platform::InputFile::StandardInput()
                                  : platform::InputFile::Look(given);
}

// Why the input cannot be read as a file of records, or "" when it can, as it was looked at or
// opened (the reader is silent about a file it cannot open, and it reads a folder as a file with
// nothing in it).
std::string InputReason(const platform::InputFile &input) {
  if (input.Error() != 0)
    return std::string("cannot open file: ") + std::strerror(input.Error());
  return input.IsFolder() ? "is a folder, not a file" : "";
}

// Why the order folder cannot be read, or "" when it can (or none is named).
std::string OrderFolderReason(const std::string &folder) {
  struct stat status {};
  if (folder.empty())
    return "";
  if (::stat(folder.c_str(), &status) != 0)
    return std::string("cannot open the order folder: ") + std::strerror(errno);
  return S_ISDIR(status.st_mode) ? "" : "the order folder is not a folder";
}

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file the run writes, as it stands when looked at. Only a regular file is truncated or grown
// as it is written: a device (/dev/null, a terminal) or a pipe is no file an input could read back.
class OutputFile {
public:
  // Standard output counts as the file it stands for, a path as the file it names, through a
  // symbolic link too; one that is not there yet is no file.
  explicit OutputFile(const ConvertOptions &options) {
    struct stat output {};
    const bool found = WritesStandardOutput(options)
                           ? ::fstat(STDOUT_FILENO, &output) == 0
                           : ::stat(options.outputPath.c_str(), &output) == 0;
    if (found && S_ISREG(output.st_mode))
      status_ = output;
  }

  // Whether an input, as it was looked at or opened, is this file (the same device and inode,
  // also through a hard or symbolic link): reading it would read back what the run writes, and
  // opening the output empties it.
  bool Is(const struct stat &input) const { return status_ && SameFile(input, *status_); }

private:
  std::optional<struct stat> status_;
};

// The names of the files in the order folder that the record object reads its order rules from.
constexpr const char *kOrderFileNames[] = {"bibsup.cfg", "holdsup.cfg", "authsup.cfg"};

// A folder as the record object and the profile reader take it: one separator at its end or none
// are the same folder.
std::string_view WithoutEndSeparator(std::string_view folder) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
    folder.remove_suffix(1);
  return folder;
}

// The sections of the order files that the record object reads.
constexpr const char *kOrderSections[] = {"ExtendedFieldOrder", "FieldOrder", "SubfieldOrder"};

// Names the sections of an order file that are longer than the record object reads, once for the
// file.
void WarnOfCutSections(const platform::ProfileFileText &file, std::ostream &err) {
  std::vector<std::string> cut;
  for (const char *section : kOrderSections) {
    if (platform::ProfileSectionOf(file.content, section).cut)
      cut.emplace_back(section);
  }
  if (cut.empty())
    return;
  std::string message =
      file.path + ": warning: " + (cut.size() == 1 ? "the section " : "the sections ");
  for (std::size_t i = 0; i < cut.size(); ++i)
    message += (i == 0 ? "" : i + 1 == cut.size() ? " and " : ", ") + cut[i];
  const std::string limit = std::to_string(platform::kProfileSectionLimit);
  message += (cut.size() == 1 ? " is" : " are") + std::string(" longer than ") + limit +
             " characters: only the first " + limit + " are read\n";
  WriteMessage(err, message);
}

// Names a rules file that is not there by its own name when the order folder could not be
// listed to look for it without regard to case: one whose name differs by case alone may stand
// there unseen, and the built-in rules stand for it.
void WarnOfUnlistedFolder(const platform::ProfileFileText &file, std::ostream &err) {
  if (file.error != ENOENT || file.listError == 0)
    return;
  WriteMessage(err, file.path +
                        ": warning: not there, and the order folder cannot be listed to look for "
                        "it without regard to case: " +
                        std::strerror(file.listError) + "; the built-in rules stand for it\n");
}

// While it lives, the record objects of the calling thread take the order folder's files from the
// texts the run read before it opened its output, and read none of them again; any other folder
// is left to the file system.
class OrderFilesHandedOver {
public:
  OrderFilesHandedOver(const std::string &folder,
                       const std::vector<platform::ProfileFileText> &files)
      : previous_(platform::SetProfileFileHandler({})) {
    platform::SetProfileFileHandler(
        [&folder, &files, previous = previous_](
            const std::string &sFolder,
            const std::string &sFileName) -> std::optional<platform::ProfileFileText> {
          if (WithoutEndSeparator(sFolder) == WithoutEndSeparator(folder)) {
            for (std::size_t i = 0; i < std::size(kOrderFileNames) && i < files.size(); ++i) {
              if (sFileName == kOrderFileNames[i])
                return files[i];
            }
          }
          return previous ? previous(sFolder, sFileName) : std::nullopt;
        });
  }
  ~OrderFilesHandedOver() { platform::SetProfileFileHandler(std::move(previous_)); }
  OrderFilesHandedOver(const OrderFilesHandedOver &) = delete;
  OrderFilesHandedOver &operator=(const OrderFilesHandedOver &) = delete;

private:
  platform::ProfileFileHandler previous_;
};

// The order file that the record object would read at the output path, whether or not a file
// stands there yet: one in the order folder (by device and inode, whatever the folder's
// spelling) whose name is an order file's name, as the record object matches names (without
// regard to case). "" when the output is none.
std::string OrderFileAtOutputPath(const ConvertOptions &options) {
  if (options.orderFolder.empty() || WritesStandardOutput(options))
    return "";
  const std::filesystem::path output(options.outputPath);
  const std::string parent = output.has_parent_path() ? output.parent_path().string() : ".";
  struct stat folder {};
  struct stat outputFolder {};
  if (::stat(options.orderFolder.c_str(), &folder) != 0 ||
      ::stat(parent.c_str(), &outputFolder) != 0 || !SameFile(folder, outputFolder))
    return "";
  for (const char *name : kOrderFileNames) {
    if (platform::IsProfileFileName(output.filename().string(), name))
      return platform::FindProfileFile(options.orderFolder, name);
  }
  return "";
}

// Why the object that takes a character set named by the option would refuse the code, or ""
// when it would take it: the object itself is asked, so that the tool and the library never
// differ. An empty code is refused too: it cannot stand for "not named" once the option is given.
std::string CharacterSetRefusal(const std::string &option, const std::string &code) {
  Utf8Vellumcrafter object;
  try {
    if (option == "--charset-in")
      object.CharacterSetIn(code);
    else
      object.CharacterSetOut(code);
  } catch (const AutomationError &) {
    return "unknown character set '" + code + "' for " + option + " (known: M, O, V, U, L)";
  }
  return "";
}

} // namespace

struct ConvertInputs::Held {
  std::vector<platform::InputFile> files;
  std::vector<platform::ProfileFileText> orderFiles;
};

ConvertInputs::ConvertInputs() : held_(std::make_unique<Held>()) {}

ConvertInputs::~ConvertInputs() = default;

namespace {

// Names an input that cannot be read as a file of records; true when it can be.
bool NameIfUnreadable(const std::string &given, const platform::InputFile &input,
                      std::ostream &err) {
  const std::string reason = InputReason(input);
  if (!reason.empty())
    WriteMessage(err, InputName(given) + ": " + reason + "\n");
  return reason.empty();
}

// Looks at every input without opening it; names each that cannot be read. False when one cannot.
bool LookAtInputs(const std::vector<std::string> &files, std::vector<platform::InputFile> &inputs,
                  std::ostream &err) {
  bool readable = true;
  inputs.clear();
  inputs.reserve(files.size());
  for (const std::string &given : files) {
    inputs.push_back(LookAtInput(given));
    readable = NameIfUnreadable(given, inputs.back(), err) && readable;
  }
  return readable;
}

// Whether the run answers the preference BypassAutoDecompose itself (records written in the set
// they were read in, or in UTF-8): the record object then never reads the preferences file.
// Asked of a record object given the output set as the run gives it, so that the two never differ.
bool AnswersThePreferenceItself(const ConvertOptions &options) {
  if (options.charsetOut.empty())
    return true;
  Utf8Vellumcrafter object;
  try {
    object.CharacterSetOut(options.charsetOut);
  } catch (const AutomationError &) {
    return false;
  }
  return object.CharacterSetOut() == "U";
}

// The descriptors the run opens itself besides those open when it begins and the inputs it holds,
// all open at once at the first record: the output when it is a file, the one file being read
// when an input is read from a file, and the preferences file that the record object may read
// then, once, where the run does not answer the preference itself. The order files are read one
// at a time before the output is opened, while none of those is open: they need no room of their
// own.
struct RunDescriptors {
  bool output = false;
  bool fileRead = false;
  bool preferences = false;

  std::size_t Count() const {
    return (output ? 1 : 0) + (fileRead ? 1 : 0) + (preferences ? 1 : 0);
  }
};

RunDescriptors DescriptorsTheRunOpens(const ConvertOptions &options,
                                      const std::vector<platform::InputFile> &inputs) {
  RunDescriptors own;
  own.output = !WritesStandardOutput(options);
  own.fileRead = std::any_of(inputs.begin(), inputs.end(),
                             [](const auto &input) { return !input.ReadsOnce(); });
  own.preferences =
      !AnswersThePreferenceItself(options) && !platform::UserPreferencesPath().empty();
  return own;
}

// Names inputs to hold that the limit of open files leaves too little room for, once for all.
void NameTooManyToHold(std::size_t held, std::size_t room, std::ostream &err) {
  WriteMessage(err, "vellumcrafter convert: cannot hold " + std::to_string(held) +
                        (held == 1 ? " input" : " inputs") +
                        " open at once (named pipes, sockets and devices are opened before the "
                        "run, as they can be read only once): the limit of " +
                        std::to_string(platform::OpenDescriptorLimit()) +
                        " open files leaves room for " + std::to_string(room) + "\n");
}

// Names the descriptors of the run itself that the limit of open files leaves too little room
// for, once for all.
void NameTooFewForTheRun(const RunDescriptors &own, std::size_t room, std::ostream &err) {
  std::vector<std::string> names;
  if (own.output)
    names.emplace_back("the output");
  if (own.fileRead)
    names.emplace_back("the input being read");
  if (own.preferences)
    names.emplace_back("the preferences file");
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i)
    listed += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  WriteMessage(err, "vellumcrafter convert: cannot open " + listed +
                        (names.size() > 1 ? " at once" : "") + ": the limit of " +
                        std::to_string(platform::OpenDescriptorLimit()) +
                        " open files leaves room for " + std::to_string(room) + "\n");
}

// Makes room under the limit of open files for the inputs to hold and for the descriptors the run
// opens itself, besides the descriptors open now (the standard streams among them, and any the
// process was started with): the limit is raised toward the system's ceiling as far as that
// takes. Where even the ceiling leaves too little room, that is named once by the limit, before
// anything is opened, and false is given: the inputs to hold when there are any, else the
// descriptors of the run. Held inputs are given their room beside a preferences file whether or
// not the run reads one, so that how many a limit holds does not hang on the output's set.
bool MakeRoomForTheRun(const ConvertOptions &options,
                       const std::vector<platform::InputFile> &inputs, std::ostream &err) {
  std::size_t held = 0;
  for (const platform::InputFile &input : inputs)
    held += input.ReadsOnce() && !input.IsStandardInput() ? 1 : 0;
  RunDescriptors own = DescriptorsTheRunOpens(options, inputs);
  if (held > 0)
    own.preferences = true;
  const std::size_t besides = own.Count();
  const std::size_t room = platform::AllowOpenDescriptors(held + besides);
  if (room >= held + besides)
    return true;
  if (held > 0)
    NameTooManyToHold(held, room > besides ? room - besides : 0, err);
  else
    NameTooFewForTheRun(own, room, err);
  return false;
}

// Opens every input that loses what it holds when opened twice, to hold it until its turn (the
// room for them made already); the standard input is open already. False when one cannot be
// opened: each is named.
bool HoldInputsReadOnce(const ConvertOptions &options, std::vector<platform::InputFile> &inputs,
                        std::ostream &err) {
  bool opened = true;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (!inputs[i].ReadsOnce() || inputs[i].IsStandardInput())
      continue;
    inputs[i].Hold();
    opened = NameIfUnreadable(options.files[i], inputs[i], err) && opened;
  }
  return opened;
}

// Reads the order folder's files whole, once; names each that is there but cannot be read, and
// gives 1 then, else 0.
int ReadOrderFiles(const std::string &folder, std::vector<platform::ProfileFileText> &files,
                   std::ostream &err) {
  files.clear();
  if (folder.empty())
    return 0;
  int status = 0;
  for (const char *name : kOrderFileNames) {
    platform::ProfileFileText file = platform::ReadProfileFileInFolder(folder, name);
    if (file.error != 0 && file.error != ENOENT) {
      WriteMessage(err, file.path + ": cannot read the order rules: " + std::strerror(file.error) +
                            "\n");
      status = 1;
    }
    WarnOfUnlistedFolder(file, err);
    WarnOfCutSections(file, err);
    files.push_back(std::move(file));
  }
  return status;
}

} // namespace

int OpenInputs(const ConvertOptions &options, ConvertInputs &given, std::ostream &err) {
  ConvertInputs::Held &inputs = given.held();
  bool readable = true;
  if (const std::string reason = OrderFolderReason(options.orderFolder); !reason.empty()) {
    WriteMessage(err, options.orderFolder + ": " + reason + "\n");
    readable = false;
  }
  readable = LookAtInputs(options.files, inputs.files, err) && readable;
  if (!readable || !MakeRoomForTheRun(options, inputs.files, err) ||
      !HoldInputsReadOnce(options, inputs.files, err))
    return 2;
  return ReadOrderFiles(options.orderFolder, inputs.orderFiles, err);
}

std::string InputAtOutput(const ConvertOptions &options, const ConvertInputs &given) {
  const ConvertInputs::Held &inputs = given.held();
  if (std::string file = OrderFileAtOutputPath(options); !file.empty())
    return file;
  const OutputFile output(options);
  for (std::size_t i = 0; i < inputs.files.size() && i < options.files.size(); ++i) {
    if (inputs.files[i].Error() == 0 && output.Is(inputs.files[i].Status()))
      return InputName(options.files[i]);
  }
  for (const platform::ProfileFileText &file : inputs.orderFiles) {
    struct stat input {};
    if (::stat(file.path.c_str(), &input) == 0 && output.Is(input))
      return file.path;
  }
  return "";
}

bool ParseConvertArguments(const std::vector<std::string> &args, ConvertOptions &options,
                           std::string &error) {
  std::set<std::string> given;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (optionsEnded) {
      options.files.push_back(args[i]);
      continue;
    }
    std::string a = args[i];
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // A long option may carry its value after "=": --to=text is --to text.
    std::optional<std::string> attached;
    if (const std::size_t equals = a.find('=');
        a.starts_with("--") && equals != std::string::npos) {
      attached = a.substr(equals + 1);
      a.resize(equals);
    }
    // A short option takes its value joined to it as well, as getopt reads it: -oFILE is -o FILE.
    if (a.size() > 2 && a.starts_with("-o")) {
      attached = a.substr(2);
      a.resize(2);
    }
    if (a == "--help" || a == "-h") {
      if (attached) {
        error = a + " takes no value";
        return false;
      }
      options.help = true;
      return true;
    }
    if (TakesValue(a)) {
      if (!given.insert(a).second) {
        error = a + " is given more than once";
        return false;
      }
      if (!attached && i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      const std::string &v = attached ? *attached : args[++i];
      if (a == "--to")
        options.to = v;
      if (a == "--charset-in")
        options.charsetIn = v;
      if (a == "--charset-out")
        options.charsetOut = v;
      if (a == "--order-folder")
        options.orderFolder = v;
      if (a == "-o" && v.empty()) {
        error = "-o needs a file name, not an empty one";
        return false;
      }
      if (a == "--order-folder" && v.empty()) {
        error = "--order-folder needs a folder name, not an empty one";
        return false;
      }
      if (a == "-o")
        options.outputPath = v;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + args[i];
      return false;
    } else {
      options.files.push_back(a);
    }
  }
  if (options.to != kMarcForm && options.to != kTextForm && options.to != kRawForm &&
      !IsXmlForm(options.to)) {
    error = "unknown output form '" + options.to +
            "' (known: marc, text, raw, marcxml, mods, mads, dc)";
    return false;
  }
  const std::pair<const char *, const std::string *> charsets[] = {
      {"--charset-in", &options.charsetIn}, {"--charset-out", &options.charsetOut}};
  for (const auto &[option, code] : charsets) {
    if (!given.contains(option))
      continue;
    error = CharacterSetRefusal(option, *code);
    if (!error.empty())
      return false;
  }
  if (options.files.empty()) {
    error = "no input file";
    return false;
  }
  return true;
}

int RunConvert(const ConvertOptions &options, std::ostream &out, std::ostream &err,
               bool showProgress) {
  // Every input is looked at before a word of output: a usage error writes nothing.
  ConvertInputs inputs;
  if (const int status = OpenInputs(options, inputs, err); status != 0)
    return status;
  return RunConvert(options, inputs, out, err, showProgress);
}

namespace {

// One run of the conversion: the record object set as the options say, the output, and what the
// run has counted so far. Its steps, in turn: ApplySettings, BeginOutput, ConvertInput for each
// input, Finish.
class ConversionRun {
public:
  ConversionRun(const ConvertOptions &options, std::ostream &out, std::ostream &err,
                bool showProgress)
      : options_(options), err_(err), showProgress_(showProgress),
        marcXml_(options.to == kMarcXmlForm), recordText_(options.to == kMarcForm),
        textForm_(options.to == kTextForm), xmlForm_(IsXmlForm(options.to)),
        collection_(FindCollectionForm(options.to)), output_(options), writer_(out) {}

  // The settings go to the record object before the first record, exactly as a caller would set
  // them; 0, or 2 when the object refuses one.
  int ApplySettings();
  // The collection is written whole whatever happens to the inputs: its start tag now, its end
  // tag when the run finishes.
  void BeginOutput();
  // Reads every record of the input and writes it; false when the output failed and the run
  // ends. An input looked at before the run is opened now, and named when it cannot be.
  bool ConvertInput(const std::string &name, platform::InputFile &input);
  // Ends the output, names a failed write and what was rejected, and gives the exit status.
  int Finish();

private:
  bool OpenInput(const std::string &name, platform::InputFile &input);
  void ConvertRecord(const std::string &name, long number);
  std::string WriteRecord();
  void Reject(const std::string &name, long number, const std::string &reason);
  void ReportEndOfInput(const std::string &name, long number);
  void ReportProgress();
  void Say(const std::string &message) { WriteMessage(err_, message); }

  const ConvertOptions &options_;
  std::ostream &err_;
  const bool showProgress_;
  const bool marcXml_;
  // The form asked for, told once for every record: record text, the formatted display, XML.
  const bool recordText_;
  const bool textForm_;
  const bool xmlForm_;
  const CollectionForm *const collection_;
  // The output as it stands once opened, which no input is read as.
  const OutputFile output_;
  Utf8Vellumcrafter object_;
  std::optional<CharactersKeptAsTheyCome> keep_;
  BatchedWriter writer_;
  CollectionFrame frame_;
  std::string record_;
  long written_ = 0;
  long rejected_ = 0;
  long skipped_ = 0; // damaged stretches passed over, which are no records
  // An input could not be opened at its turn, had become the output, or reading it failed.
  bool unreadable_ = false;
  bool emptyFile_ = false;
};

int ConversionRun::ApplySettings() {
  try {
    SetObjectUp(options_, object_);
  } catch (const AutomationError &e) {
    Say("vellumcrafter convert: " + e.Description() + "\n");
    return 2;
  }
  // Record text and the displays, unless a set is named, write each record in the set the load
  // reads it in.
  if (options_.charsetOut.empty() && !IsXmlForm(options_.to))
    object_.HoldsRecordInSetRead(true);
  // Records written in UTF-8 keep every character; records turned into MARC-8 from UTF-8 are
  // decomposed and substituted as the load does it, which is what fits them into MARC-8.
  if (AnswersThePreferenceItself(options_))
    keep_.emplace();
  return 0;
}

void ConversionRun::BeginOutput() {
  if (marcXml_) {
    Utf8Vellumcrafter empty;
    frame_ = FrameOf(kMarcXml, empty);
  }
  if (collection_ != nullptr)
    frame_ = FrameOf(*collection_);
  writer_.Write(frame_.head);
}

// Hands the input to the reader: standard input is read on from where it stands, any other
// input from the one descriptor opened for it, held since before the run or opened now.
bool ConversionRun::OpenInput(const std::string &name, platform::InputFile &input) {
  const bool standardInput = input.IsStandardInput() && InputReason(input).empty();
  const int descriptor = standardInput ? STDIN_FILENO : input.Take();
  if (descriptor < 0) {
    // Removed or changed since it was looked at: named now; what was written stays.
    Say(name + ": " + InputReason(input) + "\n");
    unreadable_ = true;
    return false;
  }
  // A link to the output put in the input's place since it was looked at: reading it would copy
  // what the run wrote back into the output.
  if (output_.Is(input.Status())) {
    if (!standardInput)
      ::close(descriptor);
    Say(name + ": is the output " + OutputName(options_) + ", not read\n");
    unreadable_ = true;
    return false;
  }
  if (standardInput)
    object_.FileOpenStandardInput();
  else
    object_.FileOpenDescriptor(descriptor);
  return true;
}

bool ConversionRun::ConvertInput(const std::string &name, platform::InputFile &input) {
  if (!OpenInput(name, input))
    return true;
  long number = 0;
  while (!writer_.Failed() && object_.FileReadNextRecord(record_))
    ConvertRecord(name, ++number);
  if (writer_.Failed()) {
    object_.FileClose();
    return false;
  }
  ReportEndOfInput(name, number);
  object_.FileClose();
  return true;
}

void ConversionRun::ConvertRecord(const std::string &name, long number) {
  if (ReportSkippedStretch(object_, name, err_))
    ++skipped_;
  // Octets of no record inside the record's segments, in the order of the file.
  for (const SkippedStretch &stretch : object_.FileSkippedInRecord()) {
    ReportStretch(stretch, name + ": record " + std::to_string(number), err_);
    ++skipped_;
  }
  // The reader hands out whole record text; what it mended is named here, once.
  if (const std::string mended = object_.FileRecordMended(); !mended.empty())
    Say(name + ": record " + std::to_string(number) + ": warning: " + ShownOctets(mended) + "\n");
  // The object keeps the text itself; record_ is left with room for the next one.
  const bool emptyText = record_.empty();
  object_.MarcRecordInTaking(record_);
  // A load that rejects the text keeps no text, and only a rejected text leaves a message (an
  // empty text is rejected without one); asking for the message spares copying the record back
  // out.
  if (const std::string reason = object_.IsMarcErrorText(); emptyText || !reason.empty()) {
    Reject(name, number, reason.empty() ? "the record text is empty" : reason);
    return;
  }
  // The warnings come before any rejection of the form.
  WarnOfLoadNotes(object_, !marcXml_ && !recordText_, xmlForm_, recordText_ || marcXml_, name,
                  number, err_);
  if (const std::string reason = WriteRecord(); !reason.empty()) {
    Reject(name, number, reason);
    return;
  }
  if (writer_.Failed())
    return;
  ++written_;
  ReportProgress();
}

// Writes the record the object holds in the run's form; "" when it was written, else why the
// form has none of it.
std::string ConversionRun::WriteRecord() {
  // MARCXML reads the store as the displays do.
  if (marcXml_) {
    const std::string element = object_.XmlRecordElement(kMarcXml);
    if (element.empty())
      return "it cannot be written as MARCXML";
    writer_.Write(element);
    return "";
  }
  // MODS and Dublin Core describe bibliographic records, MADS authority records; any other record
  // is named and left out.
  if (collection_ != nullptr) {
    const std::string element = OfTheKindDescribed(*collection_, object_)
                                    ? object_.XmlRecordElement(collection_->code)
                                    : std::string();
    if (element.empty())
      return NoDocumentReason(*collection_, object_);
    WriteElement(*collection_, element, writer_);
    return "";
  }
  // The displays read the store, not record text: a store that could not be written back as
  // record text is still shown.
  if (!recordText_) {
    writer_.Write(textForm_ ? object_.TextFormatted() : object_.TextRaw());
    writer_.Write(kDisplaySeparator);
    return "";
  }
  // A store that no reader would read back as it stands gives no record text at all. The text
  // stands in room the object keeps for the next record.
  const std::string_view text = object_.MarcRecordOutInPlace();
  if (text.empty())
    return "it cannot be written as record text";
  writer_.Write(text);
  return "";
}

void ConversionRun::Reject(const std::string &name, long number, const std::string &reason) {
  ++rejected_;
  Say(name + ": " + RecordFound(object_, number) + " rejected: " + reason + "\n");
}

// Names what the end of the input tells: a stretch passed over before it, a read that failed, a
// record it cuts short, or no record at all.
void ConversionRun::ReportEndOfInput(const std::string &name, long number) {
  if (ReportSkippedStretch(object_, name, err_))
    ++skipped_;
  // The reader drops a record that the end of the file cuts short without a word; the tool
  // counts it with the number it has among the records found. A read that failed is no end.
  if (const int error = object_.FileReadError(); error != 0) {
    Say(name + ": cannot read: " + std::strerror(error) + "\n");
    unreadable_ = true;
  } else if (object_.FileEndedInsideRecord()) {
    Reject(name, number + 1, "the file ends inside the record");
  } else if (number == 0) {
    Say(name + ": no records\n");
    emptyFile_ = true;
  }
}

void ConversionRun::ReportProgress() {
  if (showProgress_ && written_ % 1000 == 0)
    Say("\r" + std::to_string(written_) + " records");
}

int ConversionRun::Finish() {
  writer_.Write(frame_.tail);
  writer_.Finish();
  // The progress count is cleared from the line before anything more is said.
  if (showProgress_ && written_ >= 1000)
    Say("\r");
  if (writer_.Failed()) {
    // A reader that went away (a pipe into head) has all it wanted: nothing to tell.
    if (writer_.Error() != EPIPE)
      Say("vellumcrafter convert: cannot write " + OutputName(options_) + ": " +
          std::strerror(writer_.Error()) + "\n");
    return 1;
  }
  if (rejected_ > 0 || skipped_ > 0) {
    std::string summary = "vellumcrafter convert: " + std::to_string(written_) +
                          " records written, " + std::to_string(rejected_) + " rejected";
    if (skipped_ > 0)
      summary += ", " + std::to_string(skipped_) +
                 (skipped_ == 1 ? " damaged stretch" : " damaged stretches") + " skipped";
    Say(summary + "\n");
  }
  return rejected_ > 0 || skipped_ > 0 || emptyFile_ || unreadable_ ? 1 : 0;
}

} // namespace

void WriteMessage(std::ostream &err, std::string_view message) {
  err.write(message.data(), static_cast<std::streamsize>(message.size()));
  err.flush();
}

int RunConvert(const ConvertOptions &options, ConvertInputs &given, std::ostream &out,
               std::ostream &err, bool showProgress) {
  ConvertInputs::Held &inputs = given.held();
  // The order rules were read before the output was opened; nothing reads them again.
  const OrderFilesHandedOver rules(options.orderFolder, inputs.orderFiles);
  ConversionRun run(options, out, err, showProgress);
  if (const int status = run.ApplySettings(); status != 0)
    return status;
  run.BeginOutput();
  for (std::size_t file = 0; file < options.files.size(); ++file) {
    // The input as OpenInputs looked at it; one it did not look at (none is given) is looked at
    // now.
    platform::InputFile notLookedAt;
    if (file >= inputs.files.size())
      notLookedAt = LookAtInput(options.files[file]);
    platform::InputFile &input = file < inputs.files.size() ? inputs.files[file] : notLookedAt;
    if (!run.ConvertInput(InputName(options.files[file]), input))
      break;
  }
  return run.Finish();
}

} // namespace vellum::cli
