// The longest texts the list keeps per column, checked against a full measure after every
// change a load, a run, a sort or a removal makes.
#include "filelist/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace corvanel;

namespace {

// Every row's text length in `column`, longest first.
std::vector<std::size_t> allLengths(const FileList& list, int column) {
  std::vector<std::size_t> lengths;
  for (int r = 0; r < list.RowCount(); ++r) lengths.push_back(list.Text(r, column).size());
  std::sort(lengths.rbegin(), lengths.rend());
  return lengths;
}

void expectWidestAgree(const FileList& list, const std::string& step) {
  std::array<std::size_t, kColumnCount> longest{};
  ASSERT_EQ(list.LongestTexts(longest), list.RowCount() > 0) << step;
  for (const int column : {kColName, kColPreview}) {
    const auto lengths = allLengths(list, column);
    const std::vector<int> widest = list.WidestRows(column);
    // The rows given are distinct, and their lengths are the longest ones, in order.
    std::vector<std::size_t> given;
    for (const int r : widest) given.push_back(list.Text(r, column).size());
    std::vector<int> distinct = widest;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << step;
    ASSERT_LE(given.size(), lengths.size()) << step;
    if (!lengths.empty()) {
      ASSERT_FALSE(given.empty()) << step << " column " << column;
      EXPECT_EQ(longest[static_cast<std::size_t>(column)], lengths.front()) << step;
    }
    EXPECT_EQ(given, std::vector<std::size_t>(lengths.begin(), lengths.begin() + static_cast<long>(given.size())))
        << step << " column " << column;
  }
}

}  // namespace

TEST(FileList, LongestTextsFollowEveryChange) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    std::mt19937 random(7);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto text = [&] { return std::string(static_cast<std::size_t>(pick(30)), 'x'); };
    FileList list;
    list.SetShownInColumns(shown);
    for (int step = 0; step < 600; ++step) {
      const int rows = list.RowCount();
      const int what = rows < 5 ? 0 : pick(6);
      std::string name = "step " + std::to_string(step) + " op " + std::to_string(what);
      if (what == 0) {
        FileFacts facts;
        list.AppendFile("/d/", text() + ".txt", facts, {}, -1, false);
      } else if (what == 1 || what == 2) {
        // A run rewrites names and previews, longer or shorter.
        list.SetText(pick(rows), what == 1 ? kColName : kColPreview, text());
      } else if (what == 3) {
        std::vector<int> order(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i) order[static_cast<std::size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), random);
        ASSERT_TRUE(list.Reorder(order));
      } else if (what == 4) {
        list.RemoveRows({pick(rows), pick(rows), pick(rows)});
      } else if (step % 97 == 0) {
        list.Clear();
      } else {
        // Removing the longest rows one by one empties what was kept of a column.
        std::vector<int> widest = list.WidestRows(kColName);
        if (!widest.empty()) list.RemoveRows({widest.front()});
      }
      expectWidestAgree(list, name);
      if (HasFatalFailure()) return;
    }
  }
}

// A run that shortens the longest names one after another uses up what was kept of the
// column; the longest is then found among all rows again.
TEST(FileList, LongestTextsAfterTheKeptOnesAllShrink) {
  FileList list;
  for (int i = 1; i <= 3 * FileList::kWidestRows; ++i)
    list.AppendFile("/d/", std::string(static_cast<std::size_t>(i), 'n'), FileFacts{}, {}, -1, false);
  for (int i = 3 * FileList::kWidestRows; i > FileList::kWidestRows; --i) {
    list.SetText(i - 1, kColName, "s");
    expectWidestAgree(list, "shortened row " + std::to_string(i - 1));
  }
}
