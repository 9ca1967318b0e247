// What the last Rename run changed, per file, so that undo can put it back.
#pragma once

#include "engine/change_kind.h"
#include "engine/tag_fields.h"
#include "platform/file_system.h"
#include "platform/file_time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvanel {

struct UndoRecord {
  ChangeKind kind = ChangeKind::Rename;
  std::string directory;
  std::string oldName;
  std::int32_t row = 0;
  std::uint32_t oldAttributes = 0;
  std::vector<platform::FileTimeValue> oldTimes;
  // A tag write with the old tags supplied holds two entries, the tags before the write and
  // an empty one. Every other record holds none (the single empty entry is left implicit,
  // which saves a large allocation per renamed file).
  std::vector<TagFields> oldTags;

  // Undo acts only on the file the run changed: the name the run gave it and the file's
  // identity are kept with the record.
  std::string newName;
  platform::FileIdentity identity;
};

using UndoLog = std::vector<UndoRecord>;

}  // namespace corvanel
