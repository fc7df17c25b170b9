// Every change that the reading of a definition or quote file makes to the
// author's text, each shown by the smallest file that holds it: the check's
// finding (file, line, kind and the words that matter), what the run then
// writes or the error it stops with, so that each finding is seen to name a
// real change, and the file written as the finding advises, which the check
// passes and the run writes as meant.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diagnostics/episode_check.h"
#include "support/memory_file_system.h"
#include "support/run_once.h"

namespace moldux {
namespace {

using testing::ErrorMessage;
using testing::MemoryFileSystem;
using testing::RunOutcome;

// The length 9 is given because the text holds a zero byte: built from the pointer alone, the
// string would end after its first four bytes.
const std::string kMap("BLM\x1A\x00\x07map", 9);
// Sixteen bytes: four 32-bit numbers, each with its lowest byte first, so 256 comes out as 00 01
// 00 00. The shifts give this order whatever the host's own is, and the lambda is called on the
// spot so that the finished string can be const.
const std::string kArt = [] {
  std::string header;
  for (int value : {1, 256, 0, 255}) {
    for (int i = 0; i < 4; ++i) header += static_cast<char>((value >> (8 * i)) & 0xff);
  }
  return header;
}();

// The definition a quote-file case runs with. It names only e1m1, which E1M1.QUO goes with.
// Definition cases use it too, as the corrected file or with text put in front of it.
const char* const kDefinition = "[epi]\r\nt\r\n[map]\r\ne1m1 \"a\"\r\n[end]\r\n";
const char* const kIni = "ABC!.INI";

// One finding as a case expects it. The definition is shown as "ep.def", the name Findings()
// passes for display, and the quote file under its own name in capitals.
struct Expected {
  const char* file;  // as the finding shows it
  int line;
  // In the tables below an error goes with a run that stops, and warnings alone with a run that
  // ends with status 0 and writes its files. RunTable does not enforce the pairing, so a new case
  // has to state both sides itself.
  Severity severity;
  // Each must occur somewhere in the message, in no set order, so a finding may be reworded around
  // them.
  std::vector<std::string> words;
};

// One row of the tables. The rows are brace lists without field names, so the values go in by
// position: a field moved here shifts the values in each row, and where the types agree, as with
// the neighbours `writes` and `lacks`, the compiler says nothing.
struct Change {
  const char* what;
  const char* file;  // EP.DEF or E1M1.QUO; the other is the plain one
  std::string content;
  // Notes are left out, since Findings() drops them. An empty list is a test too: the check has to
  // stay silent, as for a byte-order mark before a comment, which changes nothing in what is
  // written.
  std::vector<Expected> findings;  // every error and warning of the check, in order
  // The run: its error line holds `run_error`, or (without one) each written
  // file holds each of its texts in `writes` and none of `lacks`.
  std::string run_error;
  // A list of pairs and not a map, so one file can be named more than once. The \r\n at both ends
  // of a text ties it to a whole line: "\r\nTitle = t\r\n" is not found in "Title = the pier",
  // which a bare "Title = t" would match.
  std::vector<std::pair<const char*, std::string>> writes;
  // Shows that the lost text is gone and not merely moved to another line. Ignored when
  // `run_error` is set, as `writes` is.
  std::vector<std::pair<const char*, std::string>> lacks;
  std::string fixed;  // the file as the finding advises; empty when there is none
  std::vector<std::pair<const char*, std::string>> fixed_writes;
};

constexpr Severity kWarning = Severity::kWarning;
constexpr Severity kError = Severity::kError;

// Builds the folder a case is checked and run in. `content` is a parameter of its own, and not
// taken from the change, because RunTable calls this twice: with the text that goes wrong and with
// the corrected one.
void AddFolder(MemoryFileSystem& files, const Change& change, const std::string& content) {
  files.Add("EP.DEF", kDefinition);
  // Three maps, as many as a definition in the tables names. There is no file called just .MAP,
  // which is what makes an entry with an empty map name stop the run.
  for (const char* name : {"E1M1.MAP", "E1M2.MAP", "E1M3.MAP"}) files.Add(name, kMap);
  // MYART and YART differ by the first letter only. An entry written 000myart loses its m as the
  // separator and asks for YART.ART; since that file is there, the run goes on with the wrong art
  // instead of stopping at a missing file. HOWL.RAW and OWL.RAW do the same for sounds.
  for (const char* name : {"MYART.ART", "YART.ART", "TILES000.ART"}) files.Add(name, kArt);
  for (const char* name : {"HOWL.RAW", "OWL.RAW"}) files.Add(name, "\x80\x90");
  // Last, because for a definition case this name is EP.DEF again and the case's text has to take
  // the place of the plain one added above. For a quote-file case it adds E1M1.QUO beside the
  // plain definition.
  files.Add(change.file, content);
}

// Checks EP.DEF in the folder and keeps errors and warnings. The first name is the file to read,
// the second the one findings show. Notes go because the one on the letter case would come with
// rows whose title or message holds a capital, such as "Night, Gallows Hill", and upset the count
// of findings.
std::vector<Finding> Findings(MemoryFileSystem& files) {
  std::vector<Finding> found;
  for (Finding& finding : CheckEpisode("EP.DEF", "ep.def", files)) {
    if (finding.severity != Severity::kNote) found.push_back(std::move(finding));
  }
  return found;
}

// Joins the findings as the report prints them. No findings give an empty string, so a comparison
// with "" both demands silence and prints what was found when it fails.
std::string Shown(const std::vector<Finding>& findings) {
  std::string shown;
  for (const Finding& finding : findings) shown += FormatFinding(finding);
  return shown;
}

// Looks for texts in the files a finished run left in `files`, so `outcome` must come from a run
// on that same file system. The search is for plain substrings and is case-sensitive: titles and
// messages are expected in lower case, as the run writes them by default, and map names in
// capitals.
void CheckWrites(MemoryFileSystem& files, const RunOutcome& outcome,
                 const std::vector<std::pair<const char*, std::string>>& writes,
                 const std::vector<std::pair<const char*, std::string>>& lacks,
                 const std::string& what) {
  // A run that failed has no output worth searching. ASSERT_EQ leaves this function only, so the
  // caller goes on with its next row.
  ASSERT_EQ(outcome.status, 0) << what << ": " << ErrorMessage(outcome);
  for (const auto& [file, text] : writes) {
    EXPECT_NE(files.Read(file).find(text), std::string::npos)
        << what << ": " << file << " lacks " << text << "\n"
        << files.Read(file);
  }
  for (const auto& [file, text] : lacks) {
    EXPECT_EQ(files.Read(file).find(text), std::string::npos)
        << what << ": " << file << " holds " << text;
  }
}

// Takes each row through the same steps: check the folder, compare the findings, run on the same
// folder, compare the output or the error, then check and run again with the corrected file in a
// new folder. The check comes before the run so that it sees only the author's files, none that
// the run has written.
void RunTable(const std::vector<Change>& changes,
              const std::vector<std::string>& extra_files = {}) {
  for (const Change& change : changes) {
    MemoryFileSystem files;
    AddFolder(files, change, change.content);
    // Only the first folder gets these; the corrected file is tried without them.
    for (const std::string& name : extra_files) files.Add(name, kMap);
    const std::vector<Finding> findings = Findings(files);
    // ASSERT, since the loop below indexes both lists by `i`. It returns from RunTable, so a wrong
    // count also ends the rows after this one; the message shows the findings that did come.
    ASSERT_EQ(findings.size(), change.findings.size()) << change.what << "\n" << Shown(findings);
    for (std::size_t i = 0; i < findings.size(); ++i) {
      const Expected& expected = change.findings[i];
      EXPECT_EQ(findings[i].file, expected.file) << change.what;
      EXPECT_EQ(findings[i].line, static_cast<std::uint64_t>(expected.line)) << change.what;
      EXPECT_EQ(findings[i].severity, expected.severity) << change.what;
      for (const std::string& word : expected.words) {
        EXPECT_NE(findings[i].message.find(word), std::string::npos)
            << change.what << ": no " << word << " in\n"
            << findings[i].message;
      }
    }
    // The run gets the text the check has just judged, which ties the finding to a change that can
    // be seen in the output.
    const RunOutcome outcome = testing::RunOnce(files);
    // An expected error text picks the branch. With one, status 1 and that text are asked for, and
    // `writes` and `lacks` are not looked at. The leading blank in texts such as " No maps
    // defined!" is part of the line that is searched.
    if (!change.run_error.empty()) {
      EXPECT_EQ(outcome.status, 1) << change.what;
      EXPECT_NE(ErrorMessage(outcome).find(change.run_error), std::string::npos)
          << change.what << ": " << ErrorMessage(outcome);
    } else {
      CheckWrites(files, outcome, change.writes, change.lacks, change.what);
    }
    if (change.fixed.empty()) continue;
    // A new file system, because the first one now holds the files of the first run; a text found
    // there could be a leftover and not the work of the corrected file.
    MemoryFileSystem mended;
    AddFolder(mended, change, change.fixed);
    EXPECT_EQ(Shown(Findings(mended)), "") << change.what << ": the fixed file";
    // The run is an argument and so is finished before CheckWrites begins to read; `mended` is
    // passed by reference and holds the written files by then. std::string is needed around
    // `what`, as two C strings cannot be added.
    CheckWrites(mended, testing::RunOnce(mended), change.fixed_writes, {},
                std::string(change.what) + ", fixed");
  }
}

std::string Def(const std::string& epi, const std::string& maps, const std::string& rest = "") {
  return "[epi]\r\n" + epi + "[map]\r\n" + maps + rest + "[end]\r\n";
}

// How a definition falls into fields. A comma or a line end closes a field, unless the field
// starts with a double quote, and each field of [epi] replaces the title before it. So Night,
// Gallows Hill without quotes gives two fields, and the second is written. A closing quote ends
// the field as well, which makes the words after "The Pier" a title of their own. A TAB before the
// quote takes away its hold over commas. A comma inside a comment ends the comment, so what
// follows can be a title, a map entry or a tag.
TEST(SilentChangeTest, FieldsAndSectionsOfTheDefinition) {
  RunTable({
      {"a comma in the title: the last field of [epi] is the title",
       "EP.DEF",
       Def("Night, Gallows Hill\r\n", "e1m1 \"a\"\r\n"),
       {{"ep.def",
         2,
         kWarning,
         {"\"Night\"", "\"Gallows Hill\" on line 2 replaces it",
          "write a title that holds a comma in double quotes"}}},
       "",
       {{kIni, "\r\nTitle = gallows hill\r\n"}},
       {{kIni, "night"}},
       Def("\"Night, Gallows Hill\"\r\n", "e1m1 \"a\"\r\n"),
       {{kIni, "\r\nTitle = night, gallows hill\r\n"}}},
      {"a second [epi] section",
       "EP.DEF",
       Def("Old Title\r\n", "e1m1 \"a\"\r\n", "[epi]\r\nNew Title\r\n"),
       {{"ep.def", 2, kWarning, {"\"Old Title\"", "line 6", "keep one title"}}},
       "",
       {{kIni, "\r\nTitle = new title\r\n"}},
       {{kIni, "old"}},
       Def("New Title\r\n", "e1m1 \"a\"\r\n"),
       {{kIni, "\r\nTitle = new title\r\n"}}},
      {"the text after a closing quote replaces the title",
       "EP.DEF",
       Def("\"The Pier\" at night\r\n", "e1m1 \"a\"\r\n"),
       {{"ep.def", 2, kWarning, {"\"The Pier\"", "after a closing quote is a field of its own"}}},
       "",
       {{kIni, "\r\nTitle = at night\r\n"}},
       {},
       Def("\"The Pier at night\"\r\n", "e1m1 \"a\"\r\n"),
       {{kIni, "\r\nTitle = the pier at night\r\n"}}},
      {"a TAB and a double quote: the text after the second quote is dropped",
       "EP.DEF",
       Def("\t\"The Pier\" at night\r\n", "e1m1 \"a\"\r\n"),
       {{"ep.def", 2, kWarning, {"episode title", "TAB and a double quote", "dropped"}}},
       "",
       {{kIni, "\r\nTitle = the pier\r\n"}},
       {{kIni, "night"}},
       Def("\"The Pier\" \r\n", "e1m1 \"a\"\r\n"),
       {{kIni, "\r\nTitle = the pier\r\n"}}},
      {"a quoted title that takes in the [map] tag",
       "EP.DEF",
       Def("\"The\r\n[map] Pier\"\r\n", "e1m1 \"a\"\r\n"),
       {{"ep.def", 2, kWarning, {"takes in \"[map]\"", "closing quote missing"}}},
       "",
       {{kIni, "\r\nTitle = the  [map] pier\r\n"}},
       {},
       "",
       {}},
      {"a quoted title without its closing quote takes in the [map] tag",
       "EP.DEF",
       "[epi]\r\n\"The Pier\r\n[map]\r\ne1m1 \"a\"\r\ne1m2 \"b\"\r\n[end]\r\n",
       {{"ep.def",
         2,
         kWarning,
         {"is not the episode title", "takes in \"[map]\"", "closing quote missing"}},
        {"ep.def", 4, kWarning, {"is not the episode title"}},
        {"ep.def", 6, kError, {"no maps defined"}}},
       " No maps defined!",
       {},
       {},
       "[epi]\r\n\"The Pier\"\r\n[map]\r\ne1m1 \"a\"\r\ne1m2 \"b\"\r\n[end]\r\n",
       {{kIni, "\r\nMap2 = E1M2\r\n"}}},
      {"a TAB before the quoted title: the comma splits it",
       "EP.DEF",
       Def("\t\"Night, Gallows Hill\"\r\n", "e1m1 \"a\"\r\n"),
       {{"ep.def", 2, kWarning, {"\"Night\" is not the episode title", "drop the TAB"}}},
       "",
       {{kIni, "\r\nTitle = gallows hill\"\r\n"}},
       {},
       Def("\"Night, Gallows Hill\"\r\n", "e1m1 \"a\"\r\n"),
       {{kIni, "\r\nTitle = night, gallows hill\r\n"}}},
      {"a comma inside a comment in [epi]: the text after it is the title",
       "EP.DEF",
       Def("; the title, as shown\r\n", "e1m1 \"a\"\r\n"),
       {{"ep.def", 2, kWarning, {"\"as shown\" is the episode title", "comma inside a comment"}}},
       "",
       {{kIni, "\r\nTitle = as shown\r\n"}},
       {},
       Def("; the title as shown\r\nT\r\n", "e1m1 \"a\"\r\n"),
       {{kIni, "\r\nTitle = t\r\n"}}},
      {"a comma inside a comment in [map]: a map entry without a title",
       "EP.DEF",
       Def("t\r\n", "; first map, the chapel\r\ne1m1 \"a\"\r\n"),
       {{"ep.def", 4, kError, {"no title", "a comma inside a comment ends the comment"}}},
       " MAP title (entry 1 under MAP section)",
       {},
       {},
       Def("t\r\n", "; first map: the chapel\r\ne1m1 \"a\"\r\n"),
       {{kIni, "\r\nMap1 = E1M1\r\n"}}},
      {"a comma inside a comment in [map]: a map entry more",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\n; later, e1m2 \"b\"\r\n"),
       {{"ep.def", 5, kWarning, {"is read as map entry 2", "comma inside a comment"}}},
       "",
       {{kIni, "\r\nMap2 = E1M2\r\n"}},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\n; later e1m2 \"b\"\r\n"),
       {{kIni, "\r\nMap1 = E1M1\r\n"}}},
      {"a comma inside a comment: the text after it is a tag",
       "EP.DEF",
       "[map]\r\ne1m1 \"a\"\r\n; then, [epi]\r\ne1m2 \"b\"\r\n[end]\r\n",
       {{"ep.def", 3, kWarning, {"\"[epi]\" after it is read as a tag", "without commas"}}},
       "",
       {{kIni, "\r\nTitle = e1m2 \"b\"\r\n"}},
       {{kIni, "E1M2"}},
       "[epi]\r\nt\r\n[map]\r\ne1m1 \"a\"\r\n; then [epi]\r\ne1m2 \"b\"\r\n[end]\r\n",
       {{kIni, "\r\nMap2 = E1M2\r\n"}}},
      {"a comma inside a comment: the text after it ends the definition",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\n; done, [end] comes later\r\ne1m2 \"b\"\r\n"),
       {{"ep.def", 5, kWarning, {"\"[end]\" after it ends the definition here"}}},
       "",
       {{kIni, "\r\nMap1 = E1M1\r\n"}},
       {{kIni, "E1M2"}},
       Def("t\r\n", "e1m1 \"a\"\r\n; done [end] comes later\r\ne1m2 \"b\"\r\n"),
       {{kIni, "\r\nMap2 = E1M2\r\n"}}},
      {"text after a tag in its field",
       "EP.DEF",
       Def("t\r\n", "", "[map] e1m1 \"a\"\r\ne1m2 \"b\"\r\n"),
       {{"ep.def", 4, kWarning, {"the text after [map]", "\"e1m1 \"a\"\"", "dropped"}}},
       "",
       {{kIni, "\r\nMap1 = E1M2\r\n"}},
       {{kIni, "E1M1"}},
       Def("t\r\n", "", "[map]\r\ne1m1 \"a\"\r\ne1m2 \"b\"\r\n"),
       {{kIni, "\r\nMap1 = E1M1\r\n"}}},
      {"text before the first tag",
       "EP.DEF",
       "My first episode\r\n" + std::string(kDefinition),
       {{"ep.def", 1, kWarning, {"\"My first episode\"", "before the first tag", "passed over"}}},
       "",
       {},
       {{kIni, "first episode"}},
       "; My first episode\r\n" + std::string(kDefinition),
       {{kIni, "\r\nMap1 = E1M1\r\n"}}},
      {"a byte-order mark before the first tag",
       "EP.DEF",
       "\xEF\xBB\xBF" + std::string(kDefinition),
       {{"ep.def", 1, kWarning, {"\"[epi]\" is passed over", "byte-order mark"}},
        {"ep.def", 1, kWarning, {"no title"}},
        {"ep.def", 2, kWarning, {"\"t\" comes before the first tag"}}},
       "",
       {{kIni, "\r\nTitle = \r\n"}},
       {},
       std::string(kDefinition),
       {{kIni, "\r\nTitle = t\r\n"}}},
      {"a byte-order mark before a comment changes nothing",
       "EP.DEF",
       "\xEF\xBB\xBF; My first episode, for a try\r\n" + std::string(kDefinition),
       {},
       "",
       {{kIni, "\r\nTitle = t\r\n"}},
       {},
       "",
       {}},
      {"a byte-order mark before an empty line changes nothing",
       "EP.DEF",
       "\xEF\xBB\xBF\r\n" + std::string(kDefinition),
       {},
       "",
       {{kIni, "\r\nTitle = t\r\n"}},
       {},
       "",
       {}},
      {"a quoted art entry without its closing quote",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\n", "[art]\r\n\"000 myart\r\n"),
       {{"ep.def", 6, kError, {"without its [end] mark", "has no closing one"}}},
       " Definition file ends without its [END] mark.",
       {},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\n", "[art]\r\n\"000 myart\"\r\n"),
       {{"ABC#.BAT", "MYART.ART"}}},
  });
}

// How one map entry is cut up. The file name reaches to the first blank, and a TAB is not a blank.
// With a TAB before "Into the Crypt" the first blank comes after Into, which makes a name of 4 + 1
// + 5 = 10 characters, too long. With a TAB before "a" there is no blank, so the name is empty and
// .MAP is looked for. With a song after that title the name has 8 characters and fails on the
// control character instead.
TEST(SilentChangeTest, EntriesOfTheDefinition) {
  // Art and sound entries start with a number, and the one character after it is dropped as the
  // separator, even when it is a letter. The field of a map entry does not start with a quote, so
  // the quotes around its title do not protect a comma: "Night, Day" is cut after Night with no
  // closing quote left. What stands after the title is the song, even a comment or a TAB. In the
  // first way row, the 1 of EndingB is the number of E1M1, the first map.
  RunTable({
      {"text between the map file name and the title",
       "EP.DEF",
       Def("t\r\n", "e1m1 first \"a\"\r\n"),
       {{"ep.def", 4, kWarning, {"\"first\" between the map file name and the title is dropped"}}},
       "",
       {{kIni, "\r\nTitle = a\r\n"}},
       {{kIni, "first"}},
       Def("t\r\n", "e1m1 \"first a\"\r\n"),
       {{kIni, "\r\nTitle = first a\r\n"}}},
      {"a song with a blank",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\" my song\r\n"),
       {{"ep.def", 4, kWarning, {"song \"my song\" holds a blank", "Song = my song"}}},
       "",
       {{kIni, "\r\nSong = my song\r\n"}},
       {},
       Def("t\r\n", "e1m1 \"a\" mysong\r\n"),
       {{kIni, "\r\nSong = mysong\r\n"}}},
      {"a comment after the title is the song",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\" ;boss\r\n"),
       {{"ep.def", 4, kWarning, {"song \";boss\" starts with \";\"", "Song = ;boss", "own"}}},
       "",
       {{kIni, "\r\nSong = ;boss\r\n"}},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\n;boss\r\n"),
       {{kIni, "\r\n[E1M1]\r\nTitle = a\r\n\r\n"}}},
      {"a comment after the title is a song too long",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\" ; the boss\r\n"),
       {{"ep.def", 4, kError, {"10 characters long", "line of its own"}}},
       " MIDI filename too long (entry 1 under MID section)",
       {},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\n; the boss\r\n"),
       {{kIni, "\r\n[E1M1]\r\nTitle = a\r\n\r\n"}}},
      {"a TAB after the title is a song",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\t\r\n"),
       {{"ep.def", 4, kWarning, {"holds a TAB"}}},
       "",
       {{kIni, "\r\nSong = \t\r\n"}},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\n"),
       {{kIni, "\r\nTitle = a\r\n"}}},
      {"a map listed twice",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\ne1m2 \"b\"\r\ne1m1 \"c\"\r\n"),
       {{"ep.def",
         6,
         kWarning,
         {"map 3 names E1M1, as map 1 on line 4 does", "shows the title \"c\" of map 3",
          "has no exit: the episode ends after it"}}},
       "",
       {{kIni, "\r\nMap3 = E1M1\r\n"}, {kIni, "[E1M1]\r\nTitle = c\r\n"}},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\ne1m2 \"b\"\r\ne1m3 \"c\"\r\n"),
       {{kIni, "\r\nMap3 = E1M3\r\n"}}},
      {"a title with a comma",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"Night, Day\"\r\n"),
       {{"ep.def", 4, kError, {"no title", "ends it inside the title", "cannot hold a comma"}}},
       " MAP title (entry 1 under MAP section)",
       {},
       {},
       Def("t\r\n", "e1m1 \"Night and Day\"\r\n"),
       {{kIni, "\r\nTitle = night and day\r\n"}}},
      {"a map file name with its extension",
       "EP.DEF",
       Def("t\r\n", "e1m1.map \"a\"\r\n"),
       {{"ep.def", 4, kError, {"\"E1M1.MAP\" holds \".\"", "without its extension"}}},
       " Filename incorrect (entry 1 under MAP section)",
       {},
       {},
       std::string(kDefinition),
       {{kIni, "\r\nMap1 = E1M1\r\n"}}},
      {"a sound file name with its extension",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\n", "[snd]\r\n12000 howl.raw\r\n"),
       {{"ep.def",
         6,
         kError,
         {"\"HOWL.RAW\" holds \".\"", "without its extension (MOLDUX adds .RAW)"}}},
       " Filename incorrect (entry 1 under SND section)",
       {},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\n", "[snd]\r\n12000 howl\r\n"),
       {{"ABC!.RSF", "HOWL"}}},
      {"an art file name with its extension",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\n", "[art]\r\n000 myart.art\r\n"),
       {{"ep.def", 6, kError, {"13 characters long", "without its extension (MOLDUX adds .ART)"}}},
       " ART filename too long (entry 1 under ART section)",
       {},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\n", "[art]\r\n000 myart\r\n"),
       {{"ABC#.BAT", "MYART.ART"}}},
      {"a TAB between the map file name and a long title",
       "EP.DEF",
       Def("t\r\n", "e1m1\t\"Into the Crypt\"\r\n"),
       {{"ep.def", 4, kError, {"is 10 characters long", "a blank must stand between"}}},
       " Filename incorrect (entry 1 under MAP section)",
       {},
       {},
       Def("t\r\n", "e1m1 \"Into the Crypt\"\r\n"),
       {{kIni, "\r\nTitle = into the crypt\r\n"}}},
      {"a TAB between the map file name and a short title",
       "EP.DEF",
       Def("t\r\n", "e1m1\t\"a\"\r\n"),
       {{"ep.def",
         4,
         kError,
         {".MAP not found", "\"e1m1\" before its title is dropped", "a blank must stand between"}}},
       " .MAP not found.",
       {},
       {},
       std::string(kDefinition),
       {{kIni, "\r\nMap1 = E1M1\r\n"}}},
      {"a TAB between the map file name and a title with a song",
       "EP.DEF",
       Def("t\r\n", "e1m1\t\"a\" song\r\n"),
       {{"ep.def", 4, kError, {"holds a control character", "a blank must stand between"}}},
       " Filename incorrect (entry 1 under MAP section)",
       {},
       {},
       Def("t\r\n", "e1m1 \"a\" song\r\n"),
       {{kIni, "\r\nSong = song\r\n"}}},
      {"no blank between the map file name and the title",
       "EP.DEF",
       Def("t\r\n", "e1m1\"a\"\r\n"),
       {{"ep.def", 4, kError, {".MAP not found", "a blank must stand between"}}},
       " .MAP not found.",
       {},
       {},
       std::string(kDefinition),
       {{kIni, "\r\nMap1 = E1M1\r\n"}}},
      {"the art separator was the art file name's first letter",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\n", "[art]\r\n000myart\r\n"),
       {{"ep.def", 6, kWarning, {"\"m\", is its separator and is dropped", "YART.ART"}}},
       "",
       {{"ABC#.BAT", "YART.ART"}},
       {{"ABC#.BAT", "MYART"}},
       Def("t\r\n", "e1m1 \"a\"\r\n", "[art]\r\n000 myart\r\n"),
       {{"ABC#.BAT", "MYART.ART"}}},
      {"the sound separator was the sound file name's first letter",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\n", "[snd]\r\n12000howl\r\n"),
       {{"ep.def", 6, kWarning, {"\"h\", is its separator and is dropped", "OWL.RAW"}}},
       "",
       {{"ABC!.RSF", "\"OWL\""}},
       {{"ABC!.RSF", "HOWL"}},
       Def("t\r\n", "e1m1 \"a\"\r\n", "[snd]\r\n12000 howl\r\n"),
       {{"ABC!.RSF", "\"HOWL\""}}},
      {"a comma inside a comment in [way]: a way entry",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\ne1m2 \"b\"\r\n",
           "[way]\r\n; the secret level, e1m2 secret e1m1\r\n"),
       {{"ep.def", 7, kWarning, {"is read as way entry 1", "comma inside a comment"}}},
       "",
       {{kIni, "[E1M2]\r\nTitle = b\r\nEndingB =  1 \r\n"}},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\ne1m2 \"b\"\r\n",
           "[way]\r\n; the secret level e1m2 secret e1m1\r\n"),
       {{kIni, "\r\nMap2 = E1M2\r\n"}}},
      {"a comma inside a comment in [way]: a way entry the run refuses",
       "EP.DEF",
       Def("t\r\n", "e1m1 \"a\"\r\ne1m2 \"b\"\r\n", "[way]\r\n; map one, exit to two\r\n"),
       {{"ep.def", 7, kError, {"\"to\" is no kind of way entry", "comma inside a comment"}}},
       " Unknown word (entry 1 under WAY section)",
       {},
       {},
       Def("t\r\n", "e1m1 \"a\"\r\ne1m2 \"b\"\r\n", "[way]\r\n; map one exit to two\r\n"),
       {{kIni, "\r\nMap2 = E1M2\r\n"}}},
  });
}

// A map entry without a blank before its title names the file ".MAP": when
// that is there the run goes on with an empty map name.
TEST(SilentChangeTest, AMapWithoutAName) {
  // The entry is the same as in the table above, where the run stopped with .MAP not found. Here
  // the extra file .MAP answers to the empty name, so the finding is a warning, and the run writes
  // Map1 without a value and a section with an empty name, []. The corrected entry is already
  // tried in the table above.
  RunTable(
      {{"no blank between the map file name and the title, .MAP there",
        "EP.DEF",
        Def("t\r\n", "e1m1\"a\"\r\n"),
        {{"ep.def", 4, kWarning, {"its map file name is empty", "a blank must stand between"}}},
        "",
        {{kIni, "\r\nMap1 = \r\n"}, {kIni, "\r\n[]\r\n"}},
        {{kIni, "E1M1"}},
        "",
        {}}},
      {".MAP"});
}

// How a message is cut up. The text starts at the fourth character of the field, whatever the
// first three are: "01 Hello there" loses its number and blank, "1 One digit only." loses the O
// too, and "Hello there" becomes Message0 = lo there. A field under 4 characters is dropped. The
// number is read apart from this and passes over blanks, so "05 50 lives" is read as 550 and
// written as Message55, with the text 50 lives. Findings quote the text in lower case here, while
// those on a definition's titles quote it as written.
TEST(SilentChangeTest, QuoteFiles) {
  // Quotes must open before the number to protect a comma. In 04 "Something stirs, and it is
  // hungry." the comma splits the message, and the second field loses its first three letters and
  // becomes Message0. The author is the first field of 4 characters or more after [aut], and a
  // second [aut] directly behind the first is taken as one. After [quo] an author is read as a
  // message too: Jane Mapper also gives Message0 = e mapper. Text before [quo] is warned about
  // even when it is as short as Hi.
  RunTable({
      {"a message number of one digit",
       "E1M1.QUO",
       "[quo]\r\n1 One digit only.\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"o\" is lost", "Message1 = ne digit only.", "\"01 \""}}},
       "",
       {{kIni, "\r\nMessage1 = ne digit only.\r\n"}},
       {},
       "[quo]\r\n01 One digit only.\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = one digit only.\r\n"}}},
      {"no blank after the number",
       "E1M1.QUO",
       "[quo]\r\n01Hello there\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"h\" is lost", "one blank between the number and the text"}}},
       "",
       {{kIni, "\r\nMessage1 = ello there\r\n"}},
       {},
       "[quo]\r\n01 Hello there\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = hello there\r\n"}}},
      {"digits at the start of the text join the number",
       "E1M1.QUO",
       "[quo]\r\n05 50 lives\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"read as 550, not 5", "join the number"}}},
       "",
       {{kIni, "\r\nMessage55 = 50 lives\r\n"}},
       {},
       "[quo]\r\n05 Fifty lives\r\n[end]\r\n",
       {{kIni, "\r\nMessage5 = fifty lives\r\n"}}},
      {"the double quote after the number",
       "E1M1.QUO",
       "[quo]\r\n04 \"Something stirs, and it is hungry.\"\r\n[end]\r\n",
       {{"E1M1.QUO",
         2,
         kWarning,
         {"Message0 =  it is hungry.", "put the double quote before the number"}}},
       "",
       {{kIni, "\r\nMessage4 = \"something stirs\r\n"},
        {kIni, "\r\nMessage0 =  it is hungry.\"\r\n"}},
       {},
       "[quo]\r\n\"04 Something stirs, and it is hungry.\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage4 = something stirs, and it is hungry.\r\n"}}},
      {"a number of more than three characters",
       "E1M1.QUO",
       "[quo]\r\n&h10 Hi there\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"end of its number in its text", "Message16 = 0 hi there"}}},
       "",
       {{kIni, "\r\nMessage16 = 0 hi there\r\n"}},
       {},
       "[quo]\r\n16 Hi there\r\n[end]\r\n",
       {{kIni, "\r\nMessage16 = hi there\r\n"}}},
      {"a sign before the number and no blank after it",
       "E1M1.QUO",
       "[quo]\r\n+5plus five\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"p\" is lost", "Message5 = lus five", "one blank"}}},
       "",
       {{kIni, "\r\nMessage5 = lus five\r\n"}},
       {},
       "[quo]\r\n+5 plus five\r\n[end]\r\n",
       {{kIni, "\r\nMessage5 = plus five\r\n"}}},
      {"blanks before the number in a quoted message",
       "E1M1.QUO",
       "[quo]\r\n\" 04 text here\"\r\n\" 123 go\"\r\n[end]\r\n",
       {{"E1M1.QUO", 3, kWarning, {"end of its number in its text", "Message12 = 3 go"}}},
       "",
       {{kIni, "\r\nMessage4 =  text here\r\n"}, {kIni, "\r\nMessage12 = 3 go\r\n"}},
       {},
       "",
       {}},
      {"the number 0 and no blank after it",
       "E1M1.QUO",
       "[quo]\r\n0Hello there\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"as Message0", "\"he\" is lost", "Message0 = llo there"}}},
       "",
       {{kIni, "\r\nMessage0 = llo there\r\n"}},
       {},
       "",
       {}},
      {"a TAB before the quoted message: the comma splits it",
       "E1M1.QUO",
       "[quo]\r\n\t\"04 Something, stirs now\"\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"Message0 = rs now\"", "drop the TAB"}}},
       "",
       {{kIni, "\r\nMessage4 = something\r\n"}, {kIni, "\r\nMessage0 = rs now\"\r\n"}},
       {},
       "[quo]\r\n\"04 Something, stirs now\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage4 = something, stirs now\r\n"}}},
      {"the double quotes after the number stay in the message",
       "E1M1.QUO",
       "[quo]\r\n04 \"Something stirs.\"\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"keeps its double quotes", "before the number"}}},
       "",
       {{kIni, "\r\nMessage4 = \"something stirs.\"\r\n"}},
       {},
       "[quo]\r\n\"04 Something stirs.\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage4 = something stirs.\r\n"}}},
      {"an unquoted comma: the tail of a message",
       "E1M1.QUO",
       "[quo]\r\n01 first, tail of it\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"tail of it\" has no leading number", "double quotes"}}},
       "",
       {{kIni, "\r\nMessage1 = first\r\n"}, {kIni, "\r\nMessage0 = l of it\r\n"}},
       {},
       "[quo]\r\n\"01 first, tail of it\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = first, tail of it\r\n"}}},
      {"an unquoted comma: a tail under 4 characters",
       "E1M1.QUO",
       "[quo]\r\n01 one, two\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"two\" is under 4 characters, so it is dropped", "comma"}}},
       "",
       {{kIni, "\r\nMessage1 = one\r\n"}},
       {{kIni, "two"}},
       "[quo]\r\n\"01 one, two\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = one, two\r\n"}}},
      {"a message without its number",
       "E1M1.QUO",
       "[quo]\r\nHello there\r\n[end]\r\n",
       {{"E1M1.QUO",
         2,
         kWarning,
         {"no leading number", "Message0 = lo there", "two-digit number"}}},
       "",
       {{kIni, "\r\nMessage0 = lo there\r\n"}},
       {},
       "[quo]\r\n01 Hello there\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = hello there\r\n"}}},
      {"a message under 4 characters",
       "E1M1.QUO",
       "[quo]\r\nHi!\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"hi!\" is under 4 characters, so it is dropped"}}},
       "",
       {},
       {{kIni, "hi!"}},
       "[quo]\r\n01 Hi!\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = hi!\r\n"}}},
      {"a comma inside a comment",
       "E1M1.QUO",
       "[quo]\r\n; a comment, with comma\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"comma inside a comment", "Message0 = h comma"}}},
       "",
       {{kIni, "\r\nMessage0 = h comma\r\n"}},
       {},
       "[quo]\r\n; a comment with comma\r\n[end]\r\n",
       {{kIni, "\r\n[E1M1]\r\nTitle = a\r\n\r\n"}}},
      {"a comma inside a comment: the text after it ends the file",
       "E1M1.QUO",
       "[quo]\r\n; done, [end] soon\r\n01 Hello there\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"comma inside a comment", "ends the file here"}}},
       "",
       {},
       {{kIni, "hello"}},
       "[quo]\r\n; done [end] soon\r\n01 Hello there\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = hello there\r\n"}}},
      {"a comma inside a comment: the text after it is the author",
       "E1M1.QUO",
       "[aut]\r\n; written by, Jane\r\n[quo]\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"jane\" is taken as the author", "comma inside a comment"}}},
       "",
       {{kIni, "\r\nAuthor = jane\r\n"}},
       {},
       "[aut]\r\n; written by\r\nJane Mapper\r\n[quo]\r\n[end]\r\n",
       {{kIni, "\r\nAuthor = jane mapper\r\n"}}},
      {"an author under 4 characters",
       "E1M1.QUO",
       "[aut]\r\nJo\r\nAnd friends\r\n[quo]\r\n[end]\r\n",
       {{"E1M1.QUO",
         2,
         kWarning,
         {"\"jo\" is under 4 characters", "\"and friends\" on line 3 is taken as the author"}}},
       "",
       {{kIni, "\r\nAuthor = and friends\r\n"}},
       {{kIni, "Author = jo"}},
       "[aut]\r\n\"Jo and friends\"\r\n[quo]\r\n[end]\r\n",
       {{kIni, "\r\nAuthor = jo and friends\r\n"}}},
      {"an author under 4 characters and no other",
       "E1M1.QUO",
       "[aut]\r\nJo\r\n[quo]\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"jo\" is under 4 characters", "the map gets no author"}}},
       "",
       {},
       {{kIni, "Author"}},
       "",
       {}},
      {"an author with a comma",
       "E1M1.QUO",
       "[aut]\r\nA. Mapper, Jane\r\n[quo]\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"\"jane\" comes before [quo]", "double quotes"}}},
       "",
       {{kIni, "\r\nAuthor = a. mapper\r\n"}},
       {{kIni, "jane"}},
       "[aut]\r\n\"A. Mapper, Jane\"\r\n[quo]\r\n[end]\r\n",
       {{kIni, "\r\nAuthor = a. mapper, jane\r\n"}}},
      {"the author on the line of [aut]",
       "E1M1.QUO",
       "[aut] Jane Mapper\r\nThe Team\r\n[quo]\r\n[end]\r\n",
       {{"E1M1.QUO", 1, kWarning, {"the text after [aut]", "\"jane mapper\"", "dropped"}}},
       "",
       {{kIni, "\r\nAuthor = the team\r\n"}},
       {{kIni, "jane"}},
       "[aut]\r\nJane Mapper\r\n[quo]\r\n[end]\r\n",
       {{kIni, "\r\nAuthor = jane mapper\r\n"}}},
      {"text on the line of [quo]",
       "E1M1.QUO",
       "[quo] Intro\r\n01 Hello there\r\n[end]\r\n",
       {{"E1M1.QUO", 1, kWarning, {"the text after [quo]", "\"intro\"", "dropped"}}},
       "",
       {{kIni, "\r\nMessage1 = hello there\r\n"}},
       {{kIni, "intro"}},
       "[quo]\r\n01 Hello there\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = hello there\r\n"}}},
      {"an author after [quo] is a message too",
       "E1M1.QUO",
       "[quo]\r\n[aut]\r\nJane Mapper\r\n[end]\r\n",
       {{"E1M1.QUO",
         3,
         kWarning,
         {"is the author, which after [quo] is also read as a message", "Message0 = e mapper"}}},
       "",
       {{kIni, "\r\nAuthor = jane mapper\r\n"}, {kIni, "\r\nMessage0 = e mapper\r\n"}},
       {},
       "[aut]\r\nJane Mapper\r\n[quo]\r\n[end]\r\n",
       {{kIni, "\r\nAuthor = jane mapper\r\n"}}},
      {"[aut] directly after [aut] is the author",
       "E1M1.QUO",
       "[aut]\r\n[aut]\r\n[quo]\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"directly follows [aut]", "Author = [aut]"}}},
       "",
       {{kIni, "\r\nAuthor = [aut]\r\n"}},
       {},
       "",
       {}},
      {"a second author",
       "E1M1.QUO",
       "[aut]\r\nJane Mapper\r\n[aut]\r\nBob Builder\r\n[quo]\r\n[end]\r\n",
       {{"E1M1.QUO", 3, kWarning, {"this [aut] is passed over", "on line 2"}},
        {"E1M1.QUO", 4, kWarning, {"\"bob builder\" comes before [quo]"}}},
       "",
       {{kIni, "\r\nAuthor = jane mapper\r\n"}},
       {{kIni, "bob"}},
       "[aut]\r\n\"Jane Mapper, Bob Builder\"\r\n[quo]\r\n[end]\r\n",
       {{kIni, "\r\nAuthor = jane mapper, bob builder\r\n"}}},
      {"text before [quo]",
       "E1M1.QUO",
       "Intro\r\n[quo]\r\n01 Hello there\r\n[end]\r\n",
       {{"E1M1.QUO", 1, kWarning, {"\"intro\" comes before [quo] and is passed over"}}},
       "",
       {},
       {{kIni, "intro"}},
       "; Intro\r\n[quo]\r\n01 Hello there\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = hello there\r\n"}}},
      {"a byte-order mark before [aut]",
       "E1M1.QUO",
       "\xEF\xBB\xBF[aut]\r\nJane Mapper\r\n[quo]\r\n[end]\r\n",
       {{"E1M1.QUO", 1, kWarning, {"\"[aut]\" is passed over", "byte-order mark"}},
        {"E1M1.QUO", 2, kWarning, {"\"jane mapper\" comes before [quo]"}}},
       "",
       {},
       {{kIni, "Author"}},
       "[aut]\r\nJane Mapper\r\n[quo]\r\n[end]\r\n",
       {{kIni, "\r\nAuthor = jane mapper\r\n"}}},
      {"a byte-order mark before a comment changes nothing",
       "E1M1.QUO",
       "\xEF\xBB\xBF; quotes, for the first map\r\n[aut]\r\nJane Mapper\r\n[quo]\r\n[end]\r\n",
       {},
       "",
       {{kIni, "\r\nAuthor = jane mapper\r\n"}},
       {},
       "",
       {}},
      {"a byte-order mark before an empty line changes nothing",
       "E1M1.QUO",
       "\xEF\xBB\xBF\r\n[aut]\r\nJane Mapper\r\n[quo]\r\n[end]\r\n",
       {},
       "",
       {{kIni, "\r\nAuthor = jane mapper\r\n"}},
       {},
       "",
       {}},
      {"numbering marks before the text are no text",
       "E1M1.QUO",
       "[quo]\r\n1) Open the door\r\n2: Find the key\r\n[end]\r\n",
       {},
       "",
       {{kIni, "\r\nMessage1 = open the door\r\n"}, {kIni, "\r\nMessage2 = find the key\r\n"}},
       {},
       "",
       {}},
      {"text before [quo] under 4 characters",
       "E1M1.QUO",
       "Hi\r\n[quo]\r\n01 Hello there\r\n[end]\r\n",
       {{"E1M1.QUO", 1, kWarning, {"\"hi\" comes before [quo] and is passed over"}}},
       "",
       {},
       {{kIni, "= hi"}},
       "",
       {}},
      {"a double quote inside a quoted message",
       "E1M1.QUO",
       "[quo]\r\n\"01 He said \"Hi\" to me\"\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"closing quote", "Message0 =  to me\""}}},
       "",
       {{kIni, "\r\nMessage1 = he said \r\n"}, {kIni, "\r\nMessage0 =  to me\"\r\n"}},
       {},
       "[quo]\r\n\"01 He said 'Hi' to me\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = he said 'hi' to me\r\n"}}},
      {"a TAB and a double quote: the text after the second quote is dropped",
       "E1M1.QUO",
       "[quo]\r\n\t\"01 Hello\" there\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"TAB and a double quote", "dropped"}}},
       "",
       {{kIni, "\r\nMessage1 = hello\r\n"}},
       {{kIni, "there"}},
       "[quo]\r\n\"01 Hello there\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = hello there\r\n"}}},
      {"a quoted message without its closing quote",
       "E1M1.QUO",
       "[quo]\r\n\"01 The door\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"without its [end] mark", "has no closing one"}}},
       "",
       {{kIni, "\r\nMessage1 = the door  [end]  \r\n"}},
       {},
       "[quo]\r\n\"01 The door\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = the door\r\n"}}},
      {"a quoted message that takes in [end]",
       "E1M1.QUO",
       "[quo]\r\n\"01 Open\r\n[end]\r\nthe door\"\r\n[end]\r\n",
       {{"E1M1.QUO", 2, kWarning, {"takes in \"[end]\""}}},
       "",
       {{kIni, "\r\nMessage1 = open  [end]  the door\r\n"}},
       {},
       "[quo]\r\n\"01 Open the door\"\r\n[end]\r\n",
       {{kIni, "\r\nMessage1 = open the door\r\n"}}},
  });
}

// A definition that lies in another folder: its files are looked for in the
// current folder, and the missing-file finding says so.
TEST(SilentChangeTest, FilesAreLookedForInTheCurrentFolder) {
  // Puts the definition and its map in ep/ and nothing in the current folder. The check then has
  // to miss E1M1.MAP although it lies beside the definition, as the run does.
  MemoryFileSystem files;
  files.Add("ep/EP.DEF", "[epi]\r\nt\r\n[map]\r\ne1m1 \"a\"\r\n[end]\r\n");
  files.Add("ep/E1M1.MAP", kMap);
  std::string shown;
  for (const Finding& finding : CheckEpisode("ep/EP.DEF", "ep/ep.def", files)) {
    shown += FormatFinding(finding);
  }
  EXPECT_EQ(shown,
            "ep/ep.def:4: error: E1M1.MAP not found in the folder (entry 1 under the MAP "
            "section); MOLDUX looks for the files a definition names in the current folder, not "
            "beside the definition\n");
  const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"ep/ep.def"});
  EXPECT_EQ(ErrorMessage(outcome), " E1M1.MAP not found.");  // the run's line as it was
  // With the map in the current folder the same definition passes, though it stays in ep/ itself.
  files.Add("E1M1.MAP", kMap);
  EXPECT_EQ(Shown(CheckEpisode("ep/EP.DEF", "ep/ep.def", files)), "");
  // Three spellings of one place, the current folder. The advice about another folder would
  // mislead there, so the message must be exactly the short one. The name e1m9 is used because
  // E1M1.MAP has just been added and would be found.
  for (const char* here : {"EP.DEF", "./EP.DEF", "././EP.DEF"}) {
    files.Add(here, "[epi]\r\nt\r\n[map]\r\ne1m9 \"a\"\r\n[end]\r\n");
    const std::vector<Finding> found = CheckEpisode(here, here, files);
    ASSERT_EQ(found.size(), 1u) << here;
    EXPECT_EQ(found[0].message, "E1M9.MAP not found in the folder (entry 1 under the MAP section)")
        << here;
  }
}

// The note on the letter case comes when a title, an author or a message
// holds a capital letter and --keep-case is not given, just before the count
// line; it is no finding and changes no exit status.
TEST(SilentChangeTest, NoteOnTheLetterCase) {
  const std::string note =
      "moldux: note: titles, authors and messages are written in lower case; --keep-case keeps "
      "them as written\n";
  struct Case {
    const char* what;
    std::string definition;
    // Left empty, it means that the folder has no E1M1.QUO at all, not one without text.
    std::string quotes;
    bool noted;
  } cases[] = {
      {"all in lower case", kDefinition, "[aut]\r\nj. mapper\r\n[quo]\r\n01 hello\r\n[end]\r\n",
       false},
      {"the episode title", "[epi]\r\nThe Pier\r\n[map]\r\ne1m1 \"a\"\r\n[end]\r\n", "", true},
      {"a map title", "[epi]\r\nt\r\n[map]\r\ne1m1 \"A\"\r\n[end]\r\n", "", true},
      {"a map name or song does not count", "[epi]\r\nt\r\n[map]\r\nE1M1 \"a\" Song\r\n[end]\r\n",
       "", false},
      {"an author", kDefinition, "[aut]\r\nJ. Mapper\r\n[end]\r\n", true},
      {"a message", kDefinition, "[quo]\r\n01 Hello\r\n[end]\r\n", true},
      {"marks and comments do not count", kDefinition, "; Notes\r\n[QUO]\r\n01 hello\r\n[END]\r\n",
       false},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.Add("EP.DEF", c.definition);
    files.Add("E1M1.MAP", kMap);
    if (!c.quotes.empty()) files.Add("E1M1.QUO", c.quotes);
    // CheckEpisode is called directly and not through Findings(), which would drop the note.
    // Comparing the whole report pins the note in front of the count line and shows that it counts
    // as neither error nor warning.
    const std::string report = CheckReport(CheckEpisode("EP.DEF", "ep.def", files));
    EXPECT_EQ(report, (c.noted ? note : "") + "moldux: 0 errors, 0 warnings\n") << c.what;
    // The same files again with the case kept: the text is then written as it stands, so the note
    // must be gone from the rows that had it.
    EXPECT_EQ(CheckReport(CheckEpisode("EP.DEF", "ep.def", files, TextCase::kAsWritten)),
              "moldux: 0 errors, 0 warnings\n")
        << c.what;
  }
  // With findings: the note stands after them and before the count line.
  MemoryFileSystem files;
  files.Add("EP.DEF", "[epi]\r\nThe Pier\r\n[map]\r\ne1m1 \"a\"\r\ne1m2 \"b\"\r\n[end]\r\n");
  files.Add("E1M1.MAP", kMap);
  const std::vector<Finding> findings = CheckEpisode("EP.DEF", "ep.def", files);
  EXPECT_EQ(CheckReport(findings),
            "ep.def:5: error: E1M2.MAP not found in the folder (entry 2 under the MAP section)\n" +
                note + "moldux: 1 error, 0 warnings\n");
  EXPECT_EQ(CheckStatus(findings), 1);
}

}  // namespace
}  // namespace moldux
