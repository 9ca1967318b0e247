/*
 * Lays out an icon, a bold title, the text and a close button in a grid inside a tooltip-coloured
 * frame that is a child of the main window. ShowBalloon fills the frame, places it and starts the
 * hide timer. Clear hides it and empties its accessible name and description; it is reached from
 * the timer, the close button or any click on the frame. Resize events on the main window re-place
 * the balloon while it shows.
 */
#include "shell/notify/in_window_balloon.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace corvanel::shell {
namespace {

constexpr int kMargin = 6;
constexpr int kWidth = 250;
constexpr int kMaxHeight = 110;

}  // namespace

InWindowBalloon::InWindowBalloon(QWidget* mainWindow) : QFrame(mainWindow) {
  setObjectName(QStringLiteral("trayBalloonFrame"));
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Raised);
  setFocusPolicy(Qt::NoFocus);
  QPalette tip = palette();
  tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
  tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
  setPalette(tip);
  setAutoFillBackground(true);

  icon_ = new QLabel(this);
  title_ = new QLabel(this);
  text_ = new QLabel(this);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  title_->setWordWrap(true);
  text_->setWordWrap(true);
  // Plain text keeps a title or message that contains markup from being rendered as rich text.
  for (QLabel* label : {icon_, title_, text_}) label->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("balloonClose"));
  close_->setText(QStringLiteral("×"));
  close_->setToolTip(QStringLiteral("关闭"));
  close_->setAccessibleName(QStringLiteral("关闭提示"));
  close_->setAccessibleDescription(close_->objectName());
  close_->setAutoRaise(true);
  close_->setFocusPolicy(Qt::NoFocus);
  close_->setFixedSize(16, 16);
  connect(close_, &QToolButton::clicked, this, &InWindowBalloon::Clear);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 5, 4, 6);
  layout->setHorizontalSpacing(6);
  layout->setVerticalSpacing(2);
  layout->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(title_, 0, 1);
  layout->addWidget(close_, 0, 2, Qt::AlignTop | Qt::AlignRight);
  layout->addWidget(text_, 1, 1, 1, 2);
  layout->setColumnStretch(1, 1);

  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &InWindowBalloon::Clear);
  // Watching the main window lets eventFilter move the balloon when the window is resized.
  if (mainWindow) mainWindow->installEventFilter(this);
  hide();
}

void InWindowBalloon::ShowBalloon(const QString& title, const QString& text, int icon) {
  QStyle::StandardPixmap kind = QStyle::SP_MessageBoxInformation;
  if (icon == 2) kind = QStyle::SP_MessageBoxWarning;
  if (icon == 3) kind = QStyle::SP_MessageBoxCritical;
  // Any icon value other than 1 to 3 hides the icon column.
  if (icon >= 1 && icon <= 3) {
    icon_->setPixmap(style()->standardIcon(kind).pixmap(16, 16));
    icon_->show();
  } else {
    icon_->clear();
    icon_->hide();
  }
  title_->setText(title);
  title_->setVisible(!title.isEmpty());
  text_->setText(text);
  text_->setVisible(!text.isEmpty());
  // Screen readers read the balloon as its title and text while it is shown.
  setAccessibleName(title);
  setAccessibleDescription(text);
  place();
  show();
  raise();
  // Each new balloon restarts the full six seconds, even if one was already showing.
  hideTimer_.start(kShowMs);
}

void InWindowBalloon::Clear() {
  hideTimer_.stop();
  hide();
  setAccessibleName(QString());
  setAccessibleDescription(QString());
}

void InWindowBalloon::place() {
  QWidget* owner = parentWidget();
  if (!owner) return;
  // The width is at most 250 and at least 120: an owner 200 wide gives 188, and one 100 wide gives
  // 120.
  const int width = std::max(120, std::min(kWidth, owner->width() - 2 * kMargin));
  setFixedWidth(width);
  const int wanted = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                   : sizeHint().height();
  // A long text (a list of failures) is cut rather than covering the list.
  const int height = std::min(wanted, std::max(kMaxHeight, 0));
  // The height follows the text as wrapped at that width; e.g. a text wanting 160 pixels gets 110.
  setFixedHeight(height);

  // Bottom right, above the status bar when it shows.
  int bottom = owner->height() - kMargin;
  // The status bar and the list are found by their object names; when either is missing or hidden,
  // its rule is skipped.
  if (auto* status = owner->findChild<QWidget*>(QStringLiteral("状态条")); status && status->isVisible())
    bottom = std::min(bottom, status->mapTo(owner, QPoint(0, 0)).y() - kMargin);
  QRect place(owner->width() - width - kMargin, bottom - height, width, height);

  // Not over the list's current row where the list's top leaves room instead.
  if (auto* list = owner->findChild<QAbstractItemView*>(QStringLiteral("列表框")); list && list->isVisible()) {
    const QModelIndex current = list->currentIndex();
    if (current.isValid()) {
      QRect row = list->visualRect(current);
      // The row is widened to the owner's full width, so any vertical overlap with the balloon
      // counts, wherever the balloon sits horizontally.
      row = QRect(list->viewport()->mapTo(owner, QPoint(0, row.top())), QSize(owner->width(), row.height()));
      if (row.intersects(place)) {
        const QPoint top = list->viewport()->mapTo(owner, QPoint(0, 0));
        QRect above(place.left(), top.y() + kMargin, width, height);
        // The balloon moves only when the spot at the list's top clears the row as well; otherwise
        // it stays at the bottom and covers the row.
        if (!row.intersects(above)) place = above;
      }
    }
  }
  setGeometry(place);
}

bool InWindowBalloon::eventFilter(QObject* watched, QEvent* event) {
  // Only resizes of the parent re-place a visible balloon; a hidden one is placed afresh by its
  // next ShowBalloon.
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
  return QFrame::eventFilter(watched, event);
}

void InWindowBalloon::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  // The base handler runs first, and then a press anywhere on the frame hides it.
  Clear();
}

}  // namespace corvanel::shell
