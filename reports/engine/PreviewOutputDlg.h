#pragma once
// "ﾃﾞｨﾚｸﾄﾘｰの選択": where the preview window saves its pages as pictures,
// in which format and, for bitmaps, at which resolution.

#include <QDialog>

#include "PagePictures.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace jq {

class TPreviewOutputDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewOutputDialog(QWidget* parent = nullptr);

    QString GetPathName() const;
    PagePictureFormat GetFormat() const;
    void SetFormat(PagePictureFormat format);
    // The resolution typed or chosen; ok false when it is no whole number.
    int GetDpi(bool* ok) const;
    // What is said of a resolution that is no whole number.
    static QString DpiConversionError(const QString& text);

    QLineEdit* FolderEdit;
    QPushButton* SelectBtn;
    QButtonGroup* Option;
    QComboBox* DPIcombo;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

private:
    void SelectBtnClick();
};

}  // namespace jq
