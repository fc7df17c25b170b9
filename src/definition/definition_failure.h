// A definition the run refuses. It is the RunFailure the run shows, and it
// also says what was refused and in which entry, so that the diagnostics can
// point at the line and word the finding with the measured lengths.
#ifndef MOLDUX_DEFINITION_DEFINITION_FAILURE_H_
#define MOLDUX_DEFINITION_DEFINITION_FAILURE_H_

#include <cstddef>
#include <string>

#include "base/run_failure.h"

namespace moldux {

class DefinitionFailure : public RunFailure {
 public:
  enum class Cause {
    // Found while the fields are sorted into sections: the entry is the
    // field being read.
    kTooManyArt,
    kTooManyMaps,
    kTooManySounds,
    kTooManyWay,
    kTitleTooLong,
    // Found while the entries are decoded: the entry is entry_index of the
    // list the cause names.
    kMapFileName,
    kMapTitleMissing,
    kMapTitleTooLong,
    kSongTooLong,
    kArtEntryTooLong,
    kArtFileName,
    kSoundEntryTooLong,
    kSoundNumberUnreadable,
    kSoundNumberTooLow,
    kSoundFileName,
    kNoMaps,
    // A way entry refused: thrown as WayFailure (definition/way_decoder.h),
    // which says why.
    kWayEntry,
  };

  // `message` is the text the run shows after the error prefix.
  DefinitionFailure(const std::string& message, Cause cause, std::size_t entry_index = 0)
      : RunFailure(message), cause_(cause), entry_index_(entry_index) {}

  Cause cause() const { return cause_; }
  // Counted from 0 in the list of the failing entry; 0 where no entry applies.
  std::size_t entry_index() const { return entry_index_; }

 private:
  Cause cause_;
  std::size_t entry_index_;
};

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_DEFINITION_FAILURE_H_
