/*
 * Pins down how INI text in code page 932 is parsed, looked up, edited and written back. The tests
 * feed raw bytes to an IniFile, either through a file and Load or directly through LoadBytes, then
 * query it, change it and compare the exact bytes of Save or Bytes. Two rules run through them:
 * lookups ignore ASCII case and take the first match, and an edit touches only the lines it must.
 * Expected bytes are spelled out with their line ends, because new lines end in CR LF while old
 * ones keep what they had.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Cp932.h"
#include "QtTestEnvironment.h"

namespace jq {
namespace {

// Gives the expected file content in the encoding on disk, so the tests can write Japanese text in
// UTF-8. The length is passed along, so the array does not depend on a terminating zero.
QByteArray Cp932(const std::string& utf8)
{
    const std::string bytes = ToCp932(utf8);
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// Each test gets a fresh fixture and so a temporary folder of its own; tests may reuse a file name
// such as units.INI without seeing each other's files.
class IniFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    QTemporaryDir folder_;
};

TEST_F(IniFileTest, JapaneseSectionsKeysAndValuesRoundTripInCodePage932)
{
    // The folder "sub" does not exist yet: Load has to accept that, and Save has to create it.
    const QString path = PathOf(QStringLiteral("sub/units.INI"));
    IniFile ini(path);
    ASSERT_TRUE(ini.Load()) << "a missing file reads as an empty one";
    EXPECT_EQ(ini.ReadString(QStringLiteral("単位"), QStringLiteral("1"), QStringLiteral("なし")),
              QStringLiteral("なし"));
    ini.WriteString(QStringLiteral("単位"), QStringLiteral("1"), QStringLiteral("ｍ３"));
    // In code page 932 each of these three characters ends in the byte of the ASCII backslash, so
    // code that treated single bytes as escapes would damage the value.
    ini.WriteString(QStringLiteral("単位"), QStringLiteral("2"), QStringLiteral("表ソ能"));  // trail byte 0x5C
    ini.WriteInteger(QStringLiteral("単位"), QStringLiteral("総数"), 100);
    ASSERT_TRUE(ini.Save()) << "the missing folder is made";

    EXPECT_EQ(test::ReadAll(path), Cp932("[単位]\r\n1=ｍ３\r\n2=表ソ能\r\n総数=100\r\n"));
    // A second object takes its values from the saved bytes, not from what the first one still
    // holds in memory.
    IniFile again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.ReadString(QStringLiteral("単位"), QStringLiteral("2")), QStringLiteral("表ソ能"));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("単位"), QStringLiteral("総数"), 0), 100);
    EXPECT_EQ(again.Keys(QStringLiteral("単位")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("総数")}));
}

TEST_F(IniFileTest, ReadsAsTheDesktopProfileFunctionsDo)
{
    const QString path = PathOf(QStringLiteral("codes.txt"));
    // Lines end in LF or CR LF within one file, and both kinds must be recognised. The blanks
    // around the header's name, the keys and the values are there to be trimmed.
    ASSERT_TRUE(test::WriteAll(path, Cp932("; 各種コード\n"
                                           "top=ignored\r\n"
                                           " [ 負担先 ] \r\n"
                                           "  Key  =  本社 \r\n"
                                           "KEY=second\r\n"
                                           "quoted=\"  A \"\r\n"
                                           "number=12abc\n"
                                           "minus=-5\n"
                                           "word=abc\n"
                                           "huge=99999999999\n"
                                           "empty=\n"
                                           "[other]\n"
                                           "key=other")));  // no final line break
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    const QString section = QStringLiteral("負担先");
    const struct {
        const char* key;
        const char* text;
    } kTexts[] = {
        {"key", "本社"},     // blanks around, ASCII case ignored, the first key wins
        {"quoted", "  A "},  // matching quotes removed
        {"empty", ""},
        {"top", "(none)"},  // keys before any section belong to none
        {"; 各種コード", "(none)"},
    };
    for (const auto& c : kTexts)
        EXPECT_EQ(ini.ReadString(section, QString::fromUtf8(c.key), QStringLiteral("(none)")),
                  QString::fromUtf8(c.text))
            << c.key;
    // The section name is matched without regard to case, its key is not confused with the "Key"
    // of the section before, and the last line counts although no break ends it.
    EXPECT_EQ(ini.ReadString(QStringLiteral("OTHER"), QStringLiteral("key")), QStringLiteral("other"));

    // Leading digits are enough, so 12abc gives 12. A value with no number gives 0, not the
    // default, and one too large stops at INT_MAX. The default 7 is for a key that does not exist.
    const struct {
        const char* key;
        int value;
    } kNumbers[] = {{"number", 12}, {"minus", -5}, {"word", 0}, {"huge", INT_MAX}, {"missing", 7}};
    for (const auto& c : kNumbers)
        EXPECT_EQ(ini.ReadInteger(section, QString::fromUtf8(c.key), 7), c.value) << c.key;
    // The seven are Key, quoted, number, minus, word, huge and empty. A key with an empty value is
    // listed; "top" and the comment are not.
    EXPECT_EQ(ini.Keys(section).size(), 7) << "KEY counts once";
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLine)
{
    const QString path = PathOf(QStringLiteral("units.INI"));
    ASSERT_TRUE(test::WriteAll(path, Cp932("; 説明\r\n[単位]\r\n1=m\r\n\r\n; 次\r\n[他]\r\nx=1\r\n")));
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    ini.WriteString(QStringLiteral("単位"), QStringLiteral("1"), QStringLiteral("kg"));
    // A line break inside a value would split the entry in two when read again, so the CR LF pair
    // is written as one blank.
    ini.WriteString(QStringLiteral("単位"), QStringLiteral("2"), QStringLiteral("行\r\n替え"));
    ini.WriteString(QStringLiteral("新"), QStringLiteral("a"), QStringLiteral("b"));
    ASSERT_TRUE(ini.Save());
    // The changed value stays in its place. The new key 2 follows the last entry of its section,
    // ahead of the blank line and the comment that lead to the next one, and the unknown section
    // is appended at the end.
    EXPECT_EQ(test::ReadAll(path),
              Cp932("; 説明\r\n[単位]\r\n1=kg\r\n2=行 替え\r\n\r\n; 次\r\n[他]\r\nx=1\r\n[新]\r\na=b\r\n"));
}

TEST_F(IniFileTest, LinesNotChangedAreWrittenBackByteForByte)
{
    // Bytes code page 932 does not round-trip: an invalid pair, a character
    // of the NEC-selected IBM rows (written back in the IBM rows), one of
    // the IBM rows (its NEC twin is preferred); line ends of both kinds;
    // blanks around the key; no break after the last line.
    const QByteArray original =
        "; \x83\x81\x83\x82\r\n"
        "[\x92\x50\x88\xca]\n"
        "1 = m \n"
        "2=\xED\x40\r\n"
        "3=\xFA\x4A\xFF\n"
        "4=\"quoted\"\n"
        "\n"
        "[other]\r\n"
        "x=\x80";
    const QString path = PathOf(QStringLiteral("units.INI"));
    ASSERT_TRUE(test::WriteAll(path, original));
    // The name is decoded from the same bytes as the header in the file, so the lookup goes
    // through the conversion under test.
    const QString section = QString::fromStdString(FromCp932("\x92\x50\x88\xca"));
    const struct {
        const char* what;
        std::function<void(IniFile&)> edit;
        QByteArray expected;
    } kCases[] = {
        {"nothing changed", [](IniFile&) {}, original},
        {"every value written again as read",
         [&](IniFile& ini) {
             // Writing back an equal value must not rebuild the line. Otherwise "1 = m " would
             // lose its blanks, key 4 its quotes, and key 2 would come back as a different byte
             // pair.
             for (const QString& key : ini.Keys(section))
                 ini.WriteString(section, key, ini.ReadString(section, key));
             ini.WriteString(QStringLiteral("OTHER"), QStringLiteral("X"),
                             ini.ReadString(QStringLiteral("other"), QStringLiteral("x")));
         },
         original},
        {"one value changed, keys added",
         [&](IniFile& ini) {
             // A changed line is rebuilt without blanks but keeps its own LF, giving "1=kg\n". Key
             // 5 is new and gets CR LF, placed before the blank line. The open last line x must be
             // closed with CR LF before y can follow.
             ini.WriteString(section, QStringLiteral("1"), QStringLiteral("kg"));
             ini.WriteString(section, QStringLiteral("5"), QStringLiteral("t"));
             ini.WriteString(QStringLiteral("other"), QStringLiteral("y"), QStringLiteral("2"));
         },
         "; \x83\x81\x83\x82\r\n[\x92\x50\x88\xca]\n1=kg\n2=\xED\x40\r\n3=\xFA\x4A\xFF\n4=\"quoted\"\n5=t\r\n\n"
         "[other]\r\nx=\x80\r\ny=2\r\n"},
    };
    for (const auto& c : kCases) {
        // The case before has saved over the file, so each one starts from the original bytes
        // again.
        ASSERT_TRUE(test::WriteAll(path, original));
        IniFile ini(path);
        ASSERT_TRUE(ini.Load());
        c.edit(ini);
        ASSERT_TRUE(ini.Save());
        EXPECT_EQ(test::ReadAll(path), c.expected) << c.what;
    }
}

TEST_F(IniFileTest, KeysAddedAndFoundThroughTheIndex)
{
    // A second section of one name is never read; keys keep file order,
    // added ones after, each once whatever its case.
    const QString path = PathOf(QStringLiteral("codes.INI"));
    // K1 repeats k1 and [A] repeats [a] once case is ignored, so neither the value dup nor the key
    // k2 can be reached by a lookup.
    ASSERT_TRUE(test::WriteAll(path, "[a]\nk1=1\nK1=dup\n[b]\nk1=b\n[A]\nk2=hidden\n"));
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    // Both writes go to the first section [a]. The first adds k3; the second finds that new entry
    // under K3 and replaces its value, while the spelling k3 stays. An index not updated by the
    // first write would leave two entries.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k3"), QStringLiteral("3"));
    ini.WriteString(QStringLiteral("a"), QStringLiteral("K3"), QStringLiteral("three"));
    ini.WriteString(QStringLiteral("c"), QStringLiteral("k"), QStringLiteral("new"));
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } kCases[] = {{"a", "K1", "1"}, {"a", "k2", "(none)"}, {"A", "k3", "three"},
                  {"B", "k1", "b"}, {"C", "K", "new"},     {"d", "k", "(none)"}};
    for (const auto& c : kCases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("(none)")),
                  QString::fromUtf8(c.value))
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.Keys(QStringLiteral("a")), (QStringList{QStringLiteral("k1"), QStringLiteral("k3")}));
    ASSERT_TRUE(ini.Save());
    // The unreachable lines are still written back. The added key stands at the end of the first
    // [a], after K1=dup, and not in [A], where no lookup would find it.
    EXPECT_EQ(test::ReadAll(path),
              QByteArray("[a]\nk1=1\nK1=dup\nk3=three\r\n[b]\nk1=b\n[A]\nk2=hidden\n[c]\r\nk=new\r\n"));
}

TEST_F(IniFileTest, AKeyAddedAfterTheLastLineStaysALineOfItsOwn)
{
    // The last line is open, ends in a lone CR, or ends in CR LF, and all three must save alike.
    // Without a break put in, the first would become "k1=12=2"-like text on one line; the lone CR
    // is completed to CR LF, not followed by a second CR.
    const struct {
        const char* file;
        const char* saved;
    } kCases[] = {
        {"[a]\nk1=1", "[a]\nk1=1\r\nk2=2\r\n"},
        {"[a]\nk1=1\r", "[a]\nk1=1\r\nk2=2\r\n"},
        {"[a]\nk1=1\r\n", "[a]\nk1=1\r\nk2=2\r\n"},
    };
    for (const auto& c : kCases) {
        IniFile ini(PathOf(QStringLiteral("codes.INI")));
        ASSERT_TRUE(ini.LoadBytes(c.file));
        ini.WriteString(QStringLiteral("a"), QStringLiteral("k2"), QStringLiteral("2"));
        EXPECT_EQ(ini.Bytes(), QByteArray(c.saved)) << c.file;
        IniFile again(ini.Path());
        // Reading the result once more shows that k1 and k2 are separate entries and that no stray
        // CR has become part of a value.
        ASSERT_TRUE(again.LoadBytes(ini.Bytes()));
        EXPECT_EQ(again.ReadString(QStringLiteral("a"), QStringLiteral("k1")), QStringLiteral("1")) << c.file;
        EXPECT_EQ(again.ReadString(QStringLiteral("a"), QStringLiteral("k2")), QStringLiteral("2")) << c.file;
    }
}

TEST_F(IniFileTest, OddLinesReadAlikeInAsciiAndInCodePage932)
{
    // Plain ASCII lines are read without decoding: each line here reads the
    // same with a Japanese character after it, which sends it through the
    // decoder.
    const struct {
        const char* line;
        const char* section;
        const char* key;
        const char* value;  // before the Japanese character; nullptr: not found
        // The key as Keys returns it, which is the file's spelling and not that of the query. It
        // has no meaning where value is nullptr.
        const char* listed = "";
    } kCases[] = {
        {"\tK\v=\f1", "s", "k", "1", "K"},                              // ASCII blanks around the key, its case ignored
        {"k\r=1", "s", "K", "1", "k"},                                  // a CR inside the line is a blank
        {"[a=1", "S", "[A", "1", "[a"},                                 // no closing bracket: an entry
        {";k=1", "s", "k", nullptr},                                    // a comment
        {" ;k=1", "s", "k", nullptr},       {" =1", "s", "", nullptr},  // no key
        {"\t[ T ] x=1", "t", "x", nullptr},
    };
    for (const auto& c : kCases) {
        // The empty tail keeps the line plain ASCII. The other tail is one double-byte character,
        // whose second byte is again that of a backslash.
        for (const char* tail : {"", "\x95\x5c"}) {  // 表
            IniFile ini(PathOf(QStringLiteral("odd.INI")));
            ASSERT_TRUE(ini.LoadBytes(QByteArray("[s]\n") + c.line + tail + "\n[t]\n"));
            const QString section = QString::fromUtf8(c.section);
            const QString key = QString::fromUtf8(c.key);
            // Where the key is found, the tail belongs to its value, so 1 becomes 1表. Where it is
            // not, the tail must make no difference.
            const QString expected = c.value ? QString::fromUtf8(c.value) + QString::fromStdString(FromCp932(tail))
                                             : QStringLiteral("(none)");
            EXPECT_EQ(ini.ReadString(section, key, QStringLiteral("(none)")), expected) << c.line << tail;
            EXPECT_EQ(ini.Keys(section), c.value ? QStringList{QString::fromUtf8(c.listed)} : QStringList{})
                << c.line << tail;
        }
    }
}

TEST_F(IniFileTest, AFileOfJunkAtTheBoundReadsWhole)
{
    // Long junk keys up to the 16 MB bound, among them blank lines, comments
    // and a key repeated; a second header of the section and another section
    // at the end, without a final break.
    QByteArray file = "[units]\r\n1=m\r\n";
    const QByteArray tail = "[UNITS]\r\nhidden=1\r\n[other]\r\nlast=end";
    const QByteArray junk(400, '#');
    // Counts the distinct keys of the first section, starting with "1=m", and numbers the next
    // junk key. After the loop the junk keys run from k1 to k(keys - 1), which together with 1
    // makes exactly keys.
    int keys = 1;
    // The loop ends when 836 bytes or fewer are left. The tail takes 36 of them, so the file stops
    // at most 800 bytes short of the bound; the asserts below check both sides.
    while (file.size() + 2 * junk.size() + tail.size() < IniFile::kMaxFileBytes) {
        // Varies what precedes each junk key: a blank line, a comment, a repeated key, or nothing
        // when the remainder is 3. None of these adds to the count.
        switch (keys % 4) {
            case 0:
                file += "\r\n";
                break;
            case 1:
                file += ";" + junk + "\r\n";
                break;
            case 2:
                file += "1=dup\r\n";
                break;
        }
        file += "k" + QByteArray::number(keys) + junk + "=" + QByteArray::number(keys) + "\r\n";
        ++keys;
    }
    file += tail;
    ASSERT_LE(file.size(), IniFile::kMaxFileBytes);
    ASSERT_GT(file.size(), IniFile::kMaxFileBytes - 1024);
    const QString path = PathOf(QStringLiteral("junk.INI"));
    ASSERT_TRUE(test::WriteAll(path, file));

    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    const QString units = QStringLiteral("units");
    const QString last = QStringLiteral("k") + QString::number(keys - 1) + QString::fromLatin1(junk);
    EXPECT_EQ(ini.ReadString(units, QStringLiteral("1")), QStringLiteral("m"));
    // Upper-case K shows that case is ignored for a long key deep in the file too.
    EXPECT_EQ(ini.ReadString(units, QStringLiteral("K777") + QString::fromLatin1(junk)), QStringLiteral("777"));
    EXPECT_EQ(ini.ReadInteger(units, last, 0), keys - 1);
    EXPECT_EQ(ini.ReadString(units, QStringLiteral("hidden"), QStringLiteral("(none)")), QStringLiteral("(none)"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("other"), QStringLiteral("last")), QStringLiteral("end"));
    const QStringList listed = ini.Keys(units);
    ASSERT_EQ(listed.size(), keys);
    EXPECT_EQ(listed.front(), QStringLiteral("1"));
    EXPECT_EQ(listed.back(), last);
    EXPECT_EQ(ini.Bytes(), file);

    ini.WriteString(units, QStringLiteral("1"), QStringLiteral("kg"));
    ini.WriteString(units, QStringLiteral("2"), QStringLiteral("t"));
    ini.WriteString(QStringLiteral("other"), QStringLiteral("next"), QStringLiteral("x"));
    QByteArray expected = file;
    // The first 14 bytes are "[units]" and "1=m" with their breaks, 9 + 5.
    expected.replace(0, 14, "[units]\r\n1=kg\r\n");
    // The search is case-sensitive, so it finds the second header and not the first. That header
    // ends the first section, and the new key belongs right before it.
    expected.insert(expected.indexOf("[UNITS]"), "2=t\r\n");
    expected += "\r\nnext=x\r\n";
    EXPECT_EQ(ini.Bytes(), expected);
}

TEST_F(IniFileTest, UnreadableAndUnwritableFilesAreRefused)
{
    const QString large = PathOf(QStringLiteral("large.INI"));
    // One byte above the bound is enough to be refused.
    ASSERT_TRUE(test::WriteAll(large, QByteArray(IniFile::kMaxFileBytes + 1, 'x')));
    IniFile tooLarge(large);
    EXPECT_FALSE(tooLarge.Load());
    // After a refused Load the object answers like an empty file, so callers get their defaults.
    EXPECT_EQ(tooLarge.ReadInteger(QStringLiteral("単位"), QStringLiteral("総数"), 100), 100);

    // A folder cannot be made below a plain file.
    const QString blocker = PathOf(QStringLiteral("file"));
    ASSERT_TRUE(test::WriteAll(blocker, "x"));
    IniFile unwritable(blocker + QStringLiteral("/units.INI"));
    unwritable.WriteString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_FALSE(unwritable.Save());
    EXPECT_EQ(test::ReadAll(blocker), QByteArray("x"));
}

}  // namespace
}  // namespace jq
