#include "output_file.h"

#ifdef _WIN32
#include <io.h>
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
  if (fs::is_directory(path, status)) {
    error = prefix + "it is a directory";
    return false;
  }
  fs::path directory = fs::path(path).parent_path();
  if (directory.empty()) {
    directory = ".";
  }
  if (!fs::is_directory(directory, status)) {
    error = prefix + "no directory " + quoted(directory.string());
    return false;
  }
#ifdef _WIN32
  const bool writable = _access(directory.string().c_str(), 2) == 0;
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
  namespace fs = std::filesystem;
  const fs::path target(path);
  // A fresh name beside the target ("x" fails when it exists), so the rename
  // stays on one file system and cannot take another writer's file.
  std::random_device entropy;
  std::FILE* out = nullptr;
  fs::path temporary;
  for (int attempt = 0; attempt < 100 && out == nullptr; ++attempt) {
    temporary = target;
    temporary += ".tmp" + std::to_string(entropy() % 1000000000u);
    out = std::fopen(temporary.string().c_str(), "wbx");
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
  std::error_code renamed;
  fs::rename(temporary, target, renamed);
  if (renamed) {
    error = renamed.message();
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}
