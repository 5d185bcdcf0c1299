// Which file a name or descriptor is, on Windows: the volume's serial number
// and the file's index on it (st_ino is always 0 there).
#include <io.h>
#include <windows.h>

#include "devices/platform/file_identity.h"
#include "devices/platform/windows_text.h"

namespace devices::platform {

namespace {

std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    // A console or the NUL device: no file index, one thing every stream may share.
    if (GetFileType(handle) == FILE_TYPE_CHAR) return FileIdentity{0, 0, true};
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    const unsigned long long index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return FileIdentity{info.dwVolumeSerialNumber, index, false};
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::string& path) {
    // Opened for its attributes alone, folders too, shared with any other user of it.
    const HANDLE handle = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    auto identity = identity_of_handle(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> identity_of_descriptor(int fd) {
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1 || handle == -2) return std::nullopt;
    return identity_of_handle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace devices::platform
