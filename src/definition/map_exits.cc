/*
 * The normal exit is settled first, because the secret exit falls back on it.
 */
#include "definition/map_exits.h"

namespace moldux {

WrittenExits ExitsOf(const EpisodeDefinition& definition, std::size_t map_index) {
  const MapEntry& map = definition.maps[map_index];
  WrittenExits exits;
  if (map.normal_exit) {
    if (!map.normal_exit->ends_episode) exits.normal = map.normal_exit->map_index;
  } else if (map_index + 1 < definition.maps.size()) {
    // With three maps and no exits given, index 1 leads to 2, while index 2 stays empty.
    exits.normal = map_index + 1;
  }
  exits.secret = map.secret_exit && !map.secret_exit->ends_episode
                     ? std::optional<std::size_t>(map.secret_exit->map_index)
                     : exits.normal;
  return exits;
}

}  // namespace moldux
