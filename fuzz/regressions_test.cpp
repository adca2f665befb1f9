// Replays every seed and every recorded crash input of the fuzz targets
// through the same checks, as ordinary tests that run in every fuzz build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzChecks.h"

namespace {

namespace fs = std::filesystem;

enum class Target { Translate, ByteCode };

struct CorpusFile {
  Target target;
  fs::path path;
};

// A failing row shows its file, not the bytes of the struct.
void PrintTo(const CorpusFile& file, std::ostream* os) { *os << file.path; }

std::vector<CorpusFile> ListCorpus() {
  const fs::path root = PLOTIKS_FUZZ_CORPUS_DIR;
  std::vector<CorpusFile> files;
  for (const auto& [folder, target] :
       {std::pair{"translate", Target::Translate}, std::pair{"bytecode", Target::ByteCode}}) {
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      if (entry.is_regular_file()) {
        files.push_back({target, entry.path()});
      }
    }
  }
  std::sort(files.begin(), files.end(),
            [](const CorpusFile& x, const CorpusFile& y) { return x.path < y.path; });
  return files;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "translate_" or "bytecode_" and the file name, with anything but letters
// and digits turned into "_".
struct FileName {
  std::string operator()(const testing::TestParamInfo<CorpusFile>& row) const {
    std::string name = row.param.target == Target::Translate ? "translate_" : "bytecode_";
    for (const char c : row.param.path.filename().string()) {
      name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
  }
};

class CorpusReplay : public testing::TestWithParam<CorpusFile> {};

TEST_P(CorpusReplay, PassesEveryCheck) {
  const std::vector<std::uint8_t> bytes = ReadBytes(GetParam().path);
  const std::string problem = GetParam().target == Target::Translate
                                  ? FuzzChecks::CheckFormulaInput(std::string_view(
                                        reinterpret_cast<const char*>(bytes.data()), bytes.size()))
                                  : FuzzChecks::CheckByteCodeInput(bytes);
  EXPECT_EQ(problem, "") << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, testing::ValuesIn(ListCorpus()), FileName{});

}  // namespace
