#pragma once
// The new-document wizard (新規作成): the start month, the kind of document
// (a new estimate or the open job's next change contract), a template for a
// new estimate and the tax rate, one page each, then the job is made.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "FileNewSteps.h"
#include "JobDocument.h"
#include "YearMonth.h"

class QButtonGroup;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace jq {

class TFileNewDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 3500;
    enum Page { kStartMonthPage, kKindPage, kTemplatePage, kTaxPage, kReadyPage, kPageCount };
    enum Choice { kNewEstimate = 0, kChangeContract = 1 };

    // What Execute needs of its caller. The document commands hand these in
    // from the main window, tests their own.
    struct Hooks {
        // Makes an empty document with the given path.
        DocumentFactory create;
        // Shows the wizard modally and gives its result; QDialog::exec when empty.
        std::function<int(QDialog& wizard)> run;
        // Tells the user; nothing shown when empty.
        std::function<void(const FileNewNote& note)> tell;
        // Makes the new job the open document in place of the old one.
        std::function<void(std::unique_ptr<JobDocument> job)> take;
        // Called just before the open document changes in place, so that
        // nothing looks into it while it changes.
        std::function<void()> beforeChange;
    };
    enum class Outcome { Cancelled, NewJob, ChangeContract };

    explicit TFileNewDialog(QWidget* owner = nullptr);

    // The New change-contract command's start: the second kind chosen, with
    // the number of the next change.
    void PresetChangeContract(int changeNumber);

    // Runs the wizard on the open document (null when there is none): a new
    // job is handed to take, or the document becomes its next change
    // contract in place. Cancelling, or a template that cannot be read,
    // leaves the document as it was.
    Outcome Execute(JobDocument* document, const Hooks& hooks);

    // The page the buttons lead to from a page; a change contract passes
    // the template page by.
    static int NextPage(int page, bool changeContract);
    static int PreviousPage(int page, bool changeContract);

    int CurrentPage() const;
    QPushButton* nextButton() const { return NextBtn; }
    QPushButton* backButton() const { return BeforBtn; }
    QPushButton* readyButton() const { return OkBtn; }
    QRadioButton* kindButton(int choice) const { return choice == kNewEstimate ? NewRadio : HenkoRadio; }
    QSpinBox* yearSpin() const { return YearSpin; }
    QSpinBox* monthSpin() const { return MonthSpin; }
    QSpinBox* changeNumberSpin() const { return HenkoIndexSpin; }
    QDoubleSpinBox* taxEdit() const { return TaxEdit; }
    QLabel* monthLabel() const { return Label5; }
    QPushButton* templateButton() const { return BtReadFile; }
    QString TemplatePath() const { return templatePath_; }

    // Picks the template file; a file dialog unless replaced. An empty
    // answer keeps the earlier choice.
    std::function<QString()> chooseTemplate;

private:
    void FormShow();
    void TypeRadioClick();
    void BeforBtnClick();
    void NextBtnClick();
    void ShowPage(int page);
    void YearSpinChange();
    void BtReadFileClick();
    bool ChangeContractChosen() const;

    QStackedWidget* PageControl = nullptr;
    QLabel* StepPicture = nullptr;
    QSpinBox* YearSpin = nullptr;
    QSpinBox* MonthSpin = nullptr;
    QLabel* Label5 = nullptr;
    QButtonGroup* TypeRadio = nullptr;
    QRadioButton* NewRadio = nullptr;
    QRadioButton* HenkoRadio = nullptr;
    QSpinBox* HenkoIndexSpin = nullptr;
    QPushButton* BtReadFile = nullptr;
    QLabel* TemplateLabel = nullptr;
    QDoubleSpinBox* TaxEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QToolButton* HelpBtn = nullptr;
    QPushButton* BeforBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QString templatePath_;
};

}  // namespace jq
