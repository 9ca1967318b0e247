/*
 * Presents a FileList as a Qt table model whose row count, rows_, is a snapshot that only Refresh
 * moves forward. Between refreshes, data and setData reject rows at or beyond the snapshot, so the
 * view only ever sees rows it has been told about. Refresh compares the list's structure and
 * version counters with stored copies and chooses an insert of appended rows, a full reset, or a
 * repaint. setData stores the list's new version after its own change, so that change alone does
 * not cause another repaint. Icons are cached per icon index, together with the source path they
 * came from.
 */
#include "shell/window/file_list_model.h"

#include "platform/file_system.h"
#include "shell/text.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace corvanel::shell {

FileListModel::FileListModel(FileList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
  rows_ = list_.RowCount();
  version_ = list_.Version();
  structure_ = list_.StructureVersion();
}

int FileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int FileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
      // Texts are stored as GBK in the list and converted on every call; the tooltip repeats the
      // cell text.
      return FromGbk(list_.Text(row, index.column()));
    case Qt::CheckStateRole:
      if (index.column() != kColName) return {};
      return list_.Ticked(row) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
      if (index.column() != kColName) return {};
      return iconFor(list_.Icon(row));
    default:
      return {};
  }
}

QIcon FileListModel::iconFor(int index) const {
  if (index < 0) return {};
  const RowIcon source = list_.IconSource(index);
  auto it = icons_.find(index);
  // A cached icon is reused only while its recorded path still matches, so an index that now
  // points at another file gets a fresh icon.
  if (it != icons_.end() && it->path == source.path) return it->icon;
  QIcon icon;
  if (source.isFolder) {
    icon = iconProvider_.icon(QFileIconProvider::Folder);
  } else if (auto native = platform::NativePath(source.path)) {
    icon = iconProvider_.icon(QFileInfo(QString::fromStdString(*native)));
  }
  // A failed native-path conversion, or an empty icon from the provider, falls back to the generic
  // file icon.
  if (icon.isNull()) icon = iconProvider_.icon(QFileIconProvider::File);
  icons_.insert(index, CachedIcon{source.path, icon});
  return icon;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return FromGbk(list_.Title(section));
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() == kColName) {
    f |= Qt::ItemIsUserCheckable;
    // Editability is asked on every flags call; with no callback set, editing is always allowed.
    if (!editAllowed_ || editAllowed_()) f |= Qt::ItemIsEditable;
  }
  return f;
}

std::vector<int> FileListModel::WidestRows(int column) const {
  // Only rows the view already knows: a row the view has not been told of has no index.
  std::vector<int> rows = list_.WidestRows(column);
  // With widest rows {3, 120} and 100 known rows, only {3} is returned.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int r) { return r >= rows_; }), rows.end());
  return rows;
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rows_ || index.column() != kColName) return false;
  const int row = index.row();
  if (role == Qt::CheckStateRole) {
    list_.SetTicked(row, value.toInt() == Qt::Checked);
    version_ = list_.Version();
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  if (role != Qt::EditRole || !renameInPlace_) return false;
  if (editAllowed_ && !editAllowed_()) return false;
  const auto name = ToGbk(value.toString());
  // An unconvertible name, or one equal to the current text, is refused without calling the
  // rename.
  if (!name || *name == list_.Text(row, kColName)) return false;
  if (!renameInPlace_(row, *name)) return false;
  version_ = list_.Version();
  Q_EMIT dataChanged(index, index);
  return true;
}

bool FileListModel::Refresh() {
  // Row count and counters are read together under the list's lock, so a row appended
  // meanwhile cannot make them disagree.
  std::uint64_t structure = 0, version = 0;
  int rows = 0;
  list_.ReadRows([&](const FileList::Rows& all) {
    rows = static_cast<int>(all.size());
    structure = list_.StructureVersion();
    version = list_.Version();
  });
  // No counter moved, so nothing is signalled.
  if (structure == structure_ && version == version_) return false;
  if (structure != structure_) {
    // Every append raises the structure counter by one; when the counter grew by exactly
    // the number of new rows, nothing but appends happened and the old rows stand.
    const bool onlyAppends = rows > rows_ && structure - structure_ == static_cast<std::uint64_t>(rows - rows_);
    if (onlyAppends) {
      beginInsertRows({}, rows_, rows - 1);
      rows_ = rows;
      endInsertRows();
      // Old rows are repainted as well, because their texts may have changed along with the
      // appends.
      if (rows_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, kColumnCount - 1));
    } else {
      beginResetModel();
      rows_ = rows;
      // The icon cache is emptied together with the reset.
      icons_.clear();
      endResetModel();
    }
  } else if (rows_ > 0) {
    // Only texts changed, but the counter does not say which rows, so every cell is repainted.
    Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, kColumnCount - 1));
  }
  structure_ = structure;
  version_ = version;
  return true;
}

}  // namespace corvanel::shell
