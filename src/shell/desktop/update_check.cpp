/*
 * Sends one HTTP request on the calling thread through a local network manager and a nested event
 * loop, and reads a version label out of a GBK page. HttpFetch builds the address with requestUrl
 * and applies the proxy, headers and basic authentication. It then waits until the reply finishes,
 * the body limit is reached or the time-out fires. PublishedVersion cuts the version text from the
 * page, and IsNewerVersion compares two such texts part by part through VersionParts.
 */
#include "shell/desktop/update_check.h"

#include "platform/text_codec.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace corvanel::shell {

namespace {

constexpr int kDefaultTimeoutSeconds = 90;
constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr const char* kAccept =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";

// Keeps no cookie and offers none.
class NoCookies final : public QNetworkCookieJar {
 public:
  using QNetworkCookieJar::QNetworkCookieJar;
  // Returning false reports that no cookie was stored.
  bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
  QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
};

bool hasHeader(const QByteArray& lines, const QByteArray& name) {
  for (const QByteArray& line : lines.split('\n')) {
    const int colon = line.indexOf(':');
    // Names match case-insensitively after trimming, so "accept: x" counts as an Accept header;
    // lines without a colon, or starting with one, are ignored.
    if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// Host, port and path as the address gives them: after "http://", or after the first eight
// characters of an address that merely begins with "http"; default port 80.
QUrl requestUrl(const QString& address) {
  QString rest = address;
  const int scheme = address.indexOf(QStringLiteral("http://"), 0, Qt::CaseInsensitive);
  if (scheme >= 0) rest = address.mid(scheme + 7);
  else if (address.startsWith(QStringLiteral("http"), Qt::CaseInsensitive)) rest = address.mid(8);
  const int slash = rest.indexOf(u'/');
  QString host = (slash < 0 ? rest : rest.left(slash)).toLower();
  const QString path = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
  int port = 80;
  const int colon = host.indexOf(u':');
  if (colon >= 0) {
    bool ok = false;
    port = host.mid(colon + 1).toInt(&ok);
    if (!ok) port = 80;
    host = host.left(colon);
  }
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(host);
  url.setPort(port);
  return url.resolved(QUrl(path));
}

}  // namespace

QByteArray HttpFetch(const HttpRequest& request, QByteArray* headers) {
  const QUrl url = requestUrl(request.address);
  if (!url.isValid() || url.host().isEmpty()) return {};
  QNetworkAccessManager manager;
  manager.setCookieJar(new NoCookies(&manager));
  QString proxy = request.proxy;
  // Spaces are dropped and the last colon splits the host from the port, so "proxy.local : 3128"
  // means proxy.local on 3128; with no colon the port is 80.
  proxy.remove(u' ');
  if (!proxy.isEmpty()) {
    const int colon = proxy.lastIndexOf(u':');
    manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, colon < 0 ? proxy : proxy.left(colon),
                                   colon < 0 ? 80 : static_cast<quint16>(proxy.mid(colon + 1).toUInt())));
  } else {
    manager.setProxy(QNetworkProxy::NoProxy);
  }

  QNetworkRequest req(url);
  req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Redirects are not followed: a 3xx answer's body and headers are returned as they are, since
  // its status code counts as a response below.
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  req.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
  QByteArray lines = request.extraHeaders;
  for (const QByteArray& line : lines.split('\n')) {
    const int colon = line.indexOf(':');
    // Trimming removes the "\r" of each "\r\n" line, and a later line with the same name replaces
    // the earlier one.
    if (colon > 0) req.setRawHeader(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
  }
  if (!hasHeader(lines, "Accept")) req.setRawHeader("Accept", kAccept);
  if (!hasHeader(lines, "Referer")) req.setRawHeader("Referer", request.address.toUtf8());
  if (!hasHeader(lines, "Accept-Language")) req.setRawHeader("Accept-Language", "zh-cn");
  if (!request.user.isEmpty()) {
    req.setRawHeader("Authorization",
                     "Basic " + (request.user + u':' + request.password).toUtf8().toBase64());
  }

  QByteArray method = request.method.toUpper();
  if (method.isEmpty()) method = "GET";
  QNetworkReply* reply = nullptr;
  if (method == "GET") {
    reply = manager.get(req);
  } else {
    if (!request.body.isEmpty() && !hasHeader(lines, "Content-Type"))
      req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    // Every method other than GET carries a Content-Length, zero for an empty body.
    req.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    reply = manager.sendCustomRequest(req, method, request.body);
  }

  QByteArray body;
  bool truncated = false;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    // Reads only up to the remaining allowance, so the body never exceeds kHttpBodyLimit; reaching
    // the limit ends the wait early.
    body += reply->read(kHttpBodyLimit - body.size());
    if (body.size() >= kHttpBodyLimit) {
      truncated = true;
      loop.quit();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start((request.timeoutSeconds > 0 ? request.timeoutSeconds : kDefaultTimeoutSeconds) * 1000);
  // A reply that has already finished needs no loop; otherwise the loop runs until the reply
  // finishes, the body is truncated or the timer quits it.
  if (!reply->isFinished()) loop.exec();

  QByteArray result;
  // An HTTP error status still yields its body, because any reply carrying a status code passes.
  // Only a time-out or a network failure without a status gives an empty result.
  if (!timedOut && (truncated || reply->error() == QNetworkReply::NoError ||
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())) {
    if (!truncated) body += reply->read(kHttpBodyLimit - body.size());
    result = body;
    if (headers) {
      headers->clear();
      for (const auto& pair : reply->rawHeaderPairs()) *headers += pair.first + ": " + pair.second + "\r\n";
    }
  }
  // Aborting stops any transfer still running after truncation before the reply is deleted.
  reply->abort();
  delete reply;
  return result;
}

std::string PublishedVersion(const std::string& gbkPage) {
  static const std::string label = platform::Gbk("最新版本：");
  const auto at = std::search(gbkPage.begin(), gbkPage.end(), label.begin(), label.end(),
                              [](char a, char b) {
                                return std::tolower(static_cast<unsigned char>(a)) ==
                                       std::tolower(static_cast<unsigned char>(b));
                              });
  if (at == gbkPage.end()) return {};
  const std::size_t p = static_cast<std::size_t>(at - gbkPage.begin());  // 0-based
  const std::size_t from = p + label.size();
  if (from > gbkPage.size()) return {};
  const std::size_t q = gbkPage.find("\r\n", from);
  if (q == std::string::npos || q < from + 4) return {};
  return gbkPage.substr(from, q - from - 4);
}

std::array<std::string, 4> VersionParts(const std::string& version) {
  std::array<std::string, 4> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t dot = version.find('.', start);
    // At most four parts are taken: "1.2.3.4.5" yields 1, 2, 3 and 4 and drops the rest, while
    // "1.2" leaves the last two empty.
    parts[i] = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

bool IsNewerVersion(const std::string& current, const std::string& published) {
  const auto mine = VersionParts(current);
  const auto theirs = VersionParts(published);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    // E.g. current "1.2" against published "1.2.0": the third parts "" and "0" differ, and "0" is
    // greater, so the published version is newer.
    if (mine[i] != theirs[i]) return theirs[i] > mine[i];
  }
  return false;
}

}  // namespace corvanel::shell
