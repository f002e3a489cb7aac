// Runs the real host program with a script in a temporary folder and
// collects what it printed and its exit status.
#pragma once

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "tests/support/temp_drive.h"

namespace host_test {

class TempFolder {
public:
    TempFolder() {
        std::string made = test_support::makeTempFolder("cadhost", "/tmp");
        if (made.empty()) ADD_FAILURE() << "mkdtemp failed";
        native_ = made;
    }
    ~TempFolder() { test_support::removeFolder(native_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string native(const std::string& name = "") const { return (native_ / name).string(); }
    // A system path of a file in the folder.
    std::string system(const std::string& name) const { return files::toSystem(native(name)); }
    void write(const std::string& name, const std::string& bytes) const { test_support::writeFile(native_ / name, bytes); }

private:
    std::filesystem::path native_;
};

struct HostRun {
    int status = -1;
    std::string output;
};

// The modules as the build places them: a system path of the folder.
inline std::string modulesFolder() { return files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/modules/"); }
inline std::string loaderPath() { return modulesFolder() + "KryLoader.arx"; }

// Starts the host with `arguments` (each quoted for the shell) and waits
// for it; a host that does not end within a minute is killed and fails.
// `input` names a file for standard input (by default none: end of input
// at once). The host stays headless whatever display the test has.
inline HostRun runHostProgram(const std::vector<std::string>& arguments, const std::string& workFolder,
                              const std::string& input = "/dev/null") {
    std::string command = "cd '" + workFolder + "' && ARDOVAN_HEADLESS=1 exec timeout -s KILL 60 '" CADHOST_EXE "'";
    for (const std::string& a : arguments) {
        std::string quoted = "'";
        for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += " " + quoted + "'";
    }
    command += " <'" + input + "' 2>&1";
    HostRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start the host";
        return run;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Writes `script` to a temporary folder and runs it with the suite loaded.
inline HostRun runScript(const TempFolder& folder, const std::string& script,
                         std::vector<std::string> extra = {}) {
    folder.write("test.scr", script);
    std::vector<std::string> arguments{"/nologo", "/ld", loaderPath(), "/script", folder.system("test.scr")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runHostProgram(arguments, folder.native());
}

// The printed lines from the first one that starts with `from`.
inline std::string after(const std::string& output, const std::string& from) {
    size_t at = output.find(from);
    return at == std::string::npos ? std::string() : output.substr(at);
}

}  // namespace host_test
