// Fetching a page over HTTP for the update check, and reading the published version from
// it. Pages and versions are GBK bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <string>

namespace corvanel::shell {

struct HttpRequest {
  QString address;
  QByteArray method;        // empty: GET
  QByteArray body;
  QByteArray extraHeaders;  // "Name: value\r\n" lines
  int timeoutSeconds = 0;   // 0: 90
  QString proxy;            // host:port, empty for none
  QString user, password;
};

// The largest body kept; the transfer stops there and the body read so far is used.
inline constexpr qint64 kHttpBodyLimit = 4 * 1024 * 1024;

// Fetches on this thread, processing events while it waits; returns the body, empty on any
// failure or time-out. `headers` (optional) receives the raw response header lines.
// Cookies are neither sent nor kept.
QByteArray HttpFetch(const HttpRequest& request, QByteArray* headers = nullptr);

// The version written after "最新版本：" up to four bytes before the line end; empty when
// the label or the line end is missing.
std::string PublishedVersion(const std::string& gbkPage);

// Four parts split at ".", missing ones empty.
std::array<std::string, 4> VersionParts(const std::string& version);

// Whether `published` is newer than `current`: the first pair of parts that differs,
// compared as byte texts, decides.
bool IsNewerVersion(const std::string& current, const std::string& published);

}  // namespace corvanel::shell
