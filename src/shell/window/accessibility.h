// Accessible names for the window's controls, so that screen readers and automation can
// find every one of them: the caption a control carries, else the label beside it (or
// just above it), else the title of its group, else a short Chinese name of its kind.
// The control name (objectName) becomes the accessible description.
#pragma once

class QWidget;

namespace corvanel::shell {

// Names every control under `root` (and `root` itself) that has no accessible name yet.
void NameControls(QWidget* root);

}  // namespace corvanel::shell
