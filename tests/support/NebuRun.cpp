// The console, folders and the environment for the tests, on POSIX systems and Windows.
#include "support/NebuRun.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "tools/nebu/App.h"

namespace nebutest {

// Binary mode keeps line endings byte for byte; a path that cannot be opened yields an empty
// string instead of an exception.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The generator is shared across calls. create_directory returns false for a name that already
// exists, so up to 100 names below 10^9 are tried; other file-system errors throw from
// create_directory itself.
std::filesystem::path makeTempDir(const std::string& prefix) {
    // Seeded with the clock too: some C++ runtimes give a fixed random_device sequence.
    static std::mt19937_64 random{
        std::random_device{}() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir = base / (prefix + std::to_string(random() % 1000000000u));
        if (std::filesystem::create_directory(dir)) return dir;
    }
    throw std::runtime_error("cannot make a folder in " + base.string());
}

void setEnv(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

void unsetEnv(const char* name) {
#if defined(_WIN32)
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

// Runs in this process with the input from a string stream, so standard input is never a terminal;
// the exit status and both streams are returned as the run left them.
Result runNebu(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = nebu::runNebuInProcess(args, in, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace nebutest
