#pragma once
// Qt's own open and save dialogs list sizes and dates in columns of a fixed
// width that cut them short ("32.…KiB"); they are widened to their texts.

class QFileDialog;

namespace jq {

// Sizes the detail view's size, type and date columns to their contents as
// the folder's entries arrive. Call before showing the dialog; a dialog
// without Qt's own detail view (a desktop's native one) is left alone.
void FitFileDialogColumns(QFileDialog& dialog);

}  // namespace jq
