// The SOURCE_DATE_EPOCH convention for reproducible files, shared by the
// clocks of every system.
#ifndef MOLDUX_PLATFORM_FIXED_MOMENT_H_
#define MOLDUX_PLATFORM_FIXED_MOMENT_H_

#include <optional>

#include "platform/clock.h"

namespace moldux {

// SOURCE_DATE_EPOCH from the environment, when it holds digits alone: whole
// seconds since 1970-01-01 00:00:00 UTC.
std::optional<long long> SourceDateEpoch();

// The moment `seconds` after 1970-01-01 00:00:00 UTC as a UTC reading with
// no hundredths.
ClockReading UtcReading(long long seconds);

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_FIXED_MOMENT_H_
