#include "base/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <tuple>

namespace valtoris {

namespace fs = std::filesystem;

namespace {

// As the kernel counts them before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

std::string reasonOf(int error) {
    return std::generic_category().message(error);
}

// Follows the symbolic links that `path` names, also one to a file not made yet, so that the
// file they lead to is written and the links stay. `openFile` tells of a link into /proc
// (/dev/stdout, /dev/fd/N): it names a file that the process has open, which is written
// through it in place.
int followLinks(fs::path& path, bool& openFile) {
    openFile = false;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return 0;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) {
            return ec.value();
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
        if (path.lexically_normal().string().rfind("/proc/", 0) == 0) {
            openFile = true;
            return 0;
        }
    }
    return ELOOP;
}

// A name beside `target` for its temporary file; random, so that writers never meet.
fs::path temporaryName(const fs::path& target, std::random_device& random) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uint32_t bits = random();
    std::string tag;
    for (int i = 0; i < 6; ++i, bits /= 36) {
        tag += kLetters[bits % 36];
    }
    fs::path name = target;
    name += "." + tag + ".part";
    return name;
}

}  // namespace

FileIdentity FileIdentity::of(const fs::path& path) {
    FileIdentity identity;
    struct stat status;
    if (::stat(path.c_str(), &status) == 0) {
        identity.m_exists = true;
        identity.m_device = status.st_dev;
        identity.m_inode = status.st_ino;
        return identity;
    }
    fs::path followed = path;
    bool openFile = false;
    followLinks(followed, openFile);
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(followed, ec), ec);
    identity.m_canonical = (ec ? followed : canonical).lexically_normal().string();
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return std::tie(m_exists, m_device, m_inode, m_canonical) ==
           std::tie(other.m_exists, other.m_device, other.m_inode, other.m_canonical);
}

bool FileIdentity::operator<(const FileIdentity& other) const {
    return std::tie(m_exists, m_device, m_inode, m_canonical) <
           std::tie(other.m_exists, other.m_device, other.m_inode, other.m_canonical);
}

bool OutputFile::fail(const fs::path& path, int error) {
    if (m_problem.empty()) {
        m_problem = path.string() + ": " + reasonOf(error);
    }
    abandon();
    return false;
}

void OutputFile::closeFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool OutputFile::open(const fs::path& target) {
    abandon();
    m_problem.clear();
    m_target = target;

    struct stat status;
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        return fail(target, EISDIR);
    }
    // A device or FIFO cannot be replaced: it is written in place. So is a file that the
    // process has open (-o /dev/stdout), and one whose name the links do not give away.
    bool inPlace = exists && !S_ISREG(status.st_mode);
    if (!inPlace) {
        bool openFile = false;
        if (const int error = followLinks(m_target, openFile)) {
            return fail(target, error);
        }
        struct stat followed;
        inPlace = openFile || (exists && (::stat(m_target.c_str(), &followed) != 0 ||
                                          followed.st_dev != status.st_dev ||
                                          followed.st_ino != status.st_ino));
    }
    if (inPlace) {
        m_target = target;
        m_fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
        return m_fd >= 0 || fail(target, errno);
    }
    // A file the user may not write stays protected, although its folder would let a new
    // file take its place.
    if (exists && ::access(m_target.c_str(), W_OK) != 0) {
        return fail(m_target, errno);
    }

    std::random_device random;
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = temporaryName(m_target, random);
        m_fd =
            ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            m_temporary.clear();
            return fail(m_target, error);
        }
    }
    if (m_temporaries) {
        m_temporaries->created(m_temporary.string());
    }
    if (exists) {
        // The new file keeps the old one's permissions (and, where we may, its owner).
        if (::fchown(m_fd, status.st_uid, status.st_gid) != 0) {
            // Only the superuser gives files away; the file stays ours.
        }
        ::fchmod(m_fd, status.st_mode & 07777);
    }
    return true;
}

bool OutputFile::write(std::string_view data) {
    while (!data.empty()) {
        if (m_fd < 0) {
            return false;
        }
        const ssize_t written = ::write(m_fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(m_target, errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return m_fd >= 0;
}

bool OutputFile::commit() {
    if (m_fd < 0) {
        return false;
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        return fail(m_target, errno);
    }
    if (m_temporary.empty()) {
        return true;
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        return fail(m_target, errno);
    }
    if (m_temporaries) {
        m_temporaries->gone(m_temporary.string());
    }
    m_temporary.clear();
    return true;
}

void OutputFile::abandon() {
    closeFile();
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        if (m_temporaries) {
            m_temporaries->gone(m_temporary.string());
        }
        m_temporary.clear();
    }
}

std::string writeFileSafely(const fs::path& target, std::string_view contents,
                            TemporaryFiles* temporaries) {
    OutputFile file(temporaries);
    if (file.open(target) && file.write(contents)) {
        file.commit();
    }
    return file.problem();
}

}  // namespace valtoris
