// TAtomicFile on POSIX systems: files by descriptor, and a fixed table of
// the temporary files that the signal handler removes.
#include "atomic_file_system.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>

namespace {

// The temporary files that exist, for the signal handler. A fixed table,
// never reallocated, whose entries change state only by atomic operations
// (lock-free, so safe in a handler): a path is written only in an entry its
// owner has claimed and the handler ignores, and the handler reads it only
// after taking the entry for itself, so it never sees half of a name or two
// names mixed.
enum : int {
  Free,     // unused
  Naming,   // claimed: its owner writes the path
  Creating, // the path is complete and the file may exist: a handler waits
  Listed,   // the file exists: a handler removes it
  Removing, // a handler has taken it and removes it
};

struct TEntry {
  std::atomic<int> State{Free};
  char Path[4096];
};
static_assert(std::atomic<int>::is_always_lock_free);

// As many temporary files at once as any command writes, and then some.
TEntry Entries[16];

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Removes every listed temporary file, then ends the process as the signal
// would have without this handler. Only async-signal-safe calls.
void RemoveListedAndDie(int number) {
  for (TEntry& entry : Entries) {
    // An entry being created by another thread settles within a system call;
    // a thread that creates blocks the signals itself, so this is never the
    // thread it waits for. (Bounded: a hung file system cannot hang the exit.)
    for (int wait = 0; wait < 1000 && entry.State.load(std::memory_order_acquire) == Creating; ++wait) {
      const timespec millisecond{0, 1000000};
      nanosleep(&millisecond, nullptr);
    }
    int listed = Listed;
    if (entry.State.compare_exchange_strong(listed, Removing, std::memory_order_acq_rel)) {
      unlink(entry.Path);
    }
  }
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  sigaction(number, &defaults, nullptr);
  // Pending while this handler runs; delivered, and fatal, when it returns.
  raise(number);
}

// Installs the handler on the cleaned signals, except any ignored on
// purpose (nohup, a background job), and ignores SIGXFSZ: past a file-size
// limit a write then fails with an error the writer reports.
void InstallHandlerOnce() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction handler {};
    handler.sa_handler = RemoveListedAndDie;
    sigemptyset(&handler.sa_mask);
    for (const int number : CleanedSignals) {
      sigaddset(&handler.sa_mask, number);
    }
    for (const int number : CleanedSignals) {
      struct sigaction current {};
      if (sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
        sigaction(number, &handler, nullptr);
      }
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
  });
}

// Holds the cleaned signals off this thread while an entry changes state.
class TSignalsHeld {
public:
  TSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : CleanedSignals) {
      sigaddset(&set, number);
    }
    pthread_sigmask(SIG_BLOCK, &set, &Previous);
  }
  ~TSignalsHeld() { pthread_sigmask(SIG_SETMASK, &Previous, nullptr); }
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
  sigset_t Previous;
};

// Gives an entry back, unless a handler has taken it (the process then ends).
void Unlist(int slot) {
  int listed = Listed;
  Entries[slot].State.compare_exchange_strong(listed, Free, std::memory_order_acq_rel);
}

// Whether the permission bits forbid writing, for root too.
bool WithoutWriteBits(const struct stat& status) { return (status.st_mode & 0222) == 0; }

} // namespace

namespace AtomicFileSystem {

TTargetCheck CheckFile(const std::string& target, const std::string& folder) {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      return Refused(folder, TTargetFault::IsFolder, "it is a directory");
    }
    if (!S_ISREG(status.st_mode)) {
      return Refused(folder, TTargetFault::NotAFile, "it is not a regular file");
    }
    if (WithoutWriteBits(status)) {
      return Refused(folder, TTargetFault::ReadOnlyFile, "the file is read-only");
    }
    if (access(target.c_str(), W_OK) != 0) {
      return Refused(folder, errno == EACCES ? TTargetFault::ReadOnlyFile : TTargetFault::System, std::strerror(errno));
    }
  } else if (errno != ENOENT && errno != ENOTDIR) {
    return Refused(folder, TTargetFault::System, std::strerror(errno));
  }
  struct stat folderStatus {};
  if (stat(folder.c_str(), &folderStatus) != 0) {
    return Refused(folder, TTargetFault::NoFolder, std::strerror(errno));
  }
  if (!S_ISDIR(folderStatus.st_mode)) {
    return Refused(folder, TTargetFault::NoFolder, std::strerror(ENOTDIR));
  }
  if (WithoutWriteBits(folderStatus)) {
    return Refused(folder, TTargetFault::ReadOnlyFolder, "the directory is read-only");
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return Refused(folder, errno == EACCES ? TTargetFault::ReadOnlyFolder : TTargetFault::System, std::strerror(errno));
  }
  // A name the folder cannot hold (stat says so only when the file exists).
  const size_t slash = target.find_last_of('/');
  const size_t nameLength = slash == std::string::npos ? target.size() : target.size() - slash - 1;
  const long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (nameMax > 0 && nameLength > static_cast<size_t>(nameMax)) {
    return Refused(folder, TTargetFault::System, std::strerror(ENAMETOOLONG));
  }
  return Writable(folder);
}

TCreated CreateListed(const std::string& temporary, const std::string& target, int& slot, intptr_t& handle,
                      std::string& error) {
  InstallHandlerOnce();
  if (temporary.size() >= sizeof Entries[0].Path) {
    error = std::strerror(ENAMETOOLONG);
    return TCreated::Failed;
  }
  const TSignalsHeld held;
  int claimed = -1;
  for (int i = 0; i < static_cast<int>(std::size(Entries)) && claimed < 0; ++i) {
    int unused = Free;
    if (Entries[i].State.compare_exchange_strong(unused, Naming, std::memory_order_acq_rel)) {
      claimed = i;
    }
  }
  if (claimed < 0) {
    error = "too many files written at once";
    return TCreated::Failed;
  }
  TEntry& entry = Entries[claimed];
  std::memcpy(entry.Path, temporary.c_str(), temporary.size() + 1);
  // Listed before the file exists, so no moment leaves a file unlisted.
  entry.State.store(Creating, std::memory_order_release);
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    const int cause = errno;
    entry.State.store(Free, std::memory_order_release);
    error = std::strerror(cause);
    return cause == EEXIST ? TCreated::Taken : TCreated::Failed;
  }
  entry.State.store(Listed, std::memory_order_release);
  // A replaced file keeps its permission bits; set-ID bits are never copied.
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 && fchmod(descriptor, existing.st_mode & 0777) != 0) {
    error = std::strerror(errno);
    close(descriptor);
    unlink(temporary.c_str());
    Unlist(claimed);
    return TCreated::Failed;
  }
  slot = claimed;
  handle = descriptor;
  return TCreated::Made;
}

bool WriteAll(intptr_t handle, std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t written = write(static_cast<int>(handle), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = std::strerror(errno);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool SyncAndClose(intptr_t& handle, std::string& error) {
  const int descriptor = static_cast<int>(handle);
  handle = -1;
  const bool synced = fsync(descriptor) == 0;
  const int cause = errno;
  // close can report a write error of a network file system.
  const bool closed = close(descriptor) == 0;
  if (!synced || !closed) {
    error = std::strerror(synced ? errno : cause);
    return false;
  }
  return true;
}

bool RenameListed(int slot, const std::string& temporary, const std::string& target, std::string& error) {
  const TSignalsHeld held;
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  Unlist(slot);
  return true;
}

void SyncFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    // Some file systems cannot sync a folder; the file is in place all the same.
    fsync(descriptor);
    close(descriptor);
  }
}

void RemoveListed(int slot, intptr_t& handle, const std::string& temporary) {
  const TSignalsHeld held;
  if (handle >= 0) {
    close(static_cast<int>(handle));
    handle = -1;
  }
  unlink(temporary.c_str());
  Unlist(slot);
}

} // namespace AtomicFileSystem
