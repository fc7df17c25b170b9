/*
 * Turns the text of each [way] entry into a kind with its values and settles them on the map or
 * the episode the entry speaks of. DecodeWayEntries gives every entry a fresh EntryDecoder, which
 * splits the text, finds the kind in one table and goes on to the map half or the episode half.
 * What earlier entries settled is kept only in the definition, so the order of decoding decides
 * which of two clashing entries is refused. Refusals throw through Fail: entries before the
 * refused one keep their effect, later ones stay undecoded.
 */
#include "definition/way_decoder.h"

#include <optional>

#include "base/dos_names.h"
#include "base/number_forms.h"
#include "definition/entry_limits.h"

namespace moldux {

namespace {

using Kind = WayEntry::Kind;
using Reason = WayFailure::Reason;

struct KindWords {
  std::string_view verb;
  Kind kind;
  // Counts the whole entry, the map or "episode" and the verb included: "e1m1 exit e1m2" has 3
  // words.
  std::size_t word_count;
  bool about_a_map;  // else about the episode, and the first word is "episode"
  // The start of a message; Fail adds the entry number and the section.
  const char* given_twice;
};

constexpr KindWords kKinds[] = {
    {kExitWord, Kind::kExit, 3, true, " Exit given twice (entry"},
    {kSecretWord, Kind::kSecretExit, 3, true, " Secret exit given twice (entry"},
    {kTrackWord, Kind::kTrack, 3, true, " Track given twice (entry"},
    {kOpensWord, Kind::kOpening, 4, false, " Opening given twice (entry"},
    {kClosesWord, Kind::kClosing, 4, false, " Closing given twice (entry"},
    {kBloodBathWord, Kind::kBloodBathOnly, 2, false, " BloodBath given twice (entry"},
};

// Decode splits off at most kMostWayWords + 1 words. A kind of 5 words would leave no room to
// notice a sixth, and a kind of 6 would always seem to lack one.
constexpr bool NoKindTakesMoreWords() {
  for (const KindWords& kind : kKinds) {
    if (kind.word_count > kMostWayWords) return false;
  }
  return true;
}
static_assert(NoKindTakesMoreWords(), "kMostWayWords is the longest kind's word count");

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decodes one entry against the maps and what the entries before it settled.
class EntryDecoder {
 public:
  EntryDecoder(EpisodeDefinition& definition, std::size_t index)
      : definition_(definition), index_(index), entry_(definition.way[index]) {}

  void Decode() {
    // One word past the longest kind tells an entry with too many words.
    words_ = WayWords(entry_.entry_text, kMostWayWords + 1);
    // The second word picks the kind, so two words must be there before the table can be searched.
    if (words_.size() < 2) Fail(" Word missing (entry", Reason::kWordMissing, words_.size());
    const KindWords* kind = nullptr;
    for (const KindWords& candidate : kKinds) {
      if (words_[1] == candidate.verb) kind = &candidate;
    }
    if (kind == nullptr) Fail(" Unknown word (entry", Reason::kUnknownWord, 1);
    entry_.kind = kind->kind;
    if (!kind->about_a_map && words_[0] != kEpisodeWord) {
      Fail(" Unknown word (entry", Reason::kUnknownWord, 0);
    }
    if (words_.size() < kind->word_count) {
      Fail(" Word missing (entry", Reason::kWordMissing, words_.size());
    }
    // The word reported is the first surplus one: in "e1m1 track 5 6" that is word 3, counted from
    // 0.
    if (words_.size() > kind->word_count) {
      Fail(" Too many words (entry", Reason::kTooManyWords, kind->word_count);
    }
    if (kind->about_a_map) {
      entry_.map_index = FindMap(0);
      DecodeMapSetting(*kind);
    } else {
      DecodeEpisodeSetting(*kind);
    }
  }

 private:
  [[noreturn]] void Fail(const char* first_text, Reason reason, std::size_t word) {
    std::string message(first_text);
    // Entries are counted from 1 in messages but from 0 in the failure itself. The number form
    // brings the blanks around the number.
    message += PrintForm(static_cast<double>(index_ + 1), NumberKind::kSingle);
    message += "under WAY section)";
    throw WayFailure(message, reason, index_, word);
  }

  // The map that word `word` names: exactly one [map] entry must name it.
  std::size_t FindMap(std::size_t word) {
    const std::string name = ToUpperAscii(words_[word]);
    std::optional<std::size_t> found;
    // The search goes on after a hit, since only the full list shows that no second map has the
    // name.
    for (std::size_t i = 0; i < definition_.maps.size(); ++i) {
      if (definition_.maps[i].map_file_name != name) continue;
      if (found) Fail(" Map twice in MAP section (entry", Reason::kMapListedTwice, word);
      found = i;
    }
    if (!found) Fail(" Map not in MAP section (entry", Reason::kMapNotListed, word);
    return *found;
  }

  // Returns whether the exit ends the episode, and the index of the map it leads to, which is 0
  // when it ends.
  ExitTarget Target() {
    if (words_[2] != kEndWord) return {false, FindMap(2)};
    const std::string end_map = ToUpperAscii(kEndWord);
    for (const MapEntry& map : definition_.maps) {
      if (map.map_file_name == end_map) {
        Fail(" END is also a map (entry", Reason::kEndIsAMap, 2);
      }
    }
    return {true, 0};
  }

  // Digits alone, 1 to 99; leading zeros are fine.
  int Track() {
    const std::string_view text = words_[2];
    int value = 0;
    for (char c : text) {
      // A character that is no digit pushes the value past the limit, so one range check refuses
      // both faults: "1x" goes from 1 to 100. Stopping there also keeps a long row of digits from
      // overflowing, as at most 99 is ever multiplied by 10.
      if (!IsDigit(c)) value = kHighestTrack + 1;
      if (value > kHighestTrack) break;
      value = value * 10 + (c - '0');
    }
    if (value < kLowestTrack || value > kHighestTrack) {
      Fail(" Track not 1 to 99 (entry", Reason::kTrackOutOfRange, 2);
    }
    return value;
  }

  void DecodeMapSetting(const KindWords& kind) {
    MapEntry& map = definition_.maps[entry_.map_index];
    switch (kind.kind) {
      case Kind::kExit:
        entry_.target = Target();
        // The target is decoded first, so a repeated exit with an unknown target is refused for
        // the target.
        if (map.normal_exit) Fail(kind.given_twice, Reason::kGivenTwice, 1);
        map.normal_exit = entry_.target;
        break;
      case Kind::kSecretExit:
        entry_.target = Target();
        if (map.secret_exit) Fail(kind.given_twice, Reason::kGivenTwice, 1);
        map.secret_exit = entry_.target;
        break;
      case Kind::kTrack:
        entry_.track = Track();
        // 0 means that no track was given; Track never returns it.
        if (map.track != 0) Fail(kind.given_twice, Reason::kGivenTwice, 1);
        map.track = entry_.track;
        break;
      default:
        break;
    }
  }

  std::string FileName(std::size_t word) {
    const std::string name = ToUpperAscii(words_[word]);
    if (name.size() > kMaxFileNameLength || FirstUnfitNameByte(name) != std::string::npos) {
      Fail(" Filename incorrect (entry", Reason::kFileName, word);
    }
    return name;
  }

  void DecodeEpisodeSetting(const KindWords& kind) {
    // This kind has two words only, so it must return before words 2 and 3 are read.
    if (kind.kind == Kind::kBloodBathOnly) {
      if (definition_.bloodbath_only) Fail(kind.given_twice, Reason::kGivenTwice, 1);
      definition_.bloodbath_only = true;
      return;
    }
    entry_.cutscene.video_name = FileName(2);
    entry_.cutscene.sound_name = FileName(3);
    if (ReadsAsNumber(entry_.cutscene.sound_name)) {
      Fail(" WAV name reads as a number (entry", Reason::kWavNameNumber, 3);
    }
    std::optional<Cutscene>& cutscene =
        kind.kind == Kind::kOpening ? definition_.opening : definition_.closing;
    if (cutscene) Fail(kind.given_twice, Reason::kGivenTwice, 1);
    cutscene = entry_.cutscene;
  }

  EpisodeDefinition& definition_;
  std::size_t index_;
  // Refers into definition_.way, which must not grow or shrink while the entry is decoded.
  WayEntry& entry_;
  // Views into entry_.entry_text, valid only as long as that text is unchanged.
  std::vector<std::string_view> words_;
};

}  // namespace

std::vector<std::string_view> WayWords(std::string_view entry_text, std::size_t most) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < entry_text.size() && words.size() < most) {
    if (IsSeparator(entry_text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < entry_text.size() && !IsSeparator(entry_text[end])) ++end;
    words.push_back(entry_text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::size_t WayWordCount(std::string_view entry_text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < entry_text.size(); ++i) {
    // A word is counted at its first character, so nothing is stored however long the text: "a  b"
    // counts at 0 and at 3.
    if (!IsSeparator(entry_text[i]) && (i == 0 || IsSeparator(entry_text[i - 1]))) ++count;
  }
  return count;
}

bool ReadsAsNumber(std::string_view sound_name) {
  if (sound_name.empty()) return false;
  // One leading digit is enough, with or without a minus: "5th" and "-5a" read as numbers, "-a"
  // does not.
  if (IsDigit(sound_name[0])) return true;
  return sound_name[0] == '-' && sound_name.size() > 1 && IsDigit(sound_name[1]);
}

void DecodeWayEntries(EpisodeDefinition& definition) {
  for (std::size_t i = 0; i < definition.way.size(); ++i) EntryDecoder(definition, i).Decode();
}

}  // namespace moldux
