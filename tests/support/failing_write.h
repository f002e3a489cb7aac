// Writes that fail after their temporary file was made: the disk "fills up"
// in the middle of the write (a lowered file-size limit, which root cannot
// override), and the folder's events show which files came and went.
#pragma once

#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace test_support {

// While it lives, files of this process may grow to `bytes` at most: a write
// past that fails with EFBIG, and the signal that would end the process is
// ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        handler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    sighandler_t handler_ = SIG_DFL;
    bool ok_ = false;
};

// The names of the entries a folder gained and lost while it was watched.
class FolderEvents {
public:
    explicit FolderEvents(const std::filesystem::path& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ok_ = fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM) >= 0;
    }
    ~FolderEvents() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;
    bool ok() const { return ok_; }

    // Reads the events so far into created() and removed().
    void collect() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                auto* e = reinterpret_cast<inotify_event*>(at);
                const std::string name = e->len ? std::string(e->name) : std::string();
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) created_.insert(name);
                if (e->mask & (IN_DELETE | IN_MOVED_FROM)) removed_.insert(name);
                at += sizeof(inotify_event) + e->len;
            }
    }
    const std::set<std::string>& created() const { return created_; }
    const std::set<std::string>& removed() const { return removed_; }

private:
    int fd_ = -1;
    bool ok_ = false;
    std::set<std::string> created_, removed_;
};

inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.insert(entry.path().filename().string());
    return names;
}

// What became of a write run under a file-size limit of `limitBytes`, in a
// folder watched meanwhile.
struct FailedWrite {
    bool setUp = false;                 // the limit and the watch were in place
    bool result = true;                 // what the write answered
    std::set<std::string> created;      // entries made in the folder meanwhile
    std::set<std::string> removed;      // entries removed meanwhile
    std::set<std::string> namesBefore;  // the folder's entries before and after
    std::set<std::string> namesAfter;
};

inline FailedWrite writeUnderSizeLimit(const std::filesystem::path& folder, rlim_t limitBytes,
                                       const std::function<bool()>& write) {
    FailedWrite out;
    out.namesBefore = namesIn(folder);
    FolderEvents events(folder);
    {
        FileSizeLimit limit(limitBytes);
        out.setUp = events.ok() && limit.ok();
        if (out.setUp) out.result = write();
    }
    events.collect();
    out.created = events.created();
    out.removed = events.removed();
    out.namesAfter = namesIn(folder);
    return out;
}

}  // namespace test_support
