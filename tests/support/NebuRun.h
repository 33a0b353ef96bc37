// Runs the nebu console as a user would and collects its output and exit status; the few
// system calls the tests need (a fresh folder, an environment variable), on POSIX systems and
// Windows alike.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nebutest {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& path);

// A new empty folder in the system's temporary folder, its name starting with prefix.
std::filesystem::path makeTempDir(const std::string& prefix);

// An empty value is a set variable on POSIX systems but none on Windows: use unsetEnv for
// "not set".
void setEnv(const char* name, const char* value);
void unsetEnv(const char* name);

// The console run as main runs it, in this process, with the input on its standard input; the
// host is reset afterwards as between two programs.
Result runNebu(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace nebutest
