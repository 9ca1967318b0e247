// The 过滤 page: the input filter group and the 拖放控制 options, with the filter's
// small handlers (help texts, focus moves, checks of settings that can accept nothing).
#include "engine/gbk_text.h"
#include "platform/text_codec.h"
#include "shell/pages/pages.h"
#include "shell/text.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace corvanel::shell {

using platform::Gbk;

namespace {

using namespace controls;

// Lower-cases the ASCII letters only, as the filter lowers the main names it compares.
QString asciiLower(QString text) {
  // Only A to Z are shifted; other characters, full-width letters included, stay as they are:
  // "Ab文" becomes "ab文".
  for (QChar& c : text)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return text;
}

}  // namespace

// The box handed in becomes the 拖放控制 group; the input filter group is made on the page at the top,
// 528 by 150.
void BuildFilterPage(PageContext& context, QWidget* page, QGroupBox* dropBox) {
  Notifier& n = context.notifier;

  auto* box = new QGroupBox(page);
  box->setObjectName(QStringLiteral("分组框输入过滤"));
  box->setGeometry(0, 0, 528, 150);
  auto* link = controls::link(box, QStringLiteral("链接框输入过滤"), QStringLiteral("输入过滤"), QRect(8, 0, 52, 16));

  check(box, kPageFilter, "选择框允许过滤", QRect(8, 18, 510, 20));

  check(box, kPageFilter, "选择框按属性", QRect(8, 42, 88, 20));
  check(box, kPageFilter, "选择框按属性存档", QRect(98, 42, 70, 20));
  check(box, kPageFilter, "选择框按属性目录", QRect(168, 42, 70, 20));
  check(box, kPageFilter, "选择框按属性系统", QRect(238, 42, 64, 20));
  check(box, kPageFilter, "选择框按属性隐藏", QRect(302, 42, 64, 20));
  check(box, kPageFilter, "选择框按属性只读", QRect(366, 42, 64, 20));
  // contains, exact, ignoreCase and tb are kept only for their right-click help.
  auto* contains = check(box, kPageFilter, "选择框属性包含", QRect(436, 42, 84, 20));

  check(box, kPageFilter, "选择框按日期", QRect(8, 68, 88, 20));
  // Combo items come from the control's items when WriteWidgets finds the box empty.
  combo(box, QStringLiteral("组合框时间类型"), QRect(98, 67, 84, 22));
  auto* date = new QDateTimeEdit(box);
  date->setObjectName(QStringLiteral("日期框"));
  date->setGeometry(186, 67, 170, 22);
  date->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  date->setCalendarPopup(true);
  combo(box, QStringLiteral("组合框日期方向"), QRect(360, 67, 64, 22));

  auto* byType = check(box, kPageFilter, "选择框按类型", QRect(8, 94, 138, 20));
  auto* suffix = edit(box, QStringLiteral("编辑框后缀"), QRect(146, 93, 80, 22));
  // The prefix label is a link label; a click on it opens the release page through openAddress,
  // when one is set.
  auto* prefixLabel = new LinkLabel(QStringLiteral("前缀："), box, false);
  prefixLabel->setObjectName(QStringLiteral("标签2"));
  prefixLabel->setGeometry(232, 96, 40, 16);
  auto* prefix = edit(box, QStringLiteral("编辑框前缀"), QRect(272, 93, 80, 22));
  auto* exact = check(box, kPageFilter, "选择框绝对匹配", QRect(358, 94, 80, 20));
  auto* ignoreCase = check(box, kPageFilter, "选择框忽略大小", QRect(440, 94, 80, 20));

  auto* bySize = check(box, kPageFilter, "选择框按大小", QRect(8, 120, 88, 20));
  auto* sizeDirection = combo(box, QStringLiteral("组合框尺寸方向"), QRect(98, 119, 60, 22));
  auto* size = edit(box, QStringLiteral("编辑框尺寸"), QRect(162, 119, 64, 22));
  radio(box, kPageFilter, "单选框B", QRect(234, 120, 40, 20));
  radio(box, kPageFilter, "单选框KB", QRect(274, 120, 44, 20));
  radio(box, kPageFilter, "单选框MB", QRect(318, 120, 44, 20));
  radio(box, kPageFilter, "单选框GB", QRect(362, 120, 44, 20));
  auto* tb = radio(box, kPageFilter, "单选框TB", QRect(406, 120, 52, 20));

  dropBox->setTitle(QStringLiteral("拖放控制"));
  check(dropBox, kPageFilter, "选择框忽略首层目录", QRect(8, 16, 100, 20));
  check(dropBox, kPageFilter, "选择框遍历子目录", QRect(112, 16, 90, 20));
  auto* ignoreFolders = check(dropBox, kPageFilter, "选择框忽略目录", QRect(206, 16, 80, 20));
  auto* ignoreFiles = check(dropBox, kPageFilter, "选择框忽略文件", QRect(290, 16, 80, 20));
  check(dropBox, kPageFilter, "选择框应用到目录树输入", QRect(374, 16, 146, 20));

  // Help and checks.
  QObject::connect(link, &LinkLabel::clicked, page, [&n] {
    // Static, so each GBK text is converted once, on the first click.
    static const std::string title = Gbk("过滤文件");
    static const std::string text = Gbk(
        "在正式更名之前，本功能已经为您把好了筛选的第一道关口。\r\n强大的过滤系统，\r\n让您一个不漏地排除不需要参与更名的文件名，\r\n而只允许需要更名的文件列出。\r\n只要您设置得当，便可信手拈来需要更名的文件名。");
    n.TrayBalloon(title, text, BalloonIcon::Information);
  });
  // Only a tick explains the suffix format and puts the focus into the suffix box.
  QObject::connect(byType, &QCheckBox::clicked, page, [&n, suffix](bool ticked) {
    if (!ticked) return;
    static const std::string title = Gbk("多后缀过滤");
    static const std::string text = Gbk(
        "可以同时存在多个后缀过滤，\r\n不同后缀之间以竖符“|”\r\n相隔\r\n格式如：txt|ini|bat\r\n\r\n留空则无后缀，即只有无后缀的文件才允许通过。\r\n\r\n若不判断后缀可填入“*”符号(前缀同样)");
    n.TrayBalloon(title, text, BalloonIcon::Information);
    suffix->setFocus(Qt::OtherFocusReason);
  });
  // One focus filter watches the suffix, prefix and size boxes; the handler below tells them apart
  // by the widget it is given.
  auto* focus = new FocusOutFilter(page);
  focus->Watch(suffix);
  focus->Watch(prefix);
  focus->Watch(size);
  auto checkSize = [&n, size, sizeDirection] {
    // The size text is parsed as a number through GBK; a value within 0.0000001 of zero counts as
    // zero, and direction index 2 is the one the message calls less-than. Zero with it would
    // accept no file, so the size becomes 1.
    const double value = ReadNumberReal(GbkOf(size->text()));
    if (std::fabs(value) <= 0.0000001 && sizeDirection->currentIndex() == 2) {
      static const std::string title = Gbk("设置错误");
      static const std::string text = Gbk(
          "您的设置发生了一个错误。不能在数值等于0的时候还[小于]，即没有尺寸小于0的文件，只有等于或大于0的文件。如果您不修正错误设置而又允许尺寸过滤，则您绝对是不能输入文件的。程序将自动改变数值为 1");
      n.InfoPopup(title, text, {}, {});
      size->setText(QStringLiteral("1"));
    }
  };
  QObject::connect(focus, &FocusOutFilter::focusLost, page,
                   [&n, suffix, prefix, size, byType, checkSize](QWidget* w) {
                     // Leaving the size box runs only the size check, not the type check.
                     if (w == size) {
                       checkSize();
                       return;
                     }
                     // Leaving the suffix or prefix box with both empty unticks byType with a
                     // warning, whether or not it was ticked.
                     if (suffix->text().isEmpty() && prefix->text().isEmpty()) {
                       static const std::string title = Gbk("设置错误");
                       static const std::string text =
                           Gbk("您设定了按照类型过滤，但是您没有指定后缀或前缀的类型！");
                       n.TrayBalloon(title, text, BalloonIcon::Warning);
                       byType->setChecked(false);
                     }
                   });
  // activated fires on a user choice of direction, so switching to less-than with a zero size is
  // caught too.
  QObject::connect(sizeDirection, &QComboBox::activated, page, [checkSize](int) { checkSize(); });
  QObject::connect(bySize, &QCheckBox::clicked, page, [size](bool ticked) {
    if (ticked) size->setFocus(Qt::OtherFocusReason);
  });
  QObject::connect(ignoreCase, &QCheckBox::clicked, page, [prefix](bool ticked) {
    // Ticking ignore-case lowers the prefix already typed.
    if (ticked) prefix->setText(asciiLower(prefix->text()));
  });
  // Ignoring files and ignoring folders exclude each other: a tick on one unticks the other, and
  // both may stay unticked.
  QObject::connect(ignoreFiles, &QCheckBox::clicked, page, [ignoreFolders](bool ticked) {
    if (ticked) ignoreFolders->setChecked(false);
  });
  QObject::connect(ignoreFolders, &QCheckBox::clicked, page, [ignoreFiles](bool ticked) {
    if (ticked) ignoreFiles->setChecked(false);
  });
  QObject::connect(prefixLabel, &LinkLabel::clicked, page,
                   [open = context.openAddress] { if (open) open(ReleasePageAddress()); });

  // Five widgets answer right clicks: the two prefix options and attribute-contains show popups,
  // TB shows a balloon, and the date box toggles its calendar.
  auto* right = new RightClickFilter(page);
  right->Watch(ignoreCase);
  right->Watch(exact);
  right->Watch(contains);
  right->Watch(tb);
  right->Watch(date);
  QObject::connect(right, &RightClickFilter::rightClicked, page,
                   [&n, ignoreCase, exact, contains, tb, date](QWidget* w) {
                     if (w == ignoreCase) {
                       n.InfoPopup(Gbk("关于忽略大小写"), Gbk("本项仅作用于前缀。"), {}, {});
                     } else if (w == exact) {
                       n.InfoPopup(Gbk("关于绝对匹配"), Gbk("本项仅作用于前缀。"), {}, {});
                     } else if (w == contains) {
                       n.InfoPopup(Gbk("关于属性包含"),
                                   Gbk("当本项被勾选时，则表示：只要配置的属性条件包含了目标文件的属性(如配置属性为33，而目标属性可以是32和1)即允许输入到列表框。"),
                                   {}, {});
                     } else if (w == tb) {
                       n.TrayBalloon(Gbk("何谓TB?"),
                                     Gbk("暂且以TB作为最高单位。从B到TB，每进一位就相当于乘以1024，也就是说各单位之间的倍率为1024。"),
                                     BalloonIcon::Information);
                     } else if (w == date) {
                       date->setCalendarPopup(!date->calendarPopup());
                     }
                   });
}

}  // namespace corvanel::shell
