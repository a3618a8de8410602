// What a function writes to a C stream, as text: written through a file of
// its own in the test folder, since open_memstream is POSIX only.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

// Calls `write` with a fresh binary stream and returns every byte it wrote.
template <class TWrite>
std::string CaptureOutput(TWrite write) {
  const std::string path = testing::TempDir() + "captured_" + std::to_string(std::random_device()()) + ".out";
  std::FILE* out = std::fopen(path.c_str(), "w+b");
  if (out == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return {};
  }
  write(out);
  std::string text;
  std::rewind(out);
  char buffer[1 << 16];
  for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
    text.append(buffer, read);
  }
  std::fclose(out);
  std::remove(path.c_str());
  return text;
}
