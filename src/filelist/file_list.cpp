#include "filelist/file_list.h"

#include "platform/text_codec.h"

namespace corvanel {

FileList::FileList() {
  static const char* const kTitles[kColumnCount] = {"文件名称", "文件预览", "文件大小",
                                                     "文件类型", "文件属性", "创建时间",
                                                     "访问时间", "修改时间", "所属目录"};
  for (int i = 0; i < kColumnCount; ++i) titles_[static_cast<std::size_t>(i)] = platform::Gbk(kTitles[i]);
  widths_.fill(100);
}

int FileList::RowCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(rows_.size());
}

FileListRow FileList::Row(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return rows_[static_cast<std::size_t>(row)];
}

std::string FileList::Text(int row, int column) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kColumnCount)
    return {};
  return rows_[static_cast<std::size_t>(row)].columns[static_cast<std::size_t>(column)];
}

bool FileList::FolderAndName(int row, std::string& folder, std::string& name) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  const auto& r = rows_[static_cast<std::size_t>(row)];
  folder = r.columns[kColFolder];
  name = r.columns[kColName];
  return true;
}

bool FileList::SetText(int row, int column, std::string text) {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kColumnCount)
    return false;
  rows_[static_cast<std::size_t>(row)].columns[static_cast<std::size_t>(column)] = std::move(text);
  Touch();
  return true;
}

bool FileList::Ticked(int row) const {
  std::lock_guard lock(mutex_);
  return row >= 0 && row < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(row)].ticked;
}

void FileList::SetTicked(int row, bool ticked) {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[static_cast<std::size_t>(row)].ticked = ticked;
  Touch();
}

int FileList::Icon(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return -1;
  return rows_[static_cast<std::size_t>(row)].icon;
}

void FileList::Reserve(int count) {
  std::lock_guard lock(mutex_);
  if (count > 0) rows_.reserve(rows_.size() + static_cast<std::size_t>(count));
}

int FileList::Append(FileListRow row) {
  std::lock_guard lock(mutex_);
  rows_.push_back(std::move(row));
  Touch();
  structure_.fetch_add(1, std::memory_order_acq_rel);
  return static_cast<int>(rows_.size()) - 1;
}

void FileList::Clear() {
  std::lock_guard lock(mutex_);
  rows_.clear();
  rows_.shrink_to_fit();
  Touch();
  structure_.fetch_add(1, std::memory_order_acq_rel);
}

std::string FileList::Title(int column) const {
  std::lock_guard lock(mutex_);
  if (column < 0 || column >= kColumnCount) return {};
  return titles_[static_cast<std::size_t>(column)];
}

void FileList::SetTitle(int column, std::string title) {
  std::lock_guard lock(mutex_);
  if (column < 0 || column >= kColumnCount) return;
  titles_[static_cast<std::size_t>(column)] = std::move(title);
  Touch();
}

int FileList::ColumnWidth(int column) const {
  std::lock_guard lock(mutex_);
  if (column < 0 || column >= kColumnCount) return 0;
  return widths_[static_cast<std::size_t>(column)];
}

void FileList::SetColumnWidth(int column, int width) {
  std::lock_guard lock(mutex_);
  if (column < 0 || column >= kColumnCount) return;
  widths_[static_cast<std::size_t>(column)] = width;
  Touch();
}

void FileList::ResetIcons() {
  std::lock_guard lock(mutex_);
  icons_.clear();
}

int FileList::AddIcon(RowIcon icon) {
  std::lock_guard lock(mutex_);
  icons_.push_back(std::move(icon));
  return static_cast<int>(icons_.size()) - 1;
}

RowIcon FileList::IconSource(int index) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(icons_.size())) return {};
  return icons_[static_cast<std::size_t>(index)];
}

int FileList::IconCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(icons_.size());
}

// --- Order and removal of rows ---

void FileList::ReadSortColumn(int column, std::vector<std::string>& texts,
                              std::vector<std::int64_t>& sizes) const {
  std::lock_guard lock(mutex_);
  texts.clear();
  sizes.clear();
  if (column < 0 || column >= kColumnCount) return;
  texts.reserve(rows_.size());
  sizes.reserve(rows_.size());
  for (const auto& row : rows_) {
    texts.push_back(row.columns[static_cast<std::size_t>(column)]);
    sizes.push_back(row.size);
  }
}

bool FileList::Reorder(const std::vector<int>& order) {
  std::lock_guard lock(mutex_);
  if (order.size() != rows_.size()) return false;
  std::vector<bool> seen(rows_.size());
  for (int from : order) {
    if (from < 0 || static_cast<std::size_t>(from) >= rows_.size() || seen[static_cast<std::size_t>(from)]) return false;
    seen[static_cast<std::size_t>(from)] = true;
  }
  std::vector<FileListRow> sorted;
  sorted.reserve(rows_.size());
  for (int from : order) sorted.push_back(std::move(rows_[static_cast<std::size_t>(from)]));
  rows_ = std::move(sorted);
  Touch();
  return true;
}

void FileList::RemoveRows(std::vector<int> rows) {
  std::lock_guard lock(mutex_);
  std::vector<bool> remove(rows_.size());
  bool any = false;
  for (int r : rows) {
    if (r < 0 || static_cast<std::size_t>(r) >= rows_.size()) continue;
    remove[static_cast<std::size_t>(r)] = true;
    any = true;
  }
  if (!any) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (remove[i]) continue;
    if (kept != i) rows_[kept] = std::move(rows_[i]);
    ++kept;
  }
  rows_.resize(kept);
  Touch();
  structure_.fetch_add(1, std::memory_order_acq_rel);
}

int TickRows(FileList& list, TickMode mode) {
  return list.EditRows([mode](std::vector<FileListRow>& rows) {
    for (auto& row : rows) {
      switch (mode) {
        case TickMode::All: row.ticked = true; break;
        case TickMode::None: row.ticked = false; break;
        case TickMode::Invert: row.ticked = !row.ticked; break;
      }
    }
    return static_cast<int>(rows.size());
  });
}

}  // namespace corvanel
