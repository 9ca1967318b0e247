// The instant preview driven through the window: moving the current row over real files
// shows text, pictures, tag summaries, file facts, shortcut targets and plays music; the
// toggles and the lyrics export.
#include "shell/window_fixture.h"

#include "media/id3v1.h"
#include "media/id3v2.h"
#include "platform/text_codec.h"
#include "shell/preview/preview_music.h"
#include "shell/preview/preview_window.h"
#include "shell/widgets.h"

#include <QAction>
#include <QImage>
#include <QTabWidget>
#include <QTableView>

#include <filesystem>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// The file list is the table view named 列表框.
QTableView* listOf(shell::MainWindow& w) { return Find<QTableView>(w, u"列表框"); }

// Scans the workspace rows, comparing each name column as UTF-8; returns -1 when no row matches.
int rowOf(shell::MainWindow& w, const std::string& utf8Name) {
  for (int r = 0; r < w.workspace().list.RowCount(); ++r)
    if (U(w.workspace().list.Text(r, kColName)) == utf8Name) return r;
  return -1;
}

// Makes `name` the current, highlighted row without waiting for its preview.
void moveTo(shell::MainWindow& w, const std::string& name) {
  // QVERIFY2 in a void helper only returns from the helper, so a missing name also fails the
  // calling test.
  QTableView* list = listOf(w);
  const int row = rowOf(w, name);
  QVERIFY2(row >= 0, name.c_str());
  // ClearAndSelect together with Rows makes this row both the current row and the only selected
  // row, which is what the preview follows.
  list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Moves to `name` and waits until its preview is shown.
bool previewOf(shell::MainWindow& w, const std::string& name) {
  // The spy exists before the move, so a previewShown emitted during the move is still counted.
  QSignalSpy shown(&w, &shell::MainWindow::previewShown);
  moveTo(w, name);
  // Returns false if no preview is shown within ten seconds.
  return shown.wait(10000);
}

// Part 0 is the 1-based row, part 1 the row count, part 2 the size and part 3 the facts or summary
// text, as the tests below read them.
QString statusPart(shell::MainWindow& w, int part) { return Find<shell::PartStatusBar>(w, u"状态条")->PartText(part); }

// Joins title and text so one comparison checks both.
std::string balloon(const shell::NotificationCenter::BalloonRecord& b) { return U(b.title) + "|" + U(b.text); }

// Files, tags and the ini hold GBK bytes, so the expected contents are built with platform::Gbk.
std::string gbk(const std::string& utf8) { return platform::Gbk(utf8); }

}  // namespace

// WindowTest supplies files_, home_ and openOnFiles; each test function gets new files from init.
class PreviewTest : public WindowTest {
  Q_OBJECT

 private:
  // Kept so the preview can be compared with the first 10000 bytes of the file.
  std::string bigText_;

 private Q_SLOTS:
  void init() {
    WindowTest::init();
    bigText_.clear();
    // Appends "line N" lines until there are at least 20000 bytes, then cuts to exactly 20000. The
    // status bar therefore reads 20000, and the 10000-byte cut falls inside a line.
    for (int i = 0; bigText_.size() < 20000; ++i) bigText_ += "line " + std::to_string(i) + "\n";
    bigText_.resize(20000);
    files_->write("big.txt", bigText_);
    files_->write("spaces.txt", std::string(300, ' '));
    // The explicit length keeps the bytes after the NUL; the preview shows only "before".
    files_->write("zero.log", std::string("before\0after", 12));
    files_->write("utf8.txt", "中文 UTF-8");
    files_->write("gbk.ini", gbk("[节]\r\n键=值"));
    // Holds only "RIFF", yet the preview still hands it to the player, which records it as
    // Current.
    files_->write("tune.wav", "RIFF");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(QString::fromStdString(files_->path() + "/pic.JPG"), "JPG"));

    // The padding gives the tag writers a file body; the tags are written through the path under
    // gbkFolder().
    files_->write("song.mp3", std::string(2000, '\x55'));
    Id3v2Fields v2;
    v2.title = gbk("歌");
    v2.artist = "A";
    v2.genre = "17";
    v2.lyrics = gbk("第一行\r\n第二行");
    QVERIFY(WriteId3v2(files_->gbkFolder() + "song.mp3", v2));
    files_->write("v1only.mp3", std::string(2000, '\x55'));
    Id3v1Fields v1;
    v1.title = "V1Title";
    v1.track = "3";
    v1.genre = "12";
    QVERIFY(WriteId3v1(files_->gbkFolder() + "v1only.mp3", v1));
    files_->write("bare.mp3", std::string(500, '\x55'));
    // A symbolic link named .lnk whose target, big.txt, shows in the status bar.
    std::filesystem::create_symlink(files_->path() + "/big.txt", files_->path() + "/link.lnk");
  }

  // The text page: the first 10,000 bytes, the title, the balloon once, and the facts.
  void textPreviewShowsTheFirst10000Bytes() {
    auto w = openOnFiles();
    QVERIFY(w);
    // No preview window exists until the first row is previewed.
    QVERIFY(!w->Preview());
    QVERIFY(previewOf(*w, "big.txt"));
    shell::PreviewWindow* p = w->Preview();
    QVERIFY(p && p->isVisible());
    QCOMPARE(p->Page(), 1);
    QCOMPARE(p->TextBox()->toPlainText().toStdString(), bigText_.substr(0, 10000));
    QCOMPARE(p->windowTitle(), QStringLiteral("big.txt - 摘要信息（前10000）"));
    QCOMPARE(p->TextBox()->font().pointSize(), 9);
    QCOMPARE(p->geometry().size(), QSize(400, 300));
    const int row = rowOf(*w, "big.txt");
    const int count = w->workspace().list.RowCount();
    QCOMPARE(statusPart(*w, 0), QString::number(row + 1));
    QCOMPARE(statusPart(*w, 1), QString::number(count));
    QCOMPARE(statusPart(*w, 2), QStringLiteral("20000"));
    QCOMPARE(statusPart(*w, 3), QStringLiteral("大小的单位为字节(B)"));
    QCOMPARE(balloon(LastBalloon(*w)),
             std::string("文本预览|文本预览：读取文本文件的内容显示于编辑框中\r\n如超出前10000长度，则忽略超出部分\r\n"
                         "可预览的文本格式：txt ini inf bat key reg log h html htm shtml shtm asp jsp php css\r\n"
                         "您可以于菜单[其他]-[即时预览]-[文本预览]设定是否预览文本"));
    // Noted so the next preview can prove that no second balloon appears.
    const std::size_t balloons = w->center().Balloons().size();

    // The window already shows the text page: no second balloon. Blank text gets the notice.
    QVERIFY(previewOf(*w, "spaces.txt"));
    QCOMPARE(w->center().Balloons().size(), balloons);
    QCOMPARE(p->TextBox()->toPlainText(), QStringLiteral("没有内容"));
    // Text made only of blanks is replaced by the notice shown at 50 points; ordinary text returns
    // to 9 points.
    QCOMPARE(p->TextBox()->font().pointSize(), 50);

    const struct {
      const char* name;
      QString text;
    } texts[] = {
        {"zero.log", QStringLiteral("before")},
        {"utf8.txt", QStringLiteral("中文 UTF-8")},
        {"gbk.ini", QStringLiteral("[节]\r\n键=值")},
    };
    for (const auto& t : texts) {
      QVERIFY(previewOf(*w, t.name));
      // The text box holds line breaks as "\n", so the expected "\r\n" is converted before
      // comparing.
      QCOMPARE(p->TextBox()->toPlainText(), QString(t.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      QCOMPARE(p->TextBox()->font().pointSize(), 9);
    }

    // Closing only hides it; typing changes nothing.
    QTest::keyClicks(p->TextBox(), QStringLiteral("typed"));
    QCOMPARE(p->TextBox()->toPlainText(), QStringLiteral("[节]\n键=值"));
    p->close();
    QVERIFY(!p->isVisible());
    // Closing only hides the window; Preview() returns the same object.
    QCOMPARE(w->Preview(), p);
  }

  // A picture leaves the music playing; the next text file stops it.
  void imagePreviewLeavesMusicAlone() {
    auto w = openOnFiles();
    QVERIFY(w);
    QVERIFY(previewOf(*w, "tune.wav"));
    const QString tune = QString::fromStdString(files_->path() + "/tune.wav");
    QCOMPARE(w->PreviewPlayer().Current(), tune);
    QCOMPARE(U(LastBalloon(*w).title), std::string("音乐预览"));
    // Music plays without showing the preview window.
    QVERIFY(!w->Preview()->isVisible());

    QVERIFY(previewOf(*w, "pic.JPG"));
    shell::PreviewWindow* p = w->Preview();
    QVERIFY(p->isVisible());
    QCOMPARE(p->Page(), 0);
    QCOMPARE(p->Picture()->Image().size(), QSize(64, 48));
    QCOMPARE(p->windowTitle(), QStringLiteral("pic.JPG - 预览图像"));
    QCOMPARE(U(LastBalloon(*w).title), std::string("图像预览"));
    QCOMPARE(w->PreviewPlayer().Current(), tune);
    QCOMPARE(statusPart(*w, 3), QStringLiteral("大小的单位为字节(B)"));

    QVERIFY(previewOf(*w, "big.txt"));
    QCOMPARE(w->PreviewPlayer().Current(), QString());
  }

  // Tag summaries, the lyrics popup, LastLyrics and the lyrics export.
  void mp3TagsAndLyrics() {
    auto w = openOnFiles();
    QVERIFY(w);
    QVERIFY(previewOf(*w, "song.mp3"));
    // Part 3 summarises the ID3v2 title, artist and genre, and the lyrics come back as the GBK
    // bytes that were written.
    QCOMPARE(statusPart(*w, 3), QStringLiteral("歌曲:歌 歌手:A 流派:17"));
    QCOMPARE(w->LastLyrics(), gbk("第一行\r\n第二行"));
    const auto popup = w->center().Popups().back();
    QCOMPARE(U(popup.title), std::string("song.mp3"));
    QCOMPARE(U(popup.text), std::string("歌词摘要：\r\n\r\n第一行\r\n第二行"));

    QString askedTitle, askedName;
    const std::string saved = files_->path() + "/out/lyrics.txt";
    // The hook stands in for the save dialog; it records the title and suggested name and returns
    // a path under out/, a folder the test never creates.
    w->SetLyricsSaveDialog([&](const QString& title, const QString&, const QString& name) {
      askedTitle = title;
      askedName = name;
      return QString::fromStdString(saved);
    });
    w->ExportLyrics();
    QCOMPARE(askedTitle, QStringLiteral("保存MP3音乐内置歌词文件到本地："));
    // The suggested name is the file name without its extension.
    QCOMPARE(askedName, QStringLiteral("song"));
    // The export writes the GBK lyrics bytes unchanged.
    QCOMPARE(files_->read("out/lyrics.txt"), gbk("第一行\r\n第二行"));
    QCOMPARE(balloon(LastBalloon(*w)),
             std::string("保存歌词|写出成功，MP3音乐的内置歌词已经保存到本地，您可用记事本等程序打开它"));

    QVERIFY(previewOf(*w, "v1only.mp3"));
    // With only an ID3v1 tag, the summary shows title, track and genre.
    QCOMPARE(statusPart(*w, 3), QStringLiteral("歌曲:V1Title 音轨:3 流派:12"));
    QVERIFY(previewOf(*w, "bare.mp3"));
    QCOMPARE(statusPart(*w, 3), QStringLiteral("当前MP3文件没有任何标签信息"));
    QCOMPARE(w->LastLyrics(), std::string());
    w->ExportLyrics();
    QCOMPARE(balloon(LastBalloon(*w)), std::string("当前没有歌词！|这虽然是MP3音乐文件，但是不包含歌词。"));

    QVERIFY(previewOf(*w, "song.mp3"));
    const std::size_t popups = w->center().Popups().size();
    QVERIFY(previewOf(*w, "big.txt"));
    QCOMPARE(w->LastLyrics(), std::string());
    // Moving to a text file clears LastLyrics and opens no new popup.
    QCOMPARE(w->center().Popups().size(), popups);
    w->ExportLyrics();
    QCOMPARE(balloon(LastBalloon(*w)), std::string("当前没有歌词！|这不是一个MP3音乐文件！"));

    // With no selection, the export reports that no file is chosen instead of checking for lyrics.
    listOf(*w)->clearSelection();
    w->ExportLyrics();
    QCOMPARE(balloon(LastBalloon(*w)),
             std::string("没有选定文件|您还没有选定列表框中的文件。\r\n只有选定了之后才能判断歌词存在与否。"));
  }

  // With the three toggles off the summary and the facts remain; the window stays hidden.
  void togglesOffKeepSummaryAndFacts() {
    auto w = openOnFiles();
    QVERIFY(w);
    // Each toggle starts enabled and checked, and a single trigger unchecks it.
    for (const char16_t* item : {u"&1、图像预览", u"&2、音乐预览", u"&3、文本预览"}) {
      QAction* a = w->Action(QString::fromUtf16(item));
      QVERIFY(a->isEnabled() && a->isChecked());
      a->trigger();
      QVERIFY(!a->isChecked());
    }
    const std::string ini = home_->read("Corvanel.ini");
    for (const char* key : {"图像预览", "音乐预览", "文本预览"})
      QVERIFY2(ini.find(gbk(std::string(key) + "=假")) != std::string::npos, key);
    const std::size_t balloons = w->center().Balloons().size();

    // With music off, the tag summary is still shown but nothing is played.
    QVERIFY(previewOf(*w, "song.mp3"));
    QCOMPARE(statusPart(*w, 3), QStringLiteral("歌曲:歌 歌手:A 流派:17"));
    QCOMPARE(w->PreviewPlayer().Current(), QString());
    QVERIFY(previewOf(*w, "big.txt"));
    QCOMPARE(statusPart(*w, 2), QStringLiteral("20000"));
    QCOMPARE(statusPart(*w, 3), QStringLiteral("大小的单位为字节(B)"));
    QVERIFY(previewOf(*w, "pic.JPG"));
    // With the picture toggle off, the preview window stays hidden and no balloon is added.
    QVERIFY(!w->Preview()->isVisible());
    QCOMPARE(w->center().Balloons().size(), balloons);

    // Turning text preview on again previews the current row at once.
    QVERIFY(previewOf(*w, "big.txt"));
    QSignalSpy shown(w.get(), &shell::MainWindow::previewShown);
    // Re-enabling text preview shows the current row at once, with no move needed.
    w->Action(QStringLiteral("&3、文本预览"))->trigger();
    QVERIFY(shown.wait(10000));
    QVERIFY(w->Preview()->isVisible());
  }

  void shortcutTargetInStatusBar() {
    auto w = openOnFiles();
    QVERIFY(w);
    QVERIFY(previewOf(*w, "link.lnk"));
    QCOMPARE(statusPart(*w, 3), QStringLiteral("指向目标：") + QString::fromStdString(files_->path() + "/big.txt"));
  }

  // A slow picture requested first must not replace the text of the row chosen after it.
  void onlyTheNewestRowStaysShown() {
    // A 3000 by 3000 BMP takes time to load, so its result can arrive after the later text
    // request.
    QImage large(3000, 3000, QImage::Format_RGB32);
    large.fill(Qt::blue);
    QVERIFY(large.save(QString::fromStdString(files_->path() + "/large.bmp"), "BMP"));
    auto w = openOnFiles();
    QVERIFY(w);
    QVERIFY(previewOf(*w, "spaces.txt"));
    QSignalSpy shown(w.get(), &shell::MainWindow::previewShown);
    moveTo(*w, "large.bmp");
    moveTo(*w, "big.txt");
    // Both moves emit previewShown. The short wait then lets any late result land before checking
    // that big.txt is what remains.
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 20000);
    QTest::qWait(50);
    shell::PreviewWindow* p = w->Preview();
    QCOMPARE(p->windowTitle(), QStringLiteral("big.txt - 摘要信息（前10000）"));
    QCOMPARE(p->Page(), 1);
    // The picture page holds no image, so the slow picture never replaced the text.
    QVERIFY(p->Picture()->Image().isNull());
    QCOMPARE(statusPart(*w, 2), QStringLiteral("20000"));
  }

  // No highlighted row: nothing is previewed.
  void noHighlightedRowNoPreview() {
    auto w = openOnFiles();
    QVERIFY(w);
    QVERIFY(previewOf(*w, "big.txt"));
    QSignalSpy shown(w.get(), &shell::MainWindow::previewShown);
    listOf(*w)->clearSelection();
    // With no highlighted row, a direct request shows nothing within 300 ms.
    w->RequestPreview();
    QVERIFY(!shown.wait(300));
  }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
