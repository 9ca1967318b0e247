// The table of the fourteen pages: each page's title, settings and routine.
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
