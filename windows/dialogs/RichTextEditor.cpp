/*
 * Gives a text box a popup menu for clipboard, font and alignment commands, and moves its contents
 * to and from RTF. Loading runs from file bytes through SetRtf() into the document, and saving
 * runs from Rtf() to a file that is replaced. The three-argument load and save functions only
 * report errors as text, while the four-argument ones ask for a path first and show the error in a
 * box. The menu's alignment marks are refreshed from the cursor's paragraph, not stored.
 */
#include "RichTextEditor.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>
#include <vector>

#include "FileDialogColumns.h"
#include "FileIO.h"
#include "RichTextDocument.h"
#include "RtfReader.h"

namespace jq {

namespace {

constexpr char kFileFilter[] = "ﾘｯﾁﾃｷｽﾄ形式 (*.rtt)";
constexpr char kFileSuffix[] = "rtf";

std::string LocalPath(const QString& path)
{
    // The file functions take byte strings, so the path is converted to the encoding the platform
    // uses for file names.
    return QFile::encodeName(path).toStdString();
}

QString Reason(const std::string& reason)
{
    return QString::fromStdString(reason);
}

}  // namespace

RichTextEditor::RichTextEditor(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // As a child of the editor, the menu and the actions in it are deleted with it.
    popup_ = new QMenu(this);

    QAction* cut = popup_->addAction(QStringLiteral("切り取り(&T)"), this, &QTextEdit::cut);
    cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction* copyItem = popup_->addAction(QStringLiteral("コピー(&C)"), this, &QTextEdit::copy);
    copyItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste = popup_->addAction(QStringLiteral("貼り付け(&P)"), this, &QTextEdit::paste);
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    popup_->addAction(QStringLiteral("フォント(&F)..."), this, &RichTextEditor::ChooseFont);

    QMenu* alignment = popup_->addMenu(QStringLiteral("文字の配置"));
    // An action group is exclusive by default, so checking one alignment unchecks the others.
    auto* group = new QActionGroup(this);
    // The outer lambda runs only inside the constructor and may capture by reference. The inner
    // one is called long afterwards, so it copies the alignment value and the editor's pointer.
    const auto addAlignment = [&](const char* caption, Qt::Alignment value, QKeySequence key) {
        QAction* item =
            alignment->addAction(QString::fromUtf8(caption), [this, value] { SetParagraphAlignment(value); });
        item->setCheckable(true);
        item->setShortcut(key);
        group->addAction(item);
        return item;
    };
    left_ = addAlignment("左寄せ", Qt::AlignLeft, QKeySequence(Qt::CTRL | Qt::Key_L));
    right_ = addAlignment("右寄せ", Qt::AlignRight, QKeySequence(Qt::CTRL | Qt::Key_R));
    center_ = addAlignment("中央揃え", Qt::AlignHCenter, QKeySequence());

    // The alignment keys work in the box itself too, not only from the menu.
    for (QAction* item : {left_, right_}) {
        // Widget context limits the key to the time this box has the focus, so two editors in one
        // window do not compete for it. addAction() on the box is what lets the key work while the
        // menu is closed.
        item->setShortcutContext(Qt::WidgetShortcut);
        addAction(item);
    }
}

bool RichTextEditor::SetRtf(std::string_view rtf, QString* error)
{
    // Reading and writing use the same scale, so sizes converted on the way in are converted back
    // by the same factor on the way out.
    return RtfToTextDocument(rtf, *document(), error, PixelsPerPoint());
}

std::string RichTextEditor::Rtf() const
{
    // Read straight from the box: a copy of a document whose only paragraph
    // is an empty list item brings Qt down.
    return TextDocumentToRtf(*document(), PixelsPerPoint());
}

double RichTextEditor::PixelsPerPoint() const
{
    // A point is 1/72 inch, so at 96 dots per inch this gives 1.333 and 12 points are 16 pixels.
    return logicalDpiX() / 72.0;
}

void RichTextEditor::ChooseFont()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, currentFont(), this, QStringLiteral("フォント"));
    // On cancel getFont() still returns a font, the initial one, so only the flag tells whether to
    // apply it.
    if (!chosen)
        return;
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    // The dialog answers every property, so each one is set, as the font
    // chosen says.
    format.setFontFamilies({font.family()});
    format.setFontPointSize(font.pointSizeF());
    format.setFontWeight(font.weight());
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    format.setFontStrikeOut(font.strikeOut());
    // Merging changes only the properties set above, leaving others such as the text colour as
    // they were. It applies to the selection, or to the text typed next when nothing is selected.
    mergeCurrentCharFormat(format);
}

void RichTextEditor::SetParagraphAlignment(Qt::Alignment alignment)
{
    setAlignment(alignment);
    // The marks are set again from the document because a shortcut can get here without the menu
    // being opened.
    CheckAlignment();
    emit paragraphFormatChanged();
}

void RichTextEditor::CheckAlignment()
{
    // The mask drops the vertical flags, which would make the comparisons below fail. Justified
    // text has no menu item of its own and shows as left. setChecked() does not emit triggered, so
    // refreshing the marks never changes the paragraph.
    const Qt::Alignment now = alignment() & Qt::AlignHorizontal_Mask;
    left_->setChecked(now == Qt::AlignLeft || now == Qt::AlignLeading || now == Qt::AlignJustify);
    right_->setChecked(now == Qt::AlignRight || now == Qt::AlignTrailing);
    center_->setChecked(now == Qt::AlignHCenter);
}

void RichTextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // The cursor may have moved to a paragraph aligned differently since the last time, so the
    // marks are brought up to date before the menu appears.
    CheckAlignment();
    popup_->exec(event->globalPos());
    event->accept();
}

bool LoadRichTextFile(RichTextEditor& editor, const QString& path, QString& error)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    // The size limit is handed to the reader, and a failure here returns before the editor's
    // document is touched.
    if (ReadWholeFile(LocalPath(path), kRtfMaxBytes, bytes, reason) != FileRead::Ok) {
        error = QStringLiteral("%1 を読み込めません。\n%2").arg(QDir::toNativeSeparators(path), Reason(reason));
        return false;
    }
    QString why;
    // The view does not own the bytes, so the vector has to stay alive until SetRtf() returns. An
    // empty file passes a view of length zero.
    if (!editor.SetRtf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why)) {
        error =
            QStringLiteral("%1 はリッチテキストとして読み込めません。\n%2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}

bool SaveRichTextFile(const RichTextEditor& editor, const QString& path, QString& error)
{
    // The whole text is produced before the file is opened for replacement. It is held in a local
    // because the writing callback refers to it by reference.
    const std::string rtf = editor.Rtf();
    std::string reason;
    if (ReplaceNamedFile(
            LocalPath(path), [&](ByteSink& sink) { return sink.Put(rtf.data(), rtf.size()); }, reason))
        return true;
    error = QStringLiteral("%1 に書き込めません。\n%2").arg(QDir::toNativeSeparators(path), Reason(reason));
    return false;
}

std::unique_ptr<QFileDialog> RichTextFileDialog(QWidget* parent, bool saving, const QString& title,
                                                const QString& startPath, const QString& filter, const QString& suffix)
{
    // The user's data folder may not exist yet; the dialog would then start
    // elsewhere and propose the folder's own name as the file's.
    QDir().mkpath(QFileInfo(startPath).absolutePath());
    return MakeFileDialog(parent, saving ? FileDialogKind::Save : FileDialogKind::Open, title, startPath, {filter},
                          suffix);
}

QString ChooseFile(QFileDialog& dialog)
{
    return ChooseWith(dialog);
}

namespace {

QString ChooseCompanyFile(QWidget* parent, const QString& folder, const QString& proposedName, bool saving)
{
    // The unique_ptr owns the dialog and deletes it on return, instead of leaving it to pile up
    // under the parent until that closes.
    const auto dialog = RichTextFileDialog(
        parent, saving, saving ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"),
        QDir(folder).filePath(proposedName), QString::fromUtf8(kFileFilter), QString::fromUtf8(kFileSuffix));
    return ChooseFile(*dialog);
}

}  // namespace

bool SaveRichTextFile(RichTextEditor& editor, QWidget* parent, const QString& folder, const QString& proposedName)
{
    const QString path = ChooseCompanyFile(parent, folder, proposedName, true);
    // An empty path is taken as a cancelled choice and ends quietly. False therefore covers both
    // cancel and failure, and only a failure shows a message.
    if (path.isEmpty())
        return false;
    QString error;
    if (SaveRichTextFile(editor, path, error))
        return true;
    QMessageBox::warning(parent, QStringLiteral("保存"), error);
    return false;
}

bool OpenRichTextFile(RichTextEditor& editor, QWidget* parent, const QString& folder, const QString& proposedName)
{
    const QString path = ChooseCompanyFile(parent, folder, proposedName, false);
    if (path.isEmpty())
        return false;
    QString error;
    // The argument count selects the overload that does the loading, which fills in error only
    // when it returns false.
    if (LoadRichTextFile(editor, path, error))
        return true;
    QMessageBox::warning(parent, QStringLiteral("開く"), error);
    return false;
}

}  // namespace jq
