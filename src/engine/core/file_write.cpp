#include "engine/core/file_write.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace boltsquad {
namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path, std::size_t maxBytes, Links links) {
    return ReadFileSafely(path, maxBytes, links);
}

namespace {
std::string Reason(int error) { return std::strerror(error); }

// Removes the temporary file on every way out but success.
struct TemporaryFile {
    std::string Path;
    int Fd = -1;
    bool Keep = false;
    ~TemporaryFile() {
        if (Fd >= 0) ::close(Fd);
        if (!Keep && !Path.empty()) ::unlink(Path.c_str());
    }
    [[noreturn]] void Fail(const std::string& what, int error) {
        throw std::runtime_error(what + ": " + Reason(error));
    }
};
}  // namespace

void WriteFileAtomically(const fs::path& path, std::string_view bytes, FileSync sync) {
    // A write past the file-size limit would raise SIGXFSZ, which ends the process unless it is
    // ignored; refuse it before writing anything.
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        bytes.size() > limit.rlim_cur)
        throw std::runtime_error("cannot write " + path.string() + ": " + std::to_string(bytes.size()) +
                                 " bytes exceed the file-size limit of " + std::to_string(limit.rlim_cur));

    // Each write has a temporary file of its own, created exclusively in the target's folder: two
    // writers never share one, and a link planted at the name is never followed.
    TemporaryFile temp;
    temp.Path = path.string() + ".tmp-XXXXXX";
    temp.Fd = ::mkostemp(temp.Path.data(), O_CLOEXEC);
    if (temp.Fd < 0) {
        int error = errno;
        temp.Path.clear();
        temp.Fail("cannot create a temporary file beside " + path.string(), error);
    }
    ::fchmod(temp.Fd, 0644);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(temp.Fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) temp.Fail("cannot write " + path.string(), n < 0 ? errno : ENOSPC);
        written += static_cast<std::size_t>(n);
    }
    if (sync == FileSync::Synced && ::fsync(temp.Fd) != 0) temp.Fail("cannot write " + path.string(), errno);
    int fd = temp.Fd;
    temp.Fd = -1;
    if (::close(fd) != 0) temp.Fail("cannot write " + path.string(), errno);
    if (std::rename(temp.Path.c_str(), path.c_str()) != 0)
        temp.Fail("cannot replace " + path.string(), errno);
    temp.Keep = true;
}

namespace {
// The names mkostemp makes from "NAME.tmp-XXXXXX".
bool IsTemporaryName(const std::string& name) {
    constexpr std::string_view Marker = ".tmp-";
    constexpr std::size_t Letters = 6;
    if (name.size() <= Marker.size() + Letters) return false;
    const std::size_t at = name.size() - Letters - Marker.size();
    if (name.compare(at, Marker.size(), Marker) != 0) return false;
    for (std::size_t i = name.size() - Letters; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}
}  // namespace

int RemoveLeftoverTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        const fs::file_type type = it->symlink_status(statusError).type();
        if (statusError || (type != fs::file_type::regular && type != fs::file_type::symlink)) continue;
        if (!IsTemporaryName(it->path().filename().string())) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace boltsquad
