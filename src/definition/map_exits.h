// Where each map's exits lead in the INI: the rule that turns what the [way]
// section gives (or leaves out) into EndingA and EndingB, shared by the INI,
// the reference file and the check, so that all three show the same route.
#ifndef MOLDUX_DEFINITION_MAP_EXITS_H_
#define MOLDUX_DEFINITION_MAP_EXITS_H_

#include <cstddef>
#include <optional>

#include "definition/episode_definition.h"

namespace moldux {

// The maps a map's exits lead to, counted from 0; nothing where the INI
// leaves the key out. A missing EndingA ends the episode.
struct WrittenExits {
  std::optional<std::size_t> normal;  // EndingA
  std::optional<std::size_t> secret;  // EndingB
};

// The exits of map `map_index` of a decoded definition. The normal exit not
// given leads to the next map, and the last map's ends the episode. The
// secret exit not given leads where the normal one does; given as "end" it
// does too, since a missing EndingB would not end the episode (the ports go
// on with the first map), so it ends the episode only where the normal exit
// does.
WrittenExits ExitsOf(const EpisodeDefinition& definition, std::size_t map_index);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_MAP_EXITS_H_
