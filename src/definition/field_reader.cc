#include "definition/field_reader.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "definition/byte_search.h"

namespace moldux {

namespace {

constexpr char kBlank = ' ';
constexpr char kTab = '\t';
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kNul = '\0';
constexpr char kEndOfText = 26;  // Ctrl-Z: nothing from here on is input
constexpr std::size_t kBlockAlignment = 64;
// A field collected across blocks leaves its memory to the reader; beyond
// this much it is given back at the next field, so that a long field is not
// kept alive beside the copies its reader makes of it.
constexpr std::size_t kKeptFieldCapacity = std::size_t{4} << 20;

// A plain field loses leading blanks and TABs; then a field that begins with
// a double quote is the text up to the next one, and any other loses its
// trailing blanks (TABs stay).
// `shape` learns whether text other than blanks and TABs after the second
// double quote was dropped, or whether there was no second double quote.
std::string_view TrimPlainField(std::string_view text, FieldShape& shape) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == kBlank || text[start] == kTab)) ++start;
  text.remove_prefix(start);
  if (!text.empty() && text.front() == kQuote) {
    text.remove_prefix(1);
    const std::size_t closing = text.find(kQuote);
    if (closing == text.npos) {
      shape = FieldShape::kOpenAfterTab;
    } else if (text.find_first_not_of(" \t", closing + 1) != text.npos) {
      shape = FieldShape::kCutAfterQuote;
    }
    return text.substr(0, closing);
  }
  std::size_t size = text.size();
  while (size > 0 && text[size - 1] == kBlank) --size;
  return text.substr(0, size);
}

// Most fields need no trimming at all; this spares them the loops.
inline std::string_view TrimmedPlainField(const char* start, const char* stop, FieldShape& shape) {
  const std::string_view text(start, static_cast<std::size_t>(stop - start));
  if (text.empty() || (text.front() != kBlank && text.front() != kTab && text.front() != kQuote &&
                       text.back() != kBlank)) {
    return text;
  }
  return TrimPlainField(text, shape);
}

}  // namespace

struct FieldReader::State {
  explicit State(std::size_t size) : block_size(std::max<std::size_t>(size, 1)) {}

  // Makes the next block current. False at the end of input: the end of the
  // file, or a byte 26 met before.
  bool Refill() {
    CountFieldBytes(end);
    next = end = field_from = nullptr;
    if (at_end) return false;
    if (block == nullptr) {
      block = AllocateBlock();
      end_of_block = block;
    }
    const std::size_t got = file->Read(block, block_size);
    if (got == 0) {
      at_end = true;
      return false;
    }
    block_offset += static_cast<std::uint64_t>(end_of_block - block);
    next = block;
    end = end_of_block = block + got;
    field_from = block;
    return true;
  }

  // A field may take kMaxFieldLength bytes of the file, counted from where
  // its read began: the blanks before it and every NUL byte count like its
  // text, so that no run of bytes, however long, is read without end.
  void StartField() {
    field_from = next;
    field_room = kMaxFieldLength;
  }

  bool FitsField(const char* to) const {
    return static_cast<std::size_t>(to - field_from) <= field_room;
  }

  // Takes the field's bytes up to `to` into the count, refusing a field that
  // has outgrown its room.
  void CountFieldBytes(const char* to) {
    if (!FitsField(to)) {
      throw FileError(FileError::Operation::kRead, name, "a field is longer than 64 MiB");
    }
    field_room -= static_cast<std::size_t>(to - field_from);
    field_from = to;
  }

  // The block starts on a cache line: the system copies file data into an
  // aligned buffer several times faster than into one that is not. It is
  // left unfilled: every byte is read from the file before it is looked at.
  char* AllocateBlock() {
    storage = std::make_unique_for_overwrite<char[]>(block_size + kBlockAlignment);
    void* start = storage.get();
    std::size_t room = block_size + kBlockAlignment;
    return static_cast<char*>(std::align(kBlockAlignment, block_size, start, room));
  }

  // A byte 26 ends the input where it stands. It is found where the bytes are
  // looked at anyway; the block is cut there and no further block is read.
  void CutAtEndOfText(const char* at) {
    end = at;
    at_end = true;
  }

  // Whether a byte is there to look at, reading the next block when needed.
  // A 26 found here is left for SkipBlanks, like any byte that begins a field.
  bool HasByte() { return next != end || Refill(); }

  // Adds a piece of field text, refusing a field that grows past the
  // largest one with it.
  void Append(const char* from, const char* to) {
    CountFieldBytes(to);
    text.append(from, static_cast<std::size_t>(to - from));
  }

  // Finishes the separator or line end after the previous field. It is left
  // for the next call so that the text handed out, which may lie in the
  // block, stays valid until then. The blanks after a closing quote count
  // towards the next field; the separator, like every separator, does not.
  void SettlePrevious() {
    if (after_quote) {
      after_quote = false;
      while (HasByte() && *next == kBlank) ++next;
      if (next != end) {
        if (*next == kComma || *next == kLineFeed) {
          stop_before = *next;
          TakeSeparator();
        } else if (*next == kCarriageReturn) {
          stop_before = kCarriageReturn;
          TakeSeparator();
          line_feed_may_follow = true;
        }
        // Any other byte begins the next field, after the closing quote.
      }
    }
    if (line_feed_may_follow) {
      line_feed_may_follow = false;
      if (HasByte() && *next == kLineFeed) TakeSeparator();
    }
  }

  void TakeSeparator() {
    ++next;
    ++field_room;
  }

  // Leading blanks; false when the input ends before any other byte.
  bool SkipBlanks() {
    for (;;) {
      while (next != end && *next == kBlank) ++next;
      if (next == end) {
        if (!Refill()) return false;
      } else if (*next == kEndOfText) {
        CutAtEndOfText(next);
      } else {
        return true;
      }
    }
  }

  // The first stop byte in the current block from `from` on, or `end`. A
  // byte 26 found there cuts the block.
  template <const char* (*kFind)(const char*, const char*)>
  const char* FindStop(const char* from) {
    const char* stop = kFind(from, end);
    if (stop != end && *stop == kEndOfText) CutAtEndOfText(stop);
    return stop;
  }

  // Ends a plain field at `stop`, a comma, LF or CR in the block: the stop is
  // consumed, and after a CR the LF of a CR LF too when it is in the block
  // already (otherwise the next call looks for it).
  std::string_view EndPlainFieldAt(const char* start, const char* stop) {
    last_stop = *stop;
    shape = FieldShape::kPlain;
    next = stop + 1;
    if (*stop == kCarriageReturn) {
      if (next == end) {
        line_feed_may_follow = true;
      } else if (*next == kLineFeed) {
        ++next;
      }
    }
    return TrimmedPlainField(start, stop, shape);
  }

  // Collects field text that does not lie whole in the block (or holds a
  // NUL, which is dropped) from `start`, whose first stop byte is `stop`,
  // across blocks. Returns the stop byte that ended it, consumed, or NUL when
  // the input ended first.
  template <const char* (*kFind)(const char*, const char*)>
  char CollectPieces(const char* start, const char* stop) {
    text.clear();
    for (;;) {
      Append(start, stop);
      if (stop == end) {
        if (!Refill()) return kNul;
      } else {
        const char byte = *stop;
        next = stop + 1;
        if (byte != kNul) return byte;
        // A damaged or sparse file can hold long runs of them.
        while (next != end && *next == kNul) ++next;
      }
      start = next;
      stop = FindStop<kFind>(start);
    }
  }

  std::string_view ReadPlainInPieces(const char* start, const char* stop) {
    last_stop = CollectPieces<FindPlainFieldStop>(start, stop);
    if (last_stop == kCarriageReturn) line_feed_may_follow = true;
    shape = FieldShape::kPlain;
    return TrimPlainField(text, shape);
  }

  // The text after an opening quote, up to the closing one or the end of
  // input; commas and line ends are part of it.
  std::string_view ReadQuoted() {
    const char* start = next;
    const char* stop = FindStop<FindQuotedFieldStop>(start);
    if (stop != end && *stop == kQuote && FitsField(stop)) {
      next = stop + 1;
      after_quote = true;
      last_stop = kQuote;
      shape = FieldShape::kQuoted;
      return std::string_view(start, static_cast<std::size_t>(stop - start));
    }
    after_quote = CollectPieces<FindQuotedFieldStop>(start, stop) == kQuote;
    last_stop = after_quote ? kQuote : kNul;
    shape = after_quote ? FieldShape::kQuoted : FieldShape::kUnclosed;
    return text;
  }

  std::unique_ptr<InputFile> file;
  std::string name;
  const std::size_t block_size;
  std::unique_ptr<char[]> storage;  // made at the first read, kept for reuse
  char* block = nullptr;            // the aligned part of the storage
  const char* next = nullptr;       // the unread bytes of the current block
  const char* end = nullptr;
  const char* field_from = nullptr;    // the field's bytes in this block start here
  std::size_t field_room = 0;          // what the field may still take from there
  const char* end_of_block = nullptr;  // as read, before any cut at a byte 26
  std::uint64_t block_offset = 0;      // of the current block in the file
  std::uint64_t field_start = 0;
  bool at_end = true;  // no further block will come
  bool after_quote = false;
  bool line_feed_may_follow = false;
  // The byte that ended the field last returned (a comma, CR, LF, the
  // closing quote, or NUL for the end of input), and the same for the field
  // before it, where a closing quote becomes the comma or line end after it
  // when one follows.
  char last_stop = kLineFeed;
  char stop_before = kLineFeed;
  FieldShape shape = FieldShape::kPlain;
  std::string text;  // a field that does not lie whole in one block
};

FieldReader::FieldReader() : FieldReader(kFieldReaderBlockSize) {}

FieldReader::FieldReader(std::size_t block_size) : state_(std::make_unique<State>(block_size)) {}

FieldReader::~FieldReader() = default;

void FieldReader::OpenFile(FileSystem& files, const std::string& name) {
  CloseFile();
  state_->file = files.OpenForReading(name);
  state_->name = name;
  state_->at_end = false;
  state_->block_offset = 0;
  state_->end_of_block = state_->block;
  state_->field_start = 0;
  state_->last_stop = state_->stop_before = kLineFeed;
  state_->shape = FieldShape::kPlain;
}

std::string FieldReader::ReadField() { return std::string(NextField()); }

std::string_view FieldReader::NextField() {
  State& state = *state_;
  if (state.text.capacity() > kKeptFieldCapacity) std::string().swap(state.text);
  state.StartField();
  state.stop_before = state.last_stop;
  if (state.after_quote || state.line_feed_may_follow) state.SettlePrevious();
  if (!state.SkipBlanks()) throw EndOfInput();
  const char* start = state.next;
  state.field_start = state.block_offset + static_cast<std::uint64_t>(start - state.block);
  if (*start == kQuote) {
    ++state.next;
    ++state.field_room;  // the quotes are not counted, like the separators
    return state.ReadQuoted();
  }
  const char* stop = state.FindStop<FindPlainFieldStop>(start);
  if (stop == state.end || *stop == kNul || !state.FitsField(stop)) {
    return state.ReadPlainInPieces(start, stop);
  }
  // The whole field lies in the block and is handed out from there.
  return state.EndPlainFieldAt(start, stop);
}

std::string FieldReader::TakeField(std::string_view field) {
  std::string& text = state_->text;
  const char* const begin = text.data();
  // std::less orders any two pointers, also when `field` lies in the block.
  const std::less<const char*> before;
  if (before(field.data(), begin) || before(begin + text.size(), field.data() + field.size())) {
    return std::string(field);  // it lies in the block
  }
  const auto offset = static_cast<std::size_t>(field.data() - begin);
  std::string taken = std::move(text);
  text = std::string();
  taken.resize(offset + field.size());
  taken.erase(0, offset);
  return taken;
}

void FieldReader::CloseFile() {
  State& state = *state_;
  state.file.reset();
  state.name.clear();
  state.next = state.end = nullptr;
  state.at_end = true;
  state.after_quote = false;
  state.line_feed_may_follow = false;
  state.text.clear();
  state.text.shrink_to_fit();
}

std::uint64_t FieldReader::FieldStart() const { return state_->field_start; }

FieldSeparation FieldReader::Separation() const {
  switch (state_->stop_before) {
    case kComma:
      return FieldSeparation::kAfterComma;
    case kQuote:
      return FieldSeparation::kAfterQuote;
    default:
      return FieldSeparation::kLineStart;
  }
}

FieldShape FieldReader::Shape() const { return state_->shape; }

bool FieldReader::EndedByComma() const { return state_->last_stop == kComma; }

bool FieldReader::IsOpen() const { return state_->file != nullptr; }

}  // namespace moldux
