#include "run/changes.h"

#include "engine/names.h"
#include "filelist/row_text.h"
#include "media/id3v1.h"
#include "media/id3v2.h"
#include "platform/file_system.h"

namespace corvanel {
namespace {

// The result of an in-place change (attributes, times, tags) made by `change`. A path
// that has no system form, or a file that is gone, says so whatever step failed.
template <class F>
ChangeResult changeInPlace(const std::string& path, F change) {
  ChangeResult result;
  result.status = change();
  if (!result.ok()) {
    if (!platform::NativePath(path)) result.status = platform::Reason::Unconvertible;
    else if (!platform::ReadIdentity(path).valid) result.status = platform::Reason::Missing;
  }
  return result;
}

platform::Status writeTags(const std::string& path, const TagFields& tags, int version) {
  return version == 1 ? WriteId3v1(path, tags.id3v1) : WriteId3v2(path, tags.id3v2);
}

// The record's row when it still shows the file under `name` in the record's folder.
bool rowShows(const FileList& list, const UndoRecord& r, const std::string& name) {
  return r.row < list.RowCount() && list.Text(r.row, kColFolder) == r.directory &&
         list.Text(r.row, kColName) == name;
}

// The file at `path` is the one the run changed.
bool sameFile(const UndoRecord& r, const std::string& path) {
  const auto id = platform::ReadIdentity(path);
  return id.valid && r.identity.valid && id == r.identity;
}

// A name that names an entry of its folder and nothing else.
bool staysInFolder(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

ChangeResult skippedResult() {
  ChangeResult result;
  result.skipped = true;
  result.status = platform::Reason::Missing;
  return result;
}

// Rename.

ChangeResult performRename(const Entry& entry, const std::string& newName, UndoRecord& record) {
  ChangeResult result;
  record.newName = newName;
  // A name that would move the file to another folder is refused, never attempted.
  if (IsUnsafeName(newName)) {
    result.status = platform::Reason::UnsafeName;
    return result;
  }
  // Both paths are built in buffers kept from call to call: a run renames many files.
  thread_local std::string from, to;
  from.assign(entry.directory).append(entry.oldName);
  to.assign(entry.directory).append(newName);
  result.status = platform::RenameNoReplace(from, to);
  return result;
}

ChangeResult revertRename(FileList& list, const UndoRecord& r, bool resumed) {
  // Only the file the run renamed, still under the name the run gave it.
  const std::string current = r.directory + r.newName;
  if (!rowShows(list, r, r.newName) || !sameFile(r, current)) {
    if (rowShows(list, r, r.newName) && sameFile(r, r.directory + r.oldName)) {
      ChangeResult result;
      // Never made: the caller reads notMade before the status.
      if (!resumed) result.status = platform::Reason::Other;
      result.notMade = !resumed;
      list.SetText(r.row, kColName, r.oldName);
      return result;
    }
    return skippedResult();
  }
  ChangeResult result;
  result.status = platform::RenameNoReplace(current, r.directory + r.oldName);
  if (result.ok()) list.SetText(r.row, kColName, r.oldName);
  return result;
}

// Attributes.

ChangeResult performAttributes(const std::string& path, const Action& action, UndoRecord& record) {
  record.oldAttributes = action.oldAttributes;
  ChangeResult result = changeInPlace(path, [&] { return platform::SetAttributes(path, action.newAttributes); });
  // What failed but is no longer as it was stays recorded for undo, as a failure.
  if (!result.ok() && sameFile(record, path) &&
      platform::ReadAttributes(path).value_or(platform::kAttrInvalid) != action.oldAttributes) {
    result.partial = true;
    result.status = platform::Failure{platform::Reason::Other, result.status.failure().message};
  }
  return result;
}

ChangeResult revertAttributes(FileList& list, const UndoRecord& r, const std::string& path) {
  if (!sameFile(r, path)) return skippedResult();
  ChangeResult result = changeInPlace(path, [&] { return platform::SetAttributes(path, r.oldAttributes); });
  if (result.ok() && rowShows(list, r, r.oldName))
    list.SetText(r.row, kColAttributes, AttributeText(r.oldAttributes));
  return result;
}

// Times.

ChangeResult performTimes(const std::string& path, const Action& action, UndoRecord& record) {
  record.oldTimes = action.oldTimes;
  return changeInPlace(path, [&] { return platform::SetFileTimes(path, action.newTimes); });
}

ChangeResult revertTimes(FileList& list, const UndoRecord& r, const std::string& path) {
  if (!sameFile(r, path)) return skippedResult();
  ChangeResult result = changeInPlace(path, [&] { return platform::SetFileTimes(path, r.oldTimes); });
  if (result.ok() && rowShows(list, r, r.oldName))
    for (std::size_t k = 0; k < 3 && k < r.oldTimes.size(); ++k)
      list.SetText(r.row, kColCreated + static_cast<int>(k), TimeText(r.oldTimes[k], " "));
  return result;
}

// Tags.

ChangeResult performTags(const std::string& path, const Action& action, UndoRecord& record) {
  ChangeResult result = changeInPlace(path, [&] { return writeTags(path, action.newTags, action.tagVersion); });
  // Rewriting a tag may put a new copy of the file in place: undo must know that one.
  if (result.ok()) record.identity = platform::ReadIdentity(path);
  if (action.oldTagsGiven) record.oldTags = {action.oldTags, TagFields{}};
  if (!result.ok() && action.oldTagsGiven) {
    const auto now = platform::ReadIdentity(path);
    bool changed = false;
    if (action.tagVersion == 1) {
      Id3v1Fields v1;
      changed = ReadId3v1(path, v1) != !action.oldTags.id3v1.tagId.empty() ||
                (!action.oldTags.id3v1.tagId.empty() && !(v1 == action.oldTags.id3v1));
    } else {
      Id3v2Fields v2;
      changed = ReadId3v2(path, v2) != !action.oldTags.id3v2.tagId.empty() ||
                (!action.oldTags.id3v2.tagId.empty() && !(v2 == action.oldTags.id3v2));
    }
    if (now.valid && changed) {
      record.identity = now;
      result.partial = true;
      result.status = platform::Failure{platform::Reason::Other, result.status.failure().message};
    }
  }
  return result;
}

ChangeResult revertTags(const UndoRecord& r, const std::string& path, int tagVersion) {
  if (!sameFile(r, path)) return skippedResult();
  if (r.oldTags.empty()) return ChangeResult{platform::Reason::Other};
  return changeInPlace(path, [&] { return writeTags(path, r.oldTags.front(), tagVersion); });
}

}  // namespace

ChangeResult PerformChange(const Entry& entry, const Action& action, const std::string& newName,
                           UndoRecord& record) {
  record.kind = action.kind;
  record.directory = entry.directory;
  record.oldName = entry.oldName;
  record.identity = entry.identity;
  if (action.kind == ChangeKind::Rename) return performRename(entry, newName, record);
  record.newName = entry.oldName;
  const std::string path = entry.Path();
  switch (action.kind) {
    case ChangeKind::Rename: break;
    case ChangeKind::Attributes: return performAttributes(path, action, record);
    case ChangeKind::Times: return performTimes(path, action, record);
    case ChangeKind::Tags: return performTags(path, action, record);
  }
  return {platform::Reason::Other};
}

void ShowOnDisk(FileList& list, int row, const Entry& entry, const Action& action) {
  if (action.kind == ChangeKind::Attributes)
    list.SetText(row, kColAttributes,
                 AttributeText(platform::ReadAttributes(entry.Path()).value_or(platform::kAttrInvalid)));
}

void ShowChange(FileList& list, int row, const Action& action, const std::string& newName, bool renamed) {
  switch (action.kind) {
    case ChangeKind::Rename:
      list.SetText(row, renamed ? kColName : kColPreview, newName);
      break;
    case ChangeKind::Attributes:
      list.SetText(row, kColAttributes, AttributeText(action.newAttributes));
      break;
    case ChangeKind::Times:
      for (std::size_t k = 0; k < 3 && k < action.newTimes.size(); ++k)
        if (action.timeColumns[k])
          list.SetText(row, kColCreated + static_cast<int>(k), TimeText(action.newTimes[k], " "));
      break;
    case ChangeKind::Tags:
      break;
  }
}

ChangeResult RevertChange(FileList& list, const UndoRecord& record, int tagVersion, bool resumed) {
  const std::string path = record.directory + record.oldName;
  // A record never reaches beyond its folder.
  if (!staysInFolder(record.oldName) || !staysInFolder(record.newName)) {
    ChangeResult refused;
    refused.status = platform::Reason::UnsafeName;
    return refused;
  }
  switch (record.kind) {
    case ChangeKind::Rename: return revertRename(list, record, resumed);
    case ChangeKind::Attributes: return revertAttributes(list, record, path);
    case ChangeKind::Times: return revertTimes(list, record, path);
    case ChangeKind::Tags: return revertTags(record, path, tagVersion);
  }
  return {platform::Reason::Other};
}

}  // namespace corvanel
