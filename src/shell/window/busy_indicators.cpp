/*
 * Forwards busy-state requests to the widgets and callbacks handed over in Attach. Attach must
 * come before any other call, because each method dereferences the stored pointers and callbacks.
 */
#include "shell/window/busy_indicators.h"

#include "shell/widgets.h"

#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace corvanel::shell {

void BusyIndicators::Attach(Parts parts) { parts_ = std::move(parts); }

BusyPictureBox* BusyIndicators::box(BusyPicture picture) const {
  return picture == BusyPicture::Rename ? parts_.rename : parts_.refresh;
}

void BusyIndicators::ShowProgress(int maximum) {
  // A maximum of zero or less becomes 1, so the bar never gets Qt's 0..0 range, which makes it an
  // endless busy bar.
  parts_.progress->setRange(0, std::max(1, maximum));
  parts_.progress->setValue(0);
  // The flag is set before the layout callback runs, so ProgressShown already reads true during
  // that layout.
  progressShown_ = true;
  parts_.layout();
}

void BusyIndicators::SetProgressToMaximum() { parts_.progress->setValue(parts_.progress->maximum()); }

void BusyIndicators::HideProgress() {
  progressShown_ = false;
  parts_.progress->hide();
}

void BusyIndicators::SetRefreshTimer(bool active) {
  if (active) {
    parts_.refreshTimer->start(100);
  } else {
    parts_.refreshTimer->stop();
    // One last tick runs after stopping, so changes made since the previous 100 ms tick still
    // reach the window.
    parts_.refreshTick();
  }
}

void BusyIndicators::SetBusyPicture(BusyPicture picture, bool visible) {
  BusyPictureBox* b = box(picture);
  if (visible) {
    parts_.layout();
    b->show();
    b->raise();
  } else {
    b->hide();
  }
}

void BusyIndicators::ReleasePause(BusyPicture picture) {
  BusyPictureBox* b = box(picture);
  // The blocker keeps the uncheck from sending the button's signals to their handlers.
  QSignalBlocker block(b->PauseButton());
  b->PauseButton()->setChecked(false);
  b->SetAnimating(true);
}

}  // namespace corvanel::shell
