// Any bytes as "kryv6.cfg": the reading keeps its line rules, and whatever
// folder values the file holds reach the host's parameter text as exactly one
// argument each.
#include "launcher/operations.h"
#include "launcher/startup.h"
#include "os/commandline.h"
#include "platform/files/files.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The process id keeps fuzz processes running side by side from overwriting each other's file;
// within one process every input reuses the same path.
const std::string& configPath() {
    static const std::string native = "/tmp/launcher_config_fuzz_" + std::to_string(::getpid()) + ".cfg";
    return native;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The enclosing block ends the stream's life, so the bytes are flushed and the file closed
        // before ReadConfigLines opens it.
        std::ofstream out(configPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::string> lines;
    launcher::ReadConfigLines(files::toSystem(configPath()), lines);
    // Removed before the first check, because an abort further down would leave the file behind.
    std::remove(configPath().c_str());
    if (lines.size() > launcher::kMaxConfigLines) std::abort();

    std::string library, acad, language;
    for (const std::string& line : lines) {
        if (line.empty() || line.size() > launcher::kMaxConfigLineLength) std::abort();
        if (line.find('\n') != std::string::npos || line.find('\0') != std::string::npos) std::abort();
        launcher::FindKeyValue(line, "krylib", library);
        launcher::FindKeyValue(line, "acaddir", acad);
        launcher::FindKeyValue(line, "workLanguage", language);
        launcher::FindDefsetWorkLanguage(line, language);
    }
    // Without an "acaddir" line acad may still be empty here, and back() below needs at least one
    // character, so NormaliseFolder must turn even an empty value into text ending in a backslash.
    launcher::NormaliseFolder(acad);
    launcher::NormaliseFolder(library);
    if (acad.back() != '\\' || acad.find('/') != std::string::npos) std::abort();

    // The library value stands in for the launcher folder: both are free text.
    const std::string a = acad;
    const std::string l = library;
    // With a = "C:\A\" and l = "C:\L\" the second argument is
    // "C:\A\support;C:\A\express;C:\A\fonts;C:\A\help;C:\L\;C:\L\icons", unsplit even if a folder
    // holds spaces.
    const std::vector<std::string> old{
        "/s", a + "support;" + a + "express;" + a + "fonts;" + a + "help;" + l + ";" + l + "icons", "/nologo"};
    const std::vector<std::string> loader{"/ld", l + "KryLoader.arx", "/nologo"};
    // Splitting must give the same list under both readings of a doubled quote, so the text from
    // AcadParameters may not depend on which one the receiving program follows.
    for (os::DoubledQuote rule : {os::DoubledQuote::StaysQuoted, os::DoubledQuote::EndsQuote}) {
        if (os::splitCommandLine(launcher::AcadParameters(0, a, l), rule) != old) std::abort();
        if (os::splitCommandLine(launcher::AcadParameters(1, a, l), rule) != loader) std::abort();
    }
    return 0;
}
