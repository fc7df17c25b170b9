// The definition file name as the command line gives it.
#ifndef MOLDUX_DRIVER_COMMAND_TAIL_H_
#define MOLDUX_DRIVER_COMMAND_TAIL_H_

#include <string>
#include <vector>

namespace moldux {

// Joins the arguments again with single blanks (the command tail) and drops
// the blanks at its start: the definition file name as the user typed it,
// which is opened as it stands when it exists (and otherwise found without
// regard to letter case, see FileSystem). No extension is added. An empty
// result means there is no name.
std::string TypedFileName(const std::vector<std::string>& arguments);

}  // namespace moldux

#endif  // MOLDUX_DRIVER_COMMAND_TAIL_H_
