/*
 * Checks in forked children that a signal raised while an OutputFile is half written still ends
 * the process. It must leave only the output already committed and the earlier file, whose old
 * contents stay. The fixture makes a fresh temporary folder holding "old.e" for each test and
 * removes it afterwards. A second test shows that a signal ignored before the InterruptCleanup is
 * made stays ignored.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "InterruptCleanup.h"
#include "base/OutputFile.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class InterruptCleanupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "valtoris-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the folder, so the pattern must be a
        // writable buffer.
        folder = mkdtemp(pattern.data());
        std::ofstream(folder / "old.e") << "old listing";
    }
    void TearDown() override { fs::remove_all(folder); }

    // A child writes one output completely and is interrupted by `signal` in the middle of
    // the next one; the signal must still end it.
    void interruptWhileWriting(int signal) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InterruptCleanup cleanup(2);
            valtoris::OutputFile done(&cleanup);
            // Exit codes 10 to 12 tell which step went wrong when the child was not ended by a
            // signal; the parent prints the exit status.
            if (!done.open(folder / "done.e") || !done.write("finished") || !done.commit()) {
                ::_exit(10);
            }
            valtoris::OutputFile half(&cleanup);
            if (!half.open(folder / "old.e") || !half.write("half of a new listing")) {
                ::_exit(11);
            }
            // The child reaches _exit(12) only if the raised signal did not end it.
            std::raise(signal);
            ::_exit(12);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
    }

    fs::path folder;
};

TEST_F(InterruptCleanupTest, AnInterruptionRemovesTemporaryFilesAndKeepsFinishedOutputs) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        interruptWhileWriting(signal);
        EXPECT_EQ(filesIn(folder), (std::set<std::string>{"done.e", "old.e"})) << signal;
        EXPECT_EQ(contentsOf(folder / "old.e"), "old listing") << signal;
        EXPECT_EQ(contentsOf(folder / "done.e"), "finished") << signal;
        // Removes the committed file so the next signal starts from the same folder contents.
        fs::remove(folder / "done.e");
    }
}

TEST_F(InterruptCleanupTest, AnIgnoredSignalStaysIgnored) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring comes before the cleanup is made, so the raise must return and the child exits
        // with 0.
        std::signal(SIGINT, SIG_IGN);
        InterruptCleanup cleanup(1);
        std::raise(SIGINT);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
