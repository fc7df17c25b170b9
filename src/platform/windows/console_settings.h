// The console settings that the Windows side changes at start (output mode
// and code page), shared by the console and the console control handler.
#ifndef MOLDUX_PLATFORM_WINDOWS_CONSOLE_SETTINGS_H_
#define MOLDUX_PLATFORM_WINDOWS_CONSOLE_SETTINGS_H_

namespace moldux::windows {

// Puts back the console's output mode and code page as found at start, when
// they were changed; otherwise does nothing. Safe to call more than once and
// from the console control handler's thread.
void RestoreConsoleSettings();

// What the console control handler does for one event: removes the
// registered paths, writes the console reset bytes to standard output,
// restores the console settings, and returns 0 (FALSE), so that the default
// handling ends the process with the event's exit status.
int HandleConsoleEvent(unsigned long event);

}  // namespace moldux::windows

#endif  // MOLDUX_PLATFORM_WINDOWS_CONSOLE_SETTINGS_H_
