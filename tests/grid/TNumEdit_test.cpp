// The number box lets through only what a number is made of, keeps the
// input method off and shows its text at the right.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "GridTestSupport.h"
#include "TNumEdit.h"

namespace jq {
namespace {

TEST(TNumEdit, TypedCharactersAreFilteredByTheKindOfNumber)
{
    test::TestApp();
    const struct {
        TNumEditType type;
        const char* typed;
        const char* shown;
    } cases[] = {
        {TNumEditType::etInt, "1a.5", "1.5"},      // a letter is dropped, the point kept
        {TNumEditType::etInt, "-12e3", "-123"},    // no exponent in a whole number
        {TNumEditType::etDouble, "1e-3", "1e-3"},  // every character of an exponent
        {TNumEditType::etDouble, "+2.5D4x", "+2.5D4"}, {TNumEditType::etDouble, "1 000", "1000"},  // a space is refused
        {TNumEditType::etDouble, "1..2--", "1..2--"},  // characters, not numbers, are checked
    };
    for (const auto& c : cases) {
        TNumEdit edit;
        edit.SetDatType(c.type);
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text().toStdString(), c.shown) << c.typed;
    }
}

TEST(TNumEdit, ControlKeysReachTheBoxAndItStartsAsADecimalBoxWithoutInputMethod)
{
    test::TestApp();
    TNumEdit edit;
    EXPECT_EQ(edit.DatType(), TNumEditType::etDouble);
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12") << "Backspace";
    QSignalSpy entered(&edit, &QLineEdit::returnPressed);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1) << "Enter";
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(edit.text(), "912") << "keys without a character move the cursor";
    // Beyond plain ASCII passes, as the halves of double-byte characters did.
    EXPECT_TRUE(TNumEdit::Accepts(TNumEditType::etInt, QChar(u'１')));
    EXPECT_TRUE(TNumEdit::Accepts(TNumEditType::etInt, QChar(u'\t')));
}

}  // namespace
}  // namespace jq
