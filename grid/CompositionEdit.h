#pragma once
// A cell editor that keeps an input-method composition whole. The input
// method (fcitx with Mozc and the like) composes on the focus object and
// drops its composition when that changes, so a grid whose editor is opened
// by a composition keeps the focus itself and hands the editor every key,
// input-method event and query ("hosting"). The editor tracks what is being
// composed: a composition still open when the cell is left is committed into
// this cell, and one cancelled (Escape) gives back the text it replaced.

#include <QLineEdit>
#include <optional>

namespace jq {

class CompositionEdit : public QLineEdit {
    Q_OBJECT
public:
    // host: the grid that may hold the focus on the editor's behalf.
    CompositionEdit(QWidget* parent, QWidget* host);

    using QLineEdit::inputMethodQuery;
    // The input method is on only where the grid switched it on: a line
    // edit would report it on whatever its attribute says.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // A new cell's text; no composition of the last cell carries over.
    void Fill(const QString& text);
    // Whether a composition of the input method shows in the editor.
    bool Composing() const { return !preedit_.isEmpty(); }
    // Ends a composition by committing it here: the input method is asked to
    // commit while it still talks to this cell; what it leaves is committed
    // as it shows.
    void FinishComposition();
    // The same before the focus moves on, while the input method still
    // commits to this cell.
    void FinishCompositionBeforeFocusMoves(const QEvent* event);

    // Hosting: the host keeps the focus while this editor takes what is
    // typed. The editor draws its caret and the input method places its
    // window over the editor.
    void BeginHosted();
    void EndHosted();
    // An input-method query the host answers for the editor, with
    // rectangles in the host's coordinates.
    QVariant HostedQuery(Qt::InputMethodQuery query) const;

protected:
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // What of the committed text the cell takes; all of it by default.
    virtual QString AcceptCommit(const QString& commit) { return commit; }

private:
    QWidget* host_;
    QString preedit_;
    // The selected text a composition replaced, given back when the
    // composition is cancelled.
    struct Replaced {
        QString text;
        int start;
        int length;
    };
    std::optional<Replaced> replaced_;
};

}  // namespace jq
