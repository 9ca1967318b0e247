// What a run's action does to a file. Why an action failed is a platform::Reason.
#pragma once

#include "platform/result.h"

namespace corvanel {

enum class ChangeKind { Rename, Attributes, Times, Tags };

}  // namespace corvanel
