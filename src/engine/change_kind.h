// What a run's action does to a file, and why an action failed.
#pragma once

namespace corvanel {

enum class ChangeKind { Rename, Attributes, Times, Tags };

enum class FailureReason {
  Exists,         // the target name is taken
  Permission,     // the file system refused the change
  Missing,        // the file is gone or was replaced by another
  UnsafeName,     // the new name holds a separator or is ".", "..", empty or only blanks
  TooLong,        // the new name or path is longer than the file system takes
  Unconvertible,  // the path has no form in the system's encoding
  Other,
};

}  // namespace corvanel
