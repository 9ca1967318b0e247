#include "platform/file_types.h"

#include "platform/text_codec.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QString>

#include <mutex>
#include <unordered_map>

namespace corvanel::platform {

std::string FileTypeDescription(std::string_view extension) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string> cache;
  std::string key(extension);
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  std::string description;
  if (auto utf8 = GbkToUtf8(extension)) {
    static const bool localeSet = [] {
      // MIME comments are chosen by the default locale; the program speaks Chinese.
      QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
      return true;
    }();
    (void)localeSet;
    static QMimeDatabase database;
    const QString fileName = QStringLiteral("x.") + QString::fromUtf8(utf8->data(),
                                                                       static_cast<qsizetype>(utf8->size()));
    const auto types = database.mimeTypesForFileName(fileName);
    if (!types.isEmpty()) {
      const QByteArray comment = types.front().comment().toUtf8();
      if (auto gbk = Utf8ToGbk(std::string_view(comment.constData(),
                                                static_cast<std::size_t>(comment.size()))))
        description = *gbk;
    }
  }
  std::lock_guard lock(mutex);
  cache.emplace(std::move(key), description);
  return description;
}

}  // namespace corvanel::platform
