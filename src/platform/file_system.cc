/*
 * Builds the text of a failed file operation, such as "cannot open NAME: REASON", and keeps its
 * parts for separate use.
 */
#include "platform/file_system.h"

#include <utility>

namespace moldux {

namespace {

const char* OperationWord(FileError::Operation operation) {
  switch (operation) {
    case FileError::Operation::kOpen:
      return "cannot open ";
    case FileError::Operation::kRead:
      return "cannot read ";
    case FileError::Operation::kCreate:
      return "cannot create ";
    case FileError::Operation::kWrite:
      return "cannot write ";
    case FileError::Operation::kReplace:
      return "cannot replace ";
  }
  return "cannot use ";
}

}  // namespace

// The base class is initialised before the members, so the message is joined before name and
// detail are moved from.
FileError::FileError(Operation operation, std::string name, std::string detail)
    : std::runtime_error(OperationWord(operation) + name + ": " + detail),
      operation_(operation),
      name_(std::move(name)),
      detail_(std::move(detail)) {}

}  // namespace moldux
