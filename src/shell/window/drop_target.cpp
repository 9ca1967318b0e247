/*
 * Attaches an event filter to a widget as its child. The filter accepts drags that carry
 * local-file URLs and turns a drop into one handler call per path. The filter is found again by
 * its object name; this is how a second registration is refused and how DeliverDrop reaches the
 * same Deliver path that a real drop uses. Deliver converts each path to GBK and splits it at its
 * last slash. It reports the paths that fail either step first, then calls the handler for the
 * rest.
 */
#include "shell/window/drop_target.h"

#include "platform/file_system.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <vector>

namespace corvanel::shell {
namespace {

class DropFilter final : public QObject {
 public:
  DropFilter(QWidget* widget, DropHandler handler, std::function<void(const QStringList&)> onBad)
      : QObject(widget), handler_(std::move(handler)), onBad_(std::move(onBad)) {
    setObjectName(QStringLiteral("dropTarget"));
  }

  void Deliver(const QStringList& nativePaths) {
    struct Split {
      std::string folder, name;
      int length;
    };
    std::vector<Split> paths;
    QStringList bad;
    for (const QString& native : nativePaths) {
      QString p = native;
      while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
      const QByteArray bytes = p.toUtf8();
      auto gbk = platform::PathFromNative(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      if (!gbk) {
        bad << native;
        continue;
      }
      const auto slash = gbk->rfind('/');
      // A converted path with no slash cannot be split and counts as bad.
      if (slash == std::string::npos) {
        bad << native;
        continue;
      }
      paths.push_back({gbk->substr(0, slash + 1), gbk->substr(slash + 1), static_cast<int>(gbk->size())});
    }
    if (!bad.isEmpty() && onBad_) onBad_(bad);
    // The count covers only the converted paths: three dropped with one bad gives each handler
    // call a count of 2.
    const int count = static_cast<int>(paths.size());
    for (const auto& p : paths) handler_(p.folder, p.name, p.length, count);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      // Accepting both enter and move as a copy keeps the cursor showing a drop is allowed;
      // returning true hides these events from the widget.
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (hasLocalPaths(e->mimeData())) {
          e->setDropAction(Qt::CopyAction);
          e->accept();
          return true;
        }
        return false;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        QStringList paths;
        for (const QUrl& url : e->mimeData()->urls())
          if (url.isLocalFile()) paths << url.toLocalFile();
        // A drop with no local files goes on to the widget's own handling.
        if (paths.isEmpty()) return false;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        Deliver(paths);
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  static bool hasLocalPaths(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return false;
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile()) return true;
    return false;
  }

  DropHandler handler_;
  std::function<void(const QStringList&)> onBad_;
};

DropFilter* filterOf(QWidget* widget) {
  // The filter class carries no meta-object of its own, so it is found by name.
  return widget ? static_cast<DropFilter*>(widget->findChild<QObject*>(QStringLiteral("dropTarget"),
                                                                       Qt::FindDirectChildrenOnly))
                : nullptr;
}

}  // namespace

bool RegisterDropTarget(QWidget* widget, DropHandler handler,
                        std::function<void(const QStringList&)> onUnconvertible) {
  // A null widget or one that already has a filter is refused.
  if (!widget || filterOf(widget)) return false;
  auto* filter = new DropFilter(widget, std::move(handler), std::move(onUnconvertible));
  widget->setAcceptDrops(true);
  widget->installEventFilter(filter);
  return true;
}

bool DeliverDrop(QWidget* widget, const QStringList& nativePaths) {
  DropFilter* filter = filterOf(widget);
  if (!filter) return false;
  filter->Deliver(nativePaths);
  return true;
}

}  // namespace corvanel::shell
