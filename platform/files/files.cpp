#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <filesystem>
#include <thread>

#include "platform/files/cp1252.h"

namespace files {
namespace {

std::mutex gRootMutex;
std::string gDriveRoot;  // empty: use the default

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare as the platform's file system compares them: Windows-1252
// letters folded, not only the ASCII ones, so that "\xC4ra" finds "\xE4ra".
bool equalNoCase(std::string_view a, std::string_view b) { return cp1252::equalFolded(a, b); }

bool lessNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(cp1252::foldCase(a[i]));
        unsigned char cb = static_cast<unsigned char>(cp1252::foldCase(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // only case differs: keep a fixed order
}

std::string defaultDriveRoot() {
    if (const char* env = std::getenv("ARDOVAN_DRIVES"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/ardovan/drives";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/ardovan/drives";
}

std::string stripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool isSep(char c) { return c == '\\' || c == '/'; }

bool entryExists(const std::string& native) {
    struct stat st;
    return ::lstat(native.c_str(), &st) == 0;
}

// --- Names ------------------------------------------------------------------
// The only place where a file name changes encoding: a system name is
// Windows-1252, a native name UTF-8. A native name that is not valid UTF-8,
// or holds a character the code page lacks, is read byte for byte (as
// Latin-1 would read it), so that it is listed and can be opened; toNative
// finds it again by that system name.

std::string nativeName(std::string_view systemName) { return cp1252::toUtf8(systemName); }

std::string systemName(std::string_view nativeName) {
    std::optional<std::string> exact = cp1252::fromUtf8Exact(nativeName);
    return exact ? std::move(*exact) : std::string(nativeName);
}

// The parts of a native path with "\\" between them, each as its system name.
std::string systemParts(std::string_view native) {
    std::string out;
    size_t i = 0;
    for (;;) {
        size_t slash = native.find('/', i);
        out += systemName(native.substr(i, slash == std::string_view::npos ? std::string_view::npos : slash - i));
        if (slash == std::string_view::npos) return out;
        out += '\\';
        i = slash + 1;
    }
}

// Finds the entry of `folder` whose system name is `part`, else one whose
// system name equals it ignoring ASCII case; among several the first in byte
// order, so that the answer does not depend on the directory's own order.
bool findEntry(const std::string& folder, std::string_view part, std::string& found) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool exact = false, any = false;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        std::string system = systemName(name);
        if (!equalNoCase(system, part)) continue;
        bool same = system == part;
        if (exact && !same) continue;
        if (!any || (same && !exact) || name < std::string_view(found)) found.assign(name);
        any = true;
        exact = exact || same;
    }
    ::closedir(dir);
    return any;
}

// Appends the parts of `rest` (separated by "\\" or "/") to `base`, resolving
// the letter case of each part against what exists.
std::string resolveParts(std::string base, std::string_view rest) {
    bool resolving = true;
    size_t i = 0;
    while (i < rest.size()) {
        size_t j = i;
        while (j < rest.size() && !isSep(rest[j])) ++j;
        std::string_view part = rest.substr(i, j - i);
        bool last = j >= rest.size();
        if (!part.empty()) {
            std::string folder = base;
            if (!base.empty() && base.back() != '/') base += '/';
            std::string candidate = base + nativeName(part);
            if (resolving && part != "." && part != ".." && !entryExists(candidate)) {
                std::string other;
                if (findEntry(folder, part, other))
                    candidate = base + other;
                else
                    resolving = false;  // nothing below a missing part can exist
            }
            base = std::move(candidate);
        }
        if (!last) {
            if (base.empty() || base.back() != '/') base += '/';
        }
        i = j + 1;
    }
    return base;
}

// Opens a regular file for reading, -1 for anything else. O_NONBLOCK keeps
// the open of a named pipe from waiting for a writer; it means nothing for
// regular files, which are all this accepts.
int openRegular(const std::string& native) {
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::atomic<unsigned> gTempCounter{0};
std::atomic<bool> gDurable{true};

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes through a temporary file beside `native` and renames it into place.
// `fill` writes the content to the open descriptor.
template <typename Fill>
bool replaceFile(const std::string& native, Fill fill) {
    if (native.empty() || native.back() == '/') return false;
    struct stat st;
    if (::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
    std::string temp = folder + ".ardovan-tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(gTempCounter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = fill(fd) && (!gDurable.load(std::memory_order_relaxed) || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), native.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

void collect(const std::string& native, const std::string& prefix, std::string_view pattern,
             bool recursive, int depth, std::vector<std::string>& out) {
    // The depth bound only guards against pathological trees; links to
    // folders are not followed, so there are no cycles.
    if (depth > 64) return;
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return;
    std::vector<std::pair<std::string, bool>> entries;
    while (dirent* entry = ::readdir(dir)) {
        std::string name(entry->d_name);
        if (name == "." || name == "..") continue;
        struct stat st;
        std::string full = native + "/" + name;
        if (::lstat(full.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            // A link to a file counts as the file; a link to a folder is skipped.
            if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        }
        if (S_ISREG(st.st_mode))
            entries.emplace_back(name, false);
        else if (S_ISDIR(st.st_mode))
            entries.emplace_back(name, true);
    }
    ::closedir(dir);
    for (const auto& [name, folder] : entries) {
        std::string system = systemName(name);
        if (!folder) {
            if (matchesPattern(system, pattern)) out.push_back(prefix + system);
        } else if (recursive) {
            collect(native + "/" + name, prefix + system + "\\", pattern, recursive, depth + 1, out);
        }
    }
}

}  // namespace

// --- Path mapping ---------------------------------------------------------

void setDriveRoot(std::string nativeFolder) {
    std::lock_guard<std::mutex> lock(gRootMutex);
    gDriveRoot = stripTrailingSlashes(std::move(nativeFolder));
}

std::string driveRoot() {
    {
        std::lock_guard<std::mutex> lock(gRootMutex);
        if (!gDriveRoot.empty()) return gDriveRoot;
    }
    return stripTrailingSlashes(defaultDriveRoot());
}

std::string toNative(std::string_view systemPath) {
    if (systemPath.find('\0') != std::string_view::npos) return {};
    if (systemPath.size() >= 2 && isSep(systemPath[0]) && isSep(systemPath[1])) return {};

    std::string base;
    std::string_view rest;
    bool hasDrive = systemPath.size() >= 2 && systemPath[1] == ':' &&
                    ((systemPath[0] >= 'A' && systemPath[0] <= 'Z') ||
                     (systemPath[0] >= 'a' && systemPath[0] <= 'z'));
    if (hasDrive) {
        char drive = lowerAscii(systemPath[0]);
        rest = systemPath.substr(2);
        base = drive == 'z' ? std::string("/") : driveRoot() + "/" + drive + "/";
    } else if (!systemPath.empty() && isSep(systemPath[0])) {
        base = driveRoot() + "/c/";
        rest = systemPath;
    } else {
        rest = systemPath;  // relative: resolved against the working folder
    }
    while (!rest.empty() && isSep(rest.front()) && !base.empty()) rest.remove_prefix(1);
    if (rest.empty()) return base;
    return resolveParts(base, rest);
}

std::string toSystem(std::string_view nativePath) {
    std::string out;
    if (!nativePath.empty() && nativePath[0] == '/') {
        std::string root = driveRoot() + "/";
        std::string_view rest = nativePath;
        bool onDrive = false;
        if (nativePath.size() >= root.size() + 1 && nativePath.substr(0, root.size()) == root) {
            char drive = nativePath[root.size()];
            bool letter = drive >= 'a' && drive <= 'z' && drive != 'z';
            bool ends = nativePath.size() == root.size() + 1 || nativePath[root.size() + 1] == '/';
            if (letter && ends) {
                out = std::string(1, static_cast<char>(drive - 'a' + 'A')) + ":\\";
                rest = nativePath.substr(std::min(nativePath.size(), root.size() + 2));
                onDrive = true;
            }
        }
        if (!onDrive) {
            out = "Z:\\";
            rest.remove_prefix(1);
        }
        return out + systemParts(rest);
    }
    return systemParts(nativePath);
}

std::string finalPath(std::string_view systemPath) {
    std::string native = toNative(systemPath);
    if (native.empty()) return {};
    if (native[0] != '/') {
        std::error_code ec;
        std::string cwd = std::filesystem::current_path(ec).string();
        if (ec || cwd.empty()) return {};
        native = cwd + "/" + native;
    }
    std::string existing = stripTrailingSlashes(native);
    std::string rest;  // the missing parts, each with its leading "/"
    for (;;) {
        if (char* real = ::realpath(existing.c_str(), nullptr)) {
            std::string out(real);
            std::free(real);
            if (out == "/" && !rest.empty()) out.clear();
            return out + rest;
        }
        if (errno != ENOENT && errno != ENOTDIR) return {};
        // The entry is there but leads nowhere: a dangling link.
        if (entryExists(existing)) return {};
        size_t slash = existing.rfind('/');
        if (slash == std::string::npos) return {};
        std::string part = existing.substr(slash + 1);
        if (part == "..") return {};
        if (!part.empty() && part != ".") rest = "/" + part + rest;
        existing = slash == 0 ? std::string("/") : existing.substr(0, slash);
    }
}

bool isInside(std::string_view systemPath, std::string_view systemFolder) {
    std::string path = finalPath(systemPath);
    std::string folder = finalPath(systemFolder);
    if (path.empty() || folder.empty()) return false;
    if (folder.back() != '/') folder += '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// --- Whole files ------------------------------------------------------------

bool readFile(std::string_view systemPath, std::string& bytes, size_t maxBytes) {
    std::string native = toNative(systemPath);
    if (native.empty()) return false;
    int fd = openRegular(native);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 ||
        static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    std::string content;
    content.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        // The file may grow while it is read: the limit holds all the same.
        if (content.size() + static_cast<size_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (ok) bytes = std::move(content);
    return ok;
}

bool writeFile(std::string_view systemPath, std::string_view bytes) {
    return replaceFile(toNative(systemPath), [&](int fd) { return writeAll(fd, bytes); });
}

void setDurableWrites(bool on) { gDurable.store(on); }

// --- Entries ----------------------------------------------------------------

bool exists(std::string_view systemPath) {
    std::string native = toNative(systemPath);
    struct stat st;
    return !native.empty() && ::stat(native.c_str(), &st) == 0;
}

bool isFile(std::string_view systemPath) {
    std::string native = toNative(systemPath);
    struct stat st;
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(std::string_view systemPath) {
    std::string native = toNative(systemPath);
    struct stat st;
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createFolder(std::string_view systemPath) {
    std::string native = toNative(systemPath);
    if (native.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(native, ec);
    return std::filesystem::is_directory(native, ec);
}

bool removeFile(std::string_view systemPath) {
    std::string native = toNative(systemPath);
    struct stat st;
    if (native.empty() || ::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(native.c_str()) == 0;
}

bool copyFile(std::string_view from, std::string_view to) {
    std::string source = toNative(from);
    if (source.empty()) return false;
    int in = openRegular(source);
    if (in < 0) return false;
    bool ok = replaceFile(toNative(to), [&](int out) {
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (n == 0) return true;
            if (!writeAll(out, std::string_view(buffer, static_cast<size_t>(n)))) return false;
        }
    });
    ::close(in);
    return ok;
}

bool modificationTime(std::string_view systemPath, int64_t& unixSeconds) {
    std::string native = toNative(systemPath);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
    unixSeconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

bool fileSize(std::string_view systemPath, uint64_t& bytes) {
    std::string native = toNative(systemPath);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    bytes = static_cast<uint64_t>(st.st_size);
    return true;
}

bool fileStamp(std::string_view systemPath, FileStamp& stamp) {
    std::string native = toNative(systemPath);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    auto ns = [](const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modified = ns(st.st_mtim);
    stamp.statusChanged = ns(st.st_ctim);
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

int64_t fileClockNow() {
    struct timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    // Greedy match with one back-track point: linear in practice and
    // O(name * pattern) at worst, never exponential.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || cp1252::foldCase(pattern[p]) == cp1252::foldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> findFiles(std::string_view folder, std::string_view pattern, bool recursive) {
    std::vector<std::string> out;
    std::string native = toNative(folder);
    if (native.empty() && !folder.empty()) return out;
    if (native.empty()) native.push_back('.');  // the working folder
    std::string prefix;
    for (char c : folder) prefix += c == '/' ? '\\' : c;
    if (!prefix.empty() && prefix.back() != '\\') prefix += '\\';
    collect(stripTrailingSlashes(native), prefix, pattern, recursive, 0, out);
    std::sort(out.begin(), out.end(), lessNoCase);
    return out;
}

std::string executablePath() {
    std::string buffer(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) return {};
    buffer.resize(static_cast<size_t>(n));
    return toSystem(buffer);
}

}  // namespace files

// --- Advisory locks ---------------------------------------------------------

namespace files {

FileLock::FileLock(std::string_view systemPath, int timeoutMs) {
    std::string native = toNative(systemPath);
    if (native.empty() || native.back() == '/') return;
    native += ".lock";
    int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // Polled rather than waited for in the kernel, so that a holder that
    // never lets go (a stopped process) cannot hang this one.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    auto pause = std::chrono::microseconds(50);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            mFd = fd;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    ::close(fd);
}

FileLock::~FileLock() {
    // Closing the only descriptor of the open file lets go of the lock.
    if (mFd >= 0) ::close(mFd);
}

}  // namespace files
