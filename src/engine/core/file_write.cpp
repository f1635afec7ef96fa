#include "engine/core/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace boltsquad {
namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    switch (status.type()) {
        case fs::file_type::regular: break;
        case fs::file_type::not_found: throw std::runtime_error("no such file");
        case fs::file_type::directory: throw std::runtime_error("it is a folder, not a file");
        case fs::file_type::block:
        case fs::file_type::character: throw std::runtime_error("it is a device, not a file");
        case fs::file_type::fifo: throw std::runtime_error("it is a pipe, not a file");
        case fs::file_type::socket: throw std::runtime_error("it is a socket, not a file");
        default: throw std::runtime_error(ec ? ec.message() : "it is not a regular file");
    }
    auto size = fs::file_size(path, ec);
    if (ec) throw std::runtime_error(ec.message());
    if (size > maxBytes) throw std::runtime_error("file of " + std::to_string(size) + " bytes is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw std::runtime_error("read error");
    return bytes;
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

void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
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
    if (::fsync(temp.Fd) != 0) temp.Fail("cannot write " + path.string(), errno);
    int fd = temp.Fd;
    temp.Fd = -1;
    if (::close(fd) != 0) temp.Fail("cannot write " + path.string(), errno);
    if (std::rename(temp.Path.c_str(), path.c_str()) != 0)
        temp.Fail("cannot replace " + path.string(), errno);
    temp.Keep = true;
}

}  // namespace boltsquad
