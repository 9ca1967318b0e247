// The instant preview of the selected row: a worker reads the file (tags, image, text,
// shortcut target) and the window shows the result, unless a newer request has started
// since; the status bar, the preview window and the music follow the newest row only.
#include "shell/window/main_window.h"

#include "media/id3v1.h"
#include "media/id3v2.h"
#include "media/preview_rules.h"
#include "media/shell_link.h"
#include "platform/file_system.h"
#include "platform/native_file.h"
#include "platform/text_codec.h"
#include "shell/window/list_selection.h"
#include "shell/notify/notification_center.h"
#include "shell/preview/preview_music.h"
#include "shell/preview/preview_window.h"
#include "shell/text.h"
#include "shell/widgets.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QTableView>

#include <algorithm>

namespace corvanel::shell {

// What a worker found for one row.
struct PreviewResult {
  // folder + name is the path read by the worker; position is the 1-based row number and count the
  // number of rows in the list when the request was made.
  std::string folder, name, ext;  // GBK; ext in lower case
  int position = 0, count = 0;
  bool image = false, text = false, music = false;  // the toggles when the request started
  bool mp3 = false;
  std::string summary, lyrics;
  // Set only for non-mp3 files; a failed size read gives 0, and so does a negative one.
  std::int64_t size = 0;
  QImage picture;
  QString textContent;
  // When true, the window shows a fixed placeholder instead of textContent.
  bool blankText = false;
  std::string shortcutTarget;
  // Left empty when NativePath fails; the picture and the music player both read the file through
  // it.
  QString nativePath;
};

namespace {

// Larger pictures are decoded at a reduced size: the box shows them scaled down anyway.
constexpr int kMaxPictureSide = 2048;

// The format is taken from the content, not the extension, and metadata orientation is applied.
// Only when the header gives a size over the limit is the picture scaled to fit the 2048 box:
// 4096x1024 is read as 2048x512. An unknown size is read at full size, and a failed read returns a
// null QImage.
QImage readPicture(const QString& nativePath) {
  QImageReader reader(nativePath);
  reader.setAutoTransform(true);
  reader.setDecideFormatFromContent(true);
  QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) {
    size.scale(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio);
    reader.setScaledSize(size);
  }
  return reader.read();
}

QString previewText(const std::string& bytes) {
  // Bytes that IsNonAsciiUtf8 accepts are decoded as UTF-8; everything else, ASCII included, is
  // decoded as GBK.
  if (IsNonAsciiUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return FromGbk(bytes);
}

// Runs on a pool thread and fills r from the file alone, touching no widget. An mp3 gets both tag
// versions merged into summary and lyrics, while other files get their size. The toggles copied at
// request time decide the rest: an image returns early, so it never gets text or shortcut work.
void runPreview(PreviewResult& r) {
  const std::string path = r.folder + r.name;
  const auto native = platform::NativePath(path);
  if (native) r.nativePath = QString::fromStdString(*native);
  if (r.ext == "mp3") {
    r.mp3 = true;
    TagFields tags;
    ReadId3v1(path, tags.id3v1);
    ReadId3v2(path, tags.id3v2);
    r.summary = MergeTagSummary(tags, " ", r.lyrics);
  } else {
    r.size = std::max<std::int64_t>(0, platform::FileSize(path).value_or(0));
  }
  if (PreviewSets::IsImage(r.ext) && r.image) {
    // Only a regular file: a named pipe would hold the worker forever.
    if (native && QFileInfo(r.nativePath).isFile()) r.picture = readPicture(r.nativePath);
    return;
  }
  if (PreviewSets::IsText(r.ext) && r.text) {
    // Reads at most kTextPreviewBytes; a failed read is treated as an empty file.
    const auto head = platform::ReadWholeFile(path, kTextPreviewBytes);
    const std::string bytes = TextPreviewBytes(head.value_or(std::string()));
    r.textContent = previewText(bytes);
    r.blankText = IsBlankText(bytes);
  }
  if (r.ext == "lnk") r.shortcutTarget = ShortcutTarget(path);
}

}  // namespace

// A row change and each of the three toggles all re-run the preview, so flipping a toggle applies
// to the current row at once. A toggle whose action is not found is skipped.
void MainWindow::connectPreview() {
  connect(this, &MainWindow::listCurrentRowChanged, this, [this] { RequestPreview(); });
  for (const char* item : {"&1、图像预览", "&2、音乐预览", "&3、文本预览"})
    if (QAction* a = Action(QString::fromUtf8(item))) connect(a, &QAction::triggered, this, [this] { RequestPreview(); });
}

PreviewMusic& MainWindow::PreviewPlayer() {
  // Created on first use and parented to the window, so it is deleted with the window.
  if (!previewMusic_) previewMusic_ = new PreviewMusic(this);
  return *previewMusic_;
}

// When set, ExportLyrics calls this instead of a QFileDialog, passing the title, the filter and
// the suggested name; an empty return counts as cancel.
void MainWindow::SetLyricsSaveDialog(std::function<QString(const QString&, const QString&, const QString&)> dialog) {
  lyricsDialog_ = std::move(dialog);
}

void MainWindow::RequestPreview() {
  if (exiting_) return;
  if (!previewWindow_) previewWindow_ = new PreviewWindow(this);
  // The generation is raised before the row check, so clearing the selection still outdates
  // pending results. For example, request 5 is in flight and the selection is cleared: the
  // generation becomes 6, and result 5 is discarded in showPreview.
  const std::uint64_t generation = ++previewGeneration_;
  const int row = SelectedRow(list_);
  if (row < 0) return;
  auto request = std::make_shared<PreviewResult>();
  if (!ws_->list.FolderAndName(row, request->folder, request->name)) return;
  request->ext = LowerAscii(FileExtension(request->name));
  request->position = row + 1;
  request->count = ws_->list.RowCount();
  // The toggles are read here on the window thread, because the worker must not touch actions.
  request->image = Action(QStringLiteral("&1、图像预览"))->isChecked();
  request->music = Action(QStringLiteral("&2、音乐预览"))->isChecked();
  request->text = Action(QStringLiteral("&3、文本预览"))->isChecked();
  if (!previewPool_) {
    previewPool_ = std::make_unique<QThreadPool>();
    // At most two files are read at once. An outdated read still runs to its end; showPreview only
    // drops its result.
    previewPool_->setMaxThreadCount(2);
  }
  previewPool_->start([this, generation, request] {
    runPreview(*request);
    // The same object is handed to the window thread as const once the worker has finished writing
    // it.
    std::shared_ptr<const PreviewResult> done = request;
    QMetaObject::invokeMethod(this, [this, generation, done] { showPreview(generation, done); }, Qt::QueuedConnection);
  });
}

void MainWindow::setPreviewStatus(const std::string& text) {
  statusText_ = text;
  // Part 3 of the status bar; statusText_ keeps the raw GBK text that was shown there.
  status_->SetPartText(3, FromGbk(text));
}

void MainWindow::showFileFacts(const std::string& position, const std::string& count, const std::string& size,
                               const std::string& unitNote) {
  // Parts 0 to 2 get the position, the count and the size, each sized to its text; the relayout
  // follows because those widths change.
  const std::string* texts[] = {&position, &count, &size};
  for (int part = 0; part < 3; ++part) {
    status_->SetPartText(part, FromGbk(*texts[part]));
    status_->SetPartWidth(part, FactPartWidth(*texts[part]));
  }
  setPreviewStatus(unitNote);
  LayoutMainWindow();
}

void MainWindow::showPreview(std::uint64_t generation, const std::shared_ptr<const PreviewResult>& result) {
  // An outdated or late result still emits previewShown, so each request is answered once, whether
  // it is shown or not.
  if (generation != previewGeneration_ || exiting_) {
    Q_EMIT previewShown();
    return;
  }
  const PreviewResult& r = *result;
  const auto balloon = [this](const PreviewBalloon& b) {
    center_->TrayBalloon(b.title, b.text, static_cast<int>(BalloonIcon::Information));
  };
  PreviewWindow& window = *previewWindow_;

  if (r.mp3) {
    lastLyrics_ = r.lyrics;
    // The popup appears only for non-empty lyrics. lastLyrics_ always takes the newest mp3's
    // lyrics and is cleared for other files, so ExportLyrics warns after a non-mp3 row.
    if (!lastLyrics_.empty()) center_->InfoPopup(r.name, LyricsPopupText(lastLyrics_), {}, {});
    setPreviewStatus(Mp3StatusText(r.summary));
  } else {
    lastLyrics_.clear();
    showFileFacts(std::to_string(r.position), std::to_string(r.count), std::to_string(r.size),
                  platform::Gbk("大小的单位为字节(B)"));
  }

  if (PreviewSets::IsImage(r.ext) && r.image) {
    // The balloon appears only when the window is not already showing the picture page, so
    // stepping from one image to the next does not repeat it.
    if (!(window.isVisible() && window.Page() == 0)) balloon(ImagePreviewBalloon());
    window.Picture()->SetImage(r.picture);
    window.SetPage(0);
    window.setWindowTitle(FromGbk(r.name) + QStringLiteral(" - 预览图像"));
    window.show();
    Q_EMIT previewShown();
    // This return leaves the music playing as it was and skips the shortcut status below.
    return;
  }

  if (PreviewSets::IsText(r.ext) && r.text) {
    if (!(window.isVisible() && window.Page() == 1)) balloon(TextPreviewBalloon());
    // A blank text gets a fixed placeholder instead of its content.
    if (r.blankText) window.SetText(QStringLiteral("没有内容"), 50);
    else window.SetText(r.textContent, 9);
    window.SetPage(1);
    window.setWindowTitle(FromGbk(r.name) + QStringLiteral(" - 摘要信息（前10000）"));
    window.show();
  } else {
    // For a file with no text preview, the text is cleared and the window hidden, so a picture
    // from an earlier row does not stay on screen.
    window.TextBox()->clear();
    window.hide();
  }

  if (PreviewSets::IsMusic(r.ext) && r.music) {
    if (!(window.isVisible() && window.Page() == 0)) balloon(MusicPreviewBalloon());
    // Plays from nativePath. The stop in the other branch happens only if a player was ever
    // created, so no player is made just to stop it.
    PreviewPlayer().Play(r.nativePath);
  } else if (previewMusic_) {
    previewMusic_->Stop();
  }

  // Comes after showFileFacts, so for a shortcut its target replaces the size note in part 3.
  if (r.ext == "lnk") setPreviewStatus(ShortcutStatusText(r.shortcutTarget));
  Q_EMIT previewShown();
}

// Saves lastLyrics_, the lyrics of the last shown mp3, rather than re-reading the selected row.
// Without a row, or without lyrics, it warns and stops.
void MainWindow::ExportLyrics() {
  const int row = SelectedRow(list_);
  std::string folder, name;
  if (row < 0 || !ws_->list.FolderAndName(row, folder, name)) {
    const PreviewBalloon b = NoRowForLyricsBalloon();
    center_->TrayBalloon(b.title, b.text, static_cast<int>(BalloonIcon::Warning));
    return;
  }
  if (lastLyrics_.empty()) {
    const PreviewBalloon b = NoLyricsBalloon(name);
    center_->TrayBalloon(b.title, b.text, static_cast<int>(BalloonIcon::Warning));
    return;
  }
  const std::string ext = FileExtension(name);
  // The extension and its dot are stripped: "song.mp3" gives "song". A name with neither extension
  // nor dot is kept whole; a name with a dot but an empty extension loses its last character, as
  // in "a." becoming "a".
  const std::string mainName = ext.empty() && name.find('.') == std::string::npos
                                   ? name
                                   : name.substr(0, name.size() - ext.size() - 1);
  const QString title = QStringLiteral("保存MP3音乐内置歌词文件到本地：");
  // The dialog's form of the filter "所有文件(*.*)|*.*|文本文件(*.txt)|*.txt|".
  const QString filter = QStringLiteral("所有文件 (*);;文本文件 (*.txt)");
  QString chosen;
  if (lyricsDialog_) {
    chosen = lyricsDialog_(title, filter, FromGbk(mainName));
  } else {
    // The dialog starts in the row's folder, or with an empty directory when the folder has no
    // native path.
    QFileDialog dialog(this, title, QString::fromStdString(platform::NativePath(folder).value_or(std::string())), filter);
    dialog.selectFile(FromGbk(mainName));
    dialog.setObjectName(QStringLiteral("通用对话框保存歌词文件"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) chosen = dialog.selectedFiles().front();
  }
  // A cancelled or empty choice writes nothing and shows no balloon.
  if (chosen.isEmpty()) return;
  // The stored lyric bytes are written unconverted; the balloon then reports success or failure.
  const bool ok = platform::ReplaceNativeFile(chosen.toStdString(), lastLyrics_).ok();
  const PreviewBalloon b = LyricsSavedBalloon(ok);
  center_->TrayBalloon(b.title, b.text, static_cast<int>(BalloonIcon::Information));
}

}  // namespace corvanel::shell
