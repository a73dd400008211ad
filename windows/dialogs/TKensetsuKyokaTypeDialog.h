#pragma once
// "建設業の種類": the check list of the 29 construction business types from
// which the cover's permitted types are picked.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QListWidget;
class QPushButton;

namespace jq {

// The types in the order the list shows them.
const QStringList& KensetsuKyokaTypes();
// Which types a text names: a type is checked when its full caption occurs
// in the text.
std::vector<bool> CheckedKyokaTypes(const QString& text);
// The text of the checked types in list order: each type's first character
// and a blank ("土 大 ").
QString KyokaTypeAbbreviations(const std::vector<bool>& checked);

class TKensetsuKyokaTypeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TKensetsuKyokaTypeDialog(QWidget* owner = nullptr);

    // Checks the types the text names; on OK the text becomes the
    // abbreviations of the checked types and the result is true.
    bool Execute(QString& text);

    QListWidget* list() const { return List; }
    QPushButton* okButton() const { return OKBtn; }

private:
    QListWidget* List = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

}  // namespace jq
