#pragma once
// The item-kind picker "項目の種類": a palette of row kinds with which the
// user inserts rows into the active estimate window, or changes the kind of
// rows, one click per row, the cursor moving down after each click. It makes
// no rows itself: each button runs the main window's command for its kind
// and follows that command's enabled state.

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "CommandId.h"
#include "WindowContext.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QToolButton;
class QWidget;

namespace jq {

class TNodeTypeDialog : public QDialog, public WithWindowContext {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 4100;
    static constexpr int kGroupWidth = 113;
    static constexpr int kExplainBoxWidth = 524;
    static constexpr int kPictureWidth = 510;
    static constexpr int kPictureHeight = 310;

    // What the buttons reach of the main window: its command items, and
    // the control of the active document window that receives
    // the key moving the cursor down (null without one).
    struct Commands {
        std::function<QAction*(CommandId id)> action;
        std::function<QWidget*()> activeControl;
    };

    // One kind button: its caption, kind (which is also its picture) and
    // the main window's commands it runs (no change command: hidden then).
    struct KindButton {
        const char* objectName;
        const char* caption;
        uint8_t kind;
        CommandId insertCommand;
        CommandId insertEnabledBy;  // the command whose state it follows
        std::optional<CommandId> changeCommand;
    };
    static const std::array<KindButton, 8>& Buttons();

    explicit TNodeTypeDialog(const WindowContext& context, QWidget* owner = nullptr);

    void SetCommands(Commands commands) { commands_ = std::move(commands); }

    // Shows the dialog modally in insert or change mode until it is closed.
    void ExecuteInsert();
    void ExecuteChange();
    // Each button's enabled state from its command in the current mode.
    void UpdateButtons();

    bool ChangeMode() const { return FChangeMode; }
    int ExplainPictureKind() const { return explainPictureKind_; }
    QToolButton* Button(uint8_t kind) const;
    QCheckBox* checkBox() const { return CheckBox; }
    QLabel* explainImage() const { return SetumeiImage; }
    QGroupBox* explainBox() const { return SetsumeiBox; }
    QGroupBox* kindBox() const { return GroupBox1; }

    // The explanation picture of a row kind, drawn here (510 × 310), and
    // its drawing onto any painter; kNodeBase gives the opening picture.
    QPixmap ExplainPicture(uint8_t kind) const;
    void PaintExplainPicture(QPainter& painter, uint8_t kind) const;
    // The title a picture shows: the kind's caption on the palette.
    static QString PictureTitle(uint8_t kind);

signals:
    // The help button asks for the dialog's help context.
    void helpRequested(int context);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetMode(bool changeMode);
    void KindClick(const KindButton& button);
    void ShowPicture(uint8_t kind);
    void CheckBoxClick();

    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QWidget* ToolBar1 = nullptr;
    QGroupBox* SetsumeiBox = nullptr;
    QLabel* SetumeiImage = nullptr;
    QWidget* Panel2 = nullptr;
    QCheckBox* CheckBox = nullptr;
    QToolButton* HelpBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    std::array<QToolButton*, 8> kindButtons_{};

    Commands commands_;
    bool FChangeMode = true;
    // The kind whose picture is loaded, so hovering the same button again
    // does not draw it again.
    int explainPictureKind_ = 0;
};

}  // namespace jq
