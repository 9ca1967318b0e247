// The list of loaded files: rows of facts (name, folder, size, attributes, three times,
// type), a tick and an icon index. The nine GBK column texts are formatted from the facts
// when something reads them; a text written by SetText (a new name, a preview) is kept as
// written. It is the one data store that loads, runs, undo and the window share.
//
// One worker thread writes while the window thread reads; every access takes the list's
// lock for the duration of one call.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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

// A row as a value: the nine texts, tick, icon and size. Rows appended this way keep
// their texts as given.
struct FileListRow {
  std::array<std::string, kColumnCount> columns;
  bool ticked = false;
  int icon = -1;
  // The size in bytes when the row was loaded (-1: unknown); sorting by size uses it.
  std::int64_t size = -1;

  // Column 8 followed directly by column 0.
  std::string Path() const { return columns[kColFolder] + columns[kColName]; }
};

// A time kept as milliseconds since 1970-01-01 UTC; kNoFileTime stands for the all-zero
// value (a time that was not read).
inline constexpr std::int64_t kNoFileTime = INT64_MIN;

// The facts of a loaded file, as numbers.
struct FileFacts {
  std::int64_t size = -1;
  std::uint32_t attributes = 0;
  std::array<std::int64_t, 3> times{kNoFileTime, kNoFileTime, kNoFileTime};  // created, accessed, modified
  // The file's identity as the listing gave it (inode 0: not known).
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// What a row knows of its file from the load: whether it is a folder, and the identity
// the listing gave (inode 0: not known).
struct LoadedIdentity {
  bool isFolder = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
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
  struct StoredRow;

 public:
  FileList();

  int RowCount() const;
  FileListRow Row(int row) const;
  std::string Text(int row, int column) const;
  // The folder and name columns in one call; false when the row does not exist.
  bool FolderAndName(int row, std::string& folder, std::string& name) const;
  // The same, with what the load learnt of the file.
  bool FolderAndName(int row, std::string& folder, std::string& name, LoadedIdentity& loaded) const;
  // A change put a new copy of the row's file in place (a tag write): what the load learnt
  // of the file's identity becomes the copy's, where the load learnt it at all.
  void UpdateLoadedIdentity(int row, const LoadedIdentity& identity);
  // False when the row does not exist.
  bool SetText(int row, int column, std::string text);
  bool Ticked(int row) const;
  void SetTicked(int row, bool ticked);
  int Icon(int row) const;

  // Makes room for `count` more rows.
  void Reserve(int count);
  // Appends a row and returns its index.
  int Append(FileListRow row);
  // Appends a loaded file: folder (ending with "/") and name, its facts, its type text and
  // icon index; the other texts follow from the facts when read. `hasFacts` false: the
  // facts were not read, and the size, type, attribute and time columns are empty.
  int AppendFile(std::string_view folder, std::string_view name, const FileFacts& facts,
                 std::string_view typeText, int icon, bool hasFacts = true);
  void Clear();

  // Column titles (GBK) and widths in pixels.
  std::string Title(int column) const;
  void SetTitle(int column, std::string title);
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);

  // The length in bytes of each column's longest text, kept as rows change. False without
  // rows.
  bool LongestTexts(std::array<std::size_t, kColumnCount>& longest) const;
  // Up to kWidestRows rows of a column whose texts are the longest in bytes, longest first:
  // the only ones the window measures with its font. Kept as rows are added, rewritten,
  // moved and removed; a column whose kept rows all went is measured again when asked.
  static constexpr int kWidestRows = 8;
  std::vector<int> WidestRows(int column) const;
  // Whether the list is shown in columns (the default). A list that is not (the command
  // line's) keeps no column maxima as rows change, and AutoSizeColumns leaves it alone;
  // LongestTexts then measures every row when asked.
  void SetShownInColumns(bool shown);
  bool ShownInColumns() const;

  // The icon list of the current load.
  void ResetIcons();
  int AddIcon(RowIcon icon);
  RowIcon IconSource(int index) const;
  int IconCount() const;

  // Read access to every row under the lock, for bulk reads.
  class Rows {
   public:
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    std::string Text(std::size_t row, int column) const;
    // Appends the text to `out` (no allocation once `out` has room).
    void AppendText(std::size_t row, int column, std::string& out) const;
    // The same text in UTF-8, bytes that do not convert as \xNN.
    void AppendUtf8Text(std::size_t row, int column, std::string& out) const;
    std::size_t TextLength(std::size_t row, int column) const;
    bool Ticked(std::size_t row) const;
    int Icon(std::size_t row) const;
    std::int64_t Size(std::size_t row) const;

   private:
    friend class FileList;
    explicit Rows(const FileList& list) : list_(list) {}
    const FileList& list_;
  };

  // Calls f(rows) under the lock for a bulk read; the version stays as it is.
  template <class F>
  auto ReadRows(F&& f) const {
    std::lock_guard lock(mutex_);
    return f(Rows(*this));
  }

  // Ticks, clears or inverts every row; counts as one change. Returns the row count.
  int TickAll(TickMode mode);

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
  struct StoredRow {
    std::int64_t size = -1;
    std::array<std::int64_t, 3> times{kNoFileTime, kNoFileTime, kNoFileTime};
    std::uint64_t inode = 0;     // from the listing, on the folder's device; 0: not known
    std::uint32_t nameAt = 0;    // in names_
    std::uint32_t folder = 0;    // in folders_
    std::uint32_t attributes = 0;
    std::int32_t icon = -1;
    std::uint16_t nameLength = 0;
    std::uint16_t type = 0;      // in types_
    std::uint16_t written = 0;   // bit k: column k's text is in written_[k]
    bool ticked = false;
    bool facts = false;          // the size, type, attribute and time texts follow the facts
  };

  void Touch() { version_.fetch_add(1, std::memory_order_acq_rel); }
  void appendText(std::size_t row, int column, std::string& out) const;
  void appendUtf8Text(std::size_t row, int column, std::string& out) const;
  std::size_t textLength(std::size_t row, int column) const;
  std::uint32_t folderIndex(std::string_view folder);
  std::uint16_t typeIndex(std::string_view type);
  void storeName(StoredRow& row, std::string_view name);
  void setWritten(std::size_t row, int column, std::string text);
  void pushRow(const StoredRow& row);
  void noteLength(int column, std::size_t row, std::size_t length) const;
  void forgetLength(int column, std::size_t row) const;
  void measureColumn(int column) const;
  void resetWidest() const;
  // Row i of the kept longest texts becomes row where[i] (rows removed are gone already).
  void renumberWidest(const std::vector<std::size_t>& where) const;

  mutable std::mutex mutex_;
  std::vector<StoredRow> rows_;
  std::string names_;                         // names, one after another
  std::vector<std::string> folders_;          // folder texts, ending with "/"
  std::vector<std::uint64_t> folderDevices_;  // per folder: the device its rows' inodes are on
  std::unordered_map<std::string, std::uint32_t> folderIndex_;
  std::vector<std::string> types_;            // type texts
  std::unordered_map<std::string, std::uint16_t> typeIndex_;
  // Texts written by SetText or Append: per column, empty until a row has one, then one
  // entry per row.
  std::array<std::vector<std::string>, kColumnCount> written_;
  // Per column, the rows with the longest texts, longest first: no row outside them has a
  // text longer than `floor`. `stale`: to be measured again before it is read.
  struct WidestRow {
    std::size_t bytes = 0;
    std::size_t row = 0;
  };
  struct ColumnWidest {
    std::vector<WidestRow> rows;
    std::size_t floor = 0;
    bool stale = false;
  };
  mutable std::array<ColumnWidest, kColumnCount> widest_;
  bool shown_ = true;
  std::array<std::string, kColumnCount> titles_;
  std::array<int, kColumnCount> widths_;
  std::vector<RowIcon> icons_;
  std::atomic<std::uint64_t> version_{0};
  std::atomic<std::uint64_t> structure_{0};
};

// Ticks, clears or inverts every row; returns the row count.
int TickRows(FileList& list, TickMode mode);

}  // namespace corvanel
