#pragma once
// "見積書表紙" in the general form: the estimate cover as a free rich-text
// page, a small word processor with a toolbar, an indent ruler and the
// estimate amounts. A job without a cover text starts from the template
// beside the program; the amount lines are refreshed each time it opens.
// While it is shown it stands in the main window's place.

#include <QDialog>
#include <QString>

#include <memory>

#include "EstimateCover.h"
#include "WindowContext.h"

class QFileDialog;
class QFontComboBox;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace jq {

class RichTextEditor;
class TJQData;
class TRulerBar;

// The template's name, beside the program.
inline constexpr char kCoverTemplateName[] = "form_MItsumori_hyoshi.RTF";

// Fills the amount markers of every line of the editor's text with the
// amounts, keeping the formatting where each marker stood.
void FillAmountLines(RichTextEditor& editor, const CoverAmountTriple& amounts);

// The file dialog of the toolbar's "書式の保存" (saving) and "書式の読み込み".
std::unique_ptr<QFileDialog> CoverFileDialog(QWidget* parent, bool saving);

class TRitchEditDialog : public QDialog, public WithWindowContext {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 4300;

    TRitchEditDialog(TJQData& job, const WindowContext& context, QWidget* owner = nullptr);

    // Loads the cover text (or the template from templateFolder), fills
    // the amount lines and shows the editor modally; on OK the text goes
    // into the job's cover. False, after the message, when there is nothing
    // to show (the template cannot be read); the job is then unchanged.
    bool EditCover(const QString& templateFolder);
    // The loading part of EditCover, for tests: false with the message.
    bool LoadCover(const QString& templateFolder, QString& error);
    void StoreToDocument();

    RichTextEditor* editor() const { return RichEdit1; }
    QSpinBox* fontSize() const { return FontSize; }
    QToolButton* boldButton() const { return BoldButton; }
    QToolButton* alignButton(Qt::Alignment alignment) const;
    QToolButton* bulletsButton() const { return BulletsButton; }
    TRulerBar* ruler() const { return Ruler; }
    QPushButton* insertAmountsButton() const { return InsBtn1; }
    QPushButton* previewButton() const { return PreViewBtn; }
    QPushButton* okButton() const { return OkBtn; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildForm();
    // The toolbar and the ruler follow the selection.
    void SelectionChange();
    void SetIndents(double firstIndent, double leftIndent, double rightIndent);
    void SaveFile();
    void OpenFile();
    void OutputCover(bool print);

    TJQData& job_;
    bool FUpdating = false;

    QToolButton *CutBtn, *CopyBtn, *pasteBtn, *BoldButton, *ItalicButton, *UnderlineButton;
    QToolButton *LeftAlign, *CenterAlign, *RightAlign, *BulletsButton, *SaveBtn, *OpenBtn;
    QFontComboBox* FontName;
    QSpinBox* FontSize;
    TRulerBar* Ruler;
    RichTextEditor* RichEdit1;
    QPushButton *HelpBtn, *InsBtn1, *PreViewBtn, *PrintBtn, *OkBtn;
};

}  // namespace jq
