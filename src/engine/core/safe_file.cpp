/*
 * Opens files by descriptor and refuses what is not a regular file before a byte is read or
 * written. Open turns the access mode into flags, opens without blocking, checks the descriptor
 * with fstat and hands it to a SafeFile, which owns it until Close, a move or its destructor.
 * ReadAll and WriteAll then loop over partial transfers, and their failures, like those of Open,
 * leave through Fail as exceptions. Beside this stand helpers that set a damaged file aside under
 * a free name and ask for the free space of a file system.
 */
#include "engine/core/safe_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace boltsquad {
namespace fs = std::filesystem;

namespace {
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// What is at a name that is not a regular file, in the words the tools print.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISLNK(mode)) return "it is a link, not a file";
    return "it is not a regular file";
}

// The reason an open failed; for a refused link or a pipe without a reader, says what is there.
std::string OpenFailure(const fs::path& path, int error) {
    // The error is a copy of errno, so the lstat below may overwrite errno without changing the
    // reason. lstat looks at the name itself, so a refused link is reported as a link and not as
    // its target.
    struct stat st;
    if ((error == ELOOP || error == ENXIO || error == EISDIR || error == EWOULDBLOCK) &&
        ::lstat(path.c_str(), &st) == 0)
        return KindOf(st.st_mode);
    if (error == ENOENT) return "no such file";
    return std::strerror(error);
}

int Flags(FileAccess access) {
    switch (access) {
        case FileAccess::Read: return O_RDONLY;
        case FileAccess::Append: return O_WRONLY | O_APPEND | O_CREAT;
        // There is no O_TRUNC here, since it would act inside open, before the kind of file is
        // known. Open empties the file itself after its check.
        case FileAccess::Create: return O_WRONLY | O_CREAT;
        case FileAccess::ReadWrite: return O_RDWR | O_CREAT;
    }
    return O_RDONLY;
}
}  // namespace

SafeFile::~SafeFile() { Close(); }

SafeFile::SafeFile(SafeFile&& other) noexcept : _fd(other._fd) { other._fd = -1; }

SafeFile& SafeFile::operator=(SafeFile&& other) noexcept {
    if (this != &other) {
        Close();
        _fd = other._fd;
        other._fd = -1;
    }
    return *this;
}

void SafeFile::Close() {
    if (_fd >= 0) ::close(_fd);
    // The reset makes a second Close do nothing. Otherwise it could close a descriptor that the
    // system has since given to another file.
    _fd = -1;
}

SafeFile SafeFile::Open(const fs::path& path, FileAccess access, Links links) {
    // Non-blocking, so that opening a pipe never waits for its other end; the regular-file check
    // comes before anything is read or written, and only then does the file block again.
    int flags = Flags(access) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // O_NOFOLLOW concerns the last part of the path alone; links among the folders before it are
    // still followed.
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) Fail(OpenFailure(path, errno));
    // From here the descriptor has an owner, so each Fail below closes it while the exception
    // unwinds.
    SafeFile file(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) Fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) Fail(KindOf(st.st_mode));
    // Only the non-blocking bit is cleared; the other status flags are written back as read, so
    // Append keeps O_APPEND.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) Fail(std::strerror(errno));
    // Emptied only once it is known to be a regular file.
    if (access == FileAccess::Create && st.st_size > 0 && ::ftruncate(fd, 0) != 0) Fail(std::strerror(errno));
    return file;
}

std::uint64_t SafeFile::Size() const {
    struct stat st;
    // No open file and a failed fstat both count as size 0. ReadAll then starts with an empty
    // buffer and grows it as it reads.
    if (_fd < 0 || ::fstat(_fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::string SafeFile::ReadAll(std::size_t maxBytes) {
    const std::uint64_t size = Size();
    if (size > maxBytes) Fail("file of " + std::to_string(size) + " bytes is too large");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    // A file that grows while it is read is read up to the limit and refused past it.
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows and reading goes on until
        // read returns 0. A 10-byte file fills its 10 bytes, gets a buffer of 4096, reads 0 and is
        // cut back to 10. The one byte allowed beyond the limit tells a file of exactly maxBytes,
        // which is accepted, from a longer one.
        if (got == bytes.size()) {
            if (bytes.size() >= maxBytes + 1) break;
            bytes.resize(std::min<std::size_t>(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        ssize_t n = ::read(_fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("read error: " + std::string(std::strerror(errno)));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) Fail("file of more than " + std::to_string(maxBytes) + " bytes is too large");
    bytes.resize(got);
    return bytes;
}

void SafeFile::WriteAll(std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(_fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is reported as a full disk, because trying again could loop
        // without end.
        if (n <= 0) Fail(std::strerror(n < 0 ? errno : ENOSPC));
        written += static_cast<std::size_t>(n);
    }
}

std::string ReadFileSafely(const fs::path& path, std::size_t maxBytes, Links links) {
    return SafeFile::Open(path, FileAccess::Read, links).ReadAll(maxBytes);
}

std::optional<fs::path> KeepDamagedFile(const fs::path& path, bool log, KeepBy how) {
    std::error_code ec;
    // symlink_status does not follow links, so a link is left alone even when it points to a
    // regular file.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
    const std::string base = path.string() + ".damaged";
    for (int n = 1; n <= 100; ++n) {
        fs::path kept = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // A link counts as a taken name even if its target is missing; a rename would replace it.
        // The names tried are ".damaged", then ".damaged-2" up to ".damaged-100".
        if (fs::exists(fs::symlink_status(kept, ec))) continue;
        if (how == KeepBy::Move) {
            fs::rename(path, kept, ec);
        } else if (::link(path.c_str(), kept.c_str()) != 0) {
            ec.clear();
            fs::copy_file(path, kept, ec);
        }
        if (ec) break;
        if (log) Log::Warning("kept the unreadable " + path.filename().string() + " as " + kept.string());
        return kept;
    }
    if (log)
        Log::Warning("cannot keep the unreadable " + path.string() +
                     (ec ? ": " + ec.message() : ": too many kept copies"));
    return std::nullopt;
}

bool HasFreeSpace(const fs::path& folder, std::uint64_t bytes) {
    struct statvfs st;
    if (::statvfs(folder.c_str(), &st) != 0) return true;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 give 4,096,000 bytes. The cast comes first so that the product is made in 64 bits.
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize >= bytes;
}

}  // namespace boltsquad
