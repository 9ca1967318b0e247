// The list 列表框 as a table model over FileList. Workers change the FileList; the model
// looks at its version counters when the window asks it to (the refresh timer), so a
// load or run of any size sends no signal per row.
#pragma once

#include "filelist/file_list.h"

#include <QAbstractTableModel>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace corvanel::shell {

class FileListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit FileListModel(FileList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Brings the model up to the list: rows added since the last refresh are inserted,
  // any other change of the rows resets the model, changed texts repaint. Returns true
  // when anything changed.
  bool Refresh();

  // The rows per column whose texts are the longest in bytes (FileList::WidestRows), of
  // those the view knows: the only ones measured when columns are sized to their texts.
  std::vector<int> WidestRows(int column) const;

  // In-place editing of the name column: asked whether editing is allowed now, and told
  // to rename (row, new GBK name); the rename's success decides whether the text stays.
  void SetEditAllowed(std::function<bool()> allowed) { editAllowed_ = std::move(allowed); }
  void SetRenameInPlace(std::function<bool(int, const std::string&)> rename) {
    renameInPlace_ = std::move(rename);
  }

 private:
  QIcon iconFor(int index) const;

  FileList& list_;
  int rows_ = 0;
  std::uint64_t version_ = 0;
  std::uint64_t structure_ = 0;
  std::function<bool()> editAllowed_;
  std::function<bool(int, const std::string&)> renameInPlace_;
  struct CachedIcon {
    std::string path;
    QIcon icon;
  };
  mutable QHash<int, CachedIcon> icons_;
  mutable QFileIconProvider iconProvider_;
};

}  // namespace corvanel::shell
