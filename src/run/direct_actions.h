// The direct single-row actions of the 媒体 and 增强 pages: the panel applied to the
// selected row alone, outside a run.
#pragma once

#include "engine/panel.h"
#include "media/enhanced_panel.h"
#include "media/media_panel.h"
#include "run/workspace.h"

#include <string>

namespace corvanel {

// What the window shows after a direct action: the balloon and the status text (empty
// when the balloon is a warning such as "尚未选择文件").
struct DirectResult {
  Refusal balloon;
  std::string status;
};

// The 媒体 page's link 直接更名 on `selectedRow` (-1: no selection).
DirectResult DirectRenameMedia(Workspace& ws, const MediaSettings& s, int selectedRow);
// The 增强 page's link 直接更名 on `selectedRow` (-1: no selection).
DirectResult DirectApplyEnhanced(Workspace& ws, const EnhancedSettings& s, int selectedRow);

}  // namespace corvanel
