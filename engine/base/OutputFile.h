#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace valtoris {

// Told about the temporary files that outputs are written to before they replace their
// targets, so that a front end can remove them when the process is interrupted. Called from
// the thread that writes; several threads may write at once.
class TemporaryFiles {
public:
    virtual ~TemporaryFiles() = default;
    virtual void created(const std::string& path) = 0;
    // Renamed into place or removed.
    virtual void gone(const std::string& path) = 0;
};

// What tells two names of one file from two files: the device and inode of a file that
// exists, the canonical path of one that does not (yet).
class FileIdentity {
public:
    static FileIdentity of(const std::filesystem::path& path);

    bool exists() const { return m_exists; }
    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
    bool operator<(const FileIdentity& other) const;

private:
    bool m_exists = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::string m_canonical;
};

// An output written so that an old file is only ever replaced by a complete new one: the
// contents go to a temporary file in the target's folder, which is renamed over the target
// when it is committed. A symbolic link is followed (the link stays, its target is
// replaced); a target that exists and is not a regular file (a device, a FIFO) is written in
// place, since it cannot be replaced. Whatever is not committed is removed.
class OutputFile {
public:
    explicit OutputFile(TemporaryFiles* temporaries = nullptr) : m_temporaries(temporaries) {}
    ~OutputFile() { abandon(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with problem(), when the file cannot be created.
    bool open(const std::filesystem::path& target);
    // False once anything failed; later writes do nothing.
    bool write(std::string_view data);
    // Makes the contents written the target's. False, with problem(), when writing failed;
    // the target is then as it was before.
    bool commit();
    // Drops what was written; the target stays as it was.
    void abandon();

    // The file and the system's reason of the first failure ("PATH: reason"), else empty.
    const std::string& problem() const { return m_problem; }

private:
    bool fail(const std::filesystem::path& path, int error);
    void closeFile();

    TemporaryFiles* m_temporaries;
    int m_fd = -1;
    std::filesystem::path m_target;     // with symbolic links followed
    std::filesystem::path m_temporary;  // empty when written in place
    std::string m_problem;
};

// `contents` written to `target` through an OutputFile: empty, or the problem. `temporaries`
// may be null.
std::string writeFileSafely(const std::filesystem::path& target, std::string_view contents,
                            TemporaryFiles* temporaries);

}  // namespace valtoris
