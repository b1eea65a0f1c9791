#include "Profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace profile {
namespace {

constexpr std::string_view Crlf = "\r\n";
constexpr int MaxLinkHops = 40;
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Both sides already trimmed.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view ValueOf(std::string_view raw) {
  std::string_view v = Trim(raw);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

struct Line {
  enum Kind { Other, Header, BrokenHeader, Key };
  std::size_t begin = 0;  // first byte of the line
  std::size_t end = 0;    // one past its last byte, line end excluded
  std::size_t next = 0;   // first byte of the next line (end when the file ends without a line end)
  Kind kind = Other;
  std::string_view name;      // section or key name, trimmed
  std::string_view rawValue;  // key lines: everything after the first "="
};

class LineScanner {
 public:
  explicit LineScanner(std::string_view text) : text_(text) {
    if (text_.starts_with(Utf8Bom)) pos_ = Utf8Bom.size();
    nextLf_ = Position('\n', pos_);
    nextCr_ = Position('\r', pos_);
  }

  bool Next(Line& line) {
    if (pos_ >= text_.size() && !(pos_ == text_.size() && first_)) return false;
    first_ = false;
    line.begin = pos_;
    const std::size_t n = text_.size();
    // The next CR and LF are searched separately (memchr is fast) and kept until passed.
    if (nextLf_ < pos_) nextLf_ = Position('\n', pos_);
    if (nextCr_ < pos_) nextCr_ = Position('\r', pos_);
    std::size_t i = std::min(nextLf_, nextCr_);
    line.end = i;
    if (i < n) i += (text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n') ? 2 : 1;
    line.next = i;
    pos_ = i;
    Classify(line);
    return true;
  }

 private:
  void Classify(Line& line) const {
    std::string_view s = Trim(text_.substr(line.begin, line.end - line.begin));
    line.kind = Line::Other;
    line.name = {};
    line.rawValue = {};
    if (s.empty() || s.front() == ';') return;
    if (s.front() == '[') {
      const std::size_t close = s.find(']');
      if (close == std::string_view::npos) {
        line.kind = Line::BrokenHeader;
      } else {
        line.kind = Line::Header;
        line.name = Trim(s.substr(1, close - 1));
      }
      return;
    }
    const std::size_t eq = s.find('=');
    if (eq == std::string_view::npos) return;
    line.kind = Line::Key;
    line.name = Trim(s.substr(0, eq));
    line.rawValue = s.substr(eq + 1);
  }

  std::size_t Position(char c, std::size_t from) const {
    const std::size_t at = text_.find(c, from);
    return at == std::string_view::npos ? text_.size() : at;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t nextLf_ = 0;
  std::size_t nextCr_ = 0;
  bool first_ = true;  // an empty text still has one (empty) line
};

bool IsHeader(const Line& line) {
  return line.kind == Line::Header || line.kind == Line::BrokenHeader;
}

// Where one write lands in the text.
struct Placement {
  std::optional<Line> header;   // first matching section
  std::optional<Line> key;      // first matching key in it
  std::optional<Line> lastKey;  // last key line of that section
  Line lastLine;                // last line of the text
};

Placement Locate(std::string_view text, std::string_view section, std::string_view key) {
  Placement p;
  LineScanner scanner(text);
  Line line;
  bool inSection = false;
  while (scanner.Next(line)) {
    p.lastLine = line;
    if (IsHeader(line)) {
      inSection = !p.header && line.kind == Line::Header && SameName(line.name, section);
      if (inSection) p.header = line;
    } else if (inSection && line.kind == Line::Key) {
      p.lastKey = line;
      if (!p.key && SameName(line.name, key)) p.key = line;
    }
  }
  return p;
}

void ApplyOne(std::string& text, const Entry& entry, std::string_view lineEnd) {
  const std::string_view section = Trim(entry.section);
  const std::string_view key = Trim(entry.key);
  const Placement p = Locate(text, section, key);
  if (p.key) {
    // Keep the spelling of the name as it stands in the file, and the line's own end.
    std::string line(p.key->name);
    line += '=';
    line += entry.value;
    const bool terminated = p.key->next > p.key->end;
    line +=
        terminated ? std::string_view(text).substr(p.key->end, p.key->next - p.key->end) : lineEnd;
    text.replace(p.key->begin, p.key->next - p.key->begin, line);
    return;
  }
  std::string added;
  std::size_t at = 0;
  const Line& anchor = p.header ? (p.lastKey ? *p.lastKey : *p.header) : p.lastLine;
  if (p.header) {
    at = anchor.next;
    if (anchor.next == anchor.end) added += lineEnd;  // the anchor line ends the file unterminated
  } else {
    at = text.size();
    if (anchor.next == anchor.end && anchor.end > anchor.begin) added += lineEnd;
    added += '[';
    added += section;
    added += ']';
    added += lineEnd;
  }
  added += key;
  added += '=';
  added += entry.value;
  added += lineEnd;
  // A lone CR right before a line that starts with LF would join it into one CRLF, and that line
  // would be gone.
  if (added.back() == '\r' && at < text.size() && text[at] == '\n') added += '\n';
  text.insert(at, added);
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string ErrorText(const std::string& what, const std::string& path, int errorNumber) {
  return what + " " + path + ": " + std::strerror(errorNumber);
}

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ProcessAlive(long pid) {
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// The process id in a temporary name of `base` (".BASE.PID.SERIAL.tmp"), or 0 when it is none.
long TemporaryOwner(std::string_view name, std::string_view base) {
  std::string prefix = ".";
  prefix.append(base).append(".");
  if (!name.starts_with(prefix) || !name.ends_with(".tmp")) return 0;
  std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return 0;
  const auto allDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::string_view pid = rest.substr(0, dot);
  if (!allDigits(pid) || !allDigits(rest.substr(dot + 1)) || pid.size() > 9) return 0;
  return std::stol(std::string(pid));
}

// Temporary files of `base` whose writer no longer runs (killed in the middle of a write).
void RemoveStaleTemporaries(const std::string& folder, std::string_view base) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const long pid = TemporaryOwner(entry->d_name, base);
    if (pid != 0 && !ProcessAlive(pid)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// A file that the user may not write is not replaced, although the folder would allow it; nor is
// one whose write permissions are all off, which even root leaves alone.
Result CheckWritable(const std::string& target, const std::string& path) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return {};  // created by the write
  if ((st.st_mode & 0222) == 0) return {"cannot write " + path + ": the file is read-only"};
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return {ErrorText("cannot write", path, errno)};
  }
  return {};
}

// The next name for a temporary file of `base` in `folder`.
std::string NextTemporary(const std::string& folder, const std::string& base) {
  static std::atomic<unsigned> counter{0};
  return folder + "/" + TemporaryName(base, ::getpid(), counter.fetch_add(1));
}

enum class TempOutcome { Written, Failed, Unsupported };

// Writes `data` to a new file in `folder` that has no name until it is complete, then names it
// `temp`; so a writer killed meanwhile leaves nothing behind. Unsupported when the file system
// cannot make unnamed files or /proc is missing; the caller then writes a named file.
TempOutcome WriteUnnamed(const std::string& folder, const std::string& base, std::string_view data,
                         const struct stat* old, std::string& temp, int& error) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return TempOutcome::Unsupported;
  error = 0;
  if (old != nullptr && ::fchmod(fd, old->st_mode & 07777) != 0) error = errno;
  if (error == 0 && !WriteAll(fd, data)) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  TempOutcome outcome = error == 0 ? TempOutcome::Unsupported : TempOutcome::Failed;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100 && error == 0; ++attempt) {
    temp = NextTemporary(folder, base);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      outcome = TempOutcome::Written;
      break;
    }
    if (errno != EEXIST) break;
  }
  ::close(fd);
  return outcome;
}

// The named way: the temporary file is visible while it is written.
TempOutcome WriteNamed(const std::string& folder, const std::string& base, std::string_view data,
                       const struct stat* old, std::string& temp, int& error) {
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = NextTemporary(folder, base);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = errno;
    return TempOutcome::Failed;
  }
  error = 0;
  if (old != nullptr && ::fchmod(fd, old->st_mode & 07777) != 0) error = errno;
  if (error == 0 && !WriteAll(fd, data)) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return TempOutcome::Failed;
  }
  return TempOutcome::Written;
}

}  // namespace

std::optional<std::string_view> ProfileFile::Find(std::string_view section,
                                                  std::string_view key) const {
  std::optional<std::string_view> value;
  FindEach(section, std::span<const std::string_view>(&key, 1),
           std::span<std::optional<std::string_view>>(&value, 1));
  return value;
}

void ProfileFile::FindEach(std::string_view section, std::span<const std::string_view> keys,
                           std::span<std::optional<std::string_view>> values) const {
  section = Trim(section);
  std::size_t missing = std::min(keys.size(), values.size());
  for (std::size_t i = 0; i < missing; ++i) values[i].reset();
  LineScanner scanner(text_);
  Line line;
  bool inSection = false;
  while (missing > 0 && scanner.Next(line)) {
    if (IsHeader(line)) {
      if (inSection) return;  // only the first matching section counts
      inSection = line.kind == Line::Header && SameName(line.name, section);
    } else if (inSection && line.kind == Line::Key) {
      for (std::size_t i = 0; i < values.size() && i < keys.size(); ++i) {
        if (!values[i] && SameName(line.name, Trim(keys[i]))) {
          values[i] = ValueOf(line.rawValue);
          --missing;
        }
      }
    }
  }
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  const auto value = Find(section, key);
  return std::string(value ? *value : defaultValue);
}

ProfileFile ProfileFile::Load(const std::string& path) {
  std::string bytes;
  int errorNumber = 0;
  const ReadStatus status = ReadWholeFile(path, bytes, &errorNumber);
  ProfileFile file;
  if (status != ReadStatus::Ok) {
    file.problem_ = ReadProblem(path, status, errorNumber);
    return file;
  }
  std::optional<DecodedText> decoded = DecodeFileText(bytes);
  if (!decoded) {
    file.problem_ = path + ": UTF-16 text of an odd number of bytes; not read";
    return file;
  }
  file.text_ = std::move(decoded->text);
  file.present_ = true;
  return file;
}

std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view defaultValue) {
  return ProfileFile::Load(path).GetString(section, key, defaultValue);
}

std::string InvalidEntryReason(const Entry& entry) {
  const std::string_view section = Trim(entry.section);
  const std::string_view key = Trim(entry.key);
  if (section.empty()) return "empty section name";
  if (key.empty()) return "empty key name";
  if (HasLineBreak(entry.section) || HasLineBreak(entry.key)) return "line break in a name";
  if (HasLineBreak(entry.value)) return "line break in the value of " + std::string(key);
  if (section.find(']') != std::string_view::npos) return "\"]\" in a section name";
  if (key.find('=') != std::string_view::npos) return "\"=\" in a key name";
  if (key.front() == ';' || key.front() == '[') return "key name starting with \";\" or \"[\"";
  return {};
}

std::string ApplyWrites(std::string_view text, std::span<const Entry> entries) {
  std::string result(text);
  const std::string lineEnd(LineEndOf(text));
  for (const Entry& entry : entries) ApplyOne(result, entry, lineEnd);
  return result;
}

Result WriteProfileStrings(const std::string& path, std::span<const Entry> entries) {
  for (const Entry& entry : entries) {
    const std::string reason = InvalidEntryReason(entry);
    if (!reason.empty()) return {"cannot write " + path + ": " + reason};
  }
  const std::optional<std::string> target = FollowLinks(path);
  if (!target) return {ErrorText("cannot write", path, ELOOP)};
  std::string old;
  int errorNumber = 0;
  const ReadStatus status = ReadWholeFile(*target, old, &errorNumber);
  // A file that cannot be read whole is never rewritten: what it holds would be lost.
  if (status != ReadStatus::Ok && status != ReadStatus::Missing) {
    return {"cannot write " + ReadProblem(path, status, errorNumber)};
  }
  if (Result writable = CheckWritable(*target, path); !writable.ok()) return writable;
  const std::optional<DecodedText> decoded = DecodeFileText(old);
  if (!decoded) return {"cannot write " + path + ": UTF-16 text of an odd number of bytes"};
  const std::string updated = ApplyWrites(decoded->text, entries);
  if (status == ReadStatus::Ok && updated == decoded->text) return {};
  const std::string bytes = EncodeFileText(decoded->encoding, updated);
  // A file the reader would refuse is never made: the write fails and the old file stays usable.
  if (bytes.size() > MaxProfileFileBytes) {
    return {"cannot write " + path + ": it would grow to " + std::to_string(bytes.size()) +
            " bytes, more than the " + std::to_string(MaxProfileFileBytes) +
            " bytes a file may hold to be read"};
  }
  Result result = ReplaceFileAtomically(*target, bytes);
  if (!result.ok() && *target != path) result.error += " (through " + path + ")";
  return result;
}

Result WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view value) {
  const Entry entry{std::string(section), std::string(key), std::string(value)};
  return WriteProfileStrings(path, std::span<const Entry>(&entry, 1));
}

std::string ExactValue(std::string_view text) {
  if (ValueOf(text) == text) return std::string(text);
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

ReadStatus ReadWholeFile(const std::string& path, std::string& out, int* errorNumber,
                         std::size_t maxBytes) {
  out.clear();
  // Non-blocking so that a FIFO put in the file's place cannot hang the reader.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  auto fail = [&](int e) {
    if (errorNumber) *errorNumber = e;
    out.clear();
    return (e == ENOENT || e == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
  };
  if (fd < 0) return fail(errno);
  struct stat st {};
  int statError = 0;
  if (::fstat(fd, &st) != 0) {
    statError = errno;
  } else if (!S_ISREG(st.st_mode)) {
    statError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (statError != 0) {
    ::close(fd);
    return fail(statError == ENOENT ? EIO : statError);
  }
  // A huge or sparse file is refused before anything is allocated for it.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    out.clear();
    return ReadStatus::TooLarge;
  }
  // The size is a hint only: the file may change while it is read. One byte more than allowed is
  // asked for, to notice a file that grew beyond the limit.
  std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1;
  out.resize(capacity);
  std::size_t used = 0;
  for (;;) {
    if (used > maxBytes) {
      ::close(fd);
      out.clear();
      return ReadStatus::TooLarge;
    }
    if (used == capacity) {
      capacity = std::min(capacity * 2, maxBytes + 1);
      out.resize(capacity);
    }
    const ssize_t n = ::read(fd, out.data() + used, capacity - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      return fail(e == ENOENT ? EIO : e);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(used);
  return ReadStatus::Ok;
}

std::string ReadProblem(const std::string& path, ReadStatus status, int errorNumber) {
  switch (status) {
    case ReadStatus::Ok:
    case ReadStatus::Missing:
      return {};
    case ReadStatus::Failed:
      return path + ": " + std::strerror(errorNumber);
    case ReadStatus::TooLarge:
      return path + ": larger than " + std::to_string(MaxProfileFileBytes) +
             " bytes, taken for a damaged file";
  }
  return {};
}

std::string_view LineEndOf(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return Crlf;
  if (text[at] == '\n') return "\n";
  return (at + 1 < text.size() && text[at + 1] == '\n') ? Crlf : "\r";
}

std::optional<std::string> FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n <= 0) return current;
    link.resize(static_cast<std::size_t>(n));
    current = link.front() == '/' ? link : ParentFolder(current) + "/" + link;
  }
  return std::nullopt;
}

std::string TemporaryName(std::string_view base, long pid, unsigned serial) {
  std::string name = ".";
  name.append(base).append(".").append(std::to_string(pid)).append(".");
  name.append(std::to_string(serial)).append(".tmp");
  return name;
}

Result ReplaceFileAtomically(const std::string& path, std::string_view data, FileAccess access) {
  const std::string folder = ParentFolder(path);
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

  // Keep the permissions of the file being replaced; a new file gets 0666 less the umask.
  struct stat old {};
  const bool hadFile = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  RemoveStaleTemporaries(folder, base);

  std::string temp;
  int e = 0;
  const struct stat* keep = hadFile ? &old : nullptr;
  struct stat ownerOnly {};
  if (access == FileAccess::OwnerOnly) {
    ownerOnly.st_mode = S_IFREG | S_IRUSR | S_IWUSR;
    keep = &ownerOnly;
  }
  TempOutcome outcome = WriteUnnamed(folder, base, data, keep, temp, e);
  if (outcome == TempOutcome::Unsupported) outcome = WriteNamed(folder, base, data, keep, temp, e);
  if (outcome == TempOutcome::Failed) return {ErrorText("cannot write", path, e)};
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    e = errno;
    ::unlink(temp.c_str());
    return {ErrorText("cannot write", path, e)};
  }
  // Make the rename itself durable; a failure here leaves a whole file either way.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace profile
