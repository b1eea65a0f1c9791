#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with its trailing "/".
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Small file helpers for tests.
std::string ReadFileText(const std::string& path);  // empty when the file cannot be read
void WriteFileText(const std::string& path, const std::string& text);  // fails the test on error
bool FileExists(const std::string& path);
bool RunningAsRoot();

// While it lives, no file of this process can grow beyond `bytes` (writes beyond fail with
// EFBIG, as on a full disk); works for root too, unlike a read-only folder.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};
