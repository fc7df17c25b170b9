// The check of one quote file: its fields go through the run's quote-file
// rules, and each author and message is judged by what NBlood keeps and
// shows and by what the reference sheet writes.
#ifndef MOLDUX_DIAGNOSTICS_QUOTE_CHECK_H_
#define MOLDUX_DIAGNOSTICS_QUOTE_CHECK_H_

#include "diagnostics/file_findings.h"
#include "platform/file_system.h"

namespace moldux {

// What a quote file's check tells beyond its findings.
struct QuoteCheckResult {
  bool capitals = false;  // an author or message text as written holds a capital letter
};

// Reads the quote file `name` as a run does and adds to `findings` a
// warning, one per field, for: fields that look like marks and are not,
// text before [quo], message numbers above 32 (NBlood keeps 32), from 33
// on (NBlood ends the game on their trigger command), from 37 on (the
// reference sheet cuts the command number), numbers the INI key changes or
// that are given twice, fields without a leading number (Message0), authors
// over 31 and messages over 63 characters (what NBlood shows), an end other
// than the [end] mark that leaves fields unread, and every piece of the
// author's text that the reading cuts, drops or reads as something else
// (see README, "Checking an episode"). A file that does not open is no quote
// file, as in a run.
QuoteCheckResult CheckQuoteFile(FileSystem& files, const std::string& name, FileFindings& findings);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_QUOTE_CHECK_H_
