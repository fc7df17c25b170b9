#include "definition/definition_reader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "base/number_forms.h"
#include "definition/definition_failure.h"
#include "definition/entry_limits.h"

namespace moldux {

namespace {

using Section = DefinitionSection;

enum class FieldKind { kSkipped, kTag, kEndMark, kEntry };

constexpr std::size_t kTagLength = 5;

// Sorts a field as read (not yet lower-cased). Only the first character, or
// the first five for a tag, decide, so a comment is never lower-cased.
FieldKind Classify(std::string_view field, Section& section) {
  if (field.empty() || field.front() == ':' || field.front() == ';') return FieldKind::kSkipped;
  if (field.size() < kTagLength || field.front() != '[') return FieldKind::kEntry;
  const std::string tag = ToLowerAscii(field.substr(0, kTagLength));
  if (tag == "[end]") return FieldKind::kEndMark;
  if (tag == "[art]") {
    section = Section::kArt;
  } else if (tag == "[snd]") {
    section = Section::kSnd;
  } else if (tag == "[map]") {
    section = Section::kMap;
  } else if (tag == "[epi]") {
    section = Section::kEpi;
  } else if (tag == "[way]") {
    section = Section::kWay;
  } else {
    return FieldKind::kEntry;
  }
  return FieldKind::kTag;
}

// Every entry field, whatever its section, is refused once a list holds 26
// entries (the way list 81); the message names the full list.
void CheckListLimits(const EpisodeDefinition& definition) {
  using Cause = DefinitionFailure::Cause;
  if (definition.art.size() >= kMaxEntriesPerList) {
    throw DefinitionFailure(" Too many ART files.", Cause::kTooManyArt);
  }
  if (definition.maps.size() >= kMaxEntriesPerList) {
    throw DefinitionFailure(" Too many MAP files.", Cause::kTooManyMaps);
  }
  if (definition.sounds.size() >= kMaxEntriesPerList) {
    throw DefinitionFailure(" Too many SND files.", Cause::kTooManySounds);
  }
  if (definition.way.size() >= kMaxWayEntries) {
    throw DefinitionFailure(" Too many WAY entries.", Cause::kTooManyWay);
  }
}

// `field` is the entry as written, just read from `reader`; the texts the
// game shows keep its letter case only when asked to, so the default reading
// makes no second copy, and the kept one takes the reader's memory.
void StoreEntry(FieldReader& reader, std::string_view field, Section section, TextCase text_case,
                EpisodeDefinition& definition) {
  const bool as_written = text_case == TextCase::kAsWritten;
  switch (section) {
    case Section::kArt:
      definition.art.emplace_back().entry_text = ToLowerAscii(field);
      break;
    case Section::kSnd:
      definition.sounds.emplace_back().entry_text = ToLowerAscii(field);
      break;
    case Section::kMap: {
      MapEntry& map = definition.maps.emplace_back();
      map.entry_text = ToLowerAscii(field);
      if (as_written) map.written_text = reader.TakeField(field);
      break;
    }
    case Section::kEpi:
      definition.episode_title = as_written ? reader.TakeField(field) : ToLowerAscii(field);
      break;
    case Section::kWay:
      definition.way.emplace_back().entry_text = ToLowerAscii(field);
      break;
    case Section::kNone:
      break;  // fields before the first tag belong nowhere
  }
}

}  // namespace

void ReadDefinition(FieldReader& reader, EpisodeDefinition& definition, TextCase text_case,
                    DefinitionObserver* observer) {
  Section section = Section::kNone;
  for (;;) {
    const std::string_view field = reader.NextField();
    switch (Classify(field, section)) {
      case FieldKind::kSkipped:
        if (observer != nullptr) observer->SkippedRead(field, reader.FieldStart());
        continue;
      case FieldKind::kTag:
        if (observer != nullptr) observer->TagRead(section, field, reader.FieldStart());
        continue;
      case FieldKind::kEndMark:
        if (observer != nullptr) observer->EndMarkRead(reader.FieldStart());
        return;
      case FieldKind::kEntry:
        break;
    }
    if (observer != nullptr) observer->EntryRead(section, field, reader.FieldStart());
    CheckListLimits(definition);
    StoreEntry(reader, field, section, text_case, definition);
    if (definition.episode_title.size() > kMaxEpisodeTitleLength) {
      throw DefinitionFailure(" Episode name too long.", DefinitionFailure::Cause::kTitleTooLong);
    }
  }
}

}  // namespace moldux
