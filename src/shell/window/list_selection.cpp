/*
 * Reads a view's selection as sorted row numbers. selectedRows lists only the rows whose every
 * column is selected.
 */
#include "shell/window/list_selection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

namespace corvanel::shell {

std::vector<int> SelectedRows(const QAbstractItemView* view) {
  std::vector<int> rows;
  if (!view || !view->selectionModel()) return rows;
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

int SelectedRow(const QAbstractItemView* view) {
  if (!view || !view->selectionModel()) return -1;
  const QItemSelectionModel* selection = view->selectionModel();
  const QModelIndex current = view->currentIndex();
  // The current row is preferred when it is selected; otherwise the lowest selected row is used,
  // and -1 means no view or no selection.
  if (current.isValid() && selection->isRowSelected(current.row(), current.parent())) return current.row();
  const std::vector<int> rows = SelectedRows(view);
  return rows.empty() ? -1 : rows.front();
}

}  // namespace corvanel::shell
