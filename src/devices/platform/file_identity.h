#pragma once
// Which file a name or a descriptor stands for, to find one file named as
// two of the run's files (a key script also given as the recording, say),
// whatever the names: links, "./", other folders on the way.

#include <optional>
#include <string>

namespace devices::platform {

struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool shared = false;  // a terminal or /dev/null: one thing any number of streams may use

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// The file at `path` (links followed), or nothing when there is none yet.
std::optional<FileIdentity> identity_of(const std::string& path);
// The file open on descriptor `fd`, if it is open.
std::optional<FileIdentity> identity_of_descriptor(int fd);

// `path` made absolute, its links resolved as far as it exists: two names
// of a file not made yet give the same text.
std::string resolved_path(const std::string& path);

// A file the run names: what names it (for the messages), where it is, and
// whether the run writes it.
struct NamedFile {
    std::string named_as;  // "--record game.txt", "the dump out/screen.png"
    std::string path;      // empty for a standard stream
    int descriptor = -1;   // a standard stream's
    bool written = false;
};

// Whether two names stand for one file: the same file where both are
// there (a terminal or /dev/null is no file one stream can spoil for
// another), the same place by their resolved paths where one is not yet.
bool same_file(const NamedFile& a, const NamedFile& b);

}  // namespace devices::platform
