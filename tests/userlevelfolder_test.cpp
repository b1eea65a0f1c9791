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

// A program folder owned by `owner` (root or nobody) with `mode`.
struct ProgramFolderFixture {
  ProgramFolderFixture(mode_t mode, uid_t owner) : path(root / "lib/") {
    ::chmod(root.Path().c_str(), 0755);
    ::mkdir(path.c_str(), mode);
    ::chmod(path.c_str(), mode);  // past the umask
    if (::chown(path.c_str(), owner, owner) != 0) ADD_FAILURE() << "chown " << path;
  }
  TempFolder root;
  std::string path;
};

constexpr const char* Beside = "<beside>";  // the program folder itself

struct FolderCase {
  const char* name;
  mode_t programFolderMode;
  uid_t programFolderOwner;
  bool asRoot;
  const char* xdgDataHome;  // nullptr: unset
  const char* home;
  const char* expected;
};

class UserLevelFolderCases : public testing::TestWithParam<FolderCase> {};

TEST_P(UserLevelFolderCases, ChoosesTheFolder) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the cases as another user";
  const FolderCase& c = GetParam();
  ProgramFolderFixture program(c.programFolderMode, c.programFolderOwner);
  const std::string chosen =
      RunInChild(c.asRoot, [&] { return UserLevelFolder(program.path, c.xdgDataHome, c.home); });
  const std::string expected = c.expected == Beside ? program.path : c.expected;
  EXPECT_EQ(chosen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserLevelFolderCases,
    testing::Values(
        FolderCase{"OwnFolderStaysBeside", 0755, Nobody, false, "/xdg/data", "/home/ann", Beside},
        FolderCase{"WritableButNotOwnGoesToXdgData", 0777, 0, false, "/xdg/data", "/home/ann",
                   "/xdg/data/DRAVELON/"},
        // Write permission without the right to enter: no file can be made there either.
        FolderCase{"OwnButNotEnterableGoesToXdgData", 0600, Nobody, false, "/xdg/data", "/home/ann",
                   "/xdg/data/DRAVELON/"},
        FolderCase{"NotWritableGoesToXdgData", 0755, 0, false, "/xdg/data", "/home/ann",
                   "/xdg/data/DRAVELON/"},
        FolderCase{"XdgTrailingSlashesDropped", 0755, 0, false, "/xdg/data//", "/home/ann",
                   "/xdg/data/DRAVELON/"},
        FolderCase{"XdgUnsetTakesHome", 0755, 0, false, nullptr, "/home/ann",
                   "/home/ann/.local/share/DRAVELON/"},
        FolderCase{"XdgEmptyIgnored", 0755, 0, false, "", "/home/ann/",
                   "/home/ann/.local/share/DRAVELON/"},
        FolderCase{"XdgRelativeIgnored", 0755, 0, false, "data", "/home/ann",
                   "/home/ann/.local/share/DRAVELON/"},
        FolderCase{"HomeIsRoot", 0755, 0, false, nullptr, "/", "/.local/share/DRAVELON/"},
        FolderCase{"NoHomeAtAllStaysBeside", 0755, 0, false, nullptr, nullptr, Beside},
        // Root owns its own build folders like any user; system software folders (below) are
        // never its to fill, whoever owns them.
        FolderCase{"RootInItsOwnFolderStaysBeside", 0755, 0, true, "/xdg/data", "/home/ann",
                   Beside},
        FolderCase{"RootInAnotherUsersFolderGoesToXdgData", 0755, Nobody, true, "/xdg/data",
                   "/home/ann", "/xdg/data/DRAVELON/"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(UserLevelFolder, SystemSoftwareFoldersAreNeverTheUsersOwn) {
  const struct {
    const char* folder;
    bool system;
  } cases[] = {
      {"/usr/games/", true},
      {"/usr/lib/kraklin/", true},
      {"/usr/local/games/", true},
      {"/usr", true},
      {"/opt/kraklin/", true},
      {"/app/bin/", true},
      {"/usrlocal/games/", false},
      {"/home/ann/.local/games/", false},
      {"/root/kraklin/build/release/bin/", false},
      {"/tmp/kraklin-test-1/lib/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemSoftwareFolder(c.folder), c.system) << c.folder;
}

TEST(UserLevelFolder, RootRunningAProgramInASystemFolderUsesItsDataFolder) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root";
  // /usr/bin exists on every system, belongs to root and root may write there.
  EXPECT_EQ(UserLevelFolder("/usr/bin/", "/xdg/data", "/root"), "/xdg/data/DRAVELON/");
}

TEST(UserLevelFolder, ReadsXdgDataHomeFromTheEnvironment) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the case as another user";
  ProgramFolderFixture program(0755, 0);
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
