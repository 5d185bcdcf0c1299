#pragma once
// What differs between the systems the program runs on, behind one
// interface: system_posix.cpp and system_windows.cpp each implement all of
// it, and the build takes one. File names are UTF-8 throughout the program
// (on Windows the program's manifest makes UTF-8 the process's code page).

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace devices::platform {

// ---- standard streams --------------------------------------------------------

// Which of the standard streams (input, output, error) were closed at start.
using ClosedStreams = std::array<bool, 3>;

// A closed standard stream would be taken by the next file the program
// opens, and messages meant for the user would go into it: each closed one
// is opened on the null device. Standard streams carry bytes, unchanged.
ClosedStreams prepare_standard_streams();
// Where standard error reaches nobody (a Windows program started from the
// desktop), shows the program's message where the user sees it.
void show_where_unseen(const std::string& message);

// Runs `step` with what is written on standard error meanwhile (by the
// libraries beneath the program: Xlib's "Authorization required", Wayland's
// complaint of its runtime folder) held back, and returns it, so that the
// caller says its own one line in its place or passes it on. Where it
// cannot be held back, `step` runs as it is and nothing is returned.
std::string held_standard_error(const std::function<void()>& step);

// ---- files -------------------------------------------------------------------

// Opens `path` for reading, in binary; errno says why not (EISDIR where the
// system cannot open a folder as a file).
std::FILE* open_for_reading(const std::string& path);
// Why `path` can take no output, if it cannot: a named pipe or a socket
// would hold the run until something reads it. Nothing for a file, a
// device (a terminal, the null device) or a path with nothing there yet.
std::optional<std::string> unfit_output(const std::string& path);
// Opens `path` for writing: made new, or with `replace` emptied when it is
// there; `created` says whether it was made here. A named pipe or a socket
// is not taken (nor waited for): `unfit` says why. Not inherited by
// programs run from this one. Nothing, errno saying why, when it cannot.
std::FILE* open_for_writing(const std::string& path, bool replace, bool& created, std::optional<std::string>& unfit);
// Creates `path` for writing only when it is not there; errno is EEXIST when it is.
std::FILE* create_new_file(const std::string& path);
// Removes a file; false, errno saying why, when it cannot.
bool remove_file(const std::string& path);
// The next byte of `file`, or EOF; the file is read by one thread alone.
int next_byte(std::FILE* file);
// Whether the open file behind `fd` is a folder.
bool is_folder(int fd);
// 0 when `dir` is a folder the program can make files in (as far as the
// system tells before a write); otherwise the
// errno value that says why not.
int folder_fault(const std::string& dir);

// ---- time --------------------------------------------------------------------

// `when` as the local time of the day and date.
std::tm local_time(std::time_t when);

// ---- dynamic libraries -------------------------------------------------------

// Loads a dynamic library by its file name or path, for the rest of the run
// (never unloaded); nothing, with the system's reason in `error`.
void* load_library(const std::filesystem::path& library, std::string& error);
// A function of a library load_library() gave; null when it has none.
void* library_function(void* library, const char* name);
// The same, as the function type F it has.
template <typename F>
F* library_function_as(void* library, const char* name) {
    return reinterpret_cast<F*>(library_function(library, name));
}
// The program's own file, where the system tells it.
std::optional<std::filesystem::path> program_file();

// ---- the window --------------------------------------------------------------

// Whether there is a display a window could open on.
bool display_available();
// SDL's video drivers to try, best first; SDL_VIDEODRIVER still overrides them.
const char* preferred_video_drivers();
// Why the window could not open on the display, in a line.
std::string display_fault();

}  // namespace devices::platform
