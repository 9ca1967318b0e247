// POSIX implementation of the file-system interface.
//
// Attribute words follow the Windows layout: 16 from the file type, 1 when the owner may
// not write, 2/4/32 from the user.DOSATTRIB extended attribute ("0x.." text, as Wine and
// Samba keep it), names starting with "." read as hidden, and 128 when nothing else is set.
#include "platform/file_system.h"

#include "platform/name_order.h"
#include "platform/posix/errno_reason.h"
#include "platform/posix/fd.h"
#include "platform/text_codec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>

namespace corvanel::platform {
namespace {

constexpr const char* kDosAttributeName = "user.DOSATTRIB";
constexpr std::uint32_t kDosBits = kAttrHidden | kAttrSystem | kAttrArchive;


std::string_view baseName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Runs of many files in one folder address each file relative to an open handle of the
// folder, so that the kernel does not walk the whole path again for every file. The
// handle is kept per thread (each long operation has its own thread), and the folder's
// path is looked up again every few hundred uses and after a pause: when it then names
// another folder than the one first opened (the folder was moved or replaced), the
// entries addressed through it fail rather than act in either folder, until the thread
// turns to another folder or has been idle a while.
class FolderHandleCache {
 public:
  static constexpr int kReplaced = -2;  // what Get gives for a folder that was replaced

  ~FolderHandleCache() { close(); }
  // The handle of `folder` (native, without the final name), kReplaced, or AT_FDCWD when
  // it cannot be opened (the caller then uses the whole path).
  int Get(std::string_view folder) {
    constexpr int kUses = 512;
    constexpr auto kCheckAfter = std::chrono::milliseconds(500);
    constexpr auto kIdle = std::chrono::seconds(5);
    const auto now = std::chrono::steady_clock::now();
    const bool same = fd_ >= 0 && folder == folder_ && now - lastUse_ < kIdle;
    lastUse_ = now;
    if (!same) return open(folder, now);
    if (replaced_) return kReplaced;
    if (++uses_ < kUses && now - checked_ < kCheckAfter) return fd_;
    uses_ = 0;
    checked_ = now;
    struct stat st {};
    if (::stat(pathText().c_str(), &st) != 0 || st.st_dev != device_ || st.st_ino != inode_) {
      replaced_ = true;
      return kReplaced;
    }
    return fd_;
  }

 private:
  std::string pathText() const { return folder_.empty() ? std::string("/") : folder_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int open(std::string_view folder, std::chrono::steady_clock::time_point now) {
    close();
    folder_.assign(folder);
    replaced_ = false;
    uses_ = 0;
    checked_ = now;
    fd_ = ::open(pathText().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) != 0) close();
    if (fd_ < 0) return AT_FDCWD;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return fd_;
  }

  std::string folder_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool replaced_ = false;
  int uses_ = 0;
  std::chrono::steady_clock::time_point checked_{};
  std::chrono::steady_clock::time_point lastUse_{};
};

struct RelativePath {
  int dirFd = AT_FDCWD;
  const char* name = nullptr;
  bool replaced = false;  // the folder was replaced since it was first opened: do not act
};

FolderHandleCache& folderCache() {
  thread_local FolderHandleCache cache;
  return cache;
}

// The folder part of an absolute native path and the offset of its final name, or
// npos when the path has no such split.
std::size_t nameOffset(const std::string& native) {
  const auto slash = native.rfind('/');
  if (native.empty() || native[0] != '/' || slash == std::string::npos || slash + 1 >= native.size())
    return std::string::npos;
  return slash + 1;
}

// Splits an absolute native path into a folder handle and the final name.
RelativePath relative(const std::string& native) {
  const auto at = nameOffset(native);
  if (at == std::string::npos) return {AT_FDCWD, native.c_str()};
  const int fd = folderCache().Get(std::string_view(native).substr(0, at - 1));
  if (fd == FolderHandleCache::kReplaced) return {AT_FDCWD, native.c_str(), true};
  if (fd == AT_FDCWD) return {AT_FDCWD, native.c_str()};
  return {fd, native.c_str() + at};
}

bool statPath(const std::string& native, struct statx& st, unsigned mask) {
  const RelativePath p = relative(native);
  if (p.replaced) {
    errno = ENOENT;
    return false;
  }
  return ::statx(p.dirFd, p.name, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, mask, &st) == 0;
}

std::uint32_t parseDosAttribute(const char* value, ssize_t length) {
  if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
  std::uint32_t bits = 0;
  for (ssize_t i = 2; i < length; ++i) {
    const char c = value[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    bits = (bits << 4) | static_cast<std::uint32_t>(digit);
  }
  return bits & kDosBits;
}

// Set once getxattrat(2) turned out missing (kernels before Linux 6.13, or a build for
// which its number is not known).
std::atomic<bool>& getxattratMissing() {
#ifdef __x86_64__
  static std::atomic<bool> missing{false};
#else
  static std::atomic<bool> missing{true};
#endif
  return missing;
}

// getxattrat(2): reads the DOS attribute of a name relative to an open folder, without
// walking the whole path again. -1 with errno ENOSYS where the kernel lacks it.
ssize_t dosAttributeAt(int dirFd, const char* name, char* value, std::size_t size) {
#ifdef __x86_64__
  constexpr long kGetxattrat = 464;
  struct XattrArgs {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
  };
  if (!getxattratMissing().load(std::memory_order_relaxed)) {
    XattrArgs args{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size), 0};
    const long n = ::syscall(kGetxattrat, dirFd, name, AT_SYMLINK_NOFOLLOW, kDosAttributeName, &args, sizeof args);
    if (n >= 0 || errno != ENOSYS) return static_cast<ssize_t>(n);
    getxattratMissing().store(true, std::memory_order_relaxed);
  }
#else
  (void)dirFd, (void)name, (void)value, (void)size;
#endif
  errno = ENOSYS;
  return -1;
}

// The DOS attribute of a path: relative to the cached folder handle where getxattrat is
// there, else by the whole path.
ssize_t getxattrRelative(const std::string& native, char* value, std::size_t size) {
  if (!getxattratMissing().load(std::memory_order_relaxed)) {
    const RelativePath p = relative(native);
    if (p.replaced) {
      errno = ENOENT;
      return -1;
    }
    if (p.dirFd != AT_FDCWD) {
      const ssize_t n = dosAttributeAt(p.dirFd, p.name, value, size);
      if (n >= 0 || errno != ENOSYS) return n;
    }
  }
  return ::lgetxattr(native.c_str(), kDosAttributeName, value, size);
}

// Reads the DOS bits; `present` tells whether the attribute exists at all.
std::uint32_t readDosBits(const std::string& native, bool* present = nullptr) {
  char value[64];
  const ssize_t n = getxattrRelative(native, value, sizeof value);
  if (present) *present = n >= 0;
  return n > 0 ? parseDosAttribute(value, n) : 0;
}

std::uint32_t attributesFrom(const struct statx& st, std::uint32_t dosBits, std::string_view path) {
  std::uint32_t attributes = dosBits;
  if (S_ISDIR(st.stx_mode)) attributes |= kAttrDirectory;
  if (!(st.stx_mode & S_IWUSR)) attributes |= kAttrReadOnly;
  const auto name = baseName(path);
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= kAttrHidden;
  return attributes == 0 ? kAttrNormal : attributes;
}

FileTimeValue fromStatx(const struct statx_timestamp& ts) {
  return FromUnix(ts.tv_sec, ts.tv_nsec);
}

// The open-for-reading-and-writing rule of the time functions: only a regular file whose
// owner may write (not read-only) and that really opens for reading and writing.
int openReadWrite(const std::string& native, const struct statx& st) {
  if (!S_ISREG(st.stx_mode) || !(st.stx_mode & S_IWUSR)) return -1;
  return ::open(native.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

constexpr unsigned kFactsMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME |
                                STATX_BTIME | STATX_INO | STATX_UID | STATX_GID;

bool inGroup(gid_t gid) {
  static const std::vector<gid_t> groups = [] {
    std::vector<gid_t> g(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
    if (!g.empty()) g.resize(static_cast<std::size_t>(std::max(0, ::getgroups(static_cast<int>(g.size()), g.data()))));
    g.push_back(::getegid());
    return g;
  }();
  return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// The loader's form of the open-for-reading-and-writing rule, decided from the facts
// already read instead of opening every file: a regular, not read-only file that the
// permission bits let this process read and write.
bool mayOpenReadWrite(const struct statx& st) {
  if (!S_ISREG(st.stx_mode) || !(st.stx_mode & S_IWUSR)) return false;
  static const uid_t euid = ::geteuid();
  if (euid == 0) return true;
  if (st.stx_uid == euid) return (st.stx_mode & S_IRUSR) != 0;
  if (inGroup(st.stx_gid)) return (st.stx_mode & S_IRGRP) && (st.stx_mode & S_IWGRP);
  return (st.stx_mode & S_IROTH) && (st.stx_mode & S_IWOTH);
}

std::uint64_t deviceOf(const struct statx& st) {
  return (static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
}

void fillTimes(const struct statx& st, FileTimes& times) {
  times[0] = (st.stx_mask & STATX_BTIME) ? fromStatx(st.stx_btime) : FileTimeValue{};
  times[1] = fromStatx(st.stx_atime);
  times[2] = fromStatx(st.stx_mtime);
}

}  // namespace

std::optional<std::string> NativePath(std::string_view gbkPath) { return GbkToUtf8(gbkPath); }
std::optional<std::string> PathFromNative(std::string_view nativePath) {
  return Utf8ToGbk(nativePath);
}

std::optional<std::string> AbsolutePathFromNative(std::string_view nativePath) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(std::filesystem::path(std::string(nativePath)), ec);
  if (ec) return std::nullopt;
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return Utf8ToGbk(text);
}

Result<std::uint32_t> ReadAttributes(std::string_view path) {
  auto native = NativePath(path);
  if (!native) return Reason::Unconvertible;
  struct statx st {};
  if (!statPath(*native, st, STATX_TYPE | STATX_MODE)) return ReasonFromErrno(errno);
  return attributesFrom(st, readDosBits(*native), path);
}

Status SetAttributes(std::string_view path, std::uint32_t attributes) {
  auto native = NativePath(path);
  if (!native) return Reason::Unconvertible;
  struct statx st {};
  if (!statPath(*native, st, STATX_TYPE | STATX_MODE)) return ReasonFromErrno(errno);
  if (S_ISLNK(st.stx_mode)) return Failure{Reason::Other, "symbolic link"};
  // All or nothing. A name that starts with "." always reads as hidden; that cannot be
  // cleared here, so such a request changes nothing.
  const auto name = baseName(path);
  if (!(attributes & kAttrHidden) && !name.empty() && name[0] == '.')
    return Failure{Reason::Other, "a dot name is always hidden"};

  const bool wantReadOnly = attributes & kAttrReadOnly;
  const bool isReadOnly = !(st.stx_mode & S_IWUSR);
  const mode_t oldMode = st.stx_mode & 07777;
  bool modeChanged = false;
  if (wantReadOnly != isReadOnly) {
    const mode_t mode = wantReadOnly ? (oldMode & ~mode_t{S_IWUSR}) : (oldMode | S_IWUSR);
    if (::chmod(native->c_str(), mode) != 0) return ReasonFromErrno(errno);
    modeChanged = true;
  }

  bool present = false;
  const std::uint32_t current = readDosBits(*native, &present);
  const std::uint32_t wanted = attributes & kDosBits;
  if (wanted != current && (present || wanted != 0)) {
    char value[16];
    const int n = std::snprintf(value, sizeof value, "0x%x", wanted);
    if (::lsetxattr(native->c_str(), kDosAttributeName, value, static_cast<std::size_t>(n), 0) != 0) {
      const Reason why = ReasonFromErrno(errno);
      if (modeChanged) ::chmod(native->c_str(), oldMode);
      return why;
    }
  }
  return {};
}

namespace {

// The file opened for reading and writing with its facts read through the handle, as the
// time functions need it.
Status openForTimes(std::string_view path, Fd& fd, struct statx& st) {
  auto native = NativePath(path);
  if (!native) return Reason::Unconvertible;
  if (!statPath(*native, st, STATX_TYPE | STATX_MODE)) return ReasonFromErrno(errno);
  // What openReadWrite refuses before the system is asked.
  if (!S_ISREG(st.stx_mode)) return Failure{Reason::NotRegular, "no regular file"};
  if (!(st.stx_mode & S_IWUSR)) return Failure{Reason::Other, "read-only"};
  fd.reset(openReadWrite(*native, st));
  if (!fd.ok()) return ReasonFromErrno(errno);
  if (::statx(fd.get(), "", AT_EMPTY_PATH, kFactsMask, &st) != 0) return ReasonFromErrno(errno);
  return {};
}

}  // namespace

Result<FileTimes> ReadFileTimes(std::string_view path) {
  Fd fd;
  struct statx st {};
  if (Status opened = openForTimes(path, fd, st); !opened) return opened.failure();
  FileTimes times{};
  fillTimes(st, times);
  return times;
}

Status SetFileTimes(std::string_view path, std::vector<FileTimeValue> times) {
  while (times.size() < 3) times.push_back(FileTimeValue{});
  Fd fd;
  struct statx st {};
  if (Status opened = openForTimes(path, fd, st); !opened) return opened;

  bool ok = true;
  // The birth time is read only: a request for another creation time than the file has
  // cannot be honoured and is reported as a failure rather than ignored.
  if (IsValidFileTime(times[0])) {
    if (!(st.stx_mask & STATX_BTIME)) {
      ok = false;
    } else {
      FileTimeValue birth = fromStatx(st.stx_btime);
      FileTimeValue wanted = times[0];
      wanted.dayOfWeek = birth.dayOfWeek;
      if (!(birth == wanted)) ok = false;
    }
  }
  // All or nothing: a request that cannot be met as a whole changes no time.
  if (!ok) return Failure{Reason::Other, "the creation time cannot be set"};

  timespec ts[2];
  bool changes = false;
  for (int i = 0; i < 2; ++i) {
    const FileTimeValue& t = times[static_cast<std::size_t>(i) + 1];
    if (IsValidFileTime(t)) {
      ts[i].tv_sec = ToUnixSeconds(t);
      ts[i].tv_nsec = static_cast<long>(t.milliseconds) * 1000000;
      changes = true;
    } else {
      ts[i].tv_sec = 0;
      ts[i].tv_nsec = UTIME_OMIT;
    }
  }
  if (!changes) return {};
  if (::futimens(fd.get(), ts) != 0) return ReasonFromErrno(errno);
  // A file system stores times within its own range and clamps others without an error:
  // what it kept is read back, and a time it could not store puts the old times back. The
  // comparison allows for coarse file systems (FAT keeps the access date only).
  constexpr std::int64_t kCoarsest = 86400 + 2;
  const auto kept = [](const struct statx_timestamp& got, const timespec& wanted) {
    return wanted.tv_nsec == UTIME_OMIT || (got.tv_sec - wanted.tv_sec <= kCoarsest && wanted.tv_sec - got.tv_sec <= kCoarsest);
  };
  struct statx after {};
  const bool stored = ::statx(fd.get(), "", AT_EMPTY_PATH, STATX_ATIME | STATX_MTIME, &after) == 0 &&
                      kept(after.stx_atime, ts[0]) && kept(after.stx_mtime, ts[1]);
  if (!stored) {
    const timespec old[2] = {{st.stx_atime.tv_sec, st.stx_atime.tv_nsec}, {st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec}};
    ::futimens(fd.get(), old);
    return Failure{Reason::Other, "the file system cannot store that time"};
  }
  return {};
}

PathFacts ReadPathFacts(std::string_view path) {
  PathFacts facts;
  auto native = NativePath(path);
  struct statx st {};
  if (!native || !statPath(*native, st, kFactsMask)) return facts;
  facts.attributes = attributesFrom(st, readDosBits(*native), path);
  facts.size = S_ISDIR(st.stx_mode) ? 0 : static_cast<std::int64_t>(st.stx_size);
  if (mayOpenReadWrite(st)) {
    fillTimes(st, facts.times);
    facts.timesRead = true;
  }
  return facts;
}

FileIdentity ReadIdentity(std::string_view path) {
  auto native = NativePath(path);
  struct statx st {};
  if (!native || !statPath(*native, st, STATX_INO)) return {};
  return FileIdentity{deviceOf(st), st.stx_ino, true};
}

EntryKind ReadEntryKind(std::string_view path) {
  auto native = NativePath(path);
  struct statx st {};
  if (!native || !statPath(*native, st, STATX_TYPE | STATX_INO)) return {};
  EntryKind kind;
  kind.readable = true;
  kind.isFolder = S_ISDIR(st.stx_mode);
  kind.identity = FileIdentity{deviceOf(st), st.stx_ino, true};
  return kind;
}

Status RenameNoReplace(std::string_view from, std::string_view to) {
  // The native paths go into buffers kept from call to call: a run renames many files.
  thread_local std::string nativeFrom, nativeTo;
  nativeFrom.clear();
  nativeTo.clear();
  if (!AppendGbkAsUtf8(from, nativeFrom) || !AppendGbkAsUtf8(to, nativeTo)) return Reason::Unconvertible;
  // Within one folder, both names are resolved through one handle of it, so the file can
  // never move to another folder, whatever happens to the folder's path meanwhile.
  const auto fromAt = nameOffset(nativeFrom);
  const auto toAt = nameOffset(nativeTo);
  int result;
  if (fromAt != std::string::npos && fromAt == toAt && nativeFrom.compare(0, fromAt, nativeTo, 0, toAt) == 0) {
    const RelativePath f = relative(nativeFrom);
    if (f.replaced) return Reason::Missing;
    result = ::renameat2(f.dirFd, f.name, f.dirFd, f.dirFd == AT_FDCWD ? nativeTo.c_str() : nativeTo.c_str() + toAt,
                         RENAME_NOREPLACE);
  } else {
    result = ::renameat2(AT_FDCWD, nativeFrom.c_str(), AT_FDCWD, nativeTo.c_str(), RENAME_NOREPLACE);
  }
  if (result == 0) return {};
  return ReasonFromErrno(errno);
}

bool PathExists(std::string_view path) {
  auto native = NativePath(path);
  struct statx st {};
  return native && statPath(*native, st, STATX_TYPE);
}

bool IsFolder(std::string_view path) {
  auto native = NativePath(path);
  struct stat st {};
  return native && ::stat(native->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<std::int64_t> FileSize(std::string_view path) {
  auto native = NativePath(path);
  if (!native) return Reason::Unconvertible;
  struct statx st {};
  if (!statPath(*native, st, STATX_SIZE)) return ReasonFromErrno(errno);
  return static_cast<std::int64_t>(st.stx_size);
}

namespace {

// The DOS bits of `name` in the folder open as `dirFd`: getxattrat where the kernel has
// it, else the whole path.
std::uint32_t dosBitsAt(int dirFd, const char* name, const std::string& folder) {
  char value[64];
  ssize_t n = dosAttributeAt(dirFd, name, value, sizeof value);
  if (n < 0 && errno == ENOSYS) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    n = ::lgetxattr(path.c_str(), kDosAttributeName, value, sizeof value);
  }
  return n > 0 ? parseDosAttribute(value, n) : 0;
}

std::int64_t milliseconds(const struct statx_timestamp& ts) {
  return ts.tv_sec * 1000 + static_cast<std::int64_t>(ts.tv_nsec / 1000000u);
}

bool enumerate(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
               std::vector<std::string>* unconvertible, bool withFacts) {
  auto native = NativePath(folder);
  if (!native) return true;
  DIR* dir = ::opendir(native->empty() ? "/" : native->c_str());
  if (!dir) return true;
  const int dirFd = ::dirfd(dir);

  // All names first, into one shared buffer, each with its order key computed once into
  // another and its facts read as readdir returns it; then the entries go out in name
  // order, whatever order the file system returned.
  struct Raw {
    std::uint32_t nameStart = 0;
    std::uint16_t nameLength = 0;
    bool isFolder = false;
    std::uint64_t inode = 0;  // on the folder's device; 0: not known
    EntryFacts facts;
  };
  std::vector<Raw> raws;
  std::string names;
  NameOrderKeys keys;
  struct statx st {};
  // Without facts, a file's identity is the folder's device and the inode number the
  // listing gives. A file system whose listing numbers differ from what it reports for
  // the file itself (some network and user-space file systems) gives none: the first file
  // is checked against its own statx, once per folder. Sub-folders get none, with facts or
  // without, as a mount point or a sub-volume lists the number of what it covers.
  // A file on another device than its folder (a file mounted over another) gets none.
  const bool haveFolderDevice = ::statx(dirFd, "", AT_EMPTY_PATH, STATX_INO, &st) == 0;
  const std::uint64_t folderDevice = haveFolderDevice ? deviceOf(st) : 0;
  enum class Numbers { Unchecked, Agree, Differ } numbers = haveFolderDevice ? Numbers::Unchecked : Numbers::Differ;
  while (dirent* d = ::readdir(dir)) {
    const char* raw = d->d_name;
    if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
    bool isFolder = d->d_type == DT_DIR;
    Raw& r = raws.emplace_back();
    if (!withFacts && d->d_type == DT_REG) {
      if (numbers == Numbers::Unchecked)
        numbers = ::statx(dirFd, raw, AT_SYMLINK_NOFOLLOW, STATX_INO, &st) == 0 && st.stx_ino == d->d_ino &&
                          deviceOf(st) == folderDevice
                      ? Numbers::Agree
                      : Numbers::Differ;
      if (numbers == Numbers::Agree) r.inode = d->d_ino;
    }
    if (withFacts) {
      if (::statx(dirFd, raw, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, kFactsMask | STATX_INO, &st) == 0) {
        isFolder = S_ISDIR(st.stx_mode);
        if (!isFolder && haveFolderDevice && deviceOf(st) == folderDevice) r.inode = st.stx_ino;
        r.facts.attributes = attributesFrom(st, dosBitsAt(dirFd, raw, *native), raw);
        r.facts.size = isFolder ? 0 : static_cast<std::int64_t>(st.stx_size);
        if (mayOpenReadWrite(st)) {
          if (st.stx_mask & STATX_BTIME) r.facts.times[0] = milliseconds(st.stx_btime);
          // a file system without birth times leaves creation at the zero value
          r.facts.times[1] = milliseconds(st.stx_atime);
          r.facts.times[2] = milliseconds(st.stx_mtime);
        }
      }
    } else if (d->d_type == DT_UNKNOWN) {
      isFolder = ::statx(dirFd, raw, AT_SYMLINK_NOFOLLOW, STATX_TYPE, &st) == 0 && S_ISDIR(st.stx_mode);
    }
    const std::size_t length = std::strlen(raw);
    r.nameStart = static_cast<std::uint32_t>(names.size());
    r.nameLength = static_cast<std::uint16_t>(length);
    names.append(raw, length);
    r.isFolder = isFolder;
    keys.Add(std::string_view(raw, length));
  }
  ::closedir(dir);

  const std::string_view allNames(names);
  const auto nameOf = [&](std::uint32_t i) { return allNames.substr(raws[i].nameStart, raws[i].nameLength); };
  const std::vector<std::uint32_t> order =
      keys.Order([&](std::uint32_t a, std::uint32_t b) { return nameOf(a) < nameOf(b); });
  keys = NameOrderKeys();

  FolderEntry entry;
  for (const std::uint32_t i : order) {
    const Raw& r = raws[i];
    const std::string_view rawName = nameOf(i);
    auto name = Utf8ToGbk(rawName);
    if (!name) {
      if (unconvertible) unconvertible->emplace_back(rawName);
      continue;
    }
    entry.name = std::move(*name);
    entry.isFolder = r.isFolder;
    entry.identity = r.inode != 0 ? FileIdentity{folderDevice, r.inode, true} : FileIdentity{};
    entry.facts = r.facts;
    if (!onEntry(entry)) return false;
  }
  return true;
}

}  // namespace

bool EnumerateFolder(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
                     std::vector<std::string>* unconvertible) {
  return enumerate(folder, onEntry, unconvertible, false);
}

bool EnumerateFolderWithFacts(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
                              std::vector<std::string>* unconvertible) {
  return enumerate(folder, onEntry, unconvertible, true);
}

Result<std::string> ReadWholeFile(std::string_view path, std::size_t maxBytes) {
  return ReadFileRange(path, 0, maxBytes);
}

}  // namespace corvanel::platform
