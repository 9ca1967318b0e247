/*
 * Creates fresh settings and files folders for each test function, removes them afterwards, and
 * opens a window that has read the files folder through its tree.
 */
#include "window_fixture.h"

namespace corvanel::test {

std::unique_ptr<shell::MainWindow> WindowTest::openOnFiles() const {
  auto w = OpenWindow(settingsPath());
  // If the read does not finish within RunAndWait's default 20000 ms, this returns null, so
  // callers must check the pointer.
  if (!RunAndWait(*w, [&] {
        w->SetTreeFolder(QString::fromStdString(files_->path()));
        w->ReadTreeFolderCommand();
      }))
    return nullptr;
  return w;
}

void WindowTest::init() {
  home_ = std::make_unique<TempDir>();
  files_ = std::make_unique<TempDir>();
}

void WindowTest::cleanup() {
  files_.reset();
  home_.reset();
}

}  // namespace corvanel::test
