/*
 * Works out in the plainest way what a definition's bytes must give, in three stages that each
 * take the result of the one before. Bytes are cut into fields, fields are lowered and sorted into
 * lists by section up to the end mark, and the entries in the lists are split into names, numbers,
 * titles and exits. Failures come back as outcomes with the message text instead of exceptions.
 * Since the first failure ends a stage, the order of the tests decides which message is given and
 * is part of the result.
 */
#include "reference_fields.h"

#include "reference_numbers.h"

namespace moldux::fuzzing {

namespace {

constexpr int kEnd = -1;

// Bytes one at a time; the last byte taken can be handed back once.
class ByteSource {
 public:
  // Everything from the first byte 26 on is cut off here, so the code below sees one kind of end.
  // Without such a byte, find gives npos and the view stays whole. The bytes are not copied and
  // must outlive the source.
  explicit ByteSource(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find('\x1a'))) {}
  int Get() {
    if (at_ == bytes_.size()) return kEnd;
    // The cast keeps bytes in 0 to 255. With a signed char, byte 255 would come out as -1 and be
    // taken for kEnd.
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  // Valid only after Get has returned a byte. At the end Get does not move at_, so stepping back
  // then would hand out the last byte a second time; callers test for kEnd first.
  void PutBack() { --at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::string Trimmed(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  // NextField takes a leading quote itself, so this case arises when something it does not skip,
  // such as a tab, comes before the quote. Commas have already split the field by then: a tab
  // followed by "a,b" in quotes gives a here, as the closing quote is in the next field.
  if (start < text.size() && text[start] == '"') {
    const std::size_t close = text.find('"', start + 1);
    return text.substr(start + 1,
                       close == std::string::npos ? std::string::npos : close - start - 1);
  }
  // Only blanks are cut at the end, while tabs are also cut at the start.
  std::size_t end = text.size();
  while (end > start && text[end - 1] == ' ') --end;
  return text.substr(start, end - start);
}

// Returns nothing only when no more than blanks are left. A delimiter at the very end therefore
// adds no empty field: "a," is one field and "a,," is two, the second empty.
std::optional<ReferenceField> NextField(ByteSource& source) {
  int c = source.Get();
  while (c == ' ') c = source.Get();
  if (c == kEnd) return std::nullopt;
  ReferenceField field;
  if (c == '"') {
    field.quoted = true;
    // Inside quotes commas, line ends and outer blanks belong to the text, and an unclosed quote
    // runs to the end of the input.
    for (c = source.Get(); c != kEnd && c != '"'; c = source.Get()) {
      if (c != 0) field.text += static_cast<char>(c);
    }
    if (c == kEnd) return field;
    c = source.Get();
    while (c == ' ') c = source.Get();
    // One delimiter after the closing quote goes with the field; left in place, it would read as
    // an extra empty field. Any other byte is handed back and starts the next field, so "a"b gives
    // a and then b.
    if (c == '\r') {
      c = source.Get();
      if (c != kEnd && c != '\n') source.PutBack();
    } else if (c != kEnd && c != ',' && c != '\n') {
      source.PutBack();
    }
    return field;
  }
  for (;; c = source.Get()) {
    if (c == kEnd || c == ',' || c == '\n') break;  // an LF alone ends a line too
    if (c == '\r') {
      c = source.Get();
      if (c != kEnd && c != '\n') source.PutBack();
      break;
    }
    if (c != 0) field.text += static_cast<char>(c);
  }
  field.text = Trimmed(field.text);
  return field;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

// substr throws when the start lies past the end, and short entries do get here: From("abc", 4) is
// empty.
std::string From(const std::string& text, std::size_t first) {
  return text.size() > first ? text.substr(first) : std::string();
}

bool UnfitName(const std::string& name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  }
  return name.find_first_of(" \"*+,./:;<=>?[\\]|&^%") != std::string::npos;
}

std::string EntryMessage(const std::string& first_text, std::size_t entry,
                         const std::string& section_text) {
  return first_text + " " + std::to_string(entry) + " " + section_text;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added blank closes the last word. Runs of blanks give no empty words, so callers may look
  // at a word's first character.
  for (char c : text + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// The number of the map named `word`, from 1; 0 when no map has the name,
// -1 when two have it.
int MapNumber(const std::string& word, const ReferenceDecoded& decoded) {
  int found = 0;
  for (std::size_t i = 0; i < decoded.maps.size(); ++i) {
    // Map names are kept in upper case while way entries arrive lowered, hence Upper. A map with
    // an empty name is never found, because words are not empty.
    if (decoded.maps[i].file_name != Upper(word)) continue;
    if (found != 0) return -1;
    found = static_cast<int>(i) + 1;
  }
  return found;
}

// Decodes way entry `number` into `decoded`; returns the failure message, or
// nothing when the entry is accepted.
std::string ReferenceDecodeWay(const std::string& text, std::size_t number,
                               ReferenceDecoded& decoded) {
  auto fail = [&](const std::string& first) {
    return EntryMessage(first, number, "under WAY section)");
  };
  const std::vector<std::string> words = Words(text);
  if (words.size() < 2) return fail(" Word missing (entry");
  const std::string& verb = words[1];
  // Counts all words, the first one and the verb included: "e1m1 exit e1m2" has 3, "episode
  // bloodbath" 2. A count of 3 also marks the verbs whose first word is a map; the others need
  // "episode" there.
  std::size_t wanted = 0;
  if (verb == "exit" || verb == "secret" || verb == "track") {
    wanted = 3;
  } else if (verb == "opens" || verb == "closes") {
    wanted = 4;
  } else if (verb == "bloodbath") {
    wanted = 2;
  } else {
    return fail(" Unknown word (entry");
  }
  if (wanted != 3 && words[0] != "episode") return fail(" Unknown word (entry");
  if (words.size() < wanted) return fail(" Word missing (entry");
  if (words.size() > wanted) return fail(" Too many words (entry");
  if (wanted == 3) {
    const int map = MapNumber(words[0], decoded);
    if (map == 0) return fail(" Map not in MAP section (entry");
    if (map < 0) return fail(" Map twice in MAP section (entry");
    ReferenceMap& entry = decoded.maps[static_cast<std::size_t>(map) - 1];
    if (verb == "track") {
      const std::string& digits = words[2];
      bool whole = digits.find_first_not_of("0123456789") == std::string::npos;
      // Leading zeros do not count: 007 leaves one digit and is 7, 100 leaves three and is
      // refused. A word of zeros alone gives npos and is refused before the subtraction is
      // reached. At most two digits get to stoi, so it cannot overflow.
      const std::size_t first = digits.find_first_not_of('0');
      if (first == std::string::npos || digits.size() - first > 2) whole = false;
      if (!whole) return fail(" Track not 1 to 99 (entry");
      if (entry.track != 0) return fail(" Track given twice (entry");
      entry.track = std::stoi(digits.substr(first));
      return "";
    }
    int target = 0;
    // The target stays 0 for the end of the episode. When a map is itself named END the word is
    // ambiguous, so it is refused whether one or several maps have that name.
    if (words[2] == "end") {
      if (MapNumber("end", decoded) != 0) return fail(" END is also a map (entry");
    } else {
      target = MapNumber(words[2], decoded);
      if (target == 0) return fail(" Map not in MAP section (entry");
      if (target < 0) return fail(" Map twice in MAP section (entry");
    }
    int& exit = verb == "exit" ? entry.exit : entry.secret;
    // The test is against -1 and not 0, because 0 is an exit already given to the end of the
    // episode.
    if (exit != -1)
      return fail(verb == "exit" ? " Exit given twice (entry" : " Secret exit given twice (entry");
    exit = target;
    return "";
  }
  if (verb == "bloodbath") {
    if (decoded.bloodbath_only) return fail(" BloodBath given twice (entry");
    decoded.bloodbath_only = true;
    return "";
  }
  const std::string video = Upper(words[2]), sound = Upper(words[3]);
  if (video.size() > 8 || UnfitName(video) || sound.size() > 8 || UnfitName(sound)) {
    return fail(" Filename incorrect (entry");
  }
  // Refuses 5x and -5x but lets -x through. A leading plus sign or point needs no test here, since
  // UnfitName has refused it already.
  const bool number_first =
      (sound[0] >= '0' && sound[0] <= '9') ||
      (sound[0] == '-' && sound.size() > 1 && sound[1] >= '0' && sound[1] <= '9');
  if (number_first) return fail(" WAV name reads as a number (entry");
  std::string& given_video = verb == "opens" ? decoded.opening_video : decoded.closing_video;
  std::string& given_sound = verb == "opens" ? decoded.opening_sound : decoded.closing_sound;
  if (!given_video.empty()) {
    return fail(verb == "opens" ? " Opening given twice (entry" : " Closing given twice (entry");
  }
  // Both names are set together and only after the last test, so a refused entry changes nothing
  // and a filled video name is enough to show that the cutscene was given.
  given_video = video;
  given_sound = sound;
  return "";
}

}  // namespace

std::vector<ReferenceField> ReferenceFields(std::string_view bytes) {
  ByteSource source(bytes);
  std::vector<ReferenceField> fields;
  while (std::optional<ReferenceField> field = NextField(source)) fields.push_back(*field);
  return fields;
}

DefinitionOutcome ReferenceReadDefinition(const std::vector<ReferenceField>& fields,
                                          ReferenceDefinition& definition) {
  enum { kNone, kArt, kSnd, kMap, kEpi, kWay } section = kNone;
  DefinitionOutcome outcome;
  for (const ReferenceField& read : fields) {
    ++outcome.fields_used;
    const std::string field = Lower(read.text);
    // Skipped before the limits are tested, so a comment or an empty field after a full list is
    // not refused. Quoted fields are skipped in the same way.
    if (field.empty() || field[0] == ':' || field[0] == ';') continue;
    const std::string first_five = field.substr(0, 5);
    if (first_five == "[art]") {
      section = kArt;
    } else if (first_five == "[snd]") {
      section = kSnd;
    } else if (first_five == "[map]") {
      section = kMap;
    } else if (first_five == "[epi]") {
      section = kEpi;
    } else if (first_five == "[way]") {
      section = kWay;
    } else if (first_five == "[end]") {
      // Returns ahead of the limits below, which is why a list of 26 entries passes when the end
      // mark comes next.
      outcome.kind = DefinitionOutcome::Kind::kAccepted;
      return outcome;
    } else {
      outcome.kind = DefinitionOutcome::Kind::kRefused;
      // All lists are tested on each entry, whatever its section: after 26 ART entries, a map
      // entry is refused with the ART message.
      if (definition.art.size() > 25) {
        outcome.message = " Too many ART files.";
        return outcome;
      }
      if (definition.maps.size() > 25) {
        outcome.message = " Too many MAP files.";
        return outcome;
      }
      if (definition.sounds.size() > 25) {
        outcome.message = " Too many SND files.";
        return outcome;
      }
      if (definition.way.size() > 80) {
        outcome.message = " Too many WAY entries.";
        return outcome;
      }
      if (section == kArt) definition.art.push_back(field);
      if (section == kSnd) definition.sounds.push_back(field);
      if (section == kMap) definition.maps.push_back(field);
      // A later title replaces an earlier one. A title that is too long is stored before it is
      // refused, so it stays in the definition.
      if (section == kEpi) definition.episode_title = field;
      if (section == kWay) definition.way.push_back(field);
      if (definition.episode_title.size() > 25) {
        outcome.message = " Episode name too long.";
        return outcome;
      }
      outcome.kind = DefinitionOutcome::Kind::kNoEndMark;
    }
  }
  outcome.kind = DefinitionOutcome::Kind::kNoEndMark;
  return outcome;
}

DecodeOutcome ReferenceDecodeEntries(const ReferenceDefinition& definition,
                                     ReferenceDecoded& decoded) {
  DecodeOutcome outcome;
  auto refuse = [&](const std::string& message) {
    outcome.message = message;
    return outcome;
  };
  const std::size_t map_count = definition.maps.size();
  // Maps are reset here, but art, sounds and way results are added to what is there, so decoded
  // must come in fresh.
  decoded.maps.assign(map_count, {});

  // Names, titles and songs are checked in separate passes over the maps, so a bad name in entry 5
  // is reported before a missing title in entry 1.
  for (std::size_t i = 0; i < map_count; ++i) {
    const std::string& text = definition.maps[i];
    const std::size_t blank = text.find(' ');
    decoded.maps[i].file_name = blank == std::string::npos ? "" : Upper(text.substr(0, blank));
    if (decoded.maps[i].file_name.size() > 8 || UnfitName(decoded.maps[i].file_name)) {
      return refuse(EntryMessage(" Filename incorrect (entry", i + 1, "under MAP section)"));
    }
  }
  std::vector<std::size_t> closing(map_count);
  for (std::size_t i = 0; i < map_count; ++i) {
    const std::string& text = definition.maps[i];
    // Finds the first two quotes and ignores later ones. In e1m1 "town" song they are at 5 and 10,
    // so the title is the 4 characters from 6, and the song starts at 12.
    enum { kBefore, kInside, kAfter } state = kBefore;
    std::size_t opening = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] != '"') continue;
      if (state == kBefore) {
        state = kInside;
        opening = at;
      } else if (state == kInside) {
        state = kAfter;
        closing[i] = at;
      }
    }
    if (state != kAfter) {
      return refuse(EntryMessage(" MAP title (entry", i + 1, "under MAP section)"));
    }
    decoded.maps[i].title = text.substr(opening + 1, closing[i] - opening - 1);
    if (decoded.maps[i].title.size() > 25) {
      return refuse(EntryMessage(" MAP title to long (entry", i + 1, "under MAP section)"));
    }
  }
  for (std::size_t i = 0; i < map_count; ++i) {
    const std::string& text = definition.maps[i];
    std::size_t start = closing[i] + 1;
    while (start < text.size() && text[start] == ' ') ++start;
    decoded.maps[i].song = From(text, start);
    if (decoded.maps[i].song.size() > 8) {
      return refuse(EntryMessage(" MIDI filename too long (entry", i + 1, "under MID section)"));
    }
  }
  for (std::size_t i = 0; i < definition.art.size(); ++i) {
    const std::string& text = definition.art[i];
    if (text.size() > 12) {
      return refuse(EntryMessage(" ART filename too long (entry", i + 1, "under ART section)"));
    }
    ReferenceArt& art = decoded.art.emplace_back();
    art.tiles_file_name = "TILES" + text.substr(0, 3);
    art.art_file_name = Upper(From(text, 4));
    if (UnfitName(art.tiles_file_name) || UnfitName(art.art_file_name)) {
      return refuse(EntryMessage(" Filename incorrect (entry", i + 1, "under ART section)"));
    }
  }
  for (std::size_t i = 0; i < definition.sounds.size(); ++i) {
    const std::string& text = definition.sounds[i];
    if (text.size() > 14) {
      return refuse(EntryMessage(" Sound filename too long (entry", i + 1, "under SND section)"));
    }
    ReferenceSound& sound = decoded.sounds.emplace_back();
    sound.number_text = text.substr(0, 5);
    const ExpectedNumber number = ReferenceReadNumber(sound.number_text);
    // Five characters cannot reach the edges of the double range, so the
    // outcome is never in doubt here.
    if (number.outcome != ExpectedNumber::Outcome::kValue) {
      outcome.unreadable_sound_entry = i + 1;
      return outcome;
    }
    if (number.value < 12000) {
      return refuse(EntryMessage(" Sound number too low (entry", i + 1, "under SND section)"));
    }
    // A text can read as a number and still hold one of these bytes. This test follows the one for
    // low numbers, so a text that fails both gets the low number message.
    for (char c : sound.number_text) {
      if (static_cast<unsigned char>(c) < 32 || c == 127 || c == '"' || c == ';' || c == ':') {
        outcome.unreadable_sound_entry = i + 1;
        return outcome;
      }
    }
    sound.sound_name = Upper(From(text, 6));
    if (UnfitName(sound.sound_name)) {
      return refuse(EntryMessage(" Filename incorrect (entry", i + 1, "under SND section)"));
    }
  }
  if (map_count == 0) return refuse(" No maps defined!");
  // Way entries come last because they look up map names, and in order because each one sees what
  // earlier ones set, which is how a second exit or track is noticed.
  for (std::size_t i = 0; i < definition.way.size(); ++i) {
    const std::string message = ReferenceDecodeWay(definition.way[i], i + 1, decoded);
    if (!message.empty()) return refuse(message);
  }
  outcome.accepted = true;
  return outcome;
}

}  // namespace moldux::fuzzing
