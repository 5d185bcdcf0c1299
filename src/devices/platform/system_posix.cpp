// The POSIX side of devices/platform/system.h.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "devices/platform/environment.h"
#include "devices/platform/say.h"
#include "devices/platform/system.h"

namespace devices::platform {

ClosedStreams prepare_standard_streams() {
    ClosedStreams closed{};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed[static_cast<std::size_t>(fd)] = true;
        // The lowest free descriptor: this one, as the lower ones are open.
        if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) {
            say(std::string("cannot open /dev/null for a closed standard stream: ") + std::strerror(errno));
        }
    }
    return closed;
}

// Standard error is always somewhere: a terminal, a file, or /dev/null by choice.
void show_where_unseen(const std::string&) {}

std::string held_standard_error(const std::function<void()>& step) {
    std::fflush(stderr);
    std::FILE* held = std::tmpfile();
    const int saved = held ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(fileno(held), STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        if (held) std::fclose(held);
        step();
        return {};
    }
    struct Restore {
        int saved;
        ~Restore() {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    };
    {
        const Restore restore{saved};
        step();
    }
    std::string text;
    std::rewind(held);
    char block[512];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, held)) > 0;) text.append(block, n);
    std::fclose(held);
    return text;
}

std::FILE* open_for_reading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

namespace {

std::optional<std::string> unfit_kind(const struct stat& status) {
    if (S_ISFIFO(status.st_mode)) return "a named pipe, not a file: the run would wait until something reads it";
    if (S_ISSOCK(status.st_mode)) return "a socket, not a file";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> unfit_output(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return unfit_kind(status);
}

// Opened with O_EXCL first, to know whether the file is made here. One
// that was there (or a link the user made, followed as fopen follows it)
// is emptied instead. O_NONBLOCK keeps a named pipe nobody reads from
// holding the open; the pipe is then refused, any other file written as usual.
std::FILE* open_for_writing(const std::string& path, bool replace, bool& created, std::optional<std::string>& unfit) {
    constexpr mode_t kMode = 0666;  // less the umask, as fopen makes files
    constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path.c_str(), kFlags | O_EXCL, kMode);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST && replace) fd = ::open(path.c_str(), kFlags | O_TRUNC, kMode);
    struct stat status {};
    unfit = fd < 0 ? (errno == ENXIO ? unfit_output(path) : std::nullopt)
                   : (fstat(fd, &status) == 0 ? unfit_kind(status) : std::nullopt);
    if (unfit) {
        if (fd >= 0) ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    if (fd < 0) return nullptr;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    errno = 0;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int reason = errno != 0 ? errno : ENOMEM;
        ::close(fd);
        if (created) ::unlink(path.c_str());
        errno = reason;
    }
    return file;
}

std::FILE* create_new_file(const std::string& path) { return std::fopen(path.c_str(), "wbx"); }

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

int next_byte(std::FILE* file) { return getc_unlocked(file); }

bool is_folder(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

int folder_fault(const std::string& dir) {
    struct stat status {};
    if (stat(dir.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    if (access(dir.c_str(), W_OK | X_OK) != 0) return errno;
    return 0;
}

std::tm local_time(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

void* load_library(const std::filesystem::path& library, std::string& error) {
    void* loaded = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded) error = dlerror();
    return loaded;
}

void* library_function(void* library, const char* name) { return dlsym(library, name); }

std::optional<std::filesystem::path> program_file() {
    std::error_code failed;
    auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return std::nullopt;
    return program;
}

bool display_available() { return environment_has("DISPLAY") || environment_has("WAYLAND_DISPLAY"); }

// Native Wayland where there is one: XWayland windows are scaled up blurred
// on HiDPI screens. Otherwise X alone: no Wayland library complaining on
// standard error, no driver that shows nothing.
const char* preferred_video_drivers() { return environment_has("WAYLAND_DISPLAY") ? "wayland,x11" : "x11"; }

std::string display_fault() {
    if (!display_available()) return "no display for the window: DISPLAY and WAYLAND_DISPLAY are not set";
    return std::string("cannot open the display ") +
           std::getenv(environment_has("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
}

}  // namespace devices::platform
