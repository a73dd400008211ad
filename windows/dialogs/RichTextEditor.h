#pragma once
// The rich-text box of the cover dialogs: company names, addresses and
// memos are kept as RTF in the data file and in `.rtt` company blocks, so
// the box speaks RTF, and every such box offers the same popup of cut, copy,
// paste, font and paragraph alignment.

#include <QString>
#include <QTextEdit>

#include <memory>
#include <string>
#include <string_view>

class QAction;
class QFileDialog;
class QMenu;

namespace jq {

class RichTextEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextEditor(QWidget* parent = nullptr);

    // A refused RTF leaves the content as it was and says why.
    bool SetRtf(std::string_view rtf, QString* error = nullptr);
    std::string Rtf() const;
    // Indents and tab stops are shown at screen size: pixels per point.
    double PixelsPerPoint() const;

    // The font dialog for the selection (the popup's item and the dialogs'
    // font buttons); the chosen font goes to the selection, or to what is
    // typed next when nothing is selected.
    void ChooseFont();
    // The alignment of the paragraphs the selection touches.
    void SetParagraphAlignment(Qt::Alignment alignment);

    QMenu* Popup() const { return popup_; }

signals:
    // The paragraph's format changed without the cursor moving (the popup's
    // alignment items), so toolbars showing it follow.
    void paragraphFormatChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Checks the alignment item of the paragraph the cursor is in.
    void CheckAlignment();

    QMenu* popup_ = nullptr;
    QAction* left_ = nullptr;
    QAction* right_ = nullptr;
    QAction* center_ = nullptr;
};

// Company blocks and covers as files. Reading is bounded and refuses bad RTF
// keeping the box's text; writing goes through a temporary file beside the
// target. Both give the message to show when they fail.
bool LoadRichTextFile(RichTextEditor& editor, const QString& path, QString& error);
bool SaveRichTextFile(const RichTextEditor& editor, const QString& path, QString& error);

// The open or save dialog of rich-text files, starting at startPath (its
// folder is made when missing):
// saving asks before replacing a file, opening needs an existing one.
std::unique_ptr<QFileDialog> RichTextFileDialog(QWidget* parent, bool saving, const QString& title,
                                                const QString& startPath, const QString& filter, const QString& suffix);
// The file chosen in the dialog shown modally; empty when cancelled.
QString ChooseFile(QFileDialog& dialog);

// The open and save dialogs around them: they start in folder with the
// proposed name, filter "ﾘｯﾁﾃｷｽﾄ形式 (*.rtt)", default suffix "rtf"; saving
// asks before replacing a file. They show their own failure message; false
// when cancelled or failed.
bool SaveRichTextFile(RichTextEditor& editor, QWidget* parent, const QString& folder, const QString& proposedName);
bool OpenRichTextFile(RichTextEditor& editor, QWidget* parent, const QString& folder, const QString& proposedName);

}  // namespace jq
