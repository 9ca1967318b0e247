#include "shell/notify/in_window_balloon.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace corvanel::shell {
namespace {

constexpr int kMargin = 8;
constexpr int kWidth = 300;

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
  for (QLabel* label : {icon_, title_, text_}) label->setTextFormat(Qt::PlainText);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(title_, 0, 1);
  layout->addWidget(text_, 1, 1);
  layout->setColumnStretch(1, 1);

  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &InWindowBalloon::Clear);
  if (mainWindow) mainWindow->installEventFilter(this);
  hide();
}

void InWindowBalloon::ShowBalloon(const QString& title, const QString& text, int icon) {
  QStyle::StandardPixmap kind = QStyle::SP_MessageBoxInformation;
  if (icon == 2) kind = QStyle::SP_MessageBoxWarning;
  if (icon == 3) kind = QStyle::SP_MessageBoxCritical;
  if (icon >= 1 && icon <= 3) {
    icon_->setPixmap(style()->standardIcon(kind).pixmap(24, 24));
    icon_->show();
  } else {
    icon_->clear();
    icon_->hide();
  }
  title_->setText(title);
  title_->setVisible(!title.isEmpty());
  text_->setText(text);
  text_->setVisible(!text.isEmpty());
  place();
  show();
  raise();
  hideTimer_.start(kShowMs);
}

void InWindowBalloon::Clear() {
  hideTimer_.stop();
  hide();
}

void InWindowBalloon::place() {
  QWidget* owner = parentWidget();
  if (!owner) return;
  const int width = std::max(120, std::min(kWidth, owner->width() - 2 * kMargin));
  setFixedWidth(width);
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                   : sizeHint().height();
  setFixedHeight(height);
  move(owner->width() - width - kMargin, owner->height() - height - kMargin);
}

bool InWindowBalloon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
  return QFrame::eventFilter(watched, event);
}

void InWindowBalloon::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  Clear();
}

}  // namespace corvanel::shell
