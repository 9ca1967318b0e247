/*
 * Holds the file list's rows compactly and builds their column texts on demand. A row keeps its
 * name as a slice of one shared byte buffer, its folder and type as indexes into deduplicated
 * tables, and the size, attributes and times from which the size, type, attribute and time texts
 * are formatted. A text set for a column overrides these and lives in a per-column vector made
 * only when first needed. For each column, the rows with the longest texts are tracked through
 * appends, edits, reorders and removals. Public methods take mutex_, the lowercase helpers expect
 * it held, and Rows reads without taking it.
 */
#include "filelist/file_list.h"

#include "filelist/row_text.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

#include <algorithm>

namespace corvanel {

namespace {

// These are the columns formatted from a row's stored size, type index, attributes and times; a
// row loaded without facts shows them empty.
constexpr bool isFactColumn(int column) {
  return column == kColSize || column == kColType || column == kColAttributes || column == kColCreated ||
         column == kColAccessed || column == kColModified;
}

}  // namespace

FileList::FileList() {
  // Titles are kept as GBK, converted once from the UTF-8 literals.
  static const char* const kTitles[kColumnCount] = {"文件名称", "文件预览", "文件大小",
                                                     "文件类型", "文件属性", "创建时间",
                                                     "访问时间", "修改时间", "所属目录"};
  for (int i = 0; i < kColumnCount; ++i) titles_[static_cast<std::size_t>(i)] = platform::Gbk(kTitles[i]);
  widths_.fill(100);
  // Type index 0 stands for no type text, so typeIndex and rows without facts can use 0 without a
  // lookup.
  types_.emplace_back();  // index 0: no type text
}

// --- Texts from facts ---

void FileList::appendText(std::size_t row, int column, std::string& out) const {
  // A written text wins over every stored fact. The name and folder columns come from the shared
  // name buffer and the folder table, and fact columns give nothing for a row without facts.
  const StoredRow& r = rows_[row];
  if (r.written & (1u << column)) {
    out += written_[static_cast<std::size_t>(column)][row];
    return;
  }
  if (column == kColName) {
    out.append(names_, r.nameAt, r.nameLength);
    return;
  }
  if (column == kColFolder) {
    out += folders_[r.folder];
    return;
  }
  if (!r.facts || !isFactColumn(column)) return;
  switch (column) {
    case kColSize: AppendSizeText(out, r.size); break;
    case kColType: out += types_[r.type]; break;
    case kColAttributes: AppendAttributeText(out, r.attributes); break;
    // The three time columns follow each other, so the offset from kColCreated picks the created,
    // accessed or modified value, stored in milliseconds.
    default: AppendTimeText(out, FileTimeFromMilliseconds(r.times[static_cast<std::size_t>(column - kColCreated)]), ","); break;
  }
}

void FileList::appendUtf8Text(std::size_t row, int column, std::string& out) const {
  const StoredRow& r = rows_[row];
  // Time texts, the bulk of a row's Chinese, are written in UTF-8 directly.
  if (!(r.written & (1u << column)) && r.facts && column >= kColCreated && column <= kColModified) {
    AppendTimeText(out, FileTimeFromMilliseconds(r.times[static_cast<std::size_t>(column - kColCreated)]), ",", true);
    return;
  }
  // The GBK text goes through a per-thread buffer reused across calls, so each conversion avoids a
  // fresh allocation and threads never share the buffer.
  thread_local std::string gbk;
  gbk.clear();
  appendText(row, column, gbk);
  platform::AppendGbkAsUtf8Lossy(gbk, out);
}

std::size_t FileList::textLength(std::size_t row, int column) const {
  // Gives the byte length of the column's text from the length helpers, without building the text,
  // so measuring a column costs no string formatting.
  const StoredRow& r = rows_[row];
  if (r.written & (1u << column)) return written_[static_cast<std::size_t>(column)][row].size();
  if (column == kColName) return r.nameLength;
  if (column == kColFolder) return folders_[r.folder].size();
  if (!r.facts || !isFactColumn(column)) return 0;
  switch (column) {
    case kColSize: return SizeTextLength(r.size);
    case kColType: return types_[r.type].size();
    case kColAttributes: return AttributeTextLength(r.attributes);
    default: return TimeTextLength(FileTimeFromMilliseconds(r.times[static_cast<std::size_t>(column - kColCreated)]), 1);
  }
}

// --- The longest texts ---

void FileList::noteLength(int column, std::size_t row, std::size_t length) const {
  // rows holds at most kWidestRows entries, longest first. Every row not among them is at most
  // floor long, and floor is at most the shortest kept length, so the first kept row is the
  // column's longest.
  ColumnWidest& w = widest_[static_cast<std::size_t>(column)];
  if (w.stale) return;  // measured whole when next read
  const auto limit = static_cast<std::size_t>(kWidestRows);
  // When the kept list is full with lengths 40, 30 and 20, a new 20 is dropped and floor rises to
  // 20. A new 35 goes between 40 and 30, and the 20 falls out, raising floor to 20.
  if (length < w.floor || (w.rows.size() == limit && length <= w.rows.back().bytes)) {
    w.floor = std::max(w.floor, length);
    return;
  }
  // After the rows at least as long.
  auto at = std::find_if(w.rows.begin(), w.rows.end(), [&](const WidestRow& e) { return e.bytes < length; });
  w.rows.insert(at, WidestRow{length, row});
  if (w.rows.size() > limit) {
    w.floor = std::max(w.floor, w.rows.back().bytes);
    w.rows.pop_back();
  }
}

void FileList::forgetLength(int column, std::size_t row) const {
  // Called before a row's text changes or the row is removed, so no kept entry holds a stale
  // length or index.
  ColumnWidest& w = widest_[static_cast<std::size_t>(column)];
  if (w.stale) return;
  auto it = std::find_if(w.rows.begin(), w.rows.end(), [&](const WidestRow& e) { return e.row == row; });
  if (it == w.rows.end()) return;
  w.rows.erase(it);
  // With none kept, the longest of the others is known only to be at most the floor.
  if (w.rows.empty() && w.floor > 0) w.stale = true;
}

void FileList::measureColumn(int column) const {
  // Rebuilds the column's kept rows from scratch by noting every row's length under the lock its
  // callers hold.
  ColumnWidest& w = widest_[static_cast<std::size_t>(column)];
  w.rows.clear();
  w.floor = 0;
  w.stale = false;
  for (std::size_t r = 0; r < rows_.size(); ++r) noteLength(column, r, textLength(r, column));
  // A list not shown keeps nothing as rows change: the next read measures again.
  if (!shown_) w.stale = true;
}

void FileList::resetWidest() const {
  for (ColumnWidest& w : widest_) {
    w.rows.clear();
    w.floor = 0;
    // A shown list with no rows has nothing to measure, so the cleared state is exact; an unshown
    // list stays stale, so appends skip tracking.
    w.stale = !shown_;
  }
}

void FileList::renumberWidest(const std::vector<std::size_t>& where) const {
  for (ColumnWidest& w : widest_) {
    // where maps an old row index to its new one; every kept row must still exist, which
    // RemoveRows ensures by forgetting removed rows first.
    for (WidestRow& e : w.rows) e.row = where[e.row];
    // Sorting again restores noteLength's order, longer first and ties by row, since moved rows
    // can change the order among equal lengths.
    std::stable_sort(w.rows.begin(), w.rows.end(), [](const WidestRow& a, const WidestRow& b) {
      return a.bytes != b.bytes ? a.bytes > b.bytes : a.row < b.row;
    });
  }
}

bool FileList::LongestTexts(std::array<std::size_t, kColumnCount>& longest) const {
  std::lock_guard lock(mutex_);
  // An empty list reports false and leaves longest untouched.
  if (rows_.empty()) return false;
  for (int k = 0; k < kColumnCount; ++k) {
    const ColumnWidest& w = widest_[static_cast<std::size_t>(k)];
    // A stale column is measured here, so this read may scan every row.
    if (w.stale) measureColumn(k);
    longest[static_cast<std::size_t>(k)] = w.rows.empty() ? 0 : w.rows.front().bytes;
  }
  return true;
}

std::vector<int> FileList::WidestRows(int column) const {
  std::lock_guard lock(mutex_);
  std::vector<int> rows;
  if (column < 0 || column >= kColumnCount || rows_.empty()) return rows;
  const ColumnWidest& w = widest_[static_cast<std::size_t>(column)];
  if (w.stale) measureColumn(column);
  // Rows come longest first, at most kWidestRows of them.
  for (const WidestRow& e : w.rows) rows.push_back(static_cast<int>(e.row));
  return rows;
}

void FileList::SetShownInColumns(bool shown) {
  std::lock_guard lock(mutex_);
  shown_ = shown;
  for (ColumnWidest& w : widest_) {
    w.rows.clear();
    w.floor = 0;
    // Switching clears all tracking. With rows present they must be measured again on the next
    // read, and while not shown the columns stay stale, so appends and edits skip the work.
    w.stale = !rows_.empty() || !shown;
  }
}

bool FileList::ShownInColumns() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

// --- Storage ---

std::uint32_t FileList::folderIndex(std::string_view folder) {
  // Consecutive rows of the same folder hit this check and skip building a key and the map lookup.
  if (!folders_.empty() && folders_.back() == folder) return static_cast<std::uint32_t>(folders_.size() - 1);
  std::string key(folder);
  if (auto it = folderIndex_.find(key); it != folderIndex_.end()) return it->second;
  const auto index = static_cast<std::uint32_t>(folders_.size());
  folders_.push_back(key);
  // folderDevices_ runs parallel to folders_; 0 means no device seen yet, and the folder's first
  // row with an inode sets it.
  folderDevices_.push_back(0);
  folderIndex_.emplace(std::move(key), index);
  return index;
}

std::uint16_t FileList::typeIndex(std::string_view type) {
  if (type.empty()) return 0;
  std::string key(type);
  if (auto it = typeIndex_.find(key); it != typeIndex_.end()) return it->second;
  // A row keeps its type index in 16 bits, so once 65536 types exist a new type gets index 0,
  // which means no type text.
  if (types_.size() > 0xFFFF) return 0;
  const auto index = static_cast<std::uint16_t>(types_.size());
  types_.push_back(key);
  typeIndex_.emplace(std::move(key), index);
  return index;
}

void FileList::storeName(StoredRow& row, std::string_view name) {
  row.nameAt = static_cast<std::uint32_t>(names_.size());
  row.nameLength = static_cast<std::uint16_t>(name.size());
  // nameAt has 32 bits and nameLength 16. A name that fits neither is only flagged written, and
  // the caller must then store it with setWritten, as Append and AppendFile do right after
  // pushRow.
  if (name.size() > 0xFFFF || names_.size() + name.size() > 0xFFFFFFFFu) {
    // Past what the shared buffer addresses: the name is kept as a written text.
    row.nameLength = 0;
    row.written |= 1u << kColName;
    return;
  }
  names_.append(name);
}

void FileList::pushRow(const StoredRow& row) {
  rows_.push_back(row);
  // Each written column that exists gets an empty text for the new row, keeping it as long as
  // rows_ and aligned with it by index.
  for (auto& column : written_)
    if (!column.empty()) column.emplace_back();
}

void FileList::setWritten(std::size_t row, int column, std::string text) {
  auto& texts = written_[static_cast<std::size_t>(column)];
  // A column's written texts are made only when first needed. The vector is sized to every row and
  // reserved to rows_' capacity, so later pushRow calls do not reallocate it before rows_ grows.
  if (texts.empty()) {
    texts.reserve(rows_.capacity());
    texts.resize(rows_.size());
  }
  texts[row] = std::move(text);
  rows_[row].written = static_cast<std::uint16_t>(rows_[row].written | (1u << column));
}

// --- Rows ---

int FileList::RowCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(rows_.size());
}

FileListRow FileList::Row(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  const auto r = static_cast<std::size_t>(row);
  FileListRow out;
  for (int k = 0; k < kColumnCount; ++k) appendText(r, k, out.columns[static_cast<std::size_t>(k)]);
  out.ticked = rows_[r].ticked;
  out.icon = rows_[r].icon;
  out.size = rows_[r].size;
  return out;
}

std::string FileList::Text(int row, int column) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kColumnCount)
    return {};
  std::string text;
  appendText(static_cast<std::size_t>(row), column, text);
  return text;
}

bool FileList::FolderAndName(int row, std::string& folder, std::string& name) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  folder.clear();
  name.clear();
  appendText(static_cast<std::size_t>(row), kColFolder, folder);
  appendText(static_cast<std::size_t>(row), kColName, name);
  return true;
}

bool FileList::FolderAndName(int row, std::string& folder, std::string& name, LoadedIdentity& loaded) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  folder.clear();
  name.clear();
  const auto r = static_cast<std::size_t>(row);
  appendText(r, kColFolder, folder);
  appendText(r, kColName, name);
  const StoredRow& stored = rows_[r];
  // The folder flag comes from the stored attributes even without facts. The device is that of the
  // row's folder, and a row without an inode reports device 0.
  loaded.isFolder = (stored.attributes & platform::kAttrDirectory) != 0;
  loaded.inode = stored.inode;
  loaded.device = stored.inode != 0 ? folderDevices_[stored.folder] : 0;
  return true;
}

void FileList::UpdateLoadedIdentity(int row, const LoadedIdentity& identity) {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  StoredRow& stored = rows_[static_cast<std::size_t>(row)];
  // A row that never had or has lost its inode keeps none. A new identity is kept only on the
  // folder's device; otherwise the row's inode drops to 0.
  if (stored.inode == 0) return;
  stored.inode = identity.device == folderDevices_[stored.folder] ? identity.inode : 0;
}

bool FileList::SetText(int row, int column, std::string text) {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kColumnCount)
    return false;
  const auto r = static_cast<std::size_t>(row);
  // Forgetting first drops the row's old length from the kept rows, so noting the new one cannot
  // list the row twice.
  forgetLength(column, r);
  noteLength(column, r, text.size());
  setWritten(r, column, std::move(text));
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
  StoredRow stored;
  stored.ticked = row.ticked;
  stored.icon = row.icon;
  stored.size = row.size;
  // The folder column is always taken into the folder table and never stored as a written text,
  // even when given.
  stored.folder = folderIndex(row.columns[kColFolder]);
  storeName(stored, row.columns[kColName]);
  pushRow(stored);
  const std::size_t r = rows_.size() - 1;
  if (rows_[r].written & (1u << kColName)) setWritten(r, kColName, std::move(row.columns[kColName]));
  for (int k = 0; k < kColumnCount; ++k) {
    auto& text = row.columns[static_cast<std::size_t>(k)];
    if (k != kColName && k != kColFolder && !text.empty()) setWritten(r, k, std::move(text));
    // Lengths are noted only while the list is shown in columns.
    if (shown_) noteLength(k, r, textLength(r, k));
  }
  Touch();
  // structure_ is bumped only where rows are added or removed or the list is cleared; reorders and
  // text changes call Touch alone.
  structure_.fetch_add(1, std::memory_order_acq_rel);
  return static_cast<int>(r);
}

int FileList::AppendFile(std::string_view folder, std::string_view name, const FileFacts& facts,
                         std::string_view typeText, int icon, bool hasFacts) {
  std::lock_guard lock(mutex_);
  StoredRow stored;
  stored.icon = icon;
  stored.facts = hasFacts;
  // Without facts the size reads -1 and the type 0, so these columns show no text; attributes and
  // times are still stored.
  stored.size = hasFacts ? facts.size : -1;
  stored.attributes = facts.attributes;
  stored.times = facts.times;
  stored.folder = folderIndex(folder);
  // Inode 0 stands for no identity, and the first row with an inode fixes its folder's device.
  if (facts.inode != 0) {
    // A row on another device than the folder's first (a mount point) keeps none.
    std::uint64_t& device = folderDevices_[stored.folder];
    if (device == 0) device = facts.device;
    if (device == facts.device) stored.inode = facts.inode;
  }
  stored.type = hasFacts ? typeIndex(typeText) : 0;
  storeName(stored, name);
  pushRow(stored);
  const std::size_t r = rows_.size() - 1;
  if (rows_[r].written & (1u << kColName)) setWritten(r, kColName, std::string(name));
  if (shown_) {
    for (int k = 0; k < kColumnCount; ++k) noteLength(k, r, hasFacts || !isFactColumn(k) ? textLength(r, k) : 0);
  }
  Touch();
  structure_.fetch_add(1, std::memory_order_acq_rel);
  return static_cast<int>(r);
}

void FileList::Clear() {
  std::lock_guard lock(mutex_);
  rows_.clear();
  // shrink_to_fit hands back the memory of a large list; types_ keeps only its entry 0.
  rows_.shrink_to_fit();
  names_.clear();
  names_.shrink_to_fit();
  folders_.clear();
  folderDevices_.clear();
  folderIndex_.clear();
  types_.resize(1);
  typeIndex_.clear();
  for (auto& column : written_) {
    column.clear();
    column.shrink_to_fit();
  }
  resetWidest();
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
  // Rows keep their icon numbers, and IconSource gives an empty RowIcon for any index past the new
  // list.
  icons_.clear();
}

int FileList::AddIcon(RowIcon icon) {
  std::lock_guard lock(mutex_);
  icons_.push_back(std::move(icon));
  // Returns the new icon's position in icons_, the index IconSource takes.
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

// --- Bulk reads ---

std::size_t FileList::Rows::size() const { return list_.rows_.size(); }

// Rows reads the owning list without taking mutex_ itself; an out-of-range row or column gives an
// empty text, 0, false or -1.
std::string FileList::Rows::Text(std::size_t row, int column) const {
  std::string text;
  AppendText(row, column, text);
  return text;
}

void FileList::Rows::AppendText(std::size_t row, int column, std::string& out) const {
  if (row < list_.rows_.size() && column >= 0 && column < kColumnCount) list_.appendText(row, column, out);
}

void FileList::Rows::AppendUtf8Text(std::size_t row, int column, std::string& out) const {
  if (row < list_.rows_.size() && column >= 0 && column < kColumnCount) list_.appendUtf8Text(row, column, out);
}

std::size_t FileList::Rows::TextLength(std::size_t row, int column) const {
  if (row >= list_.rows_.size() || column < 0 || column >= kColumnCount) return 0;
  return list_.textLength(row, column);
}

bool FileList::Rows::Ticked(std::size_t row) const { return row < list_.rows_.size() && list_.rows_[row].ticked; }

int FileList::Rows::Icon(std::size_t row) const { return row < list_.rows_.size() ? list_.rows_[row].icon : -1; }

std::int64_t FileList::Rows::Size(std::size_t row) const {
  return row < list_.rows_.size() ? list_.rows_[row].size : -1;
}

int FileList::TickAll(TickMode mode) {
  std::lock_guard lock(mutex_);
  // Touch runs once before the loop, and the return is the number of rows, whatever their earlier
  // state.
  Touch();
  for (auto& row : rows_) {
    switch (mode) {
      case TickMode::All: row.ticked = true; break;
      case TickMode::None: row.ticked = false; break;
      case TickMode::Invert: row.ticked = !row.ticked; break;
    }
  }
  return static_cast<int>(rows_.size());
}

// --- Order and removal of rows ---

void FileList::ReadSortColumn(int column, std::vector<std::string>& texts,
                              std::vector<std::int64_t>& sizes) const {
  texts.clear();
  sizes.clear();
  // texts[r] receives row r's text and sizes[r] its size, in the list's present order.
  if (column < 0 || column >= kColumnCount) return;
  // Formatted a few thousand rows per hold of the lock, so that the window is not kept
  // waiting while a million texts are formatted; a change of the row count meanwhile
  // starts the read again.
  constexpr std::size_t kChunk = 4096;
  std::size_t count = 0;
  // The room for the texts is made outside the lock: touching a million fresh strings'
  // memory takes longer than the window may wait.
  const auto makeRoom = [&] {
    // makeRoom calls RowCount, which takes mutex_ itself, so it must run with the lock released,
    // as a std::mutex cannot be locked twice by one thread.
    count = static_cast<std::size_t>(RowCount());
    texts.assign(count, std::string());
    sizes.clear();
    sizes.reserve(count);
  };
  makeRoom();
  for (std::size_t from = 0;;) {
    std::unique_lock lock(mutex_);
    // A changed count means rows were added, removed or cleared between chunks, so texts no longer
    // line up with rows and everything is read again.
    if (rows_.size() != count) {
      lock.unlock();
      makeRoom();
      from = 0;
      continue;
    }
    // sizes restarts with the first chunk, so it holds exactly one size per row after a restart.
    if (from == 0) sizes.clear();
    const std::size_t to = std::min(count, from + kChunk);
    for (std::size_t r = from; r < to; ++r) {
      appendText(r, column, texts[r]);
      sizes.push_back(rows_[r].size);
    }
    from = to;
    if (from >= count) return;
  }
}

bool FileList::Reorder(const std::vector<int>& order) {
  std::lock_guard lock(mutex_);
  // order[i] is the old index of the row placed at i. Anything but a permutation of all rows,
  // whether a duplicate or an out-of-range index, returns false with nothing changed.
  if (order.size() != rows_.size()) return false;
  std::vector<bool> seen(rows_.size());
  for (int from : order) {
    if (from < 0 || static_cast<std::size_t>(from) >= rows_.size() || seen[static_cast<std::size_t>(from)]) return false;
    seen[static_cast<std::size_t>(from)] = true;
  }
  std::vector<StoredRow> sorted;
  sorted.reserve(rows_.size());
  for (int from : order) sorted.push_back(rows_[static_cast<std::size_t>(from)]);
  rows_ = std::move(sorted);
  for (auto& column : written_) {
    if (column.empty()) continue;
    std::vector<std::string> moved;
    moved.reserve(column.size());
    for (int from : order) moved.push_back(std::move(column[static_cast<std::size_t>(from)]));
    column = std::move(moved);
  }
  // The longest texts stay with their rows.
  std::vector<std::size_t> where(order.size());
  // where is the inverse: for order {2, 0, 1}, old row 2 becomes row 0, so where[2] = 0, where[0]
  // = 1 and where[1] = 2.
  for (std::size_t i = 0; i < order.size(); ++i) where[static_cast<std::size_t>(order[i])] = i;
  renumberWidest(where);
  Touch();
  return true;
}

void FileList::RemoveRows(std::vector<int> rows) {
  std::lock_guard lock(mutex_);
  std::vector<bool> remove(rows_.size());
  bool any = false;
  for (int r : rows) {
    // Out-of-range indexes are ignored, and a duplicate marks its row only once.
    if (r < 0 || static_cast<std::size_t>(r) >= rows_.size()) continue;
    remove[static_cast<std::size_t>(r)] = true;
    any = true;
  }
  if (!any) return;
  // Removed rows leave the longest-text tracking under their old indexes, before the compaction
  // renumbers the rest.
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (remove[i])
      for (int k = 0; k < kColumnCount; ++k) forgetLength(k, i);
  std::vector<std::size_t> where(rows_.size());
  std::size_t kept = 0;
  // Kept rows slide down in place in their old order, their written texts move with them, and
  // where records each kept row's new index.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (remove[i]) continue;
    where[i] = kept;
    if (kept != i) {
      rows_[kept] = rows_[i];
      for (auto& column : written_)
        if (!column.empty()) column[kept] = std::move(column[i]);
    }
    ++kept;
  }
  rows_.resize(kept);
  for (auto& column : written_)
    if (!column.empty()) column.resize(kept);
  if (rows_.empty()) resetWidest();
  else renumberWidest(where);
  Touch();
  structure_.fetch_add(1, std::memory_order_acq_rel);
}

int TickRows(FileList& list, TickMode mode) { return list.TickAll(mode); }

}  // namespace corvanel
