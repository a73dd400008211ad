#include "FileNewSteps.h"

#include <QFileInfo>
#include <QStringList>

#include <exception>

#include "ExcelConv.h"
#include "KentikuConvert.h"
#include "TJQData.h"
#include "TNodeBase.h"

namespace jq {

namespace {

constexpr char kImportCaption[] = "建築仕様EXCEのインポート";
// A workbook can leave many rows behind; the note names the first ones.
constexpr int kWarningsShown = 20;

FileNewNote ImportNote(QMessageBox::Icon icon, const QString& text)
{
    return {icon, QString::fromUtf8(kImportCaption), text};
}

}  // namespace

TemplateTree ReadTemplateTree(const QString& path)
{
    TemplateTree tree;
    const QString extension = QFileInfo(path).suffix().toUpper();
    try {
        TJQData reference("参照データ.Jq6");
        if (extension == QLatin1String("XLS") || extension == QLatin1String("XLSX")) {
            try {
                TKentikuEXCEL importer(reference, path.toStdString());
                importer.Import();
                if (!importer.Warnings().empty()) {
                    QStringList lines;
                    for (const std::string& warning : importer.Warnings()) {
                        if (lines.size() == kWarningsShown) {
                            lines << QStringLiteral("…");
                            break;
                        }
                        lines << QString::fromStdString(warning);
                    }
                    tree.note = ImportNote(QMessageBox::Information, lines.join(QLatin1Char('\n')));
                }
            } catch (const std::exception& failure) {
                tree.refused = true;
                tree.note = ImportNote(QMessageBox::NoIcon, QString::fromStdString(failure.what()));
                return tree;
            }
        } else if (extension == QLatin1String("JQ6")) {
            reference.SetFileName(path.toStdString());
            if (!reference.Load()) {
                tree.refused = true;
                tree.note = FileNewNote{QMessageBox::Critical, QStringLiteral("読込エラー"),
                                        QStringLiteral("ファイルのエラーにより読み込むことができませんでした。")};
                return tree;
            }
        } else {
            return tree;
        }
        // Only the amounts come over: the new job has billed nothing yet.
        reference.ClearMonths();
        reference.ClearCarryOver();
        tree.root = CopyOf(*reference.GetRoot());
    } catch (const std::exception&) {
        tree.root.reset();
        tree.note = FileNewNote{QMessageBox::NoIcon, QStringLiteral("JQ"),
                                QStringLiteral("参照とするデータを読み込むことができませんでした")};
    }
    return tree;
}

void SetUpNewJob(TJQData& data, const TYearMonth& start, double taxRate)
{
    data.SetStartMonth(TYearMonth(start.Year(), start.Month(), 0));
    data.SetMode(DocumentMode::Estimate);
    data.SetChangeNumber(0);
    data.SetTaxRate(taxRate);
    data.Recompute();
}

QString ChangeContractName(const QString& path)
{
    const qsizetype folderEnd = path.lastIndexOf(QLatin1Char('/')) + 1;
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < folderEnd)
        dot = path.size();
    return path.left(dot) + QStringLiteral("の契約変更") + path.mid(dot);
}

void MakeNextChangeContract(TJQData& data, int changeNumber, const TYearMonth& start, double taxRate)
{
    // The carry-over takes the cumulative progress, which must be current.
    data.Recompute();
    // Nothing before this is undone on the new contract, and the contract
    // itself is not undone either: the number, months, name and carry-over
    // change with the rows, and rows put back alone would bill the old
    // contract's progress under the new one's months.
    data.ClearUndo();
    TNodeBase* root = data.GetRoot();
    root->KeepPrevious();
    data.CarryOverTo(kMonthCount - 1);
    data.ClearMonths();
    data.ResetMonths();
    data.SetMode(DocumentMode::Estimate);
    data.SetChangeNumber(changeNumber);
    data.SetStartMonth(TYearMonth(start.Year(), start.Month(), 0));
    data.SetFileName(ChangeContractName(QString::fromStdString(data.GetFileName())).toStdString());
    data.SetTaxRate(taxRate);
    data.Recompute();
}

}  // namespace jq
