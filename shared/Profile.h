#pragma once
// INI profile files with the behaviour of the Windows profile functions, so that files made by
// either side stay compatible.
//
// Reading: section and key names match without regard to ASCII case and to surrounding blanks;
// the first matching section and, in it, the first matching key win; a value is the text after the
// first "=", surrounding blanks dropped and one pair of surrounding single or double quotes
// removed; lines whose first non-blank character is ";" are comments; lines without "=" and keys
// before the first section are ignored; CRLF, LF and CR line ends all work; a UTF-8 byte order mark
// at the start of the file is skipped, and a file in UTF-16 with a byte order mark is read as its
// text. A line starting with "[" but holding no "]" is a broken header: it ends the section before
// it and opens one that no name matches, so its keys are never taken for keys of the section above.
// A file larger than MaxProfileFileBytes is damaged: it is not read, and never written; nor is a
// write made that would make a file larger than that.
//
// Writing: an existing key gets its new value in place, keeping the spelling of its name; a new key
// goes after the last key line of its section (right after the header when it has none); a new
// section is appended at the end; every other byte of the file is kept; lines written end as the
// first line of the file ends (CRLF in a new file); a UTF-16 file stays UTF-16. A file the user may
// not write (or whose write permissions are all off) is refused; a symbolic link, even one that
// names no file yet, is followed. Every write replaces the file atomically (an unnamed temporary
// file in the same folder, named and renamed over the file once complete), so a crash or a full
// disk never leaves a damaged file; temporary files that a killed writer left behind are removed by
// the next write.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TextEncoding.h"

namespace profile {

// Far more than any real file holds (fifty user levels take about 7 KB, the settings far less),
// small enough that reading it on every frame stays cheap.
constexpr std::size_t MaxProfileFileBytes = 1 << 20;

// The outcome of a file operation: ok, or a message that names the file.
struct Result {
  std::string error;
  bool ok() const { return error.empty(); }
};

// One key to write.
struct Entry {
  std::string section;
  std::string key;
  std::string value;
};

// The text of a profile file, read whole, for lookups. Cheap to keep; holds no file open.
class ProfileFile {
 public:
  ProfileFile() = default;  // no file: every lookup gives the default
  explicit ProfileFile(std::string text) : text_(std::move(text)), present_(true) {}

  // A missing file gives an empty profile whose Present() is false. A file that exists but cannot
  // be used (unreadable, larger than MaxProfileFileBytes, UTF-16 of an odd length) gives the same,
  // and Problem() says why, naming the file.
  static ProfileFile Load(const std::string& path);

  bool Present() const { return present_; }
  const std::string& Problem() const { return problem_; }
  // The text, decoded from UTF-16 when the file is in UTF-16.
  const std::string& Text() const { return text_; }

  // The value of the key, quotes and blanks removed; nullopt when the section or key is missing.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultValue) const;
  // Several keys of one section in one pass; values[i] as Find(section, keys[i]) would give.
  void FindEach(std::string_view section, std::span<const std::string_view> keys,
                std::span<std::optional<std::string_view>> values) const;

 private:
  std::string text_;
  bool present_ = false;
  std::string problem_;
};

// Reads one value from a file, like GetPrivateProfileString.
std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view defaultValue);

// Why an entry cannot be written (a name that would not read back as the same name, or a line break
// that would add lines to the file); empty when it can.
std::string InvalidEntryReason(const Entry& entry);

// The text after writing the entries in order, each as its own write would. The entries must be
// valid (see InvalidEntryReason).
std::string ApplyWrites(std::string_view text, std::span<const Entry> entries);

// Writes the entries in order with one atomic replacement of the file; all or nothing. The file is
// created when missing; when it exists but cannot be read it is left alone and an error returned.
Result WriteProfileStrings(const std::string& path, std::span<const Entry> entries);
Result WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view value);

// The value to write so that reading gives back exactly `text`: quoted when its surrounding blanks
// or quotes would otherwise be dropped. Line breaks cannot be stored and must be removed first.
std::string ExactValue(std::string_view text);

// The file content, read whole. Missing: the file does not exist; Failed: it exists but could not
// be read (permissions, not a regular file, I/O error), with errorNumber set; TooLarge: it holds
// more than maxBytes (nothing is read then).
enum class ReadStatus { Ok, Missing, Failed, TooLarge };
ReadStatus ReadWholeFile(const std::string& path, std::string& out, int* errorNumber = nullptr,
                         std::size_t maxBytes = MaxProfileFileBytes);

// Why reading `path` gave `status`, naming the file; empty for Ok and Missing.
std::string ReadProblem(const std::string& path, ReadStatus status, int errorNumber);

// The line end the text uses: that of its first line, CRLF when it has none.
std::string_view LineEndOf(std::string_view text);

// The file a symbolic link at `path` leads to (through any chain of links), whether or not it
// exists yet; `path` itself when it is no link; nullopt for a loop of links.
std::optional<std::string> FollowLinks(const std::string& path);

// Who may read a file written.
enum class FileAccess : std::uint8_t {
  AsBefore,   // the permissions of the file replaced; a new file 0666 less the umask
  OwnerOnly,  // 0600 whatever the file had: it holds a secret
};

// Replaces the file with `data` through a temporary file in the same folder and a rename.
Result ReplaceFileAtomically(const std::string& path, std::string_view data,
                             FileAccess access = FileAccess::AsBefore);

// The name of the temporary file a write of `base` by process `pid` uses; hidden, beside the file.
std::string TemporaryName(std::string_view base, long pid, unsigned serial);

}  // namespace profile
