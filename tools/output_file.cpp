#include "output_file.h"

#include "utf8_path.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

std::string QuotedArgument(std::string_view text, size_t limit) {
  std::string quoted = "'";
  for (const char c : text.substr(0, limit)) {
    quoted += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  if (text.size() > limit) {
    quoted += "...";
  }
  return quoted + "'";
}

bool CheckOutputFile(std::string_view option, const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  // Paths are shown whole: the end of a path is what tells two apart.
  const auto quoted = [](std::string_view text) { return QuotedArgument(text, std::string_view::npos); };
  const std::string prefix = "fizeau-trace: " + std::string(option) + " cannot write " + quoted(path) + ": ";
  std::error_code status;
  const fs::path target = PathFromUtf8(path);
  if (fs::is_directory(target, status)) {
    error = prefix + "it is a directory";
    return false;
  }
  fs::path directory = target.parent_path();
  if (directory.empty()) {
    directory = ".";
  }
  if (!fs::is_directory(directory, status)) {
    error = prefix + "no directory " + quoted(Utf8FromPath(directory));
    return false;
  }
#ifdef _WIN32
  const bool writable = _waccess(directory.c_str(), 2) == 0;
#else
  const bool writable = access(directory.c_str(), W_OK | X_OK) == 0;
#endif
  if (!writable) {
    error = prefix + std::strerror(errno);
    return false;
  }
  return true;
}

namespace {

// Opens `path` for writing in binary, only if no file of that name exists
// (errno EEXIST then).
std::FILE* CreateNewFile(const std::filesystem::path& path) {
#ifdef _WIN32
  // The wide call keeps the name's letters; msvcrt's fopen knows no "x".
  const int descriptor = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) {
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) {
    _close(descriptor);
  }
  return file;
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

// Puts `from` in the place of `to`, replacing a file there.
std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
  // Written through: the new content is on the disk before the call returns.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
  }
  return {};
#else
  std::error_code renamed;
  std::filesystem::rename(from, to, renamed);
  return renamed;
#endif
}

} // namespace

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target = PathFromUtf8(path);
  // A fresh name beside the target ("x" fails when it exists), so the rename
  // stays on one file system and cannot take another writer's file.
  std::random_device entropy;
  std::FILE* out = nullptr;
  fs::path temporary;
  for (int attempt = 0; attempt < 100 && out == nullptr; ++attempt) {
    temporary = target;
    temporary += ".tmp" + std::to_string(entropy() % 1000000000u);
    out = CreateNewFile(temporary);
    if (out == nullptr && errno != EEXIST) {
      break;
    }
  }
  if (out == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    error = std::strerror(written ? errno : writeErrno);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  const std::error_code renamed = RenameOver(temporary, target);
  if (renamed) {
    error = renamed.message();
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

bool LastWriteFoundReaderGone() {
  if (errno == EPIPE) {
    return true;
  }
#ifdef _WIN32
  const DWORD cause = GetLastError();
  return cause == ERROR_NO_DATA || cause == ERROR_BROKEN_PIPE || cause == ERROR_PIPE_NOT_CONNECTED;
#else
  return false;
#endif
}
