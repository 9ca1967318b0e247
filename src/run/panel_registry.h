// The page registry: one entry per page of 选择夹 with its title, summary, settings (the
// controls with their names, kinds, captions, defaults and values) and routine. The window,
// --set, presets, `corvanel-cli panels`, its help and the bash completion read it.
#pragma once

#include "engine/panel.h"

#include <string_view>
#include <vector>

namespace corvanel {

// All fourteen pages, indexed by page number.
const std::vector<PanelDef>& PanelTable();
// By title (UTF-8) or by page number "0".."13"; null when unknown.
const PanelDef* FindPanel(std::string_view titleOrNumber);

}  // namespace corvanel
