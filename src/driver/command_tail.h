// The definition file name as the command line gives it.
#ifndef MOLDUX_DRIVER_COMMAND_TAIL_H_
#define MOLDUX_DRIVER_COMMAND_TAIL_H_

#include <string>
#include <vector>

namespace moldux {

// Joins the arguments again with single blanks (the command tail), drops the
// blanks at its start and turns a to z into capitals; every other byte stays.
// No extension is added. An empty result means there is no name.
std::string DefinitionFileName(const std::vector<std::string>& arguments);

}  // namespace moldux

#endif  // MOLDUX_DRIVER_COMMAND_TAIL_H_
