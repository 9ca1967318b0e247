// The write-ahead journal of a rename run: what the run changes, written ahead of the
// changes so that an interrupted run can still be undone, and what each undo made of every
// change, appended as marks. The format (3; format 2 is still read) is in docs/journal.md.
#pragma once

#include "engine/panel.h"
#include "engine/undo_log.h"
#include "platform/append_file.h"
#include "run/change_log.h"
#include "run/undo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvanel {

// The fronts that write journals (GBK texts).
std::string JournalFrontWindow();       // 窗口
std::string JournalFrontCommandLine();  // 命令行

// Who made a run and when; the header of a journal of format 3. Texts in GBK.
struct JournalHeader {
  std::string front;    // JournalFrontWindow() or JournalFrontCommandLine()
  std::string page;     // the title of the run's page
  std::string started;  // local time, YYYY-MM-DDTHH:MM:SS
  std::string id;       // YYYYMMDD-HHMMSS-xxxx, xxxx four random hex digits
};

// The header of a run starting now.
JournalHeader NewRunHeader(std::string front, std::string page);

// What the last undo of a journal made of a record.
enum class UndoMark : std::uint8_t { None, Undone, Failed };

// What the journal holds about a record besides its change.
struct JournalRecordState {
  std::uint32_t index = 0;  // the record's number in the journal (from 0), as marks name it
  UndoMark undo = UndoMark::None;
  platform::Reason failure = platform::Reason::Other;  // with UndoMark::Failed
  std::string tagBlock;  // a tag write: the file beside the journal with the old tag block; empty: none
};

// A step of record `record`'s change through a temporary name: its file went from `from`
// to `to` in the record's folder.
struct JournalStep {
  std::uint32_t record = 0;
  std::string from;
  std::string to;
};

struct Journal {
  int format = 3;
  JournalHeader header;              // format 3 only
  std::vector<std::string> folders;  // the run's folders, in the order first named
  std::int32_t processedCount = 0;
  // The changes that were made (a record marked failed by its run is left out), each with
  // its state at the same position.
  UndoLog records;
  std::vector<JournalRecordState> states;
  std::vector<JournalStep> steps;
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

// Writes a run's journal ahead of its changes: the change log of the command line; and an
// undo's marks after them. Records and marks are collected in one reused buffer and handed
// to the kernel by Flush, one write and one fsync per batch.
class JournalWriter final : public ChangeLog {
 public:
  // Every write and sync of the journal goes through platform::DurableWrite with `watch`.
  explicit JournalWriter(platform::DurableWatch* watch = nullptr) : watch_(watch) {}

  // Replaces the journal at `nativePath` with a new one holding the header only. On
  // failure the old journal is gone too.
  platform::Status Start(const std::string& nativePath, const JournalHeader& header);
  std::uint32_t Add(const PlannedChange& change) override;
  void MarkFailed(std::uint32_t index) override;
  void MarkIdentity(std::uint32_t index, const platform::FileIdentity& identity) override;
  // Hands what was collected to the kernel and makes it durable. Once a write has failed,
  // every later call fails the same way.
  platform::Status Flush() override;
  // Adds the completion mark and flushes.
  platform::Status Finish(std::int32_t processedCount);

  // Opens the journal at `nativePath` for an undo's marks and notes durably that an undo has
  // begun (a journal of format 2 takes that note and no marks).
  platform::Status StartUndo(const std::string& nativePath);
  // Record `index` was put back / could not be, for `why`.
  void MarkUndone(std::uint32_t index);
  void MarkUndoFailed(std::uint32_t index, platform::Reason why);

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

// The marks of an undo that replays `indices` (the journal's numbers of the records in the
// undo log's order) into `writer`, opened by StartUndo.
class JournalUndoMarks final : public UndoMarks {
 public:
  JournalUndoMarks(JournalWriter& writer, std::vector<std::uint32_t> indices)
      : writer_(writer), indices_(std::move(indices)) {}
  void Undone(std::size_t position) override { writer_.MarkUndone(indices_[position]); }
  void Failed(std::size_t position, platform::Reason why) override {
    writer_.MarkUndoFailed(indices_[position], why);
  }
  platform::Status Flush() override { return writer_.Flush(); }

 private:
  JournalWriter& writer_;
  std::vector<std::uint32_t> indices_;
};

// Format 2 only: empties the journal after its undo (fails when it could not be removed).
platform::Status ClearJournal(const std::string& nativePath);

}  // namespace corvanel
