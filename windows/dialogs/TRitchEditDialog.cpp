/*
 * Edits an estimate's cover sheet as rich text and keeps it in the job as RTF. EditCover is the
 * way in: LoadCover fills the editor from the job or from a template file and brings the amounts
 * in, the dialog runs, and OK stores the text. Toolbar and ruler write formats into the editor,
 * while SelectionChange copies the format at the caret back to them; FUpdating keeps these two
 * directions from setting each other off. While the editor is shown the owner's window is hidden,
 * and each takes over the other's position.
 */
#include "TRitchEditDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

#include "AppPaths.h"
#include "FileIO.h"
#include "DialogButtons.h"
#include "HelpFile.h"
#include "NumberEntry.h"
#include "RichTextEditor.h"
#include "RtfReader.h"
#include "TJQData.h"
#include "TRulerBar.h"
#include "TWindowServices.h"

namespace jq {

namespace {

constexpr int kMinFontSize = 1, kMaxFontSize = 1638;
constexpr char kRtfFilter[] = "ﾘｯﾁﾃｷｽﾄ(*.rtf)";

// Takes no focus, so a click leaves the caret, the selection and the keyboard with the text being
// formatted.
QToolButton* ToolButton(QToolBar* bar, const QString& text, const QString& tip, bool checkable = false)
{
    auto* button = new QToolButton(bar);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

QString ChooseRtfFile(QWidget* parent, bool saving)
{
    // The dialog is a temporary that lives until the end of this statement, so it outlasts the
    // call that runs it.
    return ChooseFile(*CoverFileDialog(parent, saving));
}

}  // namespace

// Loading and saving differ in the title and the direction only; both are given the template's
// path in the user's data folder. The caller owns the dialog.
std::unique_ptr<QFileDialog> CoverFileDialog(QWidget* parent, bool saving)
{
    return RichTextFileDialog(parent, saving, saving ? QStringLiteral("書式の保存") : QStringLiteral("書式の読み込み"),
                              QDir(UserDataFolder()).filePath(QString::fromUtf8(kCoverTemplateName)),
                              QString::fromUtf8(kRtfFilter), QStringLiteral("RTF"));
}

// Puts the amounts into each line that FillAmountLine changes and leaves the rest alone. Within a
// line only the part from the first difference on is replaced, so the text before it keeps its
// formatting.
void FillAmountLines(RichTextEditor& editor, const CoverAmountTriple& amounts)
{
    QTextDocument& doc = *editor.document();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A paragraph may hold several lines (line breaks inside it); each is
        // a line of the cover. Last to first, so earlier positions hold.
        const QString text = block.text();
        std::vector<std::pair<int, int>> lines;  // start, length
        int start = 0;
        // Runs one step past the text so that the last line, which no separator ends, is recorded
        // too. "AB", a separator and "CDE" give (0, 2) and (3, 3); an empty paragraph gives (0,
        // 0).
        for (int i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == QChar::LineSeparator) {
                lines.emplace_back(start, i - start);
                start = i + 1;
            }
        }
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            const QString was = text.mid(line->first, line->second);
            const QString filled = QString::fromStdString(FillAmountLine(was.toStdString(), amounts));
            if (filled == was)
                continue;
            // Counts the leading characters both texts share. If "AB#" became "AB12", same is 2,
            // the selection below covers "#" alone and "12" is inserted.
            int same = 0;
            while (same < was.size() && same < filled.size() && was[same] == filled[same])
                ++same;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + line->first + same);
            cursor.setPosition(block.position() + line->first + line->second, QTextCursor::KeepAnchor);
            // The replacement takes the format of where the marker stood.
            QTextCursor at(block);
            // charFormat describes the character before the cursor, so one step further reads the
            // first character to be replaced. If text is only added at the end there is no such
            // character, and the last one kept gives the format.
            at.setPosition(block.position() + line->first + same + (same < was.size() ? 1 : 0));
            cursor.insertText(filled.mid(same), at.charFormat());
        }
    }
}

// Builds an empty editor; the text comes later through LoadCover. Qt::Window makes it a window in
// its own right although it has an owner.
TRitchEditDialog::TRitchEditDialog(TJQData& job, const WindowContext& context, QWidget* owner)
    : QDialog(owner, Qt::Window), WithWindowContext(context), job_(job)
{
    setObjectName(QStringLiteral("RitchEditDialog"));
    setWindowTitle(QStringLiteral("見積書表紙"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(9);
    setFont(font);
    BuildForm();
    resize(900, 640);
    // Needs the controls from BuildForm, and sets toolbar and ruler to the empty document's
    // format.
    SelectionChange();
}

// Whatever is neither right nor centred counts as left, justified text included, so there is a
// button for every alignment.
QToolButton* TRitchEditDialog::alignButton(Qt::Alignment alignment) const
{
    if (alignment & Qt::AlignRight)
        return RightAlign;
    if (alignment & Qt::AlignHCenter)
        return CenterAlign;
    return LeftAlign;
}

void TRitchEditDialog::BuildForm()
{
    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    RichEdit1 = new RichTextEditor(this);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    CutBtn = ToolButton(bar, QStringLiteral("切"), QStringLiteral("切り取り"));
    CopyBtn = ToolButton(bar, QStringLiteral("複"), QStringLiteral("コピー"));
    pasteBtn = ToolButton(bar, QStringLiteral("貼"), QStringLiteral("貼り付け"));
    bar->addSeparator();
    FontName = new QFontComboBox(bar);
    // Has to be editable, because SelectionChange sets the family as text and so can show a font
    // that is not installed.
    FontName->setEditable(true);
    FontName->setMinimumWidth(180);
    bar->addWidget(FontName);
    FontSize = new QSpinBox(bar);
    FontSize->setRange(kMinFontSize, kMaxFontSize);
    FontSize->setValue(11);
    MarkNumberEntry(FontSize);
    // Each keystroke counts as a new value: typing 12 applies size 1 and then 12.
    FontSize->setKeyboardTracking(true);
    bar->addWidget(FontSize);
    bar->addSeparator();
    BoldButton = ToolButton(bar, QStringLiteral("B"), QStringLiteral("太字"), true);
    ItalicButton = ToolButton(bar, QStringLiteral("I"), QStringLiteral("斜体"), true);
    UnderlineButton = ToolButton(bar, QStringLiteral("U"), QStringLiteral("下線"), true);
    QFont b = BoldButton->font();
    b.setBold(true);
    BoldButton->setFont(b);
    QFont i = ItalicButton->font();
    i.setItalic(true);
    ItalicButton->setFont(i);
    QFont u = UnderlineButton->font();
    u.setUnderline(true);
    UnderlineButton->setFont(u);
    bar->addSeparator();
    LeftAlign = ToolButton(bar, QStringLiteral("左"), QStringLiteral("左寄せ"), true);
    CenterAlign = ToolButton(bar, QStringLiteral("中"), QStringLiteral("中央揃え"), true);
    RightAlign = ToolButton(bar, QStringLiteral("右"), QStringLiteral("右寄せ"), true);
    // Exclusive only among the toolbar buttons that have this set, so bold, italic, underline and
    // bullets still switch independently.
    for (QToolButton* button : {LeftAlign, CenterAlign, RightAlign})
        button->setAutoExclusive(true);
    bar->addSeparator();
    BulletsButton = ToolButton(bar, QStringLiteral("・"), QStringLiteral("箇条書き"), true);
    bar->addSeparator();
    SaveBtn = ToolButton(bar, QStringLiteral("書式の保存"), QStringLiteral("書式の保存"));
    OpenBtn = ToolButton(bar, QStringLiteral("書式の読み込み"), QStringLiteral("書式の読み込み"));

    Ruler = new TRulerBar(this);

    HelpBtn = NewHelpButton(QStringLiteral("？"), this);
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    InsBtn1 = new QPushButton(QStringLiteral("工事費挿入"), this);
    auto* picture = new QLabel(QStringLiteral("表"), this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFixedSize(24, 24);
    picture->setStyleSheet(QStringLiteral("background:#9a4a4a;color:white;border-radius:3px;"));
    PreViewBtn = new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this);
    PrintBtn = new QPushButton(QStringLiteral("印刷"), this);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    // Enter belongs to the text: no button of the dialog is pressed by it.
    GiveNoButtonEnter(this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(HelpBtn);
    bottom->addWidget(InsBtn1);
    bottom->addStretch(1);
    bottom->addWidget(picture);
    bottom->addWidget(PreViewBtn);
    bottom->addWidget(PrintBtn);
    bottom->addWidget(OkBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(Ruler);
    layout->addWidget(RichEdit1, 1);
    layout->addSpacing(4);
    layout->addLayout(bottom);

    // Three signals lead to one slot: a moved caret, a changed character format and a changed
    // paragraph format can each put toolbar and ruler out of date.
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &TRitchEditDialog::SelectionChange);
    connect(RichEdit1, &QTextEdit::currentCharFormatChanged, this, &TRitchEditDialog::SelectionChange);
    connect(RichEdit1, &RichTextEditor::paragraphFormatChanged, this, &TRitchEditDialog::SelectionChange);
    connect(CutBtn, &QToolButton::clicked, RichEdit1, &QTextEdit::cut);
    connect(CopyBtn, &QToolButton::clicked, RichEdit1, &QTextEdit::copy);
    connect(pasteBtn, &QToolButton::clicked, RichEdit1, &QTextEdit::paste);
    // The format holds just the one property set by the caller, and merging leaves the others
    // alone: making a selection bold keeps its mixed sizes and fonts. Without the FUpdating check,
    // SelectionChange setting a control would write the format at the caret over the whole
    // selection.
    const auto charFormat = [this](const std::function<void(QTextCharFormat&)>& set) {
        if (FUpdating)
            return;
        QTextCharFormat format;
        set(format);
        RichEdit1->mergeCurrentCharFormat(format);
    };
    connect(FontName, &QFontComboBox::currentFontChanged, this, [charFormat](const QFont& font) {
        charFormat([&](QTextCharFormat& f) { f.setFontFamilies({font.family()}); });
    });
    connect(FontSize, &QSpinBox::valueChanged, this,
            [charFormat](int size) { charFormat([&](QTextCharFormat& f) { f.setFontPointSize(size); }); });
    connect(BoldButton, &QToolButton::toggled, this, [charFormat](bool on) {
        charFormat([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    connect(ItalicButton, &QToolButton::toggled, this,
            [charFormat](bool on) { charFormat([&](QTextCharFormat& f) { f.setFontItalic(on); }); });
    connect(UnderlineButton, &QToolButton::toggled, this,
            [charFormat](bool on) { charFormat([&](QTextCharFormat& f) { f.setFontUnderline(on); }); });
    for (auto [button, alignment] :
         {std::pair{LeftAlign, Qt::AlignLeft}, {CenterAlign, Qt::AlignHCenter}, {RightAlign, Qt::AlignRight}}) {
        // clicked is not sent when SelectionChange checks a button, and it does come when the
        // button already checked is pressed again. The capture copies the value because C++17
        // lambdas cannot capture a structured binding.
        connect(button, &QToolButton::clicked, this, [this, aligned = alignment] {
            if (!FUpdating)
                RichEdit1->SetParagraphAlignment(aligned);
        });
    }
    connect(BulletsButton, &QToolButton::toggled, this, [this](bool on) {
        if (FUpdating)
            return;
        QTextCursor cursor = RichEdit1->textCursor();
        if (on) {
            cursor.createList(QTextListFormat::ListDisc);
        } else if (QTextList* list = cursor.currentList()) {
            list->remove(cursor.block());
            // Read after the removal, so the format written back no longer belongs to the list.
            // The indent is cleared because the paragraph would otherwise stay set in where its
            // bullet was.
            QTextBlockFormat format = cursor.blockFormat();
            format.setIndent(0);
            cursor.setBlockFormat(format);
        }
    });
    connect(SaveBtn, &QToolButton::clicked, this, &TRitchEditDialog::SaveFile);
    connect(OpenBtn, &QToolButton::clicked, this, &TRitchEditDialog::OpenFile);
    connect(Ruler, &TRulerBar::indentsChanged, this, &TRitchEditDialog::SetIndents);
    connect(InsBtn1, &QPushButton::clicked, this, [this] {
        // Works out the amounts at the moment of the click and puts them at the caret, replacing a
        // selection if there is one.
        RichEdit1->textCursor().insertText(QString::fromStdString(AmountLines(CoverEstimateAmounts(job_))));
    });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { OpenHelp(this, kHelpContext); });
    connect(PreViewBtn, &QPushButton::clicked, this, [this] { OutputCover(false); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { OutputCover(true); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Fills the editor from the job's own cover, or from the template in templateFolder if the job has
// none. The job itself is not changed. On failure the result is false, error holds the message for
// the user, and what the editor held before is gone.
bool TRitchEditDialog::LoadCover(const QString& templateFolder, QString& error)
{
    RichEdit1->clear();
    std::string rtf = job_.FreeCover;
    // Names the origin of the text for the error message below: the cover itself, or the
    // template's path.
    QString source = QStringLiteral("表紙");
    if (rtf.empty()) {
        const QString path = QDir(templateFolder).filePath(QString::fromUtf8(kCoverTemplateName));
        std::vector<uint8_t> bytes;
        std::string reason;
        if (ReadWholeFile(QFile::encodeName(path).toStdString(), kRtfMaxBytes, bytes, reason) != FileRead::Ok) {
            error = QStringLiteral("%1 を読み込めません。\n%2")
                        .arg(QDir::toNativeSeparators(path), QString::fromStdString(reason));
            return false;
        }
        rtf.assign(bytes.begin(), bytes.end());
        source = QDir::toNativeSeparators(path);
    }
    QString why;
    if (!RichEdit1->SetRtf(rtf, &why)) {
        error = QStringLiteral("%1 はリッチテキストとして読み込めません。\n%2").arg(source, why);
        return false;
    }
    // Done for a stored cover as well as for a template, so both pass through the job's current
    // amounts.
    FillAmountLines(*RichEdit1, CoverEstimateAmounts(job_));
    RichEdit1->moveCursor(QTextCursor::Start);
    return true;
}

// Returns true only if the user pressed OK and the text was stored. False does not mean the job is
// unchanged, since preview and print store the text as well.
bool TRitchEditDialog::EditCover(const QString& templateFolder)
{
    QString error;
    if (!LoadCover(templateFolder, error)) {
        // Shown over the owner, because this dialog is not on screen yet.
        Services().messageBox(parentWidget(), error, QStringLiteral("見積書表紙"), QMessageBox::Warning);
        return false;
    }
    if (exec() != QDialog::Accepted)
        return false;
    StoreToDocument();
    return true;
}

void TRitchEditDialog::StoreToDocument()
{
    job_.SetFreeCover(RichEdit1->Rtf());
}

// Brings the toolbar and ruler in line with the caret. Setting the controls sends their change
// signals, and FUpdating, true until the end, makes the handlers ignore them; it also stops this
// method from entering itself.
void TRitchEditDialog::SelectionChange()
{
    if (FUpdating)
        return;
    FUpdating = true;
    const QTextCharFormat format = RichEdit1->currentCharFormat();
    const QTextCursor cursor = RichEdit1->textCursor();
    const QTextBlockFormat block = cursor.blockFormat();
    // The document keeps the first line's indent relative to the left margin, the ruler wants it
    // from the edge: margin 40 and indent -20 show as 20 and 40. SetIndents turns it back with 20
    // - 40 = -20.
    Ruler->SetIndents(block.leftMargin() + block.textIndent(), block.leftMargin(), block.rightMargin());
    BoldButton->setChecked(format.fontWeight() >= QFont::Bold);
    ItalicButton->setChecked(format.fontItalic());
    UnderlineButton->setChecked(format.fontUnderline());
    BulletsButton->setChecked(cursor.currentList() != nullptr);
    // A format with no size of its own reports 0; the editor's font then gives the size.
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : RichEdit1->font().pointSizeF();
    // The box takes whole numbers, so 10.5 shows as 11. This affects the display only: the text
    // keeps 10.5 until the user changes the box.
    FontSize->setValue(static_cast<int>(size + 0.5));
    const QStringList families = format.fontFamilies().toStringList();
    FontName->setEditText(families.isEmpty() ? RichEdit1->font().family() : families.front());
    // Checking one of the three releases the others, so none has to be cleared here.
    alignButton(RichEdit1->alignment())->setChecked(true);
    FUpdating = false;
}

// Takes the ruler's positions, all measured from the page edges. Only these three properties are
// merged, so alignment and lists stay as they are in each selected paragraph.
void TRitchEditDialog::SetIndents(double firstIndent, double leftIndent, double rightIndent)
{
    QTextCursor cursor = RichEdit1->textCursor();
    QTextBlockFormat format;
    format.setLeftMargin(leftIndent);
    format.setTextIndent(firstIndent - leftIndent);
    format.setRightMargin(rightIndent);
    cursor.mergeBlockFormat(format);
    // Sets the ruler again from what the document now holds.
    SelectionChange();
}

// An empty path means that no file was chosen, and nothing happens then. Saving writes a file
// only; the job's cover is not touched.
void TRitchEditDialog::SaveFile()
{
    const QString path = ChooseRtfFile(this, true);
    QString error;
    if (!path.isEmpty() && !SaveRichTextFile(*RichEdit1, path, error))
        Services().messageBox(this, error, QStringLiteral("書式の保存"), QMessageBox::Warning);
}

// Loads into the editor only. The job takes the text over when it is stored, by OK, preview or
// print.
void TRitchEditDialog::OpenFile()
{
    const QString path = ChooseRtfFile(this, false);
    QString error;
    if (!path.isEmpty() && !LoadRichTextFile(*RichEdit1, path, error))
        Services().messageBox(this, error, QStringLiteral("書式の読み込み"), QMessageBox::Warning);
}

void TRitchEditDialog::OutputCover(bool print)
{
    // The job keeps what was printed, even when the editor is closed
    // without OK afterwards.
    StoreToDocument();
    PrintRequest request;
    request.form = PrintForm::FreeCover;
    // The last argument asks for a preview, hence the inverted flag.
    Services().outputReport(this, job_, request, !print);
}

// Takes the place of the owner's window: copies its position or maximized state, then hides it. If
// the owner is missing or not visible, the editor keeps its own size.
void TRitchEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main && main->isVisible()) {
        // Not yet mapped, the editor has no frame to place by: client
        // rectangle for client rectangle, both windows framed alike.
        if (main->isMaximized())
            setWindowState(windowState() | Qt::WindowMaximized);
        else
            setGeometry(main->geometry());
        main->hide();
    }
    // Typing goes straight into the text, not to the first control of the form.
    RichEdit1->setFocus();
}

// Undoes showEvent, whether the dialog ends with OK or without. The owner gets the editor's
// present position, so a window moved or maximized while editing stays that way. An owner that is
// still visible is left alone.
void TRitchEditDialog::hideEvent(QHideEvent* event)
{
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main && !main->isVisible()) {
        if (isMaximized()) {
            main->showMaximized();
        } else {
            // Set before showing, so the window appears in its final place instead of jumping
            // there.
            main->setGeometry(geometry());
            main->show();
        }
        main->raise();
        main->activateWindow();
    }
    QDialog::hideEvent(event);
}

}  // namespace jq
