// Writes a C++ source that compiles byte blobs into the program and registers
// each one as a named resource before main() runs.
#pragma once

#include <string>
#include <vector>

#include "ImageEncoder.h"

class SourceEmbedder {
 public:
  // `typeConstant` is the name of a resource-type constant of Resources.h (RT_RCDATA, ...).
  void Add(const std::string& typeConstant, const std::string& name, Bytes data);
  std::string Source() const;

 private:
  struct Entry {
    std::string type, name;
    Bytes data;
  };
  static std::string ArrayOf(const std::string& variable, const Bytes& data);

  std::vector<Entry> FEntries;
};
