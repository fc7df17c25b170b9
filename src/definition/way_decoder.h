// The [way] section: where each map's exits lead, the CD track a map plays,
// the videos the episode opens and closes with, and whether it is offered
// only in BloodBath. Each entry is words separated by blanks or TABs:
//
//   MAP exit TARGET          MAP secret TARGET          MAP track NUMBER
//   episode opens VIDEO SOUND    episode closes VIDEO SOUND    episode bloodbath
//
// MAP and TARGET are map file names of the [map] section, and TARGET may be
// "end", which ends the episode. VIDEO and SOUND are file names without
// their extensions (.SMK and .WAV). The second word tells the kind, so a map
// may be called EPISODE; no map may be called END once an exit names "end".
#ifndef MOLDUX_DEFINITION_WAY_DECODER_H_
#define MOLDUX_DEFINITION_WAY_DECODER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "definition/definition_failure.h"
#include "definition/episode_definition.h"

namespace moldux {

inline constexpr std::string_view kExitWord = "exit";
inline constexpr std::string_view kSecretWord = "secret";
inline constexpr std::string_view kTrackWord = "track";
inline constexpr std::string_view kEpisodeWord = "episode";
inline constexpr std::string_view kOpensWord = "opens";
inline constexpr std::string_view kClosesWord = "closes";
inline constexpr std::string_view kBloodBathWord = "bloodbath";
inline constexpr std::string_view kEndWord = "end";

// A way entry the run refuses, and why: the check words its finding from
// the reason and the word it names.
class WayFailure : public DefinitionFailure {
 public:
  enum class Reason {
    kWordMissing,      // fewer words than its kind takes
    kTooManyWords,     // more words than its kind takes
    kUnknownWord,      // the second word is no kind, or an episode entry does not start "episode"
    kMapNotListed,     // a map word that no [map] entry names
    kMapListedTwice,   // a map word that two [map] entries name
    kEndIsAMap,        // "end" as an exit while a [map] entry is called END
    kTrackOutOfRange,  // a track that is not a whole number from 1 to 99
    kGivenTwice,       // what an earlier entry gave already
    kFileName,         // a video or sound name that is no DOS file name
    kWavNameNumber,    // a sound name that the ports would read as a number
  };

  WayFailure(const std::string& message, Reason reason, std::size_t entry_index,
             std::size_t word_index)
      : DefinitionFailure(message, Cause::kWayEntry, entry_index),
        reason_(reason),
        word_index_(word_index) {}

  Reason reason() const { return reason_; }
  // The word refused, counted from 0; for kWordMissing the number of words.
  std::size_t word_index() const { return word_index_; }

 private:
  Reason reason_;
  std::size_t word_index_;
};

// The most words an entry of any kind takes.
inline constexpr std::size_t kMostWayWords = 4;

// The first `most` words of an entry text (all of them by default), split at
// blanks and TABs. A field may be 64 MiB of short words, so whoever needs
// only a few asks for no more.
std::vector<std::string_view> WayWords(std::string_view entry_text,
                                       std::size_t most = static_cast<std::size_t>(-1));

// How many words an entry text has, split as WayWords splits it.
std::size_t WayWordCount(std::string_view entry_text);

// Whether the ports would take a CutWav value for a resource number: they
// read it first as a number.
bool ReadsAsNumber(std::string_view sound_name);

// Decodes every way entry, in order, and settles what it says on its map or
// on the episode. The map file names must be decoded. The first entry
// refused throws WayFailure with a message such as " Map not in MAP section
// (entry 3 under WAY section)".
void DecodeWayEntries(EpisodeDefinition& definition);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_WAY_DECODER_H_
