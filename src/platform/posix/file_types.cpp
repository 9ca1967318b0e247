/*
 * Finds a description for a file name extension in Qt's MIME database, converting the GBK
 * extension to UTF-8 and the description back to GBK. It returns an empty string when the
 * extension does not convert, no type matches, or the description has no GBK form.
 */
#include "platform/file_types.h"

#include "platform/text_codec.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QString>

namespace corvanel::platform {

std::string LookUpFileType(std::string_view extension) {
  std::string description;
  if (auto utf8 = GbkToUtf8(extension)) {
    // Runs once, on the first call, and changes the default QLocale for the whole process.
    static const bool localeSet = [] {
      // MIME comments are chosen by the default locale; the program speaks Chinese.
      QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
      return true;
    }();
    (void)localeSet;
    static QMimeDatabase database;
    // The database matches file name patterns, so the extension is put in a dummy name: "txt"
    // becomes "x.txt".
    const QString fileName = QStringLiteral("x.") + QString::fromUtf8(utf8->data(),
                                                                       static_cast<qsizetype>(utf8->size()));
    const auto types = database.mimeTypesForFileName(fileName);
    if (!types.isEmpty()) {
      // Only the first matching type's description is used.
      const QByteArray comment = types.front().comment().toUtf8();
      if (auto gbk = Utf8ToGbk(std::string_view(comment.constData(),
                                                static_cast<std::size_t>(comment.size()))))
        description = *gbk;
    }
  }
  return description;
}

}  // namespace corvanel::platform
