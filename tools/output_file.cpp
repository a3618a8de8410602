#include "output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    error = prefix + std::strerror(errno);
    return false;
  }
  return true;
}
