// Where the user level file lives: beside the programs when the user may write there, else in the
// user's data folder; and how that folder is made.
#include "UserLevelFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "TempFolder.h"

namespace {

constexpr uid_t Nobody = 65534;

// Runs `body` in a child process, as "nobody" unless `asRoot`, and returns the text it gave;
// "<failed>" when the child could not change user or ended badly.
std::string RunInChild(bool asRoot, const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "<failed>";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (!asRoot && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(1);
    const std::string text = body();
    const bool written = ::write(fds[1], text.data(), text.size()) == ssize_t(text.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "<failed>";
}

// A program folder owned by root: 0777 lets nobody write there, 0755 does not.
struct ProgramFolderFixture {
  ProgramFolderFixture(mode_t mode) : path(root / "lib/") {
    ::chmod(root.Path().c_str(), 0755);
    ::mkdir(path.c_str(), mode);
    ::chmod(path.c_str(), mode);  // past the umask
  }
  TempFolder root;
  std::string path;
};

constexpr const char* Beside = "<beside>";  // the program folder itself

struct FolderCase {
  const char* name;
  mode_t programFolderMode;
  bool asRoot;
  const char* xdgDataHome;  // nullptr: unset
  const char* home;
  const char* expected;
};

class UserLevelFolderCases : public testing::TestWithParam<FolderCase> {};

TEST_P(UserLevelFolderCases, ChoosesTheFolder) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the cases as another user";
  const FolderCase& c = GetParam();
  ProgramFolderFixture program(c.programFolderMode);
  const std::string chosen =
      RunInChild(c.asRoot, [&] { return UserLevelFolder(program.path, c.xdgDataHome, c.home); });
  const std::string expected = c.expected == Beside ? program.path : c.expected;
  EXPECT_EQ(chosen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserLevelFolderCases,
    testing::Values(
        FolderCase{"WritableStaysBeside", 0777, false, "/xdg/data", "/home/ann", Beside},
        FolderCase{"NotWritableGoesToXdgData", 0755, false, "/xdg/data", "/home/ann",
                   "/xdg/data/DRAVELON/"},
        // Write permission without the right to enter: no file can be made there either.
        FolderCase{"WritableButNotEnterableGoesToXdgData", 0772, false, "/xdg/data", "/home/ann",
                   "/xdg/data/DRAVELON/"},
        FolderCase{"XdgTrailingSlashesDropped", 0755, false, "/xdg/data//", "/home/ann",
                   "/xdg/data/DRAVELON/"},
        FolderCase{"XdgUnsetTakesHome", 0755, false, nullptr, "/home/ann",
                   "/home/ann/.local/share/DRAVELON/"},
        FolderCase{"XdgEmptyIgnored", 0755, false, "", "/home/ann/",
                   "/home/ann/.local/share/DRAVELON/"},
        FolderCase{"XdgRelativeIgnored", 0755, false, "data", "/home/ann",
                   "/home/ann/.local/share/DRAVELON/"},
        FolderCase{"HomeIsRoot", 0755, false, nullptr, "/", "/.local/share/DRAVELON/"},
        FolderCase{"NoHomeAtAllStaysBeside", 0755, false, nullptr, nullptr, Beside},
        // Root may write in its own folders: a system-wide install run by root keeps the file
        // beside the programs like any other writable folder.
        FolderCase{"RootInItsOwnFolderStaysBeside", 0755, true, "/xdg/data", "/home/ann", Beside}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(UserLevelFolder, ReadsXdgDataHomeFromTheEnvironment) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the case as another user";
  ProgramFolderFixture program(0755);
  const std::string chosen = RunInChild(false, [&] {
    ::setenv("XDG_DATA_HOME", "/env/data", 1);
    ::setenv("HOME", "/home/ann", 1);
    return UserLevelFolder(program.path);
  });
  EXPECT_EQ(chosen, "/env/data/DRAVELON/");
  const std::string fromHome = RunInChild(false, [&] {
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/ann", 1);
    return UserLevelFolder(program.path);
  });
  EXPECT_EQ(fromHome, "/home/ann/.local/share/DRAVELON/");
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(CreateUserLevelFolder, MakesMissingFoldersPrivateAndLeavesExistingOnes) {
  TempFolder temp;
  ::chmod(temp.Path().c_str(), 0751);
  ASSERT_TRUE(CreateUserLevelFolder(temp / "data/DRAVELON/"));
  EXPECT_EQ(ModeOf(temp / "data"), 0700u);
  EXPECT_EQ(ModeOf(temp / "data/DRAVELON"), 0700u);
  EXPECT_EQ(ModeOf(temp.Path()), 0751u);
  EXPECT_TRUE(CreateUserLevelFolder(temp / "data/DRAVELON/")) << "it exists already";
}

TEST(CreateUserLevelFolder, FailsWhenAFileIsInTheWay) {
  TempFolder temp;
  WriteFileText(temp / "data", "not a folder");
  EXPECT_FALSE(CreateUserLevelFolder(temp / "data/DRAVELON/"));
}

}  // namespace
