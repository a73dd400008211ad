// The BCS.CSV writer: the whole file of a small job against its expected
// text, the depth limit, and the files it cannot write.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../model/DocTestSupport.h"
#include "BcsCSV.h"
#include "Cp932.h"
#include "PlainNodes.h"
#include "TJQData.h"
#include "WorkbookTestSupport.h"

namespace jq {
namespace {

using test::AddRow;

// Builds small documents row by row, writes them with TBcsCSV and reads the file back. The
// constructor leaves the root table with nothing but its total row, and the rows a test adds come
// before it. Where a test compares amounts, it recomputes the document before writing.
class BcsCSVTest : public ::testing::Test {
protected:
    BcsCSVTest() : doc_("job.jq6")
    {
        TNodeBase* root = doc_.GetRoot();
        root->ClearChildren();
        root->InsertChild(std::make_unique<TGokeiNode>(), 0);
    }
    TJQData doc_;
    test::ScratchFolder folder_;
};

TEST_F(BcsCSVTest, SmallJobGivesTheExpectedFile)
{
    TNodeBase& root = *doc_.GetRoot();
    AddRow(root, kTytleNode, "見出し, \"特記\"");
    TNodeBase* frame = AddRow(root, kUtiwakeNode, "躯体工事");
    TNodeBase* rebar = AddRow(*frame, kNode, "鉄筋\n異形");
    rebar->SetUnit("t");
    rebar->SetPrevQuantity(1.5);
    rebar->SetPrevUnitPrice(80000);
    rebar->SetSpec("SD295");
    TNodeBase* bare = AddRow(*frame, kNode, "雑材");
    bare->SetPrevQuantity(2);
    bare->SetPrevUnitPrice(500);
    bare->SetRemarks("別途\n精算");
    AddRow(*frame, kSyokeiNode);
    TNodeBase* lump = AddRow(root, kIssikiNode, "仮設");
    lump->SetPrevAmount(30000.0);
    AddRow(root, kRuikeiNode);
    AddRow(root, kVoidNode);
    // The expected amounts come from the Prev values: 1.5 times 80000 plus 2 times 500 makes
    // 121000 for the table, and the lump sum of 30000 brings the root to 151000.
    doc_.Recompute();
    // Of a text with two lines, the second goes into the earlier field and the first into a later
    // one, as 異形 and 鉄筋 show. Quotes are doubled, an item without a unit gets an underscore, and
    // the last line has no line break.
    const std::string expected =
        "1,,,,,,,,,\"P\",\"工事費\",\"\",1,\"式\",151000,\"\",\"\",\"\",\"\"\r\n"
        "2,,,,,,,1,,B,\"工事費\",\"\",1,\"式\",151000,\"\",\"\",\"\",\"\"\r\n"
        "2,,,,,,,2,1,A,\"見出し, \"\"特記\"\"\",\"\",,\"\",,\"\",\"\",\"\",\"\"\r\n"
        "2,3,,,,,,2,2,B,\"躯体工事\",\"\",1,\"式\",121000,\"\",\"\",\"\",\"\"\r\n"
        "2,3,,,,,,3,1,D,\"異形\",\"SD295\",1.500,\"t\",80000,\"\",\"鉄筋\",\"\",\"\"\r\n"
        "2,3,,,,,,3,2,D,\"雑材\",\"\",2.000,\"_\",500,\"精算\",\"\",\"\",\"別途\"\r\n"
        "2,3,,,,,,3,3,S,\"小計\",\"\",,\"\",,\"\",\"\",\"\",\"\"\r\n"
        "2,3,,,,,,3,4,N,\"躯体工事 合計\",\"\",,\"\",,\"\",\"\",\"\",\"\"\r\n"
        "2,,,,,,,2,3,D,\"仮設\",\"\",1,\"式\",30000,\"\",\"\",\"\",\"\"\r\n"
        "2,,,,,,,2,4,NoSupport,\"累計\",\"\",,\"\",151000,\"\",\"\",\"\",\"\"\r\n"
        "2,,,,,,,2,5,A,\"\",\"\",,\"\",,\"\",\"\",\"\",\"\"\r\n"
        "2,,,,,,,2,6,N,\"工事費 合計\",\"\",,\"\",,\"\",\"\",\"\",\"\"\r\n"
        "1,,,,,,,,,\"T\",\"工事費合計\",\"\",,\"\",,\"\",\"\",\"\",\"\"";
    const std::string path = folder_.File("BCS.CSV");
    TBcsCSV(doc_, path).Write();
    const std::string bytes = test::FileText(path);
    EXPECT_EQ(FromCp932(bytes), expected);
    // No byte order mark may stand before the first field.
    EXPECT_EQ(bytes.substr(0, 2), "1,");
    EXPECT_NE(bytes.find(ToCp932("工事費")), std::string::npos);  // code page 932 on disk
}

TEST_F(BcsCSVTest, SevenLevelsAreWrittenAndAnEighthIsRefused)
{
    TNodeBase* table = doc_.GetRoot();
    for (int depth = 1; depth <= 5; ++depth)
        table = AddRow(*table, kUtiwakeNode, "階層" + std::to_string(depth));
    const std::string path = folder_.File("deep.csv");
    AddRow(*table, kNode, "最下層");  // depth 6, level 7
    TBcsCSV(doc_, path).Write();
    EXPECT_NE(test::FileText(path).find(",7,1,D,"), std::string::npos);

    // The refused export must leave this text in place, so nothing may reach the old file before
    // the depth is known to fit.
    test::WriteFileText(path, "earlier file");
    AddRow(*table, kUtiwakeNode, "深すぎ");  // its total row lies at depth 7
    try {
        TBcsCSV(doc_, path).Write();
        FAIL() << "no exception";
    } catch (const EBcsCSVException& e) {
        EXPECT_STREQ(e.what(), kBcsTooDeepMessage);
    }
    EXPECT_EQ(test::FileText(path), "earlier file");
}

TEST_F(BcsCSVTest, FileThatCannotBeWrittenIsReported)
{
    // The writer does not create missing folders; it reports them through its own exception type.
    const std::string path = folder_.File("no/such/folder/BCS.CSV");
    EXPECT_THROW(TBcsCSV(doc_, path).Write(), EBcsCSVException);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace jq
