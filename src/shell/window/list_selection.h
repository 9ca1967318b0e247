// What the user has selected in the list: the highlighted rows. Qt keeps a current index
// that no row shows as highlighted once focus has passed through the view, so the current
// index alone never counts as a selection.
#pragma once

#include <vector>

class QAbstractItemView;

namespace corvanel::shell {

// The highlighted rows (0-based), in list order.
std::vector<int> SelectedRows(const QAbstractItemView* view);

// The current row when it is highlighted, else the first highlighted row, else -1.
int SelectedRow(const QAbstractItemView* view);

}  // namespace corvanel::shell
