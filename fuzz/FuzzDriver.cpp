// The fuzz targets' own main where libFuzzer is not linked in (gcc builds, the test suite):
//   fuzz_X [-seconds=S] [-seed=N] FILE_OR_FOLDER...
// runs every .json seed once, then mutated copies of them (bytes flipped, cut, repeated,
// spliced, numbers swapped for extreme ones) until S seconds have passed, from a fixed seed so a
// run repeats. It finds less than coverage-guided fuzzing (scripts/fuzz.sh) but keeps the seeds
// and the faults found so far from coming back. A failing input is written to fuzz-failure.json.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string g_current;

void Run(const std::string& input) {
    g_current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// Keeps the input that was running when the process dies of an uncaught exception.
[[noreturn]] void SaveAndAbort() {
    std::ofstream("fuzz-failure.json", std::ios::binary) << g_current;
    std::fprintf(stderr, "fuzz: the failing input is in fuzz-failure.json\n");
    std::abort();
}

std::string Mutate(const std::vector<std::string>& seeds, std::mt19937_64& rng) {
    auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    std::string s = seeds[pick(seeds.size())];
    static const char* tokens[] = {"1e400", "1e39", "-1", "99", "2147483648", "9223372036854775808", "0.0", "null",
                                   "true",  "\"\"", "[]", "{}", "\"../x\"", "[1e308, 1e308, 1e308]", "{\"ref\": \"\"}"};
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        size_t at = pick(s.size() + 1);
        switch (rng() % 6) {
        case 0: if (!s.empty()) s[pick(s.size())] ^= char(1u << (rng() % 8)); break;
        case 1: s.erase(at, pick(32) + 1); break;
        case 2: s.insert(at, s.substr(pick(s.size() + 1), pick(64))); break;
        case 3: s.insert(at, tokens[pick(std::size(tokens))]); break;
        case 4: {  // a number swapped for an extreme one
            size_t d = s.find_first_of("0123456789", at);
            if (d != std::string::npos) {
                size_t end = s.find_first_not_of("0123456789.eE+-", d);
                s.replace(d, (end == std::string::npos ? s.size() : end) - d, tokens[pick(6)]);
            }
            break;
        }
        default: {  // spliced with another seed
            const std::string& o = seeds[pick(seeds.size())];
            s = s.substr(0, at) + o.substr(pick(o.size() + 1));
        }
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    double seconds = 0;
    uint64_t seed = 1;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("-seconds=", 0) == 0) { seconds = std::atof(a.c_str() + 9); continue; }
        if (a.rfind("-seed=", 0) == 0) { seed = std::strtoull(a.c_str() + 6, nullptr, 10); continue; }
        std::vector<fs::path> files;
        if (fs::is_directory(a)) {
            for (auto& e : fs::recursive_directory_iterator(a))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.push_back(a);
        }
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "usage: %s [-seconds=S] [-seed=N] FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::set_terminate(SaveAndAbort);
    for (auto& s : seeds) Run(s);
    uint64_t runs = seeds.size();
    std::mt19937_64 rng(seed);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        Run(Mutate(seeds, rng));
        ++runs;
    }
    std::printf("fuzz: %zu seeds, %llu executions, no failure\n", seeds.size(), (unsigned long long)runs);
    return 0;
}
