// The process-wide state that runs, loads and undo share: the list, RunState, the last
// run's counters and its undo log, and the notifier through which they speak.
#pragma once

#include "engine/notifier.h"
#include "engine/run_control.h"
#include "engine/undo_log.h"
#include "filelist/file_list.h"
#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvanel {

// The fields of the last (or running) rename run.
struct RenameRun {
  RunMode mode = RunMode::Rename;
  std::uint32_t startTick = 0;
  std::uint32_t elapsed = 0;
  std::int32_t processedCount = 0;
  std::int32_t failureCount = 0;
  std::string failureList;  // "\r\n" + old name per failure (GBK)
  std::vector<platform::Reason> failureReasons;  // why, one per failure in the same order
  bool accepted = false;
};

class Workspace {
 public:
  explicit Workspace(Notifier& n, platform::TickSource ticks = platform::TickCount) : notifier(n), tickCount(ticks) {}
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  Notifier& notifier;
  // The durations in summaries are measured with this.
  const platform::TickSource tickCount;
  FileList list;
  RunControl control;
  RenameRun run;
  UndoLog undoLog;

  // Menu switches "拖放文件前清空" and "读入文件前清空".
  bool clearBeforeDrop = false;
  bool clearBeforeRead = true;

  // A run may take each file's identity from the load instead of reading it again: true
  // where the run follows the load at once (the command line). The window leaves it off,
  // as any time may pass between a load and a run, and reads the identity as each entry
  // is changed.
  bool identityFromLoad = false;

  // The 读入文件 command, which the empty-list popup offers; may be empty.
  std::function<void()> loadFilesCommand;

  // Told of every processed entry of a run (old name, new name, whether the action
  // succeeded); may be empty. Called on the run's thread.
  std::function<void(const std::string&, const std::string&, bool)> onProcessed;
};

}  // namespace corvanel
