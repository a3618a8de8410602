/*
 * Checks an output path before work is spent on it, words the refusal for the user, and passes the
 * writing itself on to WriteFileAtomically. The check changes nothing on disk, so a later write
 * can still fail and its result must be looked at too.
 */
#include "output_file.h"

#include "atomic_file.h"
#include "utf8_path.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

std::string QuotedArgument(std::string_view text, size_t limit) {
  std::string quoted = "'";
  for (const char c : text.substr(0, limit)) {
    // Control characters become '?' so that a quoted argument stays on one line and cannot steer
    // the terminal; bytes of 0x80 and above pass, which keeps UTF-8 letters.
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
  // A bare name such as "out.csv" has no parent path and means the current directory.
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

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFileAtomically(path, bytes, error);
}

bool LastWriteFoundReaderGone() {
  // Call this straight after the failed write: it reads errno and, on Windows, GetLastError, which
  // later calls may overwrite.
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
