// The InfoPopup: text measuring, the animation types in turn, the size and place of the
// popup, automatic hiding, a newer request cutting an older one short, clicks, and the
// update notice.
#include "shell/notify/notification_center.h"
#include "platform/text_codec.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

using corvanel::shell::MeasurePopupText;
using corvanel::shell::NotificationCenter;
using corvanel::shell::PopupPhase;

namespace {

// Turns a UTF-8 literal into the GBK bytes that the popup functions take and record.
std::string G(const char* utf8) { return corvanel::platform::Gbk(utf8); }

// The edges the popup must stand on: the available area's right edge, 30 above the bottom.
int screenRight() {
  // The right edge comes from the available area, so the popup stays clear of side panels.
  const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
  return a.x() + a.width();
}
int screenBottom() {
  // The bottom comes from the full screen geometry, minus 30.
  const QRect g = QGuiApplication::primaryScreen()->geometry();
  return g.y() + g.height() - 30;
}

QLabel* label(NotificationCenter& center, const char* utf8Name) {
  QWidget* popup = center.PopupWindow();
  // Returns null before the first popup exists; the labels are found by their object names.
  return popup ? popup->findChild<QLabel*>(QString::fromUtf8(utf8Name)) : nullptr;
}

// Two lines of 20 and 40 bytes: measures 252 x 24, so the popup is 272 x 74.
std::string twoLines() { return std::string(20, 'a') + "\r\n" + std::string(40, 'b'); }

}  // namespace

class InfoPopupTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> main_;
  std::unique_ptr<NotificationCenter> center_;

 private Q_SLOTS:
  void init() {
    main_ = std::make_unique<QWidget>();
    main_->resize(400, 300);
    main_->show();
    center_ = std::make_unique<NotificationCenter>(main_.get());
    // Always 1, so no update notice follows the popups here; the notice tests draw 20 on the first
    // draw.
    center_->SetUpdateNoticeDraw([] { return 1; });
    // Any link opened by a test that does not set its own opener fails it.
    center_->SetLinkOpener([](const std::string&) { QFAIL("no link expected"); });
  }
  void cleanup() {
    // The center goes first, while the main window it was created for still exists.
    center_.reset();
    main_.reset();
  }

  void measure_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const auto bytes = [](const std::string& s) { return QByteArray::fromStdString(s); };
    // The rows fit 6 px a byte plus 12 for the width and 12 px a line: 40 bytes give 40 x 6 + 12 =
    // 252, two lines give 24.
    QTest::newRow("two lines of 20 and 40 bytes") << bytes(twoLines()) << 512 << 252 << 24;
    QTest::newRow("empty text is one line") << QByteArray() << 512 << 12 << 12;
    QTest::newRow("line as wide as the limit stays") << QByteArray(40, 'x') << 252 << 252 << 12;
    // At 251 a line holds (251 - 12) / 6 = 39 bytes, so 40 bytes make two lines.
    QTest::newRow("line one pixel wider wraps") << QByteArray(40, 'x') << 251 << 251 << 24;
    QTest::newRow("line of 100 bytes at 400") << QByteArray(100, 'x') << 400 << 400 << 24;
    // (400 - 12) / 6 = 64 bytes a line, so 200 bytes need 4 lines, 48 px.
    QTest::newRow("line of 200 bytes at 400") << QByteArray(200, 'x') << 400 << 400 << 48;
    QTest::newRow("wrapped line caps a short one")
        << bytes(std::string(100, 'x') + "\r\nab") << 400 << 400 << 36;
    // Three characters are 6 GBK bytes: 6 x 6 + 12 = 48.
    QTest::newRow("GBK counts bytes") << bytes(G("中文字")) << 512 << 48 << 12;
    QTest::newRow("empty lines count") << QByteArray("\r\n\r\n") << 512 << 12 << 36;
    // Only CRLF ends a line: "ab\ncd" counts as 5 bytes on one line, 5 x 6 + 12 = 42.
    QTest::newRow("a lone LF does not split") << QByteArray("ab\ncd") << 512 << 42 << 12;
    // A limit of 0 never wraps: 100 x 6 + 12 = 612.
    QTest::newRow("no limit, no wrap") << QByteArray(100, 'x') << 0 << 612 << 12;
  }
  void measure() {
    QFETCH(QByteArray, text);
    QFETCH(int, limit);
    const auto size = MeasurePopupText(text.toStdString(), limit);
    QTEST(size.width, "width");
    QTEST(size.height, "height");
  }

  // Each request uses the next type and starts from that type's own rectangle at once.
  void animationTypesInTurn() {
    const int r = screenRight();
    const int b = screenBottom();
    // The measured 252 x 24 plus 20 in width and 50 in height.
    const int w = 272, h = 74;
    // One start rectangle for each of the seven types; the eighth request wraps back to type 1
    // through i % 7 + 1.
    const QRect start[] = {
        {r, b, 1, 1},          {r - w, b, w, 1},           {r, b - h, 1, h},
        {r - w / 2, b - h / 2, 1, 1}, {r - w, b - h / 2, w, 1}, {r - w / 2, b - h, 1, h},
        {r - w, b - h, w, h},
    };
    for (int i = 0; i < 8; ++i) {
      center_->InfoPopup("t", twoLines(), "", {});
      QCOMPARE(center_->Popups().back().animation, i % 7 + 1);
      QCOMPARE(center_->PopupWindow()->geometry(), start[i % 7]);
      QCOMPARE(center_->CurrentPopupPhase(), PopupPhase::Showing);
      // The fade starts transparent; the slide after it is opaque again.
      QCOMPARE(center_->PopupWindow()->windowOpacity(), i == 6 ? 0.0 : 1.0);
    }
    // One popup sound per request, including requests that cut the previous popup short.
    QCOMPARE(center_->PopupSoundsPlayed(), 8);
  }

  void sizePlaceAndLayout() {
    const std::string title = G("标题");
    center_->InfoPopup(title, twoLines(), "", {});
    const auto record = center_->Popups().back();
    QCOMPARE(record.width, 272);
    QCOMPARE(record.height, 74);
    // (4 + 62) bytes x 125 ms.
    QCOMPARE(record.autoHideMs, 66 * 125);
    QCOMPARE(record.title, title);

    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QWidget* popup = center_->PopupWindow();
    // Once shown, the popup's right and bottom edges stand on screenRight() and screenBottom().
    QCOMPARE(popup->geometry(), QRect(screenRight() - 272, screenBottom() - 74, 272, 74));
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->parentWidget(), main_.get());
    // The title takes the width minus the 24 px close label; the pad below the 30 px title row is
    // 44 high.
    QCOMPARE(label(*center_, "标签标题")->geometry(), QRect(0, 0, 248, 30));
    QCOMPARE(label(*center_, "标签关闭")->geometry(), QRect(248, 0, 24, 30));
    QCOMPARE(label(*center_, "标签关闭")->text(), QStringLiteral("√"));
    QCOMPARE(label(*center_, "标签垫底")->geometry(), QRect(0, 30, 272, 44));
    // The text sits 10 px in and 10 px under the title row, at its measured size.
    QCOMPARE(label(*center_, "标签文本")->geometry(), QRect(10, 40, 252, 24));
    QCOMPARE(label(*center_, "标签标题")->text(), QStringLiteral("标题"));
    QVERIFY(label(*center_, "标签文本")->text().contains(QString(40, QLatin1Char('b'))));
  }

  void longLineIsCappedAtHalfTheScreen() {
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    // At 6 px a byte, half the screen's width in bytes is far wider than the limit, so the line
    // wraps.
    const std::string text(half, 'x');  // 6 pixels a byte: several lines
    center_->InfoPopup("t", text, "", {});
    const auto expected = MeasurePopupText(text, half);
    QCOMPARE(expected.width, half);
    QVERIFY(expected.height > 12);
    // Capped at half the screen: the measure's limit plus the popup's 20 and 50 px margins.
    QCOMPARE(center_->Popups().back().width, half + 20);
    QCOMPARE(center_->Popups().back().height, expected.height + 50);
  }

  void autoHideTimeCountsGbkBytes() {
    // Title and text of 40 bytes together (four characters of two bytes each + 32).
    center_->InfoPopup(G("提示"), G("文本") + std::string(32, 'x'), "", {});
    // 40 x 125 ms = 5000: two-byte characters count as two.
    QCOMPARE(center_->Popups().back().autoHideMs, 5000);
  }

  void shortPopupShowsWaitsAndHides() {
    // (2 + 2) x 125 = 500 ms.
    center_->InfoPopup("ab", "cd", "", {});  // 500 ms shown
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QCOMPARE(center_->Popups().back().autoHideMs, 500);
    // Three seconds cover the slide in, the 500 ms wait and the slide out.
    QTRY_COMPARE_WITH_TIMEOUT(center_->CurrentPopupPhase(), PopupPhase::Hidden, 3000);
    QVERIFY(!center_->PopupWindow()->isVisible());
  }

  void newerRequestWins() {
    // (1 + 1) x 125 = 250 ms.
    center_->InfoPopup("a", "b", "", {});  // would hide itself after 250 ms
    QTest::qWait(30);
    QCOMPARE(center_->CurrentPopupPhase(), PopupPhase::Showing);
    // Narrower than 272 only because this popup is still mid-slide.
    QVERIFY(center_->PopupWindow()->width() < 272);

    center_->InfoPopup("t", twoLines(), "", {});
    // The first slide is stopped at once: the window stands at type 2's start.
    QCOMPARE(center_->Popups().back().animation, 2);
    // Type 2 starts 272 wide and 1 high on the bottom edge.
    QCOMPARE(center_->PopupWindow()->geometry(), QRect(screenRight() - 272, screenBottom(), 272, 1));
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QCOMPARE(center_->PopupWindow()->geometry(),
             QRect(screenRight() - 272, screenBottom() - 74, 272, 74));
    // Well past the first popup's wait: the second one is still shown.
    QTest::qWait(600);
    QCOMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QVERIFY(label(*center_, "标签文本")->text().contains(QString(40, QLatin1Char('b'))));
  }

  void newerRequestCutsTheWaitShort() {
    center_->InfoPopup("ab", "cd", "", {});  // would hide itself after 500 ms
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    center_->InfoPopup("t", twoLines(), "", {});
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    // 700 ms passes the first popup's 500 ms wait, which the newer popup must have cancelled.
    QTest::qWait(700);
    QCOMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QCOMPARE(center_->PopupWindow()->height(), 74);
  }

  void plainPopupIgnoresClicks() {
    center_->InfoPopup("t", twoLines(), "", {});
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QLabel* text = label(*center_, "标签文本");
    // No cursor is set on the text when there is no link.
    QVERIFY(!text->testAttribute(Qt::WA_SetCursor));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(text, &enter);
    // Hovering a plain popup leaves the text blue.
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    // The click neither hides the popup nor plays the click sound.
    QCOMPARE(center_->ClickSoundsPlayed(), 0);
  }

  void linkPopupClick() {
    std::vector<std::string> opened;
    int calls = 0;
    center_->SetLinkOpener([&](const std::string& link) { opened.push_back(link); });
    // A link and a callback: a click must run both.
    center_->InfoPopup("t", twoLines(), "https://example.test/a", [&] { ++calls; });
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QLabel* text = label(*center_, "标签文本");
    QCOMPARE(text->cursor().shape(), Qt::PointingHandCursor);

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(text, &enter);
    // Hovering a link popup turns the text red.
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCoreApplication::sendEvent(label(*center_, "标签垫底"), &enter);
    // Entering the pad below returns the text to blue.
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    QTest::mouseClick(text, Qt::LeftButton);
    // The callback and the opener have already run when the click returns.
    QCOMPARE(calls, 1);
    QCOMPARE(opened, std::vector<std::string>{"https://example.test/a"});
    QCOMPARE(center_->ClickSoundsPlayed(), 1);
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Hidden);
  }

  // A callback that shows a popup of its own keeps it: the clicked one's close does not
  // take the new one away.
  void callbackPopupSurvivesTheClick() {
    center_->InfoPopup("t", twoLines(), "", [&] { center_->InfoPopup("x", twoLines(), "", {}); });
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QTest::mouseClick(label(*center_, "标签文本"), Qt::LeftButton);
    // The callback's popup is already recorded when the click returns.
    QCOMPARE(center_->Popups().size(), std::size_t{2});
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QTest::qWait(300);
    QCOMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    // The title shows the callback's popup, not the clicked one.
    QCOMPARE(label(*center_, "标签标题")->text(), QStringLiteral("x"));
  }

  void closeLabelAndCloseRequestHide() {
    center_->InfoPopup("t", twoLines(), "", {});
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    QTest::mouseClick(label(*center_, "标签关闭"), Qt::LeftButton);
    // A click on the close label starts hiding at once, without waiting for the timer.
    QCOMPARE(center_->CurrentPopupPhase(), PopupPhase::Hiding);
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Hidden);

    center_->InfoPopup("t", twoLines(), "", {});
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Shown);
    // QPointer becomes null if the window is deleted, which is how the closing check below would
    // see it.
    QPointer<QWidget> popup = center_->PopupWindow();
    popup->close();  // refused: the window is only hidden
    QTRY_COMPARE(center_->CurrentPopupPhase(), PopupPhase::Hidden);
    QVERIFY(popup);
  }

  void updateNoticeAfterTheDrawnTwenty() {
    int draws = 0;
    // Only the first draw gives 20, so exactly one notice follows.
    center_->SetUpdateNoticeDraw([&] { return ++draws == 1 ? 20 : 1; });
    center_->SetReleasePage("https://example.test/releases");
    center_->InfoPopup("a", "b", "", {});
    // The notice comes after the first popup has run its whole course, so up to 3 s is allowed.
    QTRY_COMPARE_WITH_TIMEOUT(center_->Popups().size(), std::size_t{2}, 3000);
    const auto notice = center_->Popups().back();
    QCOMPARE(notice.title, G("更新提示"));
    QVERIFY(notice.text.find(G("点击进入查看更新")) != std::string::npos);
    QCOMPARE(notice.link, std::string("https://example.test/releases"));
    // The notice takes the next animation type, 2, after the first popup's 1.
    QCOMPARE(notice.animation, 2);
  }

  // A popup cut short by a newer request brings no notice of its own.
  void noUpdateNoticeWhenSuperseded() {
    int draws = 0;
    center_->SetUpdateNoticeDraw([&] { return ++draws == 1 ? 20 : 1; });
    center_->InfoPopup("a", "b", "", {});
    // Cuts the first popup short before it has finished showing.
    center_->InfoPopup("c", "d", "", {});
    QTRY_COMPARE_WITH_TIMEOUT(center_->CurrentPopupPhase(), PopupPhase::Hidden, 3000);
    QTest::qWait(100);
    // Only the two requested popups: the 20 drawn for the cut popup produced no notice.
    QCOMPARE(center_->Popups().size(), std::size_t{2});
  }
};

QTEST_MAIN(InfoPopupTest)
#include "info_popup_test.moc"
