/*
 * Builds episodes from drawn choices and judges what the program makes of them. GenerateEpisode
 * first draws what the author means, then writes it out with a Writer for each text file; a faulty
 * form, or an intent that the formats cannot hold, clears written_as_meant. JudgeGeneratedEpisode
 * checks those files and, when nothing above a note is reported, runs the program and looks for
 * the intended texts in the INI. One Choices object serves the whole generation, so the order and
 * number of draws decide what a seed or an input stands for: a new draw shifts those after it.
 */
#include "support/episode_generator.h"

#include <algorithm>
#include <utility>

#include "base/number_forms.h"
#include "diagnostics/episode_check.h"
#include "support/memory_file_system.h"
#include "support/run_once.h"

namespace moldux::testing {

namespace {

// The explicit lengths here and for the art file are needed because the bytes contain zeros, at
// which a string built from the bare literal would end.
const std::string kMapFile("BLM\x1A\x00\x07map", 9);
const std::string kArtFile("\x01\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\xff\x00\x00\x00", 16);
const std::string kSoundFile = "\x80\x90\xa0";

// Each pool starts with the texts that the formats can hold as meant.
const char* const kTitles[] = {
    "Gallows Hill", "The Haunted Pier", "Night, Gallows Hill", "Crypt",
    "the \"Pier\"", "Bells at Noon",    "12 Bells at Noon",    "Night, the \"Bells\""};
// Sixteen distinct names, as many as GenerateEpisode may ask for; it takes them by index, so a
// larger map count needs more of them.
const char* const kMapNames[] = {"e1m1", "e1m2", "e1m3", "e1m4", "e1m5",  "e1m6",  "e1m7", "e1m8",
                                 "e2m1", "e2m2", "e2m3", "e2m4", "sewer", "tower", "m1",   "m2"};
const char* const kMapTitles[] = {
    "Into the Crypt", "The Long Hall", "A",          "",
    "Boardwalk",      "Night, Day",    "Hall \"B\"", "Under the Pier"};
const char* const kSongs[] = {"", "crypt", "pier", "tune.mid", "my song", "x \"y\""};
const char* const kAuthors[] = {
    "Jane Mapper", "A. Mapper, Jane", "J. R. \"Bob\" Mapper", "The Team", "Jo", "Bob"};
const char* const kMessages[] = {"The door is locked.",
                                 "Find the key, then come back.",
                                 "Hi!",
                                 "He said \"Hi\" to me",
                                 "ok",
                                 "Open the gate",
                                 "Something stirs, and it is hungry.",
                                 "50 lives",
                                 "Said \"no\", then left"};

template <typename T, std::size_t N>
const T& Pick(Choices& choices, const T (&pool)[N]) {
  return pool[choices.Below(N)];
}

// From the first `writable` texts of the pool most of the time when the
// episode is to be written with care.
template <typename T, std::size_t N>
const T& Pick(Choices& choices, const T (&pool)[N], bool careful, std::size_t writable) {
  // Even a careful episode takes about one text in four from the whole pool, so it can still hold
  // something the formats cannot; Writable settles that later. The count passed in must match the
  // order of the pool: 4 for the authors leaves out the two short names at the end.
  if (careful && !choices.OneIn(4)) return pool[choices.Below(writable)];
  return Pick(choices, pool);
}

bool Holds(std::string_view text, char c) { return text.find(c) != text.npos; }

std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Writes the lines of one file, each faulty form marking the episode as not
// written as meant.
class Writer {
 public:
  // `careful`: every form is the README's.
  Writer(Choices& choices, GeneratedEpisode& episode, bool careful)
      : choices_(choices), episode_(episode), careful_(careful) {
    // CR LF is listed twice to come up half the time; LF and a lone CR share the rest. The choice
    // holds for the whole file.
    const char* const ends[] = {"\r\n", "\r\n", "\n", "\r"};
    end_ = ends[choices.Below(4)];
  }

  void Line(const std::string& text) { text_ += text + end_; }
  // True when a faulty form is chosen (about once in `n`).
  bool Faulty(std::size_t n = 6) {
    // A careful writer returns before drawing, so no choice is used up. Otherwise the flag is
    // cleared at once, so callers should ask just where they then write the faulty form.
    if (careful_ || !choices_.OneIn(n)) return false;
    episode_.written_as_meant = false;
    return true;
  }
  // A comment line now and then; once in a while one with a comma.
  void MaybeComment() {
    if (!choices_.OneIn(5)) return;
    if (Faulty(4)) {
      Line("; a note, with a comma");
    } else {
      Line("; a note");
    }
  }
  const std::string& text() const { return text_; }

 private:
  Choices& choices_;
  GeneratedEpisode& episode_;
  bool careful_;
  const char* end_;
  std::string text_;
};

void WriteTitle(Choices& choices, const std::string& title, Writer& out) {
  const bool comma = Holds(title, ',');
  const std::string quoted = "\"" + title + "\"";
  if (comma && Holds(title, '"')) {
    out.Line(title);  // no form holds both
    return;
  }
  if (out.Faulty()) {
    switch (choices.Below(4)) {
      case 0:
        // Differs from the proper form just for a title with a comma. Marking the others too costs
        // no more than the stricter test in JudgeGeneratedEpisode.
        out.Line(title);
        return;
      case 1:
        out.Line(quoted + " extra");
        return;
      case 2:
        out.Line("\t" + quoted + " extra");
        return;
      default:
        out.Line(comma ? quoted : title);
        out.Line("; the title, as shown");
        return;
    }
  }
  out.Line(comma ? quoted : title);
}

void WriteMap(Choices& choices, const MapIntent& map, Writer& out) {
  const std::string quoted = "\"" + map.title + "\"";
  // The blank belongs to the song, so that a map without one ends at the closing quote.
  const std::string song = map.song.empty() ? "" : " " + map.song;
  if (out.Faulty(8)) {
    switch (choices.Below(5)) {
      case 0:
        out.Line(map.name + "\t" + quoted + song);
        return;
      case 1:
        out.Line(map.name + quoted + song);
        return;
      case 2:
        out.Line(map.name + " first " + quoted + song);
        return;
      case 3:
        out.Line(map.name + ".map " + quoted + song);
        return;
      default:
        out.Line(map.name + " " + quoted + song + "\t");
        return;
    }
  }
  out.Line(map.name + (choices.OneIn(4) ? "  " : " ") + quoted + song);
}

void WriteMessage(Choices& choices, const MessageIntent& message, Writer& out) {
  const bool comma = Holds(message.text, ',');
  // Number 7 with the text Hi! gives 07 Hi! here. When the text has a comma, the proper form puts
  // the quotes round number and text together; faulty case 2 puts them round the text alone.
  const std::string plain = TwoDigits(message.number) + " " + message.text;
  if (comma && Holds(message.text, '"')) {
    out.Line(plain);  // no form holds both
    return;
  }
  if (out.Faulty(8)) {
    switch (choices.Below(5)) {
      case 0:
        out.Line(std::to_string(message.number) + " " + message.text);
        return;
      case 1:
        out.Line(TwoDigits(message.number) + message.text);
        return;
      case 2:
        out.Line(TwoDigits(message.number) + " \"" + message.text + "\"");
        return;
      case 3:
        out.Line(plain);
        return;
      default:
        out.Line("\"" + plain + "\" more");
        return;
    }
  }
  out.Line(comma ? "\"" + plain + "\"" : plain);
}

// A Writer of its own gives the quote file its own line ends, which may differ from those of the
// definition, while faulty forms mark the same episode.
std::string WriteQuoteFile(Choices& choices, const MapIntent& map, GeneratedEpisode& episode,
                           bool careful) {
  Writer out(choices, episode, careful);
  if (out.Faulty(12)) out.Line("Notes");
  out.MaybeComment();
  // Drawn just for a map with an author; otherwise the episode could be marked for a form that is
  // not written.
  const bool author_late = map.author && out.Faulty(10);
  if (map.author && !author_late) {
    const std::string& author = *map.author;
    const bool comma = Holds(author, ',');
    if (out.Faulty(10)) {
      out.Line("[aut] " + author);
    } else {
      out.Line("[aut]");
      // Faulty comes last in the condition, so it is asked just for an author with a comma and no
      // quotes, where leaving the quotes off makes a difference.
      out.Line(comma && !Holds(author, '"') && !out.Faulty(6) ? "\"" + author + "\"" : author);
    }
  }
  out.Line(out.Faulty(12) ? "[quo] messages" : "[quo]");
  if (author_late) {
    out.Line("[aut]");
    out.Line(*map.author);
  }
  for (const MessageIntent& message : map.messages) {
    out.MaybeComment();
    WriteMessage(choices, message, out);
  }
  if (!out.Faulty(20)) out.Line("[end]");
  return out.text();
}

// What the formats can hold as the author means it.
bool Writable(const GeneratedEpisode& episode) {
  if (!episode.title) return false;  // the INI gets an empty title: warned about
  if (Holds(*episode.title, ',') && Holds(*episode.title, '"')) return false;
  std::vector<std::string> names;
  for (const MapIntent& map : episode.maps) {
    // WriteMap's proper form has the title in quotes and no other way to write it, so either
    // character is enough to reject the episode.
    if (Holds(map.title, ',') || Holds(map.title, '"')) return false;
    if (Holds(map.song, ' ') || Holds(map.song, '"')) return false;
    if (std::find(names.begin(), names.end(), map.name) != names.end()) return false;
    names.push_back(map.name);
    if (map.author &&
        (map.author->size() < 4 || (Holds(*map.author, ',') && Holds(*map.author, '"')))) {
      return false;
    }
    std::vector<int> numbers;
    for (const MessageIntent& message : map.messages) {
      if (message.number < 1 || message.number > 32) return false;
      if (std::find(numbers.begin(), numbers.end(), message.number) != numbers.end()) return false;
      numbers.push_back(message.number);
      // front() needs a text that is not empty, which holds for the pool of messages. The text 50
      // lives is the one rejected here.
      if (message.text.front() >= '0' && message.text.front() <= '9') return false;
      if (Holds(message.text, ',') && Holds(message.text, '"')) return false;
    }
  }
  return episode.maps.size() <= 15;  // BloodGDX reads 15
}

// The lines of the INI section of map `name`, or empty.
std::string Section(const std::string& ini, const std::string& name) {
  const std::string head = "\r\n[" + name + "]\r\n";
  const std::size_t start = ini.find(head);
  if (start == std::string::npos) return "";
  // The section runs up to the next line that starts with ;- and the two extra characters keep the
  // CR LF before it, so that the last line can also be matched with its line end.
  const std::size_t end = ini.find("\r\n;-", start);
  return ini.substr(start, end == std::string::npos ? std::string::npos : end - start + 2);
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  // Moving on by one character, not by the length of the piece, also finds two headings in a row,
  // which share the CR LF between them.
  for (std::size_t at = text.find(piece); at != text.npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

}  // namespace

std::size_t Choices::Below(std::size_t n) {
  if (seeded_) {
    // The state wraps at 64 bits. The low bits of such a generator repeat after short periods, so
    // the upper 31 are used. n must not be 0 on either path.
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::size_t>((state_ >> 33) % n);
  }
  // Once the bytes run out the answer is 0 and OneIn says yes, so generation still ends: an empty
  // input gives no episode title and one map without author or messages.
  if (next_ >= bytes_.size()) return 0;
  return static_cast<unsigned char>(bytes_[next_++]) % n;
}

GeneratedEpisode GenerateEpisode(Choices& choices) {
  GeneratedEpisode episode;
  const bool careful = choices.OneIn(2);
  if (!choices.OneIn(10)) episode.title = Pick(choices, kTitles, careful, 6);
  // Up to 4 maps, or in about one episode of six up to 16, which is one more than Writable
  // accepts.
  const std::size_t map_count = 1 + choices.Below(choices.OneIn(6) ? 16 : 4);
  for (std::size_t i = 0; i < map_count; ++i) {
    MapIntent map;
    map.name = i > 0 && choices.OneIn(16) ? episode.maps[choices.Below(i)].name : kMapNames[i];
    map.title = Pick(choices, kMapTitles, careful, 5);
    map.song = Pick(choices, kSongs, careful, 4);
    map.has_quote_file = choices.OneIn(2);
    if (map.has_quote_file) {
      if (!choices.OneIn(3)) map.author = Pick(choices, kAuthors, careful, 4);
      const std::size_t messages = choices.Below(5);
      int number = 0;
      for (std::size_t m = 0; m < messages; ++m) {
        number += 1 + static_cast<int>(choices.Below(3));
        // Numbers grow by 1 to 3, so without a slip four messages reach 12 at most. A slip either
        // goes back by one, which after a step of 1 repeats the number before (4, 5, back to 4) or
        // gives 0 for the first message, or adds 32 and leaves the range that Writable accepts.
        if (!careful && choices.OneIn(30)) number = choices.OneIn(2) ? number - 1 : number + 32;
        map.messages.push_back({number, Pick(choices, kMessages, careful, 7)});
      }
    }
    episode.maps.push_back(std::move(map));
  }
  const bool writable = Writable(episode);

  Writer out(choices, episode, careful);
  out.MaybeComment();
  if (out.Faulty(12)) out.Line("My episode");
  if (episode.title) {
    if (out.Faulty(12)) {
      out.Line("[epi] " + *episode.title);
    } else {
      out.Line(choices.OneIn(3) ? "[EPI]" : "[epi]");
      WriteTitle(choices, *episode.title, out);
    }
  }
  out.MaybeComment();
  const bool map_on_tag_line = out.Faulty(16);
  for (std::size_t i = 0; i < episode.maps.size(); ++i) {
    if (i == 0 && map_on_tag_line) {
      out.Line("[map] " + episode.maps[i].name + " \"" + episode.maps[i].title + "\"");
      continue;
    }
    if (i == 0) out.Line("[map]");
    out.MaybeComment();
    WriteMap(choices, episode.maps[i], out);
  }
  if (choices.OneIn(3)) {
    out.Line("[art]");
    out.Line(out.Faulty(8) ? "000myart" : "000 myart");
  }
  if (choices.OneIn(3)) {
    out.Line("[snd]");
    out.Line(out.Faulty(8) ? "12000howl" : "12000 howl");
  }
  if (out.Faulty(20)) out.Line("; done, [end]");
  out.Line("[end]");
  episode.files["EP.DEF"] = out.text();

  for (const MapIntent& map : episode.maps) {
    episode.files[ToUpperAscii(map.name) + ".MAP"] = kMapFile;
    // A map listed twice keeps the quote file written first. The texts of a later entry are then
    // not written out, but Writable has already rejected the repeated name.
    if (map.has_quote_file && !episode.files.count(ToUpperAscii(map.name) + ".QUO")) {
      episode.files[ToUpperAscii(map.name) + ".QUO"] =
          WriteQuoteFile(choices, map, episode, careful);
    }
  }
  // The files a faulty form names instead, so that the run goes on.
  if (choices.OneIn(2)) episode.files[".MAP"] = kMapFile;
  // YART.ART and OWL.RAW are the names that 000myart and 12000howl give when the first letter
  // after the number is lost.
  for (const char* name : {"MYART.ART", "YART.ART"}) episode.files[name] = kArtFile;
  for (const char* name : {"HOWL.RAW", "OWL.RAW"}) episode.files[name] = kSoundFile;
  // Lowers the flag but does not raise it, since a writer may have cleared it for a faulty form.
  if (!writable) episode.written_as_meant = false;
  return episode;
}

std::string JudgeGeneratedEpisode(const GeneratedEpisode& episode, bool* silent) {
  if (silent != nullptr) *silent = false;
  MemoryFileSystem files;
  for (const auto& [name, bytes] : episode.files) files.Add(name, bytes);
  std::string findings;
  for (const Finding& finding : CheckEpisode("EP.DEF", "ep.def", files)) {
    if (finding.severity != Severity::kNote) findings += FormatFinding(finding);
  }
  if (!findings.empty()) {
    // For an episode not written as meant a finding is acceptable, so nothing more is judged;
    // silent stays false and tells this from a full pass.
    if (episode.written_as_meant) return "written as meant, yet found:\n" + findings;
    return "";
  }
  if (silent != nullptr) *silent = true;
  const RunOutcome outcome = RunOnce(files);
  if (outcome.status != 0) return "no finding, yet the run failed: " + ErrorMessage(outcome);
  const std::string ini = files.Read("ABC!.INI");
  // The part before the first line starting with ;- is searched alone for the episode's title and
  // map list, so that the Title line of a map section cannot pass for the episode title.
  const std::string head = ini.substr(0, ini.find("\r\n;-"));
  if (episode.title &&
      head.find("\r\nTitle = " + ToLowerAscii(*episode.title) + "\r\n") == head.npos) {
    return "no finding, yet the INI lacks the title " + *episode.title;
  }
  for (std::size_t i = 0; i < episode.maps.size(); ++i) {
    const MapIntent& map = episode.maps[i];
    const std::string name = ToUpperAscii(map.name);
    if (head.find("\r\nMap" + std::to_string(i + 1) + " = " + name + "\r\n") == head.npos) {
      return "no finding, yet the INI lacks map " + std::to_string(i + 1) + " " + name;
    }
    // Zero means that the section is missing, two or more that maps have ended up with the same
    // heading.
    if (Count(ini, "\r\n[" + name + "]\r\n") != 1) {
      return "no finding, yet map " + name + " has no section of its own";
    }
    const std::string section = Section(ini, name);
    // Whole lines are collected, such as Message7 = hi!, so a shortened or lengthened text fails
    // the search below. An empty map title still expects its Title line, with the blank after the
    // equals sign.
    std::vector<std::string> lines = {"Title = " + ToLowerAscii(map.title)};
    if (!map.song.empty()) lines.push_back("Song = " + ToLowerAscii(map.song));
    if (map.has_quote_file && map.author) lines.push_back("Author = " + ToLowerAscii(*map.author));
    if (map.has_quote_file) {
      for (const MessageIntent& message : map.messages) {
        lines.push_back("Message" + std::to_string(message.number) + " = " +
                        ToLowerAscii(message.text));
      }
    }
    for (const std::string& line : lines) {
      if (section.find("\r\n" + line + "\r\n") == std::string::npos) {
        return "no finding, yet the section of " + name + " lacks \"" + line + "\":\n" + section;
      }
    }
  }
  return "";
}

}  // namespace moldux::testing
