#include "FileDialogColumns.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include "WholeLinesMessageBox.h"

#include <algorithm>

namespace jq {

namespace {

constexpr int kOpeningWidth = 780;

// Qt 6 asks its file-icon provider for the type texts under a context that
// Qt's Japanese translation does not know, so they would stay English.
// Called from the model's gathering thread: it keeps no state.
class JapaneseTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override { return FileTypeText(info); }
};

JapaneseTypes& TypesProvider()
{
    static JapaneseTypes provider;
    return provider;
}

// Sizes and dates as the office's desktop writes them ("12 KB",
// "2026/12/17 9:05"), not Qt's "12.3 KiB" and English month names.
class JapaneseColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 3)
            return FileDateText(files->lastModified(source));
        return files->isDir(source) ? QString() : FileSizeText(files->size(source));
    }
};

}  // namespace

QString FileSizeText(qint64 bytes)
{
    const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(kilobytes) + QStringLiteral(" KB");
}

QString FileDateText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd H:mm")) : QString();
}

QString FileTypeText(const QFileInfo& info)
{
    if (info.isRoot())
        return QStringLiteral("ドライブ");
    if (info.isDir())
        return QStringLiteral("フォルダー");
    const QString suffix = info.suffix();
    // As a file manager of the office desktop names it: "XLSX ファイル".
    return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix.toUpper() + QStringLiteral(" ファイル");
}

ProgramFileDialog::ProgramFileDialog(QWidget* parent, FileDialogKind kind, const QString& title, const QString& start)
    : QFileDialog(parent, title, start)
{
    // Qt's own dialog everywhere, so every one shows the same texts.
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(&TypesProvider());
    setProxyModel(new JapaneseColumns(this));
    switch (kind) {
        case FileDialogKind::Open:
            setAcceptMode(QFileDialog::AcceptOpen);
            setFileMode(QFileDialog::ExistingFile);
            break;
        case FileDialogKind::Save:
            setAcceptMode(QFileDialog::AcceptSave);
            setFileMode(QFileDialog::AnyFile);
            setOption(QFileDialog::DontConfirmOverwrite, false);
            break;
        case FileDialogKind::Folder:
            setAcceptMode(QFileDialog::AcceptOpen);
            setFileMode(QFileDialog::Directory);
            setOption(QFileDialog::ShowDirsOnly);
            break;
    }
    FitFileDialogColumns(*this);
    // Room for a name beside the whole size, type and date columns.
    resize(std::max(width(), kOpeningWidth), height());
}

QString ChooseWith(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString ProgramFileDialog::Choose()
{
    return ChooseWith(*this);
}

// Qt's own question before replacing a file is a plain box narrower than
// a short Japanese title; this one is asked in a box the title fits.
void ProgramFileDialog::accept()
{
    const QStringList files = selectedFiles();
    const bool asks = acceptMode() == QFileDialog::AcceptSave && !testOption(QFileDialog::DontConfirmOverwrite);
    const QFileInfo chosen(files.isEmpty() ? QString() : files.front());
    if (!asks || files.isEmpty() || !chosen.exists() || chosen.isDir()) {
        QFileDialog::accept();
        return;
    }
    WholeLinesMessageBox box(QMessageBox::Warning, windowTitle(),
                             QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(chosen.fileName()),
                             QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    setOption(QFileDialog::DontConfirmOverwrite, true);
    QFileDialog::accept();
    setOption(QFileDialog::DontConfirmOverwrite, false);
}

void SetFileDialogFilters(QFileDialog& dialog, const QStringList& filters)
{
    // With their details hidden, Qt shows each filter's text before its last
    // "(patterns)": a filter whose name holds no patterns gets them a second
    // time, so that it shows whole.
    static const QRegularExpression kFilter(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    QStringList shownOnce;
    for (const QString& filter : filters) {
        const QRegularExpressionMatch match = kFilter.match(filter);
        if (match.hasMatch() && match.captured(1).contains(u'('))
            shownOnce << filter;
        else
            shownOnce << filter + QStringLiteral(" (") + (match.hasMatch() ? match.captured(2) : filter) + u')';
    }
    // Qt gives the name in a save dialog the first filter's suffix in that
    // filter's case ("job.jq6" became "job.JQ6", a second file beside the
    // first): the name proposed stays as it is.
    const QStringList proposed =
        dialog.acceptMode() == QFileDialog::AcceptSave ? dialog.selectedFiles() : QStringList();
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(shownOnce);
    if (!proposed.isEmpty() && !QFileInfo(proposed.front()).isDir())
        dialog.selectFile(QFileInfo(proposed.front()).fileName());
}

std::unique_ptr<ProgramFileDialog> MakeFileDialog(QWidget* parent, FileDialogKind kind, const QString& title,
                                                  const QString& start, const QStringList& filters,
                                                  const QString& suffix)
{
    auto dialog = std::make_unique<ProgramFileDialog>(parent, kind, title, start);
    if (!filters.isEmpty())
        SetFileDialogFilters(*dialog, filters);
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    return dialog;
}

namespace {

// Sizes the size, type and date columns to the widest of their texts in the
// folder shown (the first thousands of entries) and their headings.
void FitColumns(QTreeView& view)
{
    QAbstractItemModel* model = view.model();
    QHeaderView* header = view.header();
    if (!model)
        return;
    const QModelIndex root = view.rootIndex();
    const int rows = std::min(model->rowCount(root), 5000);
    for (int column = 1; column < header->count(); ++column) {
        int width = header->sectionSizeHint(column);
        for (int row = 0; row < rows; ++row)
            width = std::max(width, view.sizeHintForIndex(model->index(row, column, root)).width());
        header->resizeSection(column, width);
    }
}

}  // namespace

void FitFileDialogColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return;
    // The name column takes the room that is left, so the others never run
    // past the view's edge.
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    // Entries, then their types, sizes and dates, arrive from the model's
    // own thread; the columns are fitted again once a burst has come.
    auto* refit = new QTimer(view);
    refit->setSingleShot(true);
    refit->setInterval(50);
    QObject::connect(refit, &QTimer::timeout, view, [view] { FitColumns(*view); });
    auto again = [refit] { refit->start(); };
    QAbstractItemModel* model = view->model();
    QObject::connect(model, &QAbstractItemModel::dataChanged, refit, again);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, refit, again);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, refit, again);
    QObject::connect(model, &QAbstractItemModel::modelReset, refit, again);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, refit, again);
    refit->start();
}

}  // namespace jq
