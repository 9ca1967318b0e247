// The undo journal of the command line: what a rename run changes, written ahead of the
// changes so that an interrupted run can still be undone.
//
// The file is text, one line per item, every name as hex of its GBK bytes ("-" when empty):
//   corvanel-journal 2                      the header
//   d HEXFOLDER                             a folder; the records after it are in it
//   r DEV INO HEXOLD HEXNEW                 a rename (the file's identity, old and new name)
//   a DEV INO HEXOLD HEXNEW ATTRIBUTES      an attribute change with the old attributes
//   t DEV INO HEXOLD HEXNEW N Y M W D H M S MS ...   a time change with N old times
//   g DEV INO HEXOLD HEXNEW 0|1 HEX...      a tag write, with the old tags when 1
//   x INDEX                                 record INDEX (from 0) failed and changed nothing
//   i INDEX DEV INO                         record INDEX's file has a new identity
//   end PROCESSED                           the run finished; its processed count
//   undo                                    an undo of this journal has begun
// A record is handed to the kernel before its change is made.
#pragma once

#include "engine/panel.h"
#include "engine/undo_log.h"
#include "platform/append_file.h"
#include "run/change_log.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace corvanel {

struct Journal {
  std::int32_t processedCount = 0;
  UndoLog records;
  bool complete = false;     // the completion mark was found
  bool truncated = false;    // the file ends inside a record or holds a line that is no record
  bool undoStarted = false;  // an earlier undo of this journal began
};

// The default place: corvanel/journal in the user's state folder ($XDG_STATE_HOME, else
// ~/.local/state; %LOCALAPPDATA% on Windows); no value when there is none (a shared
// temporary folder is never used).
std::optional<std::string> DefaultJournalPath();

// Journals larger than this are refused unread.
constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 30;

// The journal at `nativePath`. Fails as Missing when there is none to read (an empty file
// included), NotRegular, TooLarge, or Malformed when the file is no journal.
platform::Result<Journal> ReadJournal(const std::string& nativePath);

// Writes a run's journal ahead of its changes: the change log of the command line. Records
// are collected in one reused buffer and handed to the kernel by Flush, one write and one
// fsync per batch.
class JournalWriter final : public ChangeLog {
 public:
  // Every write and sync of the journal goes through platform::DurableWrite with `watch`.
  explicit JournalWriter(platform::DurableWatch* watch = nullptr) : watch_(watch) {}

  // Replaces the journal at `nativePath` with a new one holding the header only. On
  // failure the old journal is gone too.
  platform::Status Start(const std::string& nativePath);
  std::uint32_t Add(const PlannedChange& change) override;
  void MarkFailed(std::uint32_t index) override;
  void MarkIdentity(std::uint32_t index, const platform::FileIdentity& identity) override;
  // Hands what was collected to the kernel and makes it durable. Once a write has failed,
  // every later call fails the same way.
  platform::Status Flush() override;
  // Adds the completion mark and flushes.
  platform::Status Finish(std::int32_t processedCount);

 private:
  void number(std::uint64_t value);
  void signedNumber(std::int64_t value);
  void hex(const std::string& text);

  platform::DurableWatch* watch_ = nullptr;
  std::unique_ptr<platform::AppendFile> file_;
  std::string buffer_;
  platform::Status failed_;  // the first failure of a write
  std::string lastFolder_;
  bool haveFolder_ = false;
  std::uint32_t count_ = 0;
};

// Notes in the journal that its undo has begun, so that a resumed undo knows it.
platform::Status MarkUndoStarted(const std::string& nativePath);
// Empties the journal after its undo; fails when it could not be removed.
platform::Status ClearJournal(const std::string& nativePath);

}  // namespace corvanel
