// The SOURCE_DATE_EPOCH convention for reproducible files, shared by the
// clocks of every system.
#ifndef MOLDUX_PLATFORM_FIXED_MOMENT_H_
#define MOLDUX_PLATFORM_FIXED_MOMENT_H_

#include <optional>
#include <stdexcept>

#include "platform/clock.h"

namespace moldux {

// 9999-12-31 23:59:59 UTC, the last moment the banners' four-digit years can
// show.
inline constexpr long long kLatestSourceDateEpoch = 253'402'300'799;

// SOURCE_DATE_EPOCH is set to something other than a whole number of seconds
// from 0 to kLatestSourceDateEpoch. The message says so, without a prefix.
class SourceDateEpochError : public std::runtime_error {
 public:
  SourceDateEpochError();
};

// Reads a SOURCE_DATE_EPOCH value: nullopt when it is absent (`text` is
// null) or empty, otherwise its seconds since 1970-01-01 00:00:00 UTC. The
// value must be decimal digits alone (leading zeros allowed) of at most
// kLatestSourceDateEpoch; anything else throws SourceDateEpochError.
std::optional<long long> ParseSourceDateEpoch(const char* text);

// ParseSourceDateEpoch on the environment's SOURCE_DATE_EPOCH.
std::optional<long long> SourceDateEpoch();

// The moment `seconds` after 1970-01-01 00:00:00 UTC as a UTC reading with
// no hundredths.
ClockReading UtcReading(long long seconds);

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_FIXED_MOMENT_H_
