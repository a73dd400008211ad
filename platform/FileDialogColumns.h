#pragma once
// The program's open, save and folder dialogs, all made in one place: Qt's
// own widget dialog, its columns in Japanese ("フォルダー", not Qt's
// untranslated "Folder"; "12 KB", "2026/12/17 9:05"), its size, type and
// date columns as wide as their texts and the name taking the rest, and a
// save dialog's question before replacing a file in a box wide enough for
// its title.

#include <QFileDialog>
#include <QStringList>

#include <memory>

namespace jq {

enum class FileDialogKind { Open, Save, Folder };

class ProgramFileDialog : public QFileDialog {
    Q_OBJECT
public:
    ProgramFileDialog(QWidget* parent, FileDialogKind kind, const QString& title, const QString& start);

    // The chosen file or folder; empty when cancelled.
    QString Choose();

public slots:
    void accept() override;
};

// A dialog of the kind, titled (empty: Qt's "開く"/"名前を付けて保存"),
// starting at a folder or a proposed file, with its filters (as
// SetFileDialogFilters shows them) and the suffix
// a typed name without one gets.
std::unique_ptr<ProgramFileDialog> MakeFileDialog(QWidget* parent, FileDialogKind kind, const QString& title,
                                                  const QString& start, const QStringList& filters = {},
                                                  const QString& suffix = {});

// Sets the dialog's filters so that each shows its patterns once: one whose
// name already shows them ("RErazo ver3(*.JQ6) (*.JQ6 *.jq6)": the name as
// the user knows it, both cases of the extension behind) shows its name
// alone ("RErazo ver3(*.JQ6)"), any other as written.
void SetFileDialogFilters(QFileDialog& dialog, const QStringList& filters);

// Shows any file dialog modally: the chosen file or folder, empty when
// cancelled.
QString ChooseWith(QFileDialog& dialog);

// The size, type and date columns' texts of a directory entry, as the
// program's dialogs show them.
QString FileSizeText(qint64 bytes);
QString FileDateText(const QDateTime& time);
QString FileTypeText(const QFileInfo& info);

// Sizes the detail view's size, type and date columns to their contents as
// the folder's entries arrive. A dialog without Qt's own detail view (a
// desktop's native one) is left alone.
void FitFileDialogColumns(QFileDialog& dialog);

}  // namespace jq
