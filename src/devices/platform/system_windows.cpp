// The Windows side of devices/platform/system.h. The program's manifest
// makes UTF-8 the process's code page, so the C library's narrow names are
// UTF-8 too; the Windows API is called with wide ones.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "devices/platform/system.h"
#include "devices/platform/windows_text.h"

namespace devices::platform {

namespace {

// The system's own words for its last error, in a line.
std::string last_system_error() {
    const DWORD code = GetLastError();
    wchar_t* words = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::string text = length > 0 ? narrow(std::wstring(words, length)) : "error " + std::to_string(code);
    if (words) LocalFree(words);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
    return text;
}

std::FILE* open_descriptor(const std::string& path, int flags, const char* mode) {
    const int fd = _wopen(wide(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, mode);
    if (!file) _close(fd);
    return file;
}

// A standard stream with no handle (a program started from the desktop, or
// one whose caller closed it): the messages of a program started from a
// console go to that console.
bool stream_missing(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

// Set once at the start: no console to attach to and no standard error given.
bool error_unseen = false;

}  // namespace

ClosedStreams prepare_standard_streams() {
    if (stream_missing(STD_ERROR_HANDLE) && stream_missing(STD_OUTPUT_HANDLE)) {
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            std::freopen("CONOUT$", "w", stdout);
            std::freopen("CONOUT$", "w", stderr);
        } else {
            error_unseen = true;
        }
    }
    ClosedStreams closed{};
    std::size_t index = 0;
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        closed[index++] = _fileno(stream) < 0 || _get_osfhandle(_fileno(stream)) < 0;
        // Bytes in and out as they are: no "\r\n" for "\n", no end at Ctrl+Z.
        if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);
    }
    return closed;
}

void show_where_unseen(const std::string& message) {
    if (error_unseen) MessageBoxW(nullptr, wide(message).c_str(), L"bulls-cows", MB_OK | MB_ICONWARNING);
}

// Windows' own libraries write nothing there.
std::string held_standard_error(const std::function<void()>& step) {
    step();
    return {};
}

// A folder cannot be opened as a file here (as it can on POSIX): said as EISDIR.
std::FILE* open_for_reading(const std::string& path) {
    std::FILE* file = open_descriptor(path, _O_RDONLY, "rb");
    if (!file && errno == EACCES && folder_fault(path) == 0) errno = EISDIR;
    return file;
}

// A named pipe is a name under \\.\pipe\; sockets have no names in the file system.
std::optional<std::string> unfit_output(const std::string& path) {
    constexpr std::string_view kPipes[] = {"\\\\.\\pipe\\", "//./pipe/"};
    for (const auto pipes : kPipes) {
        if (path.size() > pipes.size() && std::equal(pipes.begin(), pipes.end(), path.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return "a named pipe, not a file: the run would wait until something reads it";
        }
    }
    return std::nullopt;
}

std::FILE* open_for_writing(const std::string& path, bool replace, bool& created, std::optional<std::string>& unfit) {
    unfit = unfit_output(path);
    if (unfit) {
        errno = EINVAL;
        return nullptr;
    }
    std::FILE* file = open_descriptor(path, _O_WRONLY | _O_CREAT | _O_EXCL, "wb");
    created = file != nullptr;
    if (!file && errno == EEXIST && replace) file = open_descriptor(path, _O_WRONLY | _O_CREAT | _O_TRUNC, "wb");
    return file;
}

std::FILE* create_new_file(const std::string& path) {
    return open_descriptor(path, _O_WRONLY | _O_CREAT | _O_EXCL, "wb");
}

bool remove_file(const std::string& path) { return _wunlink(wide(path).c_str()) == 0; }

int next_byte(std::FILE* file) { return _getc_nolock(file); }

bool is_folder(int fd) {
    struct _stat64 status {};
    return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

// A folder's read-only mark means nothing to Windows (the shell sets it on
// folders it shows its own way, Pictures among them): whether the program
// may write there is found when it writes.
int folder_fault(const std::string& dir) {
    const DWORD attributes = GetFileAttributesW(wide(dir).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ENOENT;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
    return 0;
}

std::tm local_time(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

void* load_library(const std::filesystem::path& library, std::string& error) {
    // A bare name is looked for beside the program first, never in the
    // current folder.
    const DWORD where = library.has_parent_path()
                            ? LOAD_WITH_ALTERED_SEARCH_PATH
                            : LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
    HMODULE loaded = LoadLibraryExW(library.c_str(), nullptr, where);
    if (!loaded) error = narrow(library.filename().wstring()) + ": " + last_system_error();
    return reinterpret_cast<void*>(loaded);
}

void* library_function(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

std::optional<std::filesystem::path> program_file() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return std::nullopt;
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name);
        }
        name.resize(name.size() * 2);
    }
}

// The desktop is always there.
bool display_available() { return true; }

const char* preferred_video_drivers() { return "windows"; }

std::string display_fault() { return "cannot open the window on the desktop"; }

}  // namespace devices::platform
