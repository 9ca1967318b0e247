/*
 * Runs the 媒体 and 增强 pages' direct actions on one selected row. Each checks the selection (and,
 * for 增强, that some change is chosen), then hands the row to ApplyToSingleRow with a callback that
 * fills the row's action from the page settings. It then writes a success or failure status and
 * shows it in a tray balloon titled with the row's name. A refused request shows a warning balloon
 * and returns with an empty status.
 */
#include "run/direct_actions.h"

#include "filelist/row_text.h"
#include "platform/text_codec.h"
#include "run/rename_run.h"

namespace corvanel {

using platform::Gbk;

DirectResult DirectRenameMedia(Workspace& ws, const MediaSettings& s, int selectedRow) {
  DirectResult result;
  // Out-of-range rows, including -1 for no selection, stop before the list is touched.
  if (selectedRow < 0 || selectedRow >= ws.list.RowCount()) {
    result.balloon = {Gbk("尚未选择文件"), Gbk("您尚未选择单个MP3音乐文件！"), BalloonIcon::Warning};
    ws.notifier.TrayBalloon(result.balloon.title, result.balloon.text, result.balloon.icon);
    return result;
  }
  const bool changed = ApplyToSingleRow(
      ws, selectedRow, [&](Entry& entry, Action& action) { return ProcessMediaRow(s, entry, action); });
  result.status = Gbk("命名当前选择MP3文件") +
                  (changed ? Gbk("成功") : Gbk("失败，请确保欲命名的MP3文件没有被占用！"));
  ws.notifier.SetStatusText(result.status);
  // The title is read after the apply, so it shows the name the row now holds.
  result.balloon = {ws.list.Text(selectedRow, kColName), result.status, BalloonIcon::Information};
  ws.notifier.TrayBalloon(result.balloon.title, result.balloon.text, result.balloon.icon);
  return result;
}

DirectResult DirectApplyEnhanced(Workspace& ws, const EnhancedSettings& s, int selectedRow) {
  DirectResult result;
  Notifier& n = ws.notifier;
  if (selectedRow < 0 || selectedRow >= ws.list.RowCount()) {
    result.balloon = {Gbk("尚未选择文件"), Gbk("您尚未选择单个文件！"), BalloonIcon::Warning};
  } else if (!s.changeAttributes && !(s.createdChange || s.accessedChange || s.modifiedChange)) {
    result.balloon = {Gbk("参数设置不正确"),
                      Gbk("修改属性和修改时间两者必居其一，您必须勾选其中的任一项才能更名。"),
                      BalloonIcon::Warning};
  }
  // A non-empty title marks either refusal, so one place shows the warning for both.
  if (!result.balloon.title.empty()) {
    n.TrayBalloon(result.balloon.title, result.balloon.text, result.balloon.icon);
    return result;
  }
  const std::uint32_t attributes = AttributeValue(s);
  const bool changed = ApplyToSingleRow(ws, selectedRow, [&](Entry& entry, Action& action) {
    ProcessEnhancedRow(s, attributes, entry, action);
    // The callback always asks for Apply.
    return Step::Apply;
  });
  result.status = Gbk("命名当前选择文件") + (changed ? Gbk("成功")
                                                  : Gbk("失败，请确保欲命名的文件没有被占用！"));
  n.SetStatusText(result.status);
  AutoSizeColumns(ws.list);
  result.balloon = {ws.list.Text(selectedRow, kColName), result.status, BalloonIcon::Information};
  n.TrayBalloon(result.balloon.title, result.balloon.text, result.balloon.icon);
  return result;
}

}  // namespace corvanel
