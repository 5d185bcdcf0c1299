#pragma once
// What differs between the systems the program runs on, behind one
// interface: system_posix.cpp and system_windows.cpp each implement all of
// it, and the build takes one. File names are UTF-8 throughout the program
// (on Windows the program's manifest makes UTF-8 the process's code page).

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace devices::platform {

// ---- standard streams --------------------------------------------------------

// A closed standard stream would be taken by the next file the program
// opens, and messages meant for the user would go into it: each closed one
// is opened on the null device. Standard streams carry bytes, unchanged.
// Returns whether standard output was closed.
bool prepare_standard_streams();
// Where standard error reaches nobody (a Windows program started from the
// desktop), shows the program's message where the user sees it.
void show_where_unseen(const std::string& message);

// ---- files -------------------------------------------------------------------

// Opens `path` for reading, in binary; errno says why not (EISDIR where the
// system cannot open a folder as a file).
std::FILE* open_for_reading(const std::string& path);
// Opens `path` for writing, emptied; `created` says whether it was made
// here (it was not there before). Not inherited by programs run from
// this one. Nothing, errno saying why, when it cannot.
std::FILE* open_for_writing(const std::string& path, bool& created);
// Creates `path` for writing only when it is not there; errno is EEXIST when it is.
std::FILE* create_new_file(const std::string& path);
// Removes a file; false, errno saying why, when it cannot.
bool remove_file(const std::string& path);
// The next byte of `file`, or EOF; the file is read by one thread alone.
int next_byte(std::FILE* file);
// Whether the open file behind `fd` is a folder.
bool is_folder(int fd);
// 0 when `dir` is a folder the program can make files in; otherwise the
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
