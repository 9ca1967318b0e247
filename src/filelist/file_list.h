// The list of loaded files: rows of nine GBK column texts, a tick and an icon index.
// It is the one data store that loads, runs, undo and the window share.
//
// One worker thread writes while the window thread reads; every access takes the list's
// lock for the duration of one call.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace corvanel {

enum Column : int {
  kColName = 0,
  kColPreview = 1,
  kColSize = 2,
  kColType = 3,
  kColAttributes = 4,
  kColCreated = 5,
  kColAccessed = 6,
  kColModified = 7,
  kColFolder = 8,
  kColumnCount = 9,
};

struct FileListRow {
  std::array<std::string, kColumnCount> columns;
  bool ticked = false;
  int icon = -1;
  // The size in bytes when the row was loaded (-1: unknown); sorting by size uses it.
  std::int64_t size = -1;

  // Column 8 followed directly by column 0.
  std::string Path() const { return columns[kColFolder] + columns[kColName]; }
};

// What an icon index stands for; the window turns it into a picture. Folders and
// executable, icon and shortcut files carry their own path; other files share the icon of
// the first file of their extension in a load.
struct RowIcon {
  std::string path;       // GBK
  std::string extension;  // GBK
  bool isFolder = false;
};

enum class TickMode { All, None, Invert };

class FileList {
 public:
  FileList();

  int RowCount() const;
  FileListRow Row(int row) const;
  std::string Text(int row, int column) const;
  // The folder and name columns in one call; false when the row does not exist.
  bool FolderAndName(int row, std::string& folder, std::string& name) const;
  // False when the row does not exist.
  bool SetText(int row, int column, std::string text);
  bool Ticked(int row) const;
  void SetTicked(int row, bool ticked);
  int Icon(int row) const;

  // Makes room for `count` more rows.
  void Reserve(int count);
  // Appends a row and returns its index.
  int Append(FileListRow row);
  void Clear();

  // Column titles (GBK) and widths in pixels.
  std::string Title(int column) const;
  void SetTitle(int column, std::string title);
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);

  // The icon list of the current load.
  void ResetIcons();
  int AddIcon(RowIcon icon);
  RowIcon IconSource(int index) const;
  int IconCount() const;

  // Calls f(rows) under the lock for a bulk read; the version stays as it is.
  template <class F>
  auto ReadRows(F&& f) const {
    std::lock_guard lock(mutex_);
    return f(static_cast<const std::vector<FileListRow>&>(rows_));
  }
  // Calls f(rows) under the lock for a bulk change; counts as one change.
  template <class F>
  auto EditRows(F&& f) {
    std::lock_guard lock(mutex_);
    Touch();
    return f(rows_);
  }

  // --- Order and removal of rows ---
  // One column's texts and every row's size in bytes, in list order, in one pass.
  void ReadSortColumn(int column, std::vector<std::string>& texts, std::vector<std::int64_t>& sizes) const;
  // Puts the rows in the given order: row i becomes the row that stood at order[i]. False,
  // and nothing changes, when `order` is not a permutation of the rows.
  bool Reorder(const std::vector<int>& order);
  // Removes the rows at the given indexes (any order; indexes out of range are ignored).
  void RemoveRows(std::vector<int> rows);

  // Grows with every change; the window compares it to know when to refresh.
  std::uint64_t Version() const { return version_.load(std::memory_order_acquire); }
  // Grows when rows are added or removed (structure), not when texts change.
  std::uint64_t StructureVersion() const { return structure_.load(std::memory_order_acquire); }

 private:
  void Touch() { version_.fetch_add(1, std::memory_order_acq_rel); }

  mutable std::mutex mutex_;
  std::vector<FileListRow> rows_;
  std::array<std::string, kColumnCount> titles_;
  std::array<int, kColumnCount> widths_;
  std::vector<RowIcon> icons_;
  std::atomic<std::uint64_t> version_{0};
  std::atomic<std::uint64_t> structure_{0};
};

// Ticks, clears or inverts every row; returns the row count.
int TickRows(FileList& list, TickMode mode);

}  // namespace corvanel
