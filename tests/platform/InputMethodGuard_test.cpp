// A read-only text takes no input-method text: Japanese typed with Mozc on
// ("tesuto" and Enter) leaves every kind of read-only text box as it was,
// while the same box left editable takes 「てすと」.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

#include "ComposingInputMethod.h"
#include "NumberEntry.h"
#include "QtTestEnvironment.h"

namespace jq {
namespace {

const std::string kTyped = "てすと";

struct Box {
    QWidget* widget;
    std::function<std::string()> text;
};

// One text box of each kind, read-only or not, with "abc" in it.
struct BoxKind {
    const char* name;
    std::function<Box(QWidget* parent, bool readOnly)> make;
    bool takesLetters = true;  // a spin box's own check refuses them
};

const BoxKind kKinds[] = {
    {"line edit",
     [](QWidget* parent, bool readOnly) {
         auto* edit = new QLineEdit(QStringLiteral("abc"), parent);
         edit->setReadOnly(readOnly);
         return Box{edit, [edit] { return edit->text().toStdString(); }};
     }},
    {"plain text box",
     [](QWidget* parent, bool readOnly) {
         auto* edit = new QPlainTextEdit(QStringLiteral("abc"), parent);
         edit->setReadOnly(readOnly);
         return Box{edit, [edit] { return edit->toPlainText().toStdString(); }};
     }},
    {"rich text box",
     [](QWidget* parent, bool readOnly) {
         auto* edit = new QTextEdit(QStringLiteral("abc"), parent);
         edit->setReadOnly(readOnly);
         return Box{edit, [edit] { return edit->toPlainText().toStdString(); }};
     }},
    // Read-only by its interaction flags alone: the text can be selected.
    {"rich text box, selectable only",
     [](QWidget* parent, bool readOnly) {
         auto* edit = new QTextEdit(QStringLiteral("abc"), parent);
         if (readOnly)
             edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
         return Box{edit, [edit] { return edit->toPlainText().toStdString(); }};
     }},
    {"text browser",
     [](QWidget* parent, bool readOnly) {
         auto* edit = new QTextBrowser(parent);
         edit->setPlainText(QStringLiteral("abc"));
         edit->setReadOnly(readOnly);
         return Box{edit, [edit] { return edit->toPlainText().toStdString(); }};
     }},
    {"spin box",
     [](QWidget* parent, bool readOnly) {
         auto* spin = new QSpinBox(parent);
         spin->setSpecialValueText(QStringLiteral("abc"));
         spin->setReadOnly(readOnly);
         return Box{spin, [spin] { return spin->text().toStdString(); }};
     },
     false},
    {"combo box's edit",
     [](QWidget* parent, bool readOnly) {
         auto* combo = new QComboBox(parent);
         combo->setEditable(true);
         combo->lineEdit()->setReadOnly(readOnly);
         combo->setEditText(QStringLiteral("abc"));
         return Box{combo, [combo] { return combo->currentText().toStdString(); }};
     }},
};

class InputMethodGuardTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureQtApplication(); }

    // The box alone in a window of its own, with the focus.
    Box Show(const std::function<Box(QWidget*, bool)>& make, bool readOnly)
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        auto* layout = new QVBoxLayout(window.get());
        Box box = make(window.get(), readOnly);
        layout->addWidget(box.widget);
        window->show();
        QApplication::setActiveWindow(window.get());
        box.widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        return box;
    }
    // "tesuto" and Enter, as fcitx with Mozc sends them.
    static void TypeWithMozc()
    {
        test::ComposingInputMethod im;
        for (const QString& kana : {QStringLiteral("て"), QStringLiteral("す"), QStringLiteral("と")})
            im.Compose(kana);
        im.Commit();
    }
    // What an input method sends that commits late or asks nothing.
    static void SendCommit(const QString& text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(InputMethodGuardTest, ReadOnlyTextsTakeNoCompositionEditableOnesDo)
{
    for (const BoxKind& kind : kKinds) {
        for (const bool readOnly : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (readOnly ? ", read-only" : ", editable"));
            const Box box = Show(kind.make, readOnly);
            const std::string before = box.text();
            EXPECT_EQ(test::ComposingInputMethod::Accepting(), !readOnly) << "whether the input method is offered";
            TypeWithMozc();
            if (readOnly) {
                EXPECT_EQ(box.text(), before);
                SendCommit(QString::fromStdString(kTyped));
                EXPECT_EQ(box.text(), before) << "a commit sent anyway";
            } else if (kind.takesLetters) {
                EXPECT_NE(box.text().find(kTyped), std::string::npos) << box.text();
            }
        }
    }
}

// A box made read-only while it holds the focus says so to the input
// method at once; the composition it showed goes and its commit lands
// nowhere.
TEST_F(InputMethodGuardTest, ABoxMadeReadOnlyDuringACompositionKeepsItsText)
{
    const Box box = Show(kKinds[1].make, false);
    auto* edit = static_cast<QPlainTextEdit*>(box.widget);
    test::ComposingInputMethod im;
    im.Compose(QStringLiteral("てす"));
    const QTextLayout* layout = edit->document()->firstBlock().layout();
    ASSERT_EQ(layout->preeditAreaText(), QStringLiteral("てす"));

    edit->setReadOnly(true);
    EXPECT_FALSE(test::ComposingInputMethod::Accepting());
    SendCommit(QStringLiteral("てす"));
    EXPECT_EQ(edit->toPlainText().toStdString(), "abc");
    EXPECT_TRUE(layout->preeditAreaText().isEmpty()) << "the composition still shows";

    edit->setReadOnly(false);
    EXPECT_TRUE(test::ComposingInputMethod::Accepting()) << "editable again";
}

// A number entry keeps its input method off, read-only or not: the guard
// leaves an editable one to its keys.
TEST_F(InputMethodGuardTest, NumberEntriesStayOffReadOnlyOrNot)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        const Box box = Show(kKinds[0].make, readOnly);
        MarkNumberEntry(box.widget);
        EXPECT_FALSE(test::ComposingInputMethod::Accepting());
        QTest::keyClicks(box.widget, QStringLiteral("-12"));
        if (readOnly)
            SendCommit(QStringLiteral("ー"));
        EXPECT_EQ(box.text(), readOnly ? "abc" : "abc-12");
    }
}

// A spin box or an editable combo box holds the focus while its own line
// edit takes the keys, and the input method asks the box: marking either
// the box or its edit keeps the input method off there.
TEST_F(InputMethodGuardTest, ABoxAroundANumberEntryOffersNoInputMethod)
{
    struct Case {
        const char* name;
        const BoxKind& kind;
        bool markTheEdit;
    } cases[] = {
        {"spin box", kKinds[5], false},
        {"spin box's edit", kKinds[5], true},
        {"combo box", kKinds[6], false},
        {"combo box's edit", kKinds[6], true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Box box = Show(c.kind.make, false);
        QWidget* edit = box.widget->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        MarkNumberEntry(c.markTheEdit ? edit : box.widget);
        ASSERT_EQ(QApplication::focusWidget(), box.widget);
        EXPECT_FALSE(box.widget->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_FALSE(test::ComposingInputMethod::Accepting());
    }
}

}  // namespace
}  // namespace jq
