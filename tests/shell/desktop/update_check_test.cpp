// The update check against a page server on 127.0.0.1 started by the test: the version
// read from the page and compared, the popup and balloons, the request that is sent, and a
// server that never answers, refuses, or sends a huge page.
#include "shell/window_fixture.h"

#include "platform/settings_file.h"
#include "platform/text_codec.h"
#include "shell/desktop/update_check.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace corvanel;
using namespace corvanel::test;
using platform::Gbk;

namespace {

// Serves every request with the same behaviour and keeps each request's head.
class PageServer final : public QObject {
 public:
  // Page answers with body_ and then closes; Silent records the head and never replies; Huge
  // streams an endless body.
  enum class Mode { Page, Silent, Huge };

  explicit PageServer(Mode mode, QByteArray body = {}) : mode_(mode), body_(std::move(body)) {
    // No port is given, so the system picks a free one on the loopback interface; port() reports
    // it to the window's settings.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        // Parenting to the server object deletes every accepted socket with it at the end of the
        // test.
        s->setParent(this);
        // A head may arrive split over several readyRead signals, so reading goes through the
        // per-socket buffer.
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  QList<QByteArray> requests;
  qint64 hugeBytesSent = 0;

 private:
  void onRead(QTcpSocket* s) {
    // operator[] makes an empty buffer on a socket's first read.
    QByteArray& pending = buffers_[s];
    pending += s->readAll();
    // Waits for the blank line that ends the head; until then the bytes stay buffered.
    const int end = pending.indexOf("\r\n\r\n");
    if (end < 0) return;
    // Keeps the head up to its last line's CRLF. For "GET / HTTP/1.1\r\nHost: h\r\n\r\n" end is
    // 23, and left(25) keeps "GET / HTTP/1.1\r\nHost: h\r\n".
    requests << pending.left(end + 2);
    // Cleared so a further request on the same socket is recorded on its own.
    pending.clear();
    if (mode_ == Mode::Silent) return;
    if (mode_ == Mode::Page) {
      // Set-Cookie lets the header test show that a second check sends no cookie back;
      // Content-Length matches the body exactly.
      s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\nSet-Cookie: visit=1\r\nContent-Length: " +
               QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
      s->disconnectFromHost();
      return;
    }
    // Huge: an endless page, written as fast as the client takes it.
    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
    // Refills in 64 KiB chunks while less than 256 KiB waits to be sent, so the data goes out only
    // as fast as the client reads it. It stops when the client disconnects or after 4 GiB (1 <<
    // 32), and hugeBytesSent shows how much the client took.
    auto more = [this, s] {
      static const QByteArray chunk(64 * 1024, 'x');
      while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 256 * 1024 &&
             hugeBytesSent < qint64{1} << 32) {
        s->write(chunk);
        hugeBytesSent += chunk.size();
      }
    };
    // Each time data leaves, more is queued; the first call below primes the stream.
    QObject::connect(s, &QTcpSocket::bytesWritten, this, more);
    more();
  }

  QTcpServer server_;
  Mode mode_;
  QByteArray body_;
  std::map<QTcpSocket*, QByteArray> buffers_;
};

// A GBK page whose version sits between the label 最新版本： and "</p>\r\n"; the failure row without a
// line end shows that the CRLF after the label matters.
QByteArray versionPage(const std::string& version) {
  return QByteArray::fromStdString(Gbk("<html><body><p>Corvanel 发布页</p>\r\n<p>最新版本：") + version +
                                   "</p>\r\n<p>" + Gbk("下载") + "</p></body></html>\r\n");
}

// The running version that every result text names; the data rows compare against 1.5.5.1209.
const std::string kCurrentIs = "您的当前运行版本为：1.5.5.1209";

}  // namespace

class UpdateCheckTest : public QObject {
  Q_OBJECT

  TempDir dir_;
  // Gives each window its own settings file, so the release address of one test never reaches
  // another.
  int round_ = 0;

  // A window whose settings name the release page (none when `port` is 0), after its
  // first activation's silent check. `silentToo`: the address is there already for that
  // check, else it is written once the check is done (and so found by later checks only).
  std::unique_ptr<shell::MainWindow> openWindow(quint16 port, bool silentToo = false) {
    // A new file per window, so a window that has no port finds no release address at all.
    const std::string ini = dir_.path() + "/Corvanel" + std::to_string(++round_) + ".ini";
    auto nameRelease = [&] {
      if (!port) return;
      platform::SettingsFile settings(ini);
      settings.WriteString(Gbk("检查更新"), Gbk("发布页"), "http://127.0.0.1:" + std::to_string(port) + "/release/page.html");
      settings.WriteString(Gbk("检查更新"), Gbk("下载页"), "http://127.0.0.1/download");
    };
    if (silentToo) nameRelease();
    auto w = OpenWindow(ini);
    w->activateWindow();
    // A null return makes the caller's QVERIFY(w) fail instead of the test hanging.
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    // Waits up to 300 x 100 ms = 30 s for the check that the first activation starts.
    for (int i = 0; i < 300 && !w->UpdateCheckDone(); ++i) QTest::qWait(100);
    if (!w->UpdateCheckDone()) return nullptr;
    // Written only after the first check, so that silent check found no address and later manual
    // checks do find it.
    if (!silentToo) nameRelease();
    return w;
  }

  static std::vector<shell::NotificationCenter::BalloonRecord> balloonsAfter(shell::MainWindow& w, std::size_t n) {
    auto all = w.center().Balloons();
    // The min keeps a count past the end from running off the vector; it then gives an empty list.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
  }

 private Q_SLOTS:
  void versionOnThePageDecides_data() {
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("popupText");  // empty: no popup, the balloon "未发现新版本"
    QTest::newRow("newer") << "1.5.6.0101" << "1.5.6.0101";
    // Equal versions are not newer: the balloon says nothing was found.
    QTest::newRow("same") << "1.5.5.1209" << "";
    // The minor part 4 < 5 decides, even though the later parts 9 and 2000 are larger than 5 and
    // 1209.
    QTest::newRow("older minor decides") << "1.4.9.2000" << "";
    // 1.6 beats 1.5; the popup shows the two missing parts as empty, hence "1.6..".
    QTest::newRow("two parts, newer") << "1.6" << "1.6..";
    // Compared as text, "10" sorts before "5", so 1.10 counts as older than 1.5.5.1209.
    QTest::newRow("parts compare as text") << "1.10" << "";
  }
  void versionOnThePageDecides() {
    QFETCH(QString, published);
    QFETCH(QString, popupText);
    PageServer server(PageServer::Mode::Page, versionPage(published.toStdString()));
    auto w = openWindow(server.port());
    QVERIFY(w);
    const std::size_t before = w->center().Balloons().size();
    w->Action(QStringLiteral("&6、检查更新"))->trigger();
    // Checked right after the trigger with no waiting, so the manual check runs to its end inside
    // trigger().
    QCOMPARE(server.requests.size(), 1);
    const auto popups = w->center().Popups();
    const auto balloons = balloonsAfter(*w, before);
    // The first new balloon always says the check is running, whatever the result.
    QVERIFY(!balloons.empty());
    QCOMPARE(U(balloons[0].title), std::string("检查更新"));
    QCOMPARE(U(balloons[0].text), std::string("正在检测 Corvanel 是否有最新发布版..."));
    if (popupText.isEmpty()) {
      QVERIFY(popups.empty());
      QCOMPARE(balloons.size(), std::size_t{2});
      QCOMPARE(U(balloons[1].title), std::string("未发现新版本"));
      QCOMPARE(U(balloons[1].text), kCurrentIs + "  未检测到新版本！");
    } else {
      QCOMPARE(popups.size(), std::size_t{1});
      QCOMPARE(U(popups[0].title), std::string("已有新版本"));
      QCOMPARE(U(popups[0].text),
               kCurrentIs + "  检测到已发布新版本，最新版本为：" + popupText.toStdString() + "\r\n点击下载更新 >>>");
      // The popup links to the download page from the settings, not to the release page that was
      // read.
      QCOMPARE(popups[0].link, std::string("http://127.0.0.1/download"));
      QCOMPARE(balloons.size(), std::size_t{1});
    }
  }

  void theRequestCarriesTheHeadersAndNoCookie() {
    PageServer server(PageServer::Mode::Page, versionPage("1.5.5.1209"));
    auto w = openWindow(server.port());
    QVERIFY(w);
    // Two checks in a row, each on a new connection, since the server closes after every answer.
    for (int i = 0; i < 2; ++i) w->Action(QStringLiteral("&6、检查更新"))->trigger();
    QCOMPARE(server.requests.size(), 2);
    // The second request is like the first: the cookie set by the page was not kept.
    QCOMPARE(server.requests[1], server.requests[0]);
    QList<QByteArray> lines = server.requests[0].split('\n');
    // trimmed() removes the CR left after splitting at LF; removing empty entries drops the one
    // after the final CRLF.
    for (QByteArray& l : lines) l = l.trimmed();
    lines.removeAll(QByteArray());
    const QByteArray first = lines.takeFirst();
    QCOMPARE(first, QByteArray("GET /release/page.html HTTP/1.1"));
    // Which compressions Qt offers depends on how Qt was built.
    lines.removeIf([](const QByteArray& l) { return l.startsWith("Accept-Encoding: "); });
    // Sorted so the comparison does not depend on the order in which the headers are sent.
    std::sort(lines.begin(), lines.end());
    const QByteArray port = QByteArray::number(server.port());
    QCOMPARE(lines,
             (QList<QByteArray>{
                 "Accept-Language: zh-cn",
                 "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
                 "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*",
                 "Cache-Control: no-cache",  // a fresh download, never a cached copy
                 "Connection: Keep-Alive",
                 "Host: 127.0.0.1:" + port,
                 "Pragma: no-cache",
                 "Referer: http://127.0.0.1:" + port + "/release/page.html",
                 "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)",
             }));
  }

  void theFirstActivationChecksSilentlyOnce() {
    PageServer server(PageServer::Mode::Page, versionPage("1.5.6.0101"));
    // The address is present for the first activation's check, so that silent check already reads
    // the newer page.
    auto w = openWindow(server.port(), true);
    QVERIFY(w);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(w->center().Popups().size(), std::size_t{1});
    QCOMPARE(U(w->center().Popups()[0].title), std::string("已有新版本"));
    // Only the ready balloon: the silent check shows its popup but no "checking" balloon.
    QCOMPARE(BalloonTitles(*w), std::vector<std::string>{"已经就绪"});
    // Later activations check no more.
    auto other = openWindow(0);
    QVERIFY(other);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(server.requests.size(), 1);
  }

  void silentFailuresSayNothing() {
    // A page without the version label is a failure, which the silent check keeps quiet about.
    PageServer server(PageServer::Mode::Page, QByteArray("<html>no label here</html>\r\n"));
    auto w = openWindow(server.port(), true);
    QVERIFY(w);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(BalloonTitles(*w), std::vector<std::string>{"已经就绪"});
    QVERIFY(w->center().Popups().empty());
    // No address: nothing is fetched, nothing said.
    auto none = openWindow(0, true);
    QVERIFY(none);
    QCOMPARE(BalloonTitles(*none), std::vector<std::string>{"已经就绪"});
  }

  void failuresShowTheErrorBalloon_data() {
    QTest::addColumn<int>("kind");
    // Row kinds: 0 no address, 1 a server that never replies, 2 a closed port, 3 an endless body,
    // 4 the label with no line end after it.
    QTest::newRow("no address") << 0;
    QTest::newRow("never answers") << 1;
    QTest::newRow("refused") << 2;
    QTest::newRow("huge page") << 3;
    QTest::newRow("label without line end") << 4;
  }
  void failuresShowTheErrorBalloon() {
    QFETCH(int, kind);
    std::unique_ptr<PageServer> server;
    quint16 port = 0;
    if (kind == 1) server = std::make_unique<PageServer>(PageServer::Mode::Silent);
    if (kind == 3) server = std::make_unique<PageServer>(PageServer::Mode::Huge);
    if (kind == 4)
      server = std::make_unique<PageServer>(PageServer::Mode::Page,
                                            QByteArray::fromStdString(Gbk("最新版本：1.9.9.9999</p>")));
    if (server) port = server->port();
    // The listener is destroyed at the closing brace, so the port it held is free and a connection
    // to it is refused.
    if (kind == 2) {
      QTcpServer closed;
      QVERIFY(closed.listen(QHostAddress::LocalHost));
      port = closed.serverPort();
    }
    auto w = openWindow(port);
    QVERIFY(w);
    // The silent row must take at least 1900 ms, which ties this 2 to about two seconds.
    w->SetUpdateTimeout(2);
    const std::size_t before = w->center().Balloons().size();
    QElapsedTimer clock;
    clock.start();
    w->Action(QStringLiteral("&6、检查更新"))->trigger();
    // Every failure must end within 30 s, so none of them waits forever.
    QVERIFY(clock.elapsed() < 30000);
    if (kind == 1) QVERIFY(clock.elapsed() >= 1900);
    if (kind == 3) {
      // The client read at least its body limit and then stopped, well before 64 MiB (64 << 20)
      // had been sent.
      QVERIFY(server->hugeBytesSent >= shell::kHttpBodyLimit);
      QVERIFY(server->hugeBytesSent < qint64{64} << 20);
    }
    const auto balloons = balloonsAfter(*w, before);
    // The "checking" balloon followed by the error balloon, and nothing else.
    QCOMPARE(balloons.size(), std::size_t{2});
    QCOMPARE(U(balloons[1].title), std::string("检查更新"));
    QCOMPARE(U(balloons[1].text), std::string("检测最新版失败！请检查网络是否通畅以及有否被防火墙所阻止。"));
    QCOMPARE(balloons[1].icon, static_cast<int>(BalloonIcon::Error));
    QVERIFY(w->center().Popups().empty());
    // A failed check still counts as done.
    QVERIFY(w->UpdateCheckDone());
  }
};

QTEST_MAIN(UpdateCheckTest)
#include "update_check_test.moc"
