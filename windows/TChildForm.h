#pragma once
// The bare MDI child every sheet window starts from: caption, font and
// background of the program's child windows.

#include <QWidget>

namespace jq {

class TChildForm : public QWidget {
    Q_OBJECT
public:
    explicit TChildForm(QWidget* parent = nullptr);
};

}  // namespace jq
