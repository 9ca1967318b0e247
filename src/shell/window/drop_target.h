// Windows that accept files and folders dropped from a file manager. A registered
// window's handler is called once per dropped path with the path's folder (GBK, ending
// with "/"), its name, its length in bytes and the number of paths in the drop.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace corvanel::shell {

using DropHandler =
    std::function<void(const std::string& folder, const std::string& name, int length, int count)>;

// Registers `widget`; a second registration of the same widget does nothing and returns
// false. Dropped paths that cannot be held as GBK are not handed over: `onUnconvertible`
// gets them (native form) and the count covers only the others.
bool RegisterDropTarget(QWidget* widget, DropHandler handler,
                        std::function<void(const QStringList&)> onUnconvertible = {});

// Hands a drop of native paths to the widget's handler, as a drop event does. False when
// the widget is not registered.
bool DeliverDrop(QWidget* widget, const QStringList& nativePaths);

}  // namespace corvanel::shell
