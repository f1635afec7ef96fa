#include "engine/core/capped_file.h"

#include <cstdio>
#include <exception>

namespace boltsquad {
namespace fs = std::filesystem;

void CappedAppendFile::Open(const fs::path& path, std::uint64_t maxBytes) {
    _file.Close();
    _path = path;
    _maxBytes = maxBytes;
    _file = SafeFile::Open(path, FileAccess::Append);
    _size = _file.Size();
    _sinceSpaceCheck = 0;
    _skipped = 0;
    _room = HasFreeSpace(_path.parent_path().empty() ? fs::path(".") : _path.parent_path(), ReservedBytes);
    if (_size >= _maxBytes) Rotate();
}

bool CappedAppendFile::HasRoom() {
    const bool due = _room ? _sinceSpaceCheck >= SpaceCheckBytes : ++_skipped >= SpaceCheckSkips;
    if (due) {
        _room =
            HasFreeSpace(_path.parent_path().empty() ? fs::path(".") : _path.parent_path(), ReservedBytes);
        _sinceSpaceCheck = 0;
        _skipped = 0;
    }
    return _room;
}

void CappedAppendFile::Rotate() {
    _file.Close();
    const fs::path old = _path.string() + ".1";
    // A rename replaces whatever is at the old name, a planted link included, without following it.
    if (std::rename(_path.c_str(), old.c_str()) != 0) {
        // Cannot keep the old lines: start the file over rather than let it grow.
        try {
            _file = SafeFile::Open(_path, FileAccess::Create);
        } catch (const std::exception&) {
            return;
        }
        _size = 0;
        return;
    }
    try {
        _file = SafeFile::Open(_path, FileAccess::Append);
    } catch (const std::exception&) {
        return;
    }
    _size = _file.Size();
}

bool CappedAppendFile::Append(std::string_view text) {
    if (!_file.IsOpen() || !HasRoom()) return false;
    if (_size + text.size() > _maxBytes && _size > 0) {
        Rotate();
        if (!_file.IsOpen()) return false;
    }
    try {
        _file.WriteAll(text);
    } catch (const std::exception&) {
        // A full disk: wait for room, as above.
        _room = false;
        return false;
    }
    _size += text.size();
    _sinceSpaceCheck += text.size();
    return true;
}

}  // namespace boltsquad
