#include "definition/field_reader.h"

#include <algorithm>
#include <cstring>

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

// A plain field loses leading blanks and TABs; then a field that begins with
// a double quote is the text up to the next one, and any other loses its
// trailing blanks (TABs stay).
std::string_view TrimPlainField(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == kBlank || text[start] == kTab)) ++start;
  text.remove_prefix(start);
  if (!text.empty() && text.front() == kQuote) {
    text.remove_prefix(1);
    return text.substr(0, text.find(kQuote));
  }
  std::size_t size = text.size();
  while (size > 0 && text[size - 1] == kBlank) --size;
  return text.substr(0, size);
}

}  // namespace

struct FieldReader::State {
  explicit State(std::size_t size) : block_size(std::max<std::size_t>(size, 1)) {}

  // Makes the next block current. False at the end of input: the end of the
  // file, or a byte 26 in an earlier block. A byte 26 cuts its block short and
  // stops all further reading.
  bool Refill() {
    next = end = nullptr;
    if (at_end) return false;
    if (!buffer) buffer = std::make_unique<char[]>(block_size);
    const std::size_t got = file->Read(buffer.get(), block_size);
    if (got == 0) {
      at_end = true;
      return false;
    }
    next = buffer.get();
    end = next + got;
    if (const void* stop = std::memchr(next, kEndOfText, got)) {
      end = static_cast<const char*>(stop);
      at_end = true;
    }
    return next != end;
  }

  // Whether a byte is there to look at, reading the next block when needed.
  bool HasByte() { return next != end || Refill(); }

  // Adds a piece of field text, refusing to grow past the largest field.
  void Append(const char* from, const char* to) {
    const auto size = static_cast<std::size_t>(to - from);
    if (size > kMaxFieldLength - text.size()) {
      throw FileError(FileError::Operation::kRead, name, "a field is longer than 64 MiB");
    }
    text.append(from, size);
  }

  // Finishes the line end or separator after the previous field. It is left
  // for the next call so that the text handed out, which may point into the
  // block, stays valid until then.
  void SettlePrevious() {
    if (after_quote) {
      after_quote = false;
      while (HasByte() && *next == kBlank) ++next;
      if (next != end) {
        if (*next == kComma || *next == kLineFeed) {
          ++next;
        } else if (*next == kCarriageReturn) {
          ++next;
          line_feed_may_follow = true;
        }
        // Any other byte begins the next field.
      }
    }
    if (line_feed_may_follow) {
      line_feed_may_follow = false;
      if (HasByte() && *next == kLineFeed) ++next;
    }
  }

  std::string_view ReadPlain() {
    const char* start = next;
    const char* stop = FindPlainFieldStop(start, end);
    if (stop != end && *stop != kNul) {
      // The whole field lies in this block: hand out the block's own bytes.
      if (static_cast<std::size_t>(stop - start) > kMaxFieldLength) Append(start, stop);
      next = stop + 1;
      if (*stop == kCarriageReturn) line_feed_may_follow = true;
      return TrimPlainField(std::string_view(start, static_cast<std::size_t>(stop - start)));
    }
    text.clear();
    for (;;) {
      Append(start, stop);
      if (stop == end) {
        if (!Refill()) break;  // the end of input ends the field
      } else {
        const char byte = *stop;
        next = stop + 1;
        if (byte == kCarriageReturn) line_feed_may_follow = true;
        if (byte != kNul) break;  // NUL bytes are dropped, the rest end the field
      }
      start = next;
      stop = FindPlainFieldStop(start, end);
    }
    return TrimPlainField(text);
  }

  std::string_view ReadQuoted() {
    const char* start = next;
    const char* stop = FindQuotedFieldStop(start, end);
    if (stop != end && *stop == kQuote) {
      if (static_cast<std::size_t>(stop - start) > kMaxFieldLength) Append(start, stop);
      next = stop + 1;
      after_quote = true;
      return std::string_view(start, static_cast<std::size_t>(stop - start));
    }
    text.clear();
    for (;;) {
      Append(start, stop);
      if (stop == end) {
        if (!Refill()) break;  // the end of input ends the text
      } else {
        const char byte = *stop;
        next = stop + 1;
        if (byte == kQuote) {
          after_quote = true;
          break;
        }
      }
      start = next;
      stop = FindQuotedFieldStop(start, end);
    }
    return text;
  }

  std::unique_ptr<InputFile> file;
  std::string name;
  const std::size_t block_size;
  std::unique_ptr<char[]> buffer;  // made at the first read, kept for reuse
  const char* next = nullptr;      // the unread bytes of the current block
  const char* end = nullptr;
  bool at_end = true;  // no further block will come
  bool after_quote = false;
  bool line_feed_may_follow = false;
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
}

std::string FieldReader::ReadField() { return std::string(NextField()); }

std::string_view FieldReader::NextField() {
  State& state = *state_;
  state.SettlePrevious();
  for (;;) {
    while (state.next != state.end && *state.next == kBlank) ++state.next;
    if (state.next != state.end) break;
    if (!state.Refill()) throw EndOfInput();
  }
  if (*state.next == kQuote) {
    ++state.next;
    return state.ReadQuoted();
  }
  return state.ReadPlain();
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

bool FieldReader::IsOpen() const { return state_->file != nullptr; }

}  // namespace moldux
