// Fuzz target: a whole run on an arbitrary definition file and quote file,
// in a folder held in memory, with the output checked for what every run
// must give.
//
// The input is split at its first two 0xFF bytes: the definition file
// (EPISODE.DEF, named on the command line as episode.def), then the quote
// file, then the lines typed at the prompt (split at LF). Without a second
// part there are no quote files; without a third the project name typed is
// "fuzz". In the folder, every map, art and sound file that a run asks for
// exists, unless its name starts with N (so "not found" stays reachable);
// a sound file's length follows from its name. Every quote file that a run
// asks for holds the quote part, unless its name starts with N or Q (so
// maps with and without quotes can meet in one run).
//
// What must hold:
// - the exit status is 0 or 1, and the console shows " <<< ERROR >>> "
//   once when it is 1 and never when it is 0 (a run fails at the prompt
//   too, on the tenth answer that is too long or refused);
// - every file created or deleted is the project name followed by one of
//   the seven suffixes, so no generated name carries a path, a drive or a
//   control byte; all share one project name, 1 to 7 bytes, in capitals;
// - a failed run created nothing (no write can fail in this folder); a
//   completed run created the launch, map editor and zip scripts and the
//   INI, the sound resource script exactly when there are sounds, the art
//   editor script exactly when there is art, and kept the reference file
//   exactly when there are sounds, way entries or quote files; the summary
//   names exactly the files that remain and the counts of the definition;
// - every generated file ends in CR LF, and every CR or LF in it is part of
//   a CR LF line end, also when a quoted field of the definition or quote
//   file held line ends (names holding them are refused, texts are written
//   with blanks in their place);
// - the INI gives each map the exits that the reference reading of the
//   [way] section leads to: every EndingA and EndingB names a map of the
//   episode, no map has an EndingA without an EndingB, and a definition
//   without way entries gets today's lines (the next map, none for the
//   last), no Track, cutscene or BloodBathOnly key, and the zip script packs
//   what it packed before;
// - the same run with --keep-case ends alike, shows the same console and
//   writes the same files, which differ from the default run's in letter
//   case alone;
// - --check of the same folder creates and deletes nothing, reports an
//   error exactly when the run failed (when the run got as far as the
//   definition), and writes only lines of the compiler form without control
//   bytes, then at most the note on lower case, then the count line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_forms.h"
#include "diagnostics/episode_check.h"
#include "driver/run_driver.h"
#include "fuzz_check.h"
#include "reference_fields.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/memory_file_system.h"

namespace moldux::fuzzing {
namespace {

constexpr const char* kDefinitionName = "EPISODE.DEF";
const char* const kSuffixes[] = {"#.BAT", "$.BAT", "!.BAT", "!.RSF", "!.INI", "#.TXT", "Z.BAT"};

// A file whose bytes are a given text, or that many zero bytes.
class StandInFile : public InputFile {
 public:
  StandInFile(std::string bytes, std::uint64_t zeros) : bytes_(std::move(bytes)), zeros_(zeros) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::uint64_t length = Length();
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, length - position_));
    for (std::size_t i = 0; i < count; ++i) {
      buffer[i] = position_ + i < bytes_.size() ? bytes_[position_ + i] : '\0';
    }
    position_ += count;
    return count;
  }
  std::uint64_t Length() override { return bytes_.empty() ? zeros_ : bytes_.size(); }

 private:
  std::string bytes_;
  std::uint64_t zeros_;
  std::uint64_t position_ = 0;
};

// The run's folder: the definition file and generated files in memory, and
// stand-ins for the files a definition names (see the top of this file).
class FuzzFolder : public FileSystem {
 public:
  FuzzFolder(const std::string& definition, std::optional<std::string> quotes)
      : quotes_(std::move(quotes)) {
    files_.Add(kDefinitionName, definition);
  }

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    if (files_.Has(name)) return files_.OpenForReading(name);
    const std::string upper = ToUpperAscii(name);
    const std::size_t dot = upper.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : upper.substr(dot);
    const bool present = upper.find_first_of("/\\:") == std::string::npos && upper[0] != 'N';
    if (present && (extension == ".MAP" || extension == ".ART" || extension == ".SMK" ||
                    extension == ".WAV")) {
      return std::make_unique<StandInFile>("stand-in " + upper, 0);
    }
    if (present && extension == ".RAW")
      return std::make_unique<StandInFile>("", SoundLength(upper));
    if (present && extension == ".QUO" && quotes_ && upper[0] != 'Q') {
      ++quote_files_opened_;
      return std::make_unique<StandInFile>(*quotes_, 0);
    }
    throw FileError(FileError::Operation::kOpen, name, "No such file or directory");
  }

  std::unique_ptr<OutputFile> CreateForWriting(const std::string& name) override {
    created_.push_back(name);
    return files_.CreateForWriting(name);
  }

  void Delete(const std::string& name) override {
    deleted_.push_back(name);
    files_.Delete(name);
  }

  // A spread of lengths: empty, short, about a second, far beyond 16 bits of tenths.
  static std::uint64_t SoundLength(const std::string& name) {
    std::uint64_t hash = 1469598103934665603u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    const std::uint64_t lengths[] = {0, 1, 1102, 1103, 22050, 72250000, hash % 100000};
    return lengths[hash % 7];
  }

  testing::MemoryFileSystem files_;
  std::optional<std::string> quotes_;
  std::vector<std::string> created_;
  std::vector<std::string> deleted_;
  int quote_files_opened_ = 0;
};

// The project name of a generated name, or nullopt when it is not one.
std::optional<std::string> ProjectOf(const std::string& name) {
  for (const char* suffix : kSuffixes) {
    const std::size_t length = std::strlen(suffix);
    if (name.size() > length && name.compare(name.size() - length, length, suffix) == 0) {
      return name.substr(0, name.size() - length);
    }
  }
  return std::nullopt;
}

// A project name is 1 to 7 bytes without blanks, control bytes or the
// characters that DOS names or the command interpreters cannot take, and
// never one whose generated names are devices (in capitals here).
bool NamesAFileHere(const std::string& project) {
  if (project.empty() || project.size() > 7) return false;
  for (char c : project) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 32 || byte == 127) return false;
    if (std::string_view("\"*+,./:;<=>?[\\]|&^%").find(c) != std::string_view::npos) return false;
  }
  return project != "CONIN" && project != "CONOUT" && project != "CLOCK";
}

std::size_t Count(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != text.npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// Every CR is followed by an LF and every LF follows a CR; the file ends
// with CR LF.
void CheckLineEnds(const std::string& name, const std::string& bytes) {
  FUZZ_REQUIRE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0,
               name + " does not end in CR LF: " +
                   Shown(bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 40))));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t from = i < 40 ? 0 : i - 40;
    if (bytes[i] == '\r') {
      FUZZ_REQUIRE(i + 1 < bytes.size() && bytes[i + 1] == '\n',
                   name + ": lone CR at " + std::to_string(i) + " after " +
                       Shown(bytes.substr(from, i - from + 2)));
    } else if (bytes[i] == '\n') {
      FUZZ_REQUIRE(i > 0 && bytes[i - 1] == '\r', name + ": lone LF at " + std::to_string(i) +
                                                      " after " +
                                                      Shown(bytes.substr(from, i - from + 1)));
    }
  }
}

std::vector<std::string> SplitInput(std::string_view input) {
  std::vector<std::string> parts;
  for (int i = 0; i < 2; ++i) {
    const std::size_t cut = input.find('\xff');
    if (cut == std::string_view::npos) break;
    parts.emplace_back(input.substr(0, cut));
    input.remove_prefix(cut + 1);
  }
  parts.emplace_back(input);
  return parts;
}

std::vector<std::string> TypedLines(const std::vector<std::string>& parts) {
  if (parts.size() < 3) return {"fuzz"};
  std::vector<std::string> lines;
  std::string_view rest = parts[2];
  for (;;) {
    const std::size_t cut = rest.find('\n');
    lines.emplace_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return lines;
}

// The lines of a generated file, without their CR LF.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

// The whole number after "KEY = " in the INI's print form, or -1.
int NumberAfter(const std::string& line, const std::string& key) {
  if (!line.starts_with(key + " = ")) return -1;
  const std::string rest = line.substr(key.size() + 3);
  FUZZ_REQUIRE(rest.size() >= 3 && rest.front() == ' ' && rest.back() == ' ', Shown(line));
  const std::string digits = rest.substr(1, rest.size() - 2);
  FUZZ_REQUIRE(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos,
               Shown(line));
  return std::stoi(digits);
}

// The exits and track of each map section of the INI, and the episode's keys,
// held against what the reference reading of the definition says.
void CheckRoute(const std::string& ini, const ReferenceDecoded& decoded, bool with_way,
                const std::string& zip_script, const ReferenceDefinition& definition) {
  const int count = static_cast<int>(decoded.maps.size());
  std::vector<std::string> lines = LinesOf(ini);
  int map = 0;  // the map section the lines are in; 0 in the episode block
  std::vector<int> ending_a(static_cast<std::size_t>(count) + 1, -1);
  std::vector<int> ending_b = ending_a, track = ending_a;
  bool in_episode = false;
  int episode_keys = 0;
  for (const std::string& line : lines) {
    if (line == "[EPISODE1]") {
      in_episode = true;
      continue;
    }
    if (line.starts_with("[")) {
      in_episode = false;
      ++map;
      FUZZ_REQUIRE(map <= count, "a map section too many");
      continue;
    }
    if (in_episode && (line.starts_with("CutScene") || line.starts_with("CutWav") ||
                       line.starts_with("BloodBathOnly"))) {
      ++episode_keys;
    }
    if (map == 0) continue;
    const std::size_t at = static_cast<std::size_t>(map);
    for (auto [key, values] :
         {std::pair{"EndingA", &ending_a}, {"EndingB", &ending_b}, {"Track", &track}}) {
      const int value = NumberAfter(line, key);
      if (value < 0) continue;
      FUZZ_REQUIRE((*values)[at] == -1, std::string(key) + " twice in map " + std::to_string(map));
      (*values)[at] = value;
    }
  }
  FUZZ_REQUIRE(map == count, "map sections: " + std::to_string(map));
  for (int i = 1; i <= count; ++i) {
    const ReferenceMap& given = decoded.maps[static_cast<std::size_t>(i) - 1];
    const std::size_t at = static_cast<std::size_t>(i);
    // What the reference reading of the section gives: -1 for no key.
    const int normal = given.exit == -1  ? (i < count ? i + 1 : -1)
                       : given.exit == 0 ? -1
                                         : given.exit;
    const int secret = given.secret > 0 ? given.secret : normal;
    FUZZ_REQUIRE(ending_a[at] == normal, "EndingA of map " + std::to_string(i) + ": " +
                                             std::to_string(ending_a[at]) + ", expected " +
                                             std::to_string(normal));
    FUZZ_REQUIRE(ending_b[at] == secret, "EndingB of map " + std::to_string(i) + ": " +
                                             std::to_string(ending_b[at]) + ", expected " +
                                             std::to_string(secret));
    for (int ending : {ending_a[at], ending_b[at]}) {
      FUZZ_REQUIRE(ending == -1 || (ending >= 1 && ending <= count),
                   "an exit to map " + std::to_string(ending) + " of " + std::to_string(count));
    }
    FUZZ_REQUIRE(ending_a[at] == -1 || ending_b[at] != -1,
                 "map " + std::to_string(i) + " has EndingA without EndingB");
    FUZZ_REQUIRE(track[at] == (given.track == 0 ? -1 : given.track),
                 "track of map " + std::to_string(i));
  }
  // Two keys and two files per cutscene.
  const int cutscene_files =
      (decoded.opening_video.empty() ? 0 : 2) + (decoded.closing_video.empty() ? 0 : 2);
  FUZZ_REQUIRE(episode_keys == cutscene_files + (decoded.bloodbath_only ? 1 : 0),
               "episode keys: " + std::to_string(episode_keys));
  const std::size_t packed = Count(zip_script, "PKZIP ");
  const std::size_t packed_before =
      3 + definition.sounds.size() + definition.art.size() + definition.maps.size();
  FUZZ_REQUIRE(packed == packed_before + static_cast<std::size_t>(cutscene_files),
               "zip script packs " + std::to_string(packed));
  if (!with_way) FUZZ_REQUIRE(episode_keys == 0 && packed == packed_before, "");
}

void CheckCompletedRun(const FuzzFolder& folder, const std::string& project,
                       const std::string& console, const std::vector<ReferenceField>& fields) {
  ReferenceDefinition definition;
  const DefinitionOutcome outcome = ReferenceReadDefinition(fields, definition);
  FUZZ_REQUIRE(outcome.kind == DefinitionOutcome::Kind::kAccepted, "a refused definition ran");
  const bool with_sounds = !definition.sounds.empty();
  const bool with_art = !definition.art.empty();
  ReferenceDecoded decoded;
  FUZZ_REQUIRE(ReferenceDecodeEntries(definition, decoded).accepted, "a refused definition ran");
  const auto quoted_maps = static_cast<int>(
      std::count_if(decoded.maps.begin(), decoded.maps.end(),
                    [](const ReferenceMap& map) { return map.file_name.rfind('Q', 0) != 0; }));
  FUZZ_REQUIRE(folder.quote_files_opened_ == (folder.quotes_ ? quoted_maps : 0),
               "quote files opened: " + std::to_string(folder.quote_files_opened_));
  const bool with_quotes = folder.quote_files_opened_ > 0;

  const std::set<std::string> created(folder.created_.begin(), folder.created_.end());
  const bool expected[] = {true, true, with_art, with_sounds, true, true, true};
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string name = project + kSuffixes[i];
    FUZZ_REQUIRE(created.count(name) == (expected[i] ? 1u : 0u), name + " created or not");
  }
  const std::string reference_name = project + "#.TXT";
  FUZZ_REQUIRE(
      folder.files_.Has(reference_name) == (with_sounds || with_quotes || !definition.way.empty()),
      reference_name + " kept or not");
  CheckRoute(folder.files_.Read(project + "!.INI"), decoded, !definition.way.empty(),
             folder.files_.Read(project + "Z.BAT"), definition);

  for (const std::string& name : created) {
    if (!folder.files_.Has(name)) continue;
    CheckLineEnds(name, folder.files_.Read(name));
  }

  // The summary: the counts, and the names of exactly the files that remain.
  const std::size_t summary = console.rfind("  Files processed:");
  FUZZ_REQUIRE(summary != std::string::npos, "no summary");
  const std::string shown = console.substr(summary);
  for (const auto& [label, count] :
       {std::pair{"        Art:", definition.art.size()},
        {"       Maps:", definition.maps.size()},
        {"     Quotes:", static_cast<std::size_t>(folder.quote_files_opened_)},
        {"     Sounds:", definition.sounds.size()}}) {
    const std::string line = std::string(label) + " " + std::to_string(count) + " ";
    FUZZ_REQUIRE(shown.find(line) != std::string::npos, "summary lacks " + Shown(line));
  }
  if (project.find('.') == std::string::npos) {
    for (const char* suffix : kSuffixes) {
      const std::string name = project + suffix;
      FUZZ_REQUIRE((shown.find("     " + name) != std::string::npos) == folder.files_.Has(name),
                   "summary and folder differ on " + name);
    }
  }
}

// --check of the folder: see the top of this file. `run_status` is the exit
// status of the run on the same folder; `run_compiled` says whether the run
// read the definition (it had a project name).
void CheckTheCheck(const std::string& definition, const std::optional<std::string>& quotes,
                   int run_status, bool run_compiled) {
  FuzzFolder folder(definition, quotes);
  testing::FakeConsole console;
  testing::FakeClock clock;
  const int status = RunMoldux({"--check", "episode.def"}, console, folder, clock);
  FUZZ_REQUIRE(status == 0 || status == 1, "--check: exit status " + std::to_string(status));
  FUZZ_REQUIRE(folder.created_.empty(), "--check created " + Shown(folder.created_[0]));
  FUZZ_REQUIRE(folder.deleted_.empty(), "--check deleted " + Shown(folder.deleted_[0]));
  FUZZ_REQUIRE(console.Reads() == 0, "--check asked for a line");
  if (run_compiled) {
    FUZZ_REQUIRE(status == run_status, "--check: exit status " + std::to_string(status) +
                                           ", the run's " + std::to_string(run_status));
  }
  const std::string& report = console.Written();
  FUZZ_REQUIRE(!report.empty() && report.back() == '\n', "--check: " + Shown(report));
  std::size_t start = 0;
  while (start < report.size()) {
    const std::size_t end = report.find('\n', start);
    const std::string line = report.substr(start, end - start);
    start = end + 1;
    for (char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      FUZZ_REQUIRE(byte >= 32 && byte != 127, "--check: a control byte in " + Shown(line));
    }
    if (start == report.size()) {
      FUZZ_REQUIRE(line.starts_with("moldux: ") && line.find(" error") != std::string::npos,
                   "--check: last line " + Shown(line));
    } else if (line.starts_with("moldux: note: ")) {
      FUZZ_REQUIRE(report.find('\n', start) == report.size() - 1,
                   "--check: a note not right before the count line");
    } else {
      FUZZ_REQUIRE(line.find(": error: ") != std::string::npos ||
                       line.find(": warning: ") != std::string::npos,
                   "--check: " + Shown(line));
    }
  }
}

}  // namespace
}  // namespace moldux::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace moldux;
  using namespace moldux::fuzzing;
  const std::vector<std::string> parts =
      SplitInput(std::string_view(reinterpret_cast<const char*>(data), size));
  std::optional<std::string> quotes;
  if (parts.size() >= 2) quotes = parts[1];
  const std::vector<std::string> typed = TypedLines(parts);

  FuzzFolder folder(parts[0], quotes);
  testing::FakeConsole console(typed);
  testing::FakeClock clock;
  const int status = RunMoldux({"episode.def"}, console, folder, clock);

  FuzzFolder kept_folder(parts[0], quotes);
  testing::FakeConsole kept_console(typed);
  const int kept_status =
      RunMoldux({"--keep-case", "episode.def"}, kept_console, kept_folder, clock);
  FUZZ_REQUIRE(kept_status == status, "--keep-case: exit status " + std::to_string(kept_status));
  FUZZ_REQUIRE(kept_console.Written() == console.Written(), "--keep-case: another console");
  FUZZ_REQUIRE(kept_folder.files_.Names() == folder.files_.Names(), "--keep-case: other files");
  for (const std::string& name : folder.files_.Names()) {
    FUZZ_REQUIRE(
        ToLowerAscii(kept_folder.files_.Read(name)) == ToLowerAscii(folder.files_.Read(name)),
        "--keep-case: " + name + " differs in more than letter case");
  }

  FUZZ_REQUIRE(status == 0 || status == 1, "exit status " + std::to_string(status));
  const bool typed_error_text = std::any_of(
      typed.begin(), typed.end(),
      [](const std::string& line) { return line.find("<<< ERROR >>>") != std::string::npos; });
  if (!typed_error_text) {
    const std::size_t errors = Count(console.Written(), " <<< ERROR >>> ");
    FUZZ_REQUIRE(errors == (status == 1 ? 1u : 0u),
                 std::to_string(errors) + " error lines, exit status " + std::to_string(status));
  }

  std::optional<std::string> project;
  for (const std::string& name : folder.created_) {
    const std::optional<std::string> of = ProjectOf(name);
    FUZZ_REQUIRE(of && NamesAFileHere(*of), "created " + Shown(name));
    FUZZ_REQUIRE(!project || *of == *project,
                 "created " + Shown(name) + " beside " + Shown(*project));
    FUZZ_REQUIRE(ToUpperAscii(*of) == *of, "created " + Shown(name));
    project = of;
  }
  for (const std::string& name : folder.deleted_) {
    const std::optional<std::string> of = ProjectOf(name);
    FUZZ_REQUIRE(of && NamesAFileHere(*of) && name.size() >= 5 &&
                     name.compare(name.size() - 5, 5, "#.TXT") == 0,
                 "deleted " + Shown(name));
  }
  FUZZ_REQUIRE(folder.files_.Read(kDefinitionName) == parts[0], "the definition file changed");

  // The run read the definition when it showed its compiling line; a run that
  // ended at the prompt (no usable answer) judged nothing the check could
  // agree with. An echoed answer follows the prompt on its line, so it cannot
  // make that line.
  const bool compiled = console.Written().find("\n  Compiling...\n") != std::string::npos;
  CheckTheCheck(parts[0], quotes, status, compiled);
  if (status == 1) {
    FUZZ_REQUIRE(folder.created_.empty(), "a failed run created " + Shown(folder.created_[0]));
    return 0;
  }
  if (!project) return 0;  // the usage screen or an empty project name
  CheckCompletedRun(folder, *project, console.Written(), ReferenceFields(parts[0]));
  return 0;
}
