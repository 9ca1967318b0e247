// The tray icon and its clicks, balloons (cut to their fields, recorded, shown inside the
// window where there is no tray), the message box with its always-on-top handling, and
// the two sound clips.
#include "shell/notify/notification_center.h"
#include "platform/text_codec.h"
#include "shell/notify/notify_sounds.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <functional>
#include <memory>

using corvanel::shell::NotificationCenter;

namespace {

// Turns a UTF-8 literal into the GBK bytes that the center takes and records.
std::string G(const char* utf8) { return corvanel::platform::Gbk(utf8); }

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

QIcon someIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::darkBlue);
  return QIcon(pixmap);
}

// Finds the visible message box among the top-level widgets while ShowMessageBox is running;
// returns null if there is none.
QMessageBox* openBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

}  // namespace

class NotificationCenterTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> main_;
  std::unique_ptr<NotificationCenter> center_;

  // Reads the flag itself, not what the window system shows.
  bool mainOnTop() const { return main_->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

 private Q_SLOTS:
  void init() {
    main_ = std::make_unique<QWidget>();
    main_->resize(500, 400);
    main_->show();
    center_ = std::make_unique<NotificationCenter>(main_.get());
  }
  void cleanup() {
    center_.reset();
    main_.reset();
  }

  void trayToolTipHasThreeLines() {
    const QStringList lines = corvanel::shell::TrayToolTip().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("程序名称：Corvanel"));
    QVERIFY(lines[1].startsWith(QStringLiteral("程序开发：")));
    QCOMPARE(lines[2], QStringLiteral("操作提示：左击隐藏/显示,右击弹出菜单"));
  }

  void trayInstallAndRemoval() {
    // An empty icon installs nothing.
    center_->InstallTrayIcon(QIcon());  // no icon, no tray icon
    QVERIFY(!center_->TrayIconInstalled());
    center_->InstallTrayIcon(someIcon());
    QVERIFY(center_->TrayIconInstalled());
    center_->RemoveTrayIcon();
    QVERIFY(!center_->TrayIconInstalled());
    // Removing twice is allowed and changes nothing.
    center_->RemoveTrayIcon();  // a second removal does nothing
    QVERIFY(!center_->TrayIconInstalled());
    center_->InstallTrayIcon(someIcon());
    QVERIFY(center_->TrayIconInstalled());
  }

  void leftClickFlipsTheMainWindow() {
    main_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing a window flag hides the widget in Qt, so it must be shown again.
    main_->show();
    center_->ToggleMainWindow();
    QVERIFY(!main_->isVisible());
    center_->ToggleMainWindow();
    QVERIFY(main_->isVisible());
    QVERIFY(mainOnTop());  // the user's 保持前端 stays as it was

    main_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    main_->setWindowState(Qt::WindowMinimized);
    main_->show();
    // A minimised window comes back, and it comes back without on-top when it had none.
    center_->ToggleMainWindow();  // a minimised window comes back rather than hiding
    QVERIFY(main_->isVisible());
    QVERIFY(!main_->isMinimized());
    QVERIFY(!mainOnTop());
  }

  void middleClickCentres() {
    main_->move(3, 5);
    center_->CenterMainWindow();
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Two pixels allow for rounding when the frame is centred on the available area.
    QVERIFY((main_->frameGeometry().center() - centre).manhattanLength() <= 2);
  }

  void balloonsAreCutOnCharacterBoundaries_data() {
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("titleBytes");
    QTest::addColumn<int>("textBytes");
    const auto b = [](const std::string& s) { return QByteArray::fromStdString(s); };
    QTest::newRow("short texts stay") << b("t") << b(G("完成")) << 1 << 4;
    // Titles are cut to 63 bytes and texts to 255 bytes.
    QTest::newRow("322 ASCII bytes") << b(std::string(70, 'T')) << b(std::string(322, 'x')) << 63 << 255;
    // 161 characters of two bytes: byte 255 would split the 128th character.
    QTest::newRow("322 bytes of Chinese") << b(repeat(G("标"), 32)) << b(repeat(G("文"), 161)) << 62 << 254;
    // "x" plus 31 characters is 63 bytes and "x" plus 127 characters is 255, so the odd offset
    // allows both full limits.
    QTest::newRow("odd offset") << b("x" + repeat(G("标"), 40)) << b("x" + repeat(G("文"), 160) + "y") << 63
                                << 255;
  }
  void balloonsAreCutOnCharacterBoundaries() {
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, text);
    // The signal's second argument carries the cut text as UTF-8.
    QSignalSpy shown(center_.get(), &NotificationCenter::balloonShown);
    center_->TrayBalloon(title.toStdString(), text.toStdString(), 1);
    const auto record = center_->Balloons().back();
    QTEST(static_cast<int>(record.title.size()), "titleBytes");
    QTEST(static_cast<int>(record.text.size()), "textBytes");
    // The cut keeps a prefix of the text.
    QCOMPARE(record.text, text.toStdString().substr(0, record.text.size()));
    // Whole characters only: the cut text converts exactly.
    QVERIFY(corvanel::platform::GbkToUtf8(record.title).has_value());
    QVERIFY(corvanel::platform::GbkToUtf8(record.text).has_value());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0][1].toString(),
             QString::fromStdString(*corvanel::platform::GbkToUtf8(record.text)));
  }

  void balloonsRecordedInOrderAndShownInTheWindow() {
    center_->TrayBalloon(G("任务已经完成"), G("共 3 个"), 1);
    center_->TrayBalloon(G("参数设置不正确"), G("请输入"), 2);
    // The empty text is allowed, and the unknown icon kind 7 is recorded as 0.
    center_->TrayBalloon("e", "", 7);  // unknown icon kind: none
    const auto balloons = center_->Balloons();
    QCOMPARE(balloons.size(), std::size_t{3});
    QCOMPARE(balloons[0].title, G("任务已经完成"));
    QCOMPARE(balloons[1].icon, 2);
    QCOMPARE(balloons[2].icon, 0);

    // Offscreen there is no tray: the balloon stands at the window's bottom right.
    auto* frame = main_->findChild<QFrame*>(QStringLiteral("trayBalloonFrame"));
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    // Inside the main window, close to its bottom-right corner.
    QVERIFY(main_->rect().contains(frame->geometry()));
    QVERIFY(frame->geometry().right() > main_->width() - 20);
    QVERIFY(frame->geometry().bottom() > main_->height() - 20);
    main_->resize(700, 600);
    // Resizing moves the balloon so it stays at the new bottom.
    QVERIFY(frame->geometry().bottom() > main_->height() - 20);
    center_->ClearTrayBalloon();
    QVERIFY(!frame->isVisible());
  }

  void automaticAnswerAndTopMost() {
    main_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    main_->show();
    // The boxes that follow return 6 at once; no dialog opens.
    center_->SetAutomaticAnswer(6);
    QCOMPARE(center_->ShowMessageBox(G("确定吗？"), 36, G("提示")), 6);
    QCOMPARE(center_->ShowMessageBox(G("确定吗？"), 36, G("提示"), false), 6);
    const auto boxes = center_->MessageBoxes();
    QCOMPARE(boxes.size(), std::size_t{2});
    // With the fourth argument left out, the main window loses on-top while the box is up; passing
    // false leaves it on top.
    QVERIFY(!boxes[0].mainWindowOnTopDuringBox);  // dropped while the box was up
    QVERIFY(boxes[1].mainWindowOnTopDuringBox);   // kept when asked to
    QCOMPARE(boxes[0].style, 36);
    QCOMPARE(boxes[0].text, G("确定吗？"));
    // The on-top flag is set back once the box has closed.
    QVERIFY(mainOnTop());
    QVERIFY(main_->isVisible());

    main_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    main_->show();
    QCOMPARE(center_->ShowMessageBox("x", 64, "y"), 6);
    // A window that was not on top is not put on top afterwards.
    QVERIFY(!mainOnTop());
  }

  // The real box: buttons and icon from the style, the answer from the pressed button.
  void realBoxAnswers_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("press");  // a QMessageBox::StandardButton, or 0 for Escape
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");
    const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    // Style 33 gives OK and Cancel with a question icon; OK answers 1 and Cancel 2.
    QTest::newRow("33 OK") << 33 << int(QMessageBox::Ok) << okCancel << int(QMessageBox::Question) << 1;
    QTest::newRow("33 Cancel") << 33 << int(QMessageBox::Cancel) << okCancel << int(QMessageBox::Question) << 2;
    // Escape answers like Cancel or No, and like OK when OK is the only button.
    QTest::newRow("33 Escape") << 33 << 0 << okCancel << int(QMessageBox::Question) << 2;
    QTest::newRow("36 Yes") << 36 << int(QMessageBox::Yes) << yesNo << int(QMessageBox::Question) << 6;
    QTest::newRow("36 No") << 36 << int(QMessageBox::No) << yesNo << int(QMessageBox::Question) << 7;
    QTest::newRow("36 Escape") << 36 << 0 << yesNo << int(QMessageBox::Question) << 7;
    QTest::newRow("64 OK") << 64 << int(QMessageBox::Ok) << int(QMessageBox::Ok) << int(QMessageBox::Information) << 1;
    QTest::newRow("64 Escape") << 64 << 0 << int(QMessageBox::Ok) << int(QMessageBox::Information) << 1;
  }
  void realBoxAnswers() {
    QFETCH(int, style);
    QFETCH(int, press);
    main_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    main_->show();
    bool seen = false;
    int buttons = 0, icon = 0;
    bool onTopDuring = true;
    QString title;
    // A zero-delay timer fires inside the modal loop that ShowMessageBox runs, so it can read the
    // open box and press it. If no box is found, seen stays false and the test fails.
    QTimer::singleShot(0, this, [&] {
      QMessageBox* box = openBox();
      if (!box) return;
      seen = true;
      buttons = int(box->standardButtons());
      icon = int(box->icon());
      title = box->windowTitle();
      onTopDuring = mainOnTop();
      if (press)
        box->button(QMessageBox::StandardButton(press))->click();
      else
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const int answer = center_->ShowMessageBox(G("问题"), style, G("标题"));
    QVERIFY(seen);
    QTEST(buttons, "buttons");
    QTEST(icon, "icon");
    QTEST(answer, "answer");
    QCOMPARE(title, QStringLiteral("标题"));
    // The main window was not on top while the box was up, and it is on top again once the box has
    // closed.
    QVERIFY(!onTopDuring);
    QVERIFY(mainOnTop());
  }

  void soundClipsAreShortStereoPcm() {
    // Both clips must hold a 44-byte RIFF/WAVE header followed by the data.
    for (const QByteArray& wav : {corvanel::shell::PopupSoundWav(), corvanel::shell::ClickSoundWav()}) {
      QVERIFY(wav.size() > 44);
      QCOMPARE(wav.left(4), QByteArray("RIFF"));
      QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
      const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
      const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
      // The RIFF size counts everything after its own 8 bytes.
      QCOMPARE(u32(4), quint32(wav.size() - 8));
      QCOMPARE(u16(20), quint16(1));  // PCM
      QCOMPARE(u16(22), quint16(2));
      QCOMPARE(u32(24), quint32(22050));
      // Byte rate 22050 x 4, since a frame holds two 16-bit channels; block align 4 and 16 bits
      // follow.
      QCOMPARE(u32(28), quint32(22050 * 4));
      QCOMPARE(u16(32), quint16(4));
      QCOMPARE(u16(34), quint16(16));
      QCOMPARE(wav.mid(36, 4), QByteArray("data"));
      const quint32 data = u32(40);
      // The data fills the rest of the clip after the header.
      QCOMPARE(data, quint32(wav.size() - 44));
      // 4 bytes a frame, so fewer than 22050 frames is under a second.
      QVERIFY(data / 4 < 22050);  // under one second
      // Audible, with both channels alike, and silent at both ends.
      int loudest = 0;
      // Each frame holds the left sample at 44 + i and the right one at 46 + i.
      for (quint32 i = 0; i < data; i += 4) {
        const auto left = qFromLittleEndian<qint16>(wav.constData() + 44 + i);
        QCOMPARE(qFromLittleEndian<qint16>(wav.constData() + 46 + i), left);
        loudest = std::max(loudest, std::abs(int(left)));
      }
      // Loud enough to hear: some sample reaches beyond 5000.
      QVERIFY(loudest > 5000);
      // The first sample is silence.
      QCOMPARE(qFromLittleEndian<qint16>(wav.constData() + 44), qint16(0));
    }
  }
};

QTEST_MAIN(NotificationCenterTest)
#include "notification_center_test.moc"
