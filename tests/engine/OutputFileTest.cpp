/*
 * Checks writeFileSafely, OutputFile and FileIdentity against real files in a temporary folder.
 * Regular targets are written through a temporary file, which is reported to a TemporaryFiles
 * observer when it is made and when it is gone, and none may be left behind. Links and their
 * targets must keep their kind, and a fifo is written in place. A failure returns the target path
 * joined to the system's error text and leaves the folder as it was. FileIdentity must treat every
 * name of one file as equal.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "TempDir.h"
#include "base/OutputFile.h"

using namespace valtoris;

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes. On a fifo it blocks until the writer closes its end, which is how
// the fifo test receives the full text.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of the folder; a temporary file left behind shows up here.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    // Lists only the top level, so a folder such as sub counts as one name and files made inside
    // it do not appear.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Remembers which temporary files are in use.
class Temporaries : public TemporaryFiles {
public:
    void created(const std::string& path) override { open.insert(path); }
    // erase returns 1 only for a path that created announced, so a second gone for the same
    // temporary, or one for an unknown path, fails the test.
    void gone(const std::string& path) override {
        EXPECT_EQ(open.erase(path), 1u) << path;
        ++closed;
    }
    std::set<std::string> open;
    // Counts every gone call; each write test expects exactly one.
    int closed = 0;
};

TEST(OutputFileTest, EveryKindOfTargetGetsTheNewContentsAndKeepsWhatItIs) {
    TempDir dir;
    dir.write("old.bin", "old contents");
    ::chmod((dir.path() / "old.bin").c_str(), 0640);
    dir.write("linked.bin", "old contents");
    fs::create_symlink("linked.bin", dir.path() / "link.bin");
    fs::create_symlink("sub/made.bin", dir.path() / "dangling.bin");
    // sub must exist before the loop, because writing through dangling.bin creates made.bin inside
    // it but not the folder itself.
    fs::create_directory(dir.path() / "sub");

    struct Case {
        const char* written;  // the name the output is given
        const char* file;     // where the contents must end up
        const char* link;     // a link that must still be a link, or null
    };
    for (const Case& c : {Case{"new.bin", "new.bin", nullptr}, Case{"old.bin", "old.bin", nullptr},
                          Case{"link.bin", "linked.bin", "link.bin"},
                          Case{"dangling.bin", "sub/made.bin", "dangling.bin"}}) {
        Temporaries temporaries;
        EXPECT_EQ(writeFileSafely(dir.path() / c.written, "new contents", &temporaries), "")
            << c.written;
        EXPECT_EQ(contentsOf(dir.path() / c.file), "new contents") << c.written;
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(dir.path() / c.link)) << c.written;
        }
        EXPECT_TRUE(temporaries.open.empty()) << c.written;
        EXPECT_EQ(temporaries.closed, 1) << c.written;
    }
    // The replacement keeps the permissions of the file it replaced.
    EXPECT_EQ(fs::status(dir.path() / "old.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // No temporary names remain, and made.bin is absent because it lives inside sub.
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"old.bin", "linked.bin", "link.bin",
                                                          "dangling.bin", "sub", "new.bin"}));
}

TEST(OutputFileTest, AFifoIsWrittenInPlace) {
    TempDir dir;
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a fifo for writing blocks until a reader opens it, so the reader runs on its own
    // thread before writeFileSafely is called.
    std::thread reader([&] { received = contentsOf(fifo); });
    EXPECT_EQ(writeFileSafely(fifo, "through the pipe", nullptr), "");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    // No temporary file was made beside the pipe.
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"pipe"});
}

TEST(OutputFileTest, FailuresNameTheFileAndTheReasonAndChangeNothing) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    // Opening /dev/full succeeds but every write to it fails with no space, so this case fails at
    // write time rather than at open.
    fs::create_symlink("/dev/full", dir.path() / "full");
    // A link naming itself can never be resolved, which gives the too-many-levels error.
    fs::create_symlink("loop", dir.path() / "loop");
    const std::pair<std::string, std::string> cases[] = {
        {"folder", "folder: Is a directory"},
        {"full", "full: No space left on device"},
        {"loop", "loop: Too many levels of symbolic links"},
        {"missing/x.bin", "missing/x.bin: No such file or directory"},
    };
    for (const auto& [name, reason] : cases) {
        const std::string problem = writeFileSafely(dir.path() / name, "contents", nullptr);
        // Joining the reason to the folder path gives the expected message, so the message must
        // start with the full target path.
        EXPECT_EQ(problem, (dir.path() / reason).string()) << name;
    }
    // Only the three prepared names remain: no temporary, no missing folder, and no link replaced.
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"folder", "full", "loop"}));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(OutputFileTest, AnOutputNotCommittedLeavesTheOldFile) {
    TempDir dir;
    const fs::path target = dir.write("out.e", "old listing");
    Temporaries temporaries;
    {
        OutputFile file(&temporaries);
        ASSERT_TRUE(file.open(target));
        EXPECT_TRUE(file.write("half of a new"));
        EXPECT_EQ(temporaries.open.size(), 1u);
        // The temporary lives in the target's own folder, next to out.e.
        EXPECT_EQ(filesIn(dir.path()).size(), 2u);
    }
    // Leaving the scope without a commit dropped the temporary and left the old contents.
    EXPECT_EQ(contentsOf(target), "old listing");
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"out.e"});
    EXPECT_TRUE(temporaries.open.empty());
}

// A file system that fills up, made of the file size limit in a child process.
TEST(OutputFileTest, AWriteThatFailsHalfWayKeepsTheOldFileWhole) {
    TempDir dir;
    const fs::path target = dir.write("out.e", "old listing");
    // The file size limit is set only in the child, so the test process itself can still write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, going past the limit makes the write fail with the file-too-large
        // error instead of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 4096-byte limit against a 100000-byte payload stops the write part way through.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string problem = writeFileSafely(target, std::string(100000, 'x'), nullptr);
        ::_exit(problem == target.string() + ": File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal fails here rather than at the exit code check.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure did not name the file and its reason";
    EXPECT_EQ(contentsOf(target), "old listing");
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"out.e"});
}

TEST(OutputFileTest, AReadOnlyFileStaysProtected) {
    // Mode bits do not stop the superuser, so the read-only case cannot fail for root.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write every file";
    }
    TempDir dir;
    const fs::path target = dir.write("out.e", "kept");
    ::chmod(target.c_str(), 0444);
    // 0444 makes the file read-only; even with a writable folder the call must refuse rather than
    // replace the file.
    EXPECT_EQ(writeFileSafely(target, "new", nullptr), target.string() + ": Permission denied");
    EXPECT_EQ(contentsOf(target), "kept");
}

TEST(FileIdentityTest, NamesOfOneFileAreOneFile) {
    TempDir dir;
    const fs::path file = dir.write("a.vsk", "x");
    fs::create_hard_link(file, dir.path() / "hard.vsk");
    fs::create_symlink("a.vsk", dir.path() / "soft.vsk");
    // here points at the folder itself, so here/here/./a.vsk resolves back to a.vsk.
    fs::create_directory_symlink(".", dir.path() / "here");
    const FileIdentity a = FileIdentity::of(file);
    for (const char* name : {"hard.vsk", "soft.vsk", "here/a.vsk", "here/here/./a.vsk"}) {
        EXPECT_EQ(FileIdentity::of(dir.path() / name), a) << name;
    }
    // Files not made yet are told apart by their canonical path.
    EXPECT_EQ(FileIdentity::of(dir.path() / "here/new.e"), FileIdentity::of(dir.path() / "new.e"));
    EXPECT_NE(FileIdentity::of(dir.path() / "new.e"), FileIdentity::of(dir.path() / "new.a"));
    EXPECT_NE(FileIdentity::of(dir.path() / "new.e"), a);
    // Same contents in a different file still give a different identity.
    EXPECT_NE(FileIdentity::of(dir.write("b.vsk", "x")), a);
}

}  // namespace
