/*
 * Tests how TJQData documents are written to and read from their binary data file. The layout is a
 * 1024-byte header, the row tree, then up to two blocks that each open with a marker text.
 * Builders make a rich, a small and a large document, while byte helpers rebuild the layout by
 * hand, so saved bytes can be compared, cut or altered at known offsets. The fixture gives the
 * tests a folder of their own. The cases expect a refused load to keep the document's old tree,
 * and a failed save to keep the previous file.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "Cp932.h"
#include "DateTime.h"
#include "DocTestSupport.h"
#include "Fields.h"
#include "TJQData.h"

using namespace jq;
using namespace jq::test;
namespace fs = std::filesystem;

namespace {

// A job with every row kind a job can hold, both value columns, progress in several
// months, retention, tax, cover texts, memos, dates with a time of day,
// bill numbers and account items.
void BuildRichJob(TJQData& d)
{
    d.Signature = "ZOvazozi";
    d.SetStartMonth(TYearMonth(2020, 4));
    d.SetChangeNumber(2);
    d.SetMode(DocumentMode::Bill);

    TNodeBase* sheet = AddRow(*d.GetRoot(), kUtiwakeNode, "建築工事");
    TNodeBase* item = AddRow(*sheet, kNode, "型枠");
    item->SetCode("A-01");
    item->SetSpec("合板");
    item->SetUnit("m2");
    item->SetRemarks("備考");
    item->SetQuantity(12.5);
    item->SetPrevQuantity(10.0);
    item->SetUnitPrice(3000.0);
    item->SetPrevUnitPrice(2800.0);
    item->SetMonthQuantity(1, 2.5);
    item->SetMonthQuantity(2, 4.0);
    item->SetMonthQuantity(5, 1.25);
    TNodeBase* lump = AddRow(*sheet, kIssikiNode, "仮設");
    lump->SetAmount(50000.0);
    lump->SetPrevAmount(40000.0);
    lump->SetMonthAmount(1, 10000.0);
    lump->SetMonthAmount(3, 15000.0);
    // The page break gives this row a flag byte other than zero, which the older record format
    // cannot hold. VersionMatrix meets that difference and strips the flags before it compares
    // trees.
    lump->TogglePageBreak();
    AddRow(*sheet, kSyokeiNode, "部分計");
    TNodeBase* expense = AddRow(*sheet, kKeihiNode, "現場管理費");
    expense->SetQuantity(5.0);
    expense->SetPrevQuantity(4.0);
    expense->SetMonthAmount(2, 700.0);
    AddRow(*sheet, kRuikeiNode);
    AddRow(*sheet, kTytleNode, "【付帯工事】");
    AddRow(*sheet, kVoidNode);
    // An aggregate table cannot sit in a breakdown table, so no job holds
    // one; nested breakdown tables stand in for the deeper sheets.
    TNodeBase* outside = AddRow(*d.GetRoot(), kUtiwakeNode, "外構工事");
    AddRow(*outside, kIssikiNode, "外構")->SetAmount(8000.0);
    AddRow(*AddRow(*outside, kUtiwakeNode, "内訳"), kIssikiNode, "植栽")->SetAmount(2000.0);
    d.Recompute();

    d.SetWithheld(1, 1000);
    d.SetReleased(2, 300);
    d.SetMonthTax(0, 50);
    d.SetMonthTax(1, 800);
    d.SetTaxRate(10);
    d.SetMonthIndex(3, 7);
    d.TradeCode = "T-001";
    d.WorkSite = "新宿作業所";
    d.ConstructionName = "○○ビル新築工事";
    // The length is passed because the text holds a NUL: 29 characters of RTF, the NUL and 0xFF
    // make 31. Without it the string would end at the NUL, and the round trip would no longer show
    // that such bytes survive.
    d.Address = std::string("{\\rtf1\\ansi \\'8f\\'5a\\'8f\\'8a}\0\xff", 31);
    d.EstimateContents = "{\\rtf1 c}";
    d.PersonInCharge = "山田";
    d.Telephone = "03-1234-5678";
    // The fraction is a time of day, which loading drops: 43936.75 comes back as 43936. A whole
    // number here would not exercise that.
    d.StartDate = 43936.75;
    d.CompletionDate = 44000.5;
    d.OrderNumber = "注-77";
    for (int i = 0; i < 6; ++i)
        d.SpareTexts[i] = "spare" + std::to_string(i);
    d.ContractDate = 43900.25;
    d.FreeCover = "{\\rtf1 free}";
    // Slots 0, 5 and 59 are the first, an inner and the last of the 60 texts, so a shift by one or
    // a list cut short shows up after loading.
    d.BillNumberTexts[0] = "繰越";
    d.BillNumberTexts[5] = "No.5";
    d.BillNumberTexts[59] = "No.59";
    d.ConstructionCode = "K-9";
    d.BillAddress = "{\\rtf1 bill}";
    // Values sit in the first and the sixth slot of a record, and in records 1 and 59 of 60, with
    // empty ones between them. A reader that slips by a slot or a record therefore gives a visible
    // difference.
    d.Kanjyos[1].WorkTypeCode[0] = "01";
    d.Kanjyos[1].AccountCode[0] = "510";
    d.Kanjyos[1].AccountName[0] = "外注費";
    d.Kanjyos[1].BearerCode[5] = "9";
    d.Kanjyos[1].BearerName[5] = "本社";
    d.Kanjyos[1].Description[5] = "摘要";
    d.Kanjyos[1].Amount[5] = 1234.5;
    d.Kanjyos[59].Amount[0] = -7;
    d.PermitIssuer = "大臣";
    d.PermitClass = "特－";
    d.PermitClassNumber = "5";
    d.PermitNumber = "12345";
    d.PermitValidFrom = 43000.1;
    d.PermitValidTo = 44500.9;
    d.PermitTypes = "建築工事業";
    d.PermitBlank = false;
    d.EstimateDate = 43950.3;
    d.RegistrationNumber = "T1234567890123";
    d.SocialInsurance = "あり";
}

// Compares the seven lists of a record whole, so a difference in one slot is enough to fail. A
// field added to the record has to be added here too, or its loss in the file goes unnoticed.
bool SameKanjyo(const TKanjyoNode& a, const TKanjyoNode& b)
{
    return a.WorkTypeCode == b.WorkTypeCode && a.AccountCode == b.AccountCode && a.AccountName == b.AccountName &&
           a.BearerCode == b.BearerCode && a.BearerName == b.BearerName && a.Description == b.Description &&
           a.Amount == b.Amount;
}

// Every stored field of `loaded` equals that of `saved`; dates come back
// without their time of day.
void ExpectLoadedEqual(const TJQData& saved, const TJQData& loaded)
{
    // The trees are compared as the bytes they would be saved as, which covers kinds, order,
    // nesting and stored values in one check. A value that a row keeps outside its record would
    // not be seen here.
    EXPECT_EQ(RecordBytes(*loaded.GetRoot()), RecordBytes(*saved.GetRoot()));
    EXPECT_EQ(loaded.Signature, saved.Signature);
    EXPECT_EQ(loaded.StartMonth, saved.StartMonth);
    EXPECT_EQ(loaded.ChangeNumber, saved.ChangeNumber);
    EXPECT_EQ(loaded.Mode, saved.Mode);
    EXPECT_EQ(loaded.BillSequence, saved.BillSequence);
    EXPECT_EQ(loaded.Withheld, saved.Withheld);
    EXPECT_EQ(loaded.Released, saved.Released);
    EXPECT_EQ(loaded.MonthTax, saved.MonthTax);
    EXPECT_EQ(loaded.TaxRate, saved.TaxRate);
    EXPECT_EQ(loaded.TradeCode, saved.TradeCode);
    EXPECT_EQ(loaded.WorkSite, saved.WorkSite);
    EXPECT_EQ(loaded.ConstructionName, saved.ConstructionName);
    EXPECT_EQ(loaded.Address, saved.Address);
    EXPECT_EQ(loaded.EstimateConditions, saved.EstimateConditions);
    EXPECT_EQ(loaded.EstimateContents, saved.EstimateContents);
    EXPECT_EQ(loaded.PersonInCharge, saved.PersonInCharge);
    EXPECT_EQ(loaded.Telephone, saved.Telephone);
    EXPECT_EQ(loaded.OrderNumber, saved.OrderNumber);
    EXPECT_EQ(loaded.SpareTexts, saved.SpareTexts);
    EXPECT_EQ(loaded.FreeCover, saved.FreeCover);
    EXPECT_EQ(loaded.BillNumberTexts, saved.BillNumberTexts);
    EXPECT_EQ(loaded.ConstructionCode, saved.ConstructionCode);
    EXPECT_EQ(loaded.BillAddress, saved.BillAddress);
    EXPECT_EQ(loaded.PermitIssuer, saved.PermitIssuer);
    EXPECT_EQ(loaded.PermitClass, saved.PermitClass);
    EXPECT_EQ(loaded.PermitClassNumber, saved.PermitClassNumber);
    EXPECT_EQ(loaded.PermitNumber, saved.PermitNumber);
    EXPECT_EQ(loaded.PermitTypes, saved.PermitTypes);
    EXPECT_EQ(loaded.PermitBlank, saved.PermitBlank);
    EXPECT_EQ(loaded.RegistrationNumber, saved.RegistrationNumber);
    EXPECT_EQ(loaded.SocialInsurance, saved.SocialInsurance);
    struct Date {
        const char* name;
        double saved, loaded;
    } dates[] = {
        {"StartDate", saved.StartDate, loaded.StartDate},
        {"CompletionDate", saved.CompletionDate, loaded.CompletionDate},
        {"ContractDate", saved.ContractDate, loaded.ContractDate},
        {"PermitValidFrom", saved.PermitValidFrom, loaded.PermitValidFrom},
        {"PermitValidTo", saved.PermitValidTo, loaded.PermitValidTo},
        {"EstimateDate", saved.EstimateDate, loaded.EstimateDate},
    };
    for (const auto& d : dates)
        EXPECT_EQ(d.loaded, DateOf(d.saved)) << d.name;
    // The sizes must agree before the loop indexes both lists. ASSERT leaves only this helper, so
    // the calling test still goes on after a failure here.
    ASSERT_EQ(loaded.Kanjyos.size(), saved.Kanjyos.size());
    for (std::size_t k = 0; k < saved.Kanjyos.size(); ++k)
        EXPECT_TRUE(SameKanjyo(loaded.Kanjyos[k], saved.Kanjyos[k])) << "account items " << k;
}

// Lowest byte first, whatever the host's byte order: 1024 gives 00 04 00 00. The cast to unsigned
// keeps the shift well defined for negative values such as the change number -1.
std::string Le32(int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
    return s;
}

// The count covers the closing NUL and is taken after the conversion to CP932. "A" gives a count
// of 2 and takes 6 bytes in all; an empty text has a count of 1 and takes 5.
std::string TextField(std::string_view utf8)
{
    const std::string bytes = ToCp932(utf8);
    return Le32(static_cast<int32_t>(bytes.size() + 1)) + bytes + '\0';
}

// The count in front is in bytes, not elements: 60 doubles give 480 and take 484 bytes with the
// count.
std::string ZeroArray(int doubles)
{
    return Le32(8 * doubles) + std::string(8 * doubles, '\0');
}

// The current common body of a row with only a name and zero values.
std::string Body(std::string_view name)
{
    // With an empty name this comes to 1037 bytes: 20 for four texts, 20 and twice 484 for the
    // arrays, 24 for the marker, and 5 for the page-break flag with its count. The truncation test
    // relies on that number.
    return TextField("") + TextField(name) + TextField("") + TextField("") + ZeroArray(2) + ZeroArray(60) +
           ZeroArray(60) + TextField(kBlock1Marker) + Le32(1) + '\0';
}

// The same records in the first version's format: without the marker and
// page-break fields.
std::string OldFormat(std::string records)
{
    // The flag's value is left out of the search pattern because it can differ from row to row;
    // the extra byte in the erase below removes it. Each pass deletes one match, so the loop ends
    // when no marker is left.
    const std::string tail = TextField(kBlock1Marker) + Le32(1);
    for (std::size_t at; (at = records.find(tail)) != std::string::npos;)
        records.erase(at, tail.size() + 1);
    return records;
}

std::string Header(std::string_view signature, int32_t year, int32_t month, int32_t change, int32_t mode)
{
    std::string h(signature);
    // The signature fills exactly 20 bytes, cut or padded with NULs. The four numbers then stand
    // at offsets 20, 24, 28 and 32, and padding from 36 on brings the header to 1024 bytes.
    h.resize(20, '\0');
    h += Le32(year) + Le32(month) + Le32(change) + Le32(mode);
    h.resize(1024, '\0');
    return h;
}

// A small document: a root "A" holding only its total row, empty memos.
std::string SmallFile()
{
    FixedToday today;
    TJQData d("x");
    // A fresh root replaces the document's own, so default rows stay out of the file. The tree is
    // then 2081 bytes: 1 + 1038 for the root, 4 for its row count and 1 + 1037 for the total row.
    d.Root = CreateNodeByType(kUtiwakeNode);
    d.Root->SetName("A");
    d.Signature = "ZOvazozi";
    d.SetStartMonth(TYearMonth(2020, 4));
    d.SetMode(DocumentMode::Bill);
    // The golden test counts the memos as empty, at four bytes each. A default text left in one
    // would move the offsets of what follows it.
    d.EstimateConditions.clear();
    d.EstimateContents.clear();
    return FileBytes(d);
}

// Offsets where the parts of a file written by us end.
struct Parts {
    std::size_t treeEnd, block1End, estimateDateEnd, registrationEnd, end;
};

// Finds the boundaries from the document's own lengths, so `doc` must hold the same values as
// `file`. The end of block 1 lies 4 bytes before the second marker's text, because its count comes
// first. The last two texts are measured back from the end of the file, each with 5 bytes for
// count and NUL, so nothing may follow them.
Parts PartsOf(const std::string& file, const TJQData& doc)
{
    Parts p{};
    p.treeEnd = 1024 + RecordBytes(*doc.GetRoot()).size();
    p.block1End = file.find(ToCp932(kBlock2Marker)) - 4;
    p.end = file.size();
    p.registrationEnd = p.end - (Cp932Length(doc.SocialInsurance) + 5);
    p.estimateDateEnd = p.registrationEnd - (Cp932Length(doc.RegistrationNumber) + 5);
    return p;
}

class DataFile : public ::testing::Test {
protected:
    void SetUp() override { dir_ = FreshTestFolder("jq-doc-"); }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string, so a comparison with expected content fails instead of the helper.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Tests compare this whole set of names, so a temporary file left behind by a save makes them
    // fail as surely as a lost target does.
    std::set<std::string> Listing() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.insert(e.path().filename().string());
        return names;
    }

    FixedToday today_;
    fs::path dir_;
};

}  // namespace

TEST_F(DataFile, RichJobRoundTripsFieldByField)
{
    TJQData saved(Path("job.JQ6"));
    BuildRichJob(saved);
    ASSERT_TRUE(saved.Save()) << saved.FileErrorText();

    TJQData loaded(Path("job.JQ6"));
    ASSERT_TRUE(loaded.Load());
    ExpectLoadedEqual(saved, loaded);

    // The rows read back with their kinds and values.
    const TNodeBase* sheet = loaded.GetRoot()->ChildNode(5);
    ASSERT_EQ(sheet->Name(), "建築工事");
    EXPECT_EQ(sheet->ChildNode(0)->UnitText(), "m2");
    EXPECT_EQ(sheet->ChildNode(0)->PrevUnitPrice(), 2800.0);
    EXPECT_TRUE(sheet->ChildNode(1)->IsPageBreak());
    EXPECT_EQ(sheet->ChildNode(2)->Name(), "部分計");
    EXPECT_EQ(loaded.StartDate, 43936.0);

    // Figures follow from a recalculation of the loaded job.
    saved.Recompute();
    loaded.Recompute();
    EXPECT_EQ(loaded.RetentionBalance, saved.RetentionBalance);
    EXPECT_EQ(loaded.CumulativeTax, saved.CumulativeTax);
    EXPECT_EQ(loaded.ContractTax, saved.ContractTax);

    // Saved again, the file is the same but for the dates' time of day.
    for (double* date : {&saved.StartDate, &saved.CompletionDate, &saved.ContractDate, &saved.PermitValidFrom,
                         &saved.PermitValidTo, &saved.EstimateDate})
        *date = DateOf(*date);
    EXPECT_EQ(FileBytes(loaded), FileBytes(saved));
}

TEST_F(DataFile, GoldenBytesOfHeaderTreeAndMarkers)
{
    const std::string file = SmallFile();
    const std::string header = Header("ZOvazozi", 2020, 4, 0, 1);
    // A row is a kind byte and its body. The root, kind 9, has a row count after the body and then
    // its rows, here a single total row of kind 3.
    const std::string tree = std::string(1, '\x09') + Body("A") + Le32(1) + '\x03' + Body("");
    const std::string marker1 = TextField(kBlock1Marker);
    const std::string marker2 = TextField(kBlock2Marker);
    // The marker's text is 19 bytes in CP932. Its closing NUL makes the count 20, and the four
    // bytes of the count itself bring the field to 24.
    ASSERT_EQ(marker1.size(), 24u);
    ASSERT_EQ(marker1.substr(0, 4), Le32(20));

    ASSERT_GE(file.size(), 1024 + tree.size() + marker1.size());
    EXPECT_EQ(file.substr(0, 1024), header);
    EXPECT_EQ(file.substr(1024, tree.size()), tree);
    const std::size_t block1 = 1024 + tree.size();
    EXPECT_EQ(file.substr(block1, marker1.size()), marker1);
    // Block 1 of this document: marker, IA(60), 3 x DA(60), D, 3 S, 3 empty
    // M, 2 S, 2 T, S, 5 S, T, M, 60 S, S, S, M and 60 empty account records.
    const std::size_t block1Size =
        24 + 244 + 3 * 484 + 12 + 15 + 12 + 10 + 24 + 5 + 25 + 12 + 4 + 300 + 5 + 5 + 4 + (8 + 60 * 6 * (6 * 5 + 12));
    const std::size_t block2 = block1 + block1Size;
    EXPECT_EQ(file.substr(block2, marker2.size()), marker2);
    // Block 2: 知事, 般－, two empty texts, two dates, a text, a bool, a date
    // and two texts.
    EXPECT_EQ(file.substr(block2 + 24, 18), TextField("知事") + TextField("般－"));
    // The 84 bytes are 18 for the two texts above, 10 for the empty ones, 24 for two dates, 5 for
    // a text, 5 for the bool with its count, 12 for a date and 10 for the last two texts. The file
    // is 20494 bytes long.
    EXPECT_EQ(file.size(), block2 + 24 + 84);
}

TEST_F(DataFile, VersionMatrix)
{
    TJQData rich("rich");
    BuildRichJob(rich);
    const std::string file = FileBytes(rich);
    const Parts p = PartsOf(file, rich);
    ASSERT_LT(p.treeEnd, p.block1End);

    std::string wrongFirst = file;
    wrongFirst[p.treeEnd + 4 + 4] = '9';  // "JQ2.0" -> "JQ2.9"
    std::string wrongSecond = file;
    wrongSecond[p.block1End + 4 + 4] = '9';

    // The header is the same in both versions. The tree loses its marker and flag fields, and no
    // block follows it.
    const std::string firstVersion = file.substr(0, 1024) + OldFormat(file.substr(1024, p.treeEnd - 1024));

    // The order matters: a check below uses >= kBlock2Registration to ask whether the registration
    // number was in the file. kNoPermits also passes that comparison, so the loop has to leave
    // such cases before it gets there.
    enum Expect { kFails, kNoBlocks, kBlock1, kBlock2NoTexts, kBlock2Registration, kAll, kNoPermits };
    struct Case {
        const char* name;
        std::string bytes;
        Expect expect;
    } cases[] = {
        {"first version: header and older records", firstVersion, kNoBlocks},
        {"current records without block 1", file.substr(0, p.treeEnd), kFails},
        {"second version: block 1 only", file.substr(0, p.block1End), kBlock1},
        {"block 2 ending after EstimateDate", file.substr(0, p.estimateDateEnd), kBlock2NoTexts},
        {"block 2 ending after RegistrationNumber", file.substr(0, p.registrationEnd), kBlock2Registration},
        {"current version", file, kAll},
        {"bytes after block 2 are ignored", file + "later", kAll},
        {"first marker another text", wrongFirst, kFails},
        {"something else after the tree", file.substr(0, p.treeEnd) + "abc", kFails},
        {"second marker another text", wrongSecond.substr(0, p.block1End + 24), kNoPermits},
        {"second marker another text, fields after it", wrongSecond, kNoPermits},
    };
    for (const auto& c : cases) {
        TJQData doc("target");
        // These two values are not in any of the files, so finding them after a load proves that a
        // file ending before the field leaves the field alone.
        doc.RegistrationNumber = "old-reg";
        doc.SocialInsurance = "old-si";
        TNodeBase* oldRoot = doc.GetRoot();
        const bool ok = doc.LoadFromBytes(c.bytes);
        EXPECT_EQ(ok, c.expect != kFails) << c.name;
        if (c.expect == kFails) {
            // The same pointer shows that no partly read tree was swapped in. The signature comes
            // from the header, the first part of the file, and is still empty, so values are not
            // taken over before the rest has proved readable.
            EXPECT_EQ(doc.GetRoot(), oldRoot) << c.name;
            EXPECT_EQ(doc.Signature, "") << c.name;
            continue;
        }
        if (c.expect == kNoBlocks)  // older records hold no page-break mark
            EXPECT_EQ(OldFormat(RecordBytes(*doc.GetRoot())), OldFormat(RecordBytes(*rich.GetRoot()))) << c.name;
        else
            EXPECT_EQ(RecordBytes(*doc.GetRoot()), RecordBytes(*rich.GetRoot())) << c.name;
        EXPECT_EQ(doc.Mode, DocumentMode::Bill) << c.name;
        const bool block1 = c.expect != kNoBlocks;
        const bool permits = c.expect != kNoBlocks && c.expect != kBlock1 && c.expect != kNoPermits;
        // Without block 1 the document keeps the values it was made with: a tax rate of 8, empty
        // bill texts and zero amounts. A wrong second marker does not undo block 1, so those cases
        // still expect 10.
        EXPECT_EQ(doc.TaxRate, block1 ? 10.0 : 8.0) << c.name;
        EXPECT_EQ(doc.BillNumberTexts[5], block1 ? "No.5" : "") << c.name;
        EXPECT_EQ(doc.Kanjyos[1].Amount[5], block1 ? 1234.5 : 0.0) << c.name;
        EXPECT_EQ(doc.PermitIssuer, permits ? "大臣" : "知事") << c.name;
        EXPECT_EQ(doc.EstimateDate, permits ? 43950.0 : 0.0) << c.name;
        if (c.expect == kNoPermits)
            continue;  // the texts there are whatever follows the marker
        EXPECT_EQ(doc.RegistrationNumber, c.expect >= kBlock2Registration ? "T1234567890123" : "old-reg") << c.name;
        EXPECT_EQ(doc.SocialInsurance, c.expect == kAll ? "あり" : "old-si") << c.name;
    }
}

TEST_F(DataFile, TruncationFailsCleanlyExceptAtTheEndOfAPart)
{
    const std::string file = SmallFile();
    // Loading the bytes into a document gives PartsOf something with the same tree and the same
    // last texts to measure.
    TJQData small("x");
    small.LoadFromBytes(file);
    const Parts p = PartsOf(file, small);
    // In this file the tree ends at 3105, so the row count starts at 3105 - 1042 = 2063. From the
    // front it is the same: 1024 for the header, 1 for the root's kind and 1038 for its body.
    const std::size_t rowCount = p.treeEnd - 1037 - 1 - 4;  // before the total row's kind and body
    // The account list closes block 1, so its start is found from the end: 20386 - 15128 = 5258.
    // The first record begins 8 bytes later, and each takes 252.
    const std::size_t accounts = p.block1End - (8 + 60 * 252);
    // Named cut points at field boundaries and inside fields; the sweep
    // below covers every other byte.
    struct Case {
        const char* name;
        std::size_t cut;
        bool loads;
    } cases[] = {
        {"empty file", 0, false},
        {"inside the header", 36, false},
        {"header only", 1024, false},
        {"after the root's kind byte", 1025, false},
        {"inside the root's code count", 1027, false},
        {"before the root's row count", rowCount, false},
        {"inside the root's row count", rowCount + 2, false},
        {"after the root's row count", rowCount + 4, false},
        {"inside the total row's body", rowCount + 100, false},
        {"end of the tree", p.treeEnd, false},  // current records: block 1 must follow
        {"before the total row's marker", p.treeEnd - 29, false},
        {"inside the first marker's count", p.treeEnd + 2, false},
        {"inside the first marker", p.treeEnd + 10, false},
        {"after the first marker", p.treeEnd + 24, false},
        {"inside the bill sequence", p.treeEnd + 100, false},
        {"before the account items", accounts, false},
        {"inside the account count", accounts + 6, false},
        {"inside the third account record", accounts + 8 + 2 * 252 + 100, false},
        {"end of block 1", p.block1End, true},
        {"inside the second marker", p.block1End + 12, false},
        {"after the second marker", p.block1End + 24, false},
        {"inside the estimate date", p.estimateDateEnd - 3, false},
        {"after the estimate date", p.estimateDateEnd, true},
        {"inside the registration number", p.estimateDateEnd + 4, false},
        {"after the registration number", p.registrationEnd, true},
        {"inside the social insurance", p.end - 1, false},
        {"whole file", p.end, true},
    };
    // Collects the cut points that must load. The sweep below expects success at exactly these and
    // failure at every other cut it tries, so a new valid ending has to be entered in the table
    // above.
    std::set<std::size_t> loadable;
    for (const auto& c : cases) {
        TJQData doc("target");
        TNodeBase* oldRoot = doc.GetRoot();
        EXPECT_EQ(doc.LoadFromBytes(file.substr(0, c.cut)), c.loads) << c.name << " at " << c.cut;
        if (c.loads) {
            loadable.insert(c.cut);
        } else {
            EXPECT_EQ(doc.GetRoot(), oldRoot) << c.name;
        }
    }
    // Every field boundary is next to a count's first byte, which is never
    // 0 in these files: cut within 8 bytes of every byte that is not 0, and
    // inside runs of zeros (array values, padding) at every 61st byte. Of the
    // 60 account records, which repeat one layout, only the first two and
    // the last are cut that densely, the others at their start and middle.
    auto cutsOf = [](const std::string& bytes, std::size_t denseUntil, std::size_t denseFrom) {
        std::vector<std::size_t> cuts;
        std::size_t lastNonZero = SIZE_MAX;
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            for (std::size_t ahead = cut; ahead < std::min(cut + 9, bytes.size()); ++ahead)
                if (bytes[ahead] != '\0')
                    lastNonZero = ahead;
            // The scan above looks up to 8 bytes ahead and remembers the furthest byte that is not
            // 0. With one such byte at 100 and zeros around it, the cuts from 92 to 108 are taken.
            const bool nearData = lastNonZero != SIZE_MAX && lastNonZero + 8 >= cut && lastNonZero <= cut + 8;
            const bool dense = cut < denseUntil || cut >= denseFrom;
            // Counted from the end of the first dense stretch, which must lie on a record
            // boundary: 0 is then the start of a record and 126 its middle. Below denseUntil the
            // subtraction wraps round, but the result is not used there.
            const std::size_t offset = (cut - denseUntil) % 252;
            if (dense ? nearData || cut % 61 == 0 || cut == bytes.size() : offset == 0 || offset == 126)
                cuts.push_back(cut);
        }
        return cuts;
    };
    // One document serves the whole sweep, so the result of a cut must depend on its bytes and not
    // on what an earlier cut loaded.
    TJQData doc("target");
    // The first limit is the end of the second account record and the other the start of the
    // sixtieth, here 5770 and 20134. The cuts between them are the thin ones.
    for (std::size_t cut : cutsOf(file, accounts + 8 + 2 * 252, accounts + 8 + 59 * 252))
        ASSERT_EQ(doc.LoadFromBytes(file.substr(0, cut)), loadable.count(cut) == 1) << "cut at " << cut;

    // A first-version file loads only whole.
    const std::string old = file.substr(0, 1024) + OldFormat(file.substr(1024, p.treeEnd - 1024));
    // With the size passed as both limits every cut counts as dense, since this file has no
    // account records to thin out.
    for (std::size_t cut : cutsOf(old, old.size(), old.size()))
        ASSERT_EQ(doc.LoadFromBytes(old.substr(0, cut)), cut == old.size()) << "first version cut at " << cut;
}

TEST_F(DataFile, ModeIsStoredAsZeroForTheEstimateAndOneForTheBills)
{
    for (const auto& [mode, stored] : {std::pair{DocumentMode::Estimate, 0}, std::pair{DocumentMode::Bill, 1}}) {
        TJQData doc("mode.jq6");
        doc.SetMode(mode);
        const std::string bytes = FileBytes(doc);
        EXPECT_EQ(bytes.substr(32, 4), Le32(stored)) << "after the signature, the start month and the change number";
        TJQData loaded("loaded.jq6");
        // The document starts in the opposite mode, so the check below cannot pass unless the load
        // really sets it.
        loaded.SetMode(mode == DocumentMode::Bill ? DocumentMode::Estimate : DocumentMode::Bill);
        ASSERT_TRUE(loaded.LoadFromBytes(bytes));
        EXPECT_EQ(loaded.GetMode(), mode);
    }
}

TEST_F(DataFile, HeaderValuesAreValidated)
{
    const std::string good = SmallFile();
    // Each refused case breaks one value and keeps the others valid, so a failure points at one
    // check. Mode 257 has 1 as its lowest byte and would pass for a bill if the reader looked at
    // that byte alone.
    struct Case {
        const char* name;
        int32_t year, month, change, mode;
        bool loads;
    } cases[] = {
        {"valid", 2020, 4, 0, 1, true},
        {"change number 9999", 2020, 12, 9999, 0, true},
        {"month 0", 2020, 0, 0, 1, false},
        {"month 13", 2020, 13, 0, 1, false},
        {"mode 2", 2020, 4, 0, 2, false},
        {"mode 257", 2020, 4, 0, 257, false},
        {"negative change number", 2020, 4, -1, 1, false},
        {"huge change number", 2020, 4, 10000, 1, false},
        {"year 0", 0, 4, 0, 1, false},
        {"year 2147483647", INT32_MAX, 4, 0, 1, false},
    };
    for (const auto& c : cases) {
        const std::string bytes = Header("sig", c.year, c.month, c.change, c.mode) + good.substr(1024);
        TJQData doc("target");
        EXPECT_EQ(doc.LoadFromBytes(bytes), c.loads) << c.name;
        // A refused header leaves the month the new document started with, here January 1999, even
        // where the year in the file was fine.
        EXPECT_EQ(doc.StartMonth, c.loads ? TYearMonth(c.year, c.month) : TYearMonth(1999, 1)) << c.name;
        EXPECT_EQ(doc.Signature, c.loads ? "sig" : "") << c.name;
    }
    // Save refuses a header that Load would refuse.
    TJQData doc("x");
    doc.SetStartMonth(TYearMonth(2020, 13));
    ByteStream s;
    EXPECT_FALSE(doc.WriteTo(s));
}

TEST_F(DataFile, SignatureIsCutToTwentyBytesWithoutSplittingACharacter)
{
    TJQData doc("x");
    // The last character would fill bytes 20 and 21. Half of it must not be stored, so it goes
    // entirely and the field ends in a NUL.
    doc.Signature = "ABCDEFGHIJKLMNOPQRSあ";  // 19 + 2 bytes
    const std::string file = FileBytes(doc);
    EXPECT_EQ(file.substr(0, 20), std::string("ABCDEFGHIJKLMNOPQRS") + '\0');
    // Twenty bytes fill the field and leave no room for a NUL, so the reader has to stop at the
    // field's width instead of looking for a terminator.
    doc.Signature = "ABCDEFGHIJKLMNOPQRST";
    TJQData back("y");
    ASSERT_TRUE(back.LoadFromBytes(FileBytes(doc)));
    EXPECT_EQ(back.Signature, "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(DataFile, FailedLoadKeepsTheDocumentAndUndoGroup)
{
    TJQData doc(Path("a.JQ6"));
    BuildRichJob(doc);
    // Opens an undo group, so that the test can tell a load that keeps it from one that drops it.
    doc.RecordEdit(doc.GetRoot()->ChildNode(0));
    TNodeBase* root = doc.GetRoot();
    const std::string before = FileBytes(doc);
    std::string broken = before;
    broken.resize(broken.size() / 2);
    EXPECT_FALSE(doc.LoadFromBytes(broken));
    EXPECT_EQ(doc.GetRoot(), root);
    EXPECT_EQ(FileBytes(doc), before);
    EXPECT_EQ(doc.UndoKind, kUndoEdit);

    // A successful load drops the group, whose places named the old tree.
    EXPECT_TRUE(doc.LoadFromBytes(before));
    EXPECT_EQ(doc.UndoKind, kUndoNone);
    EXPECT_EQ(doc.GetFileName(), Path("a.JQ6"));
}

TEST_F(DataFile, LoadRefusesWhatIsNoDataFile)
{
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", Path("missing.JQ6")},
        {"a folder", dir_.string()},
        {"larger than the bound", Path("huge.JQ6")},
    };
    WriteFile(Path("huge.JQ6"), "");
    // One byte over the bound is enough to be refused. Growing the file by its size alone avoids
    // writing that much data.
    fs::resize_file(Path("huge.JQ6"), TJQData::kMaxFileBytes + 1);  // sparse
    for (const auto& c : cases) {
        TJQData doc(c.path);
        TNodeBase* root = doc.GetRoot();
        EXPECT_FALSE(doc.Load()) << c.name;
        // The error text separates two kinds of failure: here the file could not be taken in at
        // all, while the junk file below is read and only its content is refused, which leaves the
        // text empty.
        EXPECT_FALSE(doc.FileErrorText().empty()) << c.name;
        EXPECT_EQ(doc.GetRoot(), root) << c.name;
    }
    WriteFile(Path("junk.JQ6"), "not a data file");
    TJQData doc(Path("junk.JQ6"));
    EXPECT_FALSE(doc.Load());
    EXPECT_TRUE(doc.FileErrorText().empty());  // the file was read; its content is wrong
}

namespace {

// The file's bytes with every stored copy of one figure replaced.
std::string WithFigure(std::string bytes, double from, double to)
{
    char was[8], now[8];
    std::memcpy(was, &from, 8);
    std::memcpy(now, &to, 8);
    std::size_t found = 0;
    // Replaces each match of the 8-byte pattern and goes on behind it, so the search ends even if
    // the new value equals the old one. The pattern uses the host's byte order, which must be that
    // of the file. The value has to be one that occurs nowhere else, or unrelated fields would
    // change as well.
    for (std::size_t at = bytes.find(was, 0, 8); at != std::string::npos; at = bytes.find(was, at + 8, 8), ++found)
        std::memcpy(bytes.data() + at, now, 8);
    // Guards against a test that passes for nothing: with no match the bytes would come back
    // unchanged.
    EXPECT_GT(found, 0u) << from << " is not in the file";
    return bytes;
}

}  // namespace

// An old version could keep an infinite or NaN figure; such a file is
// refused as damaged, never loaded with the figure in it.
TEST_F(DataFile, AFigureThatIsNoNumberMarksTheFileAsDamaged)
{
    TJQData job(Path("job.JQ6"));
    TNodeBase* sheet = AddRow(*job.GetRoot(), kUtiwakeNode, "建築工事");
    TNodeBase* lump = AddRow(*sheet, kIssikiNode, "仮設");
    // This figure, the unit price and the tax rate below are unusual values that differ from each
    // other, so WithFigure can find each by its bytes.
    lump->SetAmount(54321.0);
    TNodeBase* item = AddRow(*sheet, kNode, "型枠");
    item->SetQuantity(12.5);
    item->SetUnitPrice(3141.0);
    job.TaxRate = 9.75;
    const std::string good = FileBytes(job);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double from;
        double to;
    } cases[] = {
        {"a lump sum of infinity", 54321.0, inf},
        {"a lump sum below minus infinity", 54321.0, -inf},
        {"a unit price that is NaN", 3141.0, std::numeric_limits<double>::quiet_NaN()},
        {"a tax rate of infinity", 9.75, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("old.JQ6"), WithFigure(good, c.from, c.to));
        TJQData doc(Path("old.JQ6"));
        TNodeBase* root = doc.GetRoot();
        EXPECT_FALSE(doc.Load());
        EXPECT_TRUE(doc.FileErrorText().empty()) << "the file was read; its content is damaged";
        EXPECT_EQ(doc.GetRoot(), root);
    }
    TJQData doc(Path("old.JQ6"));
    // The unaltered bytes load, which shows that the refusals above come from the replaced figures
    // and not from the rest of the job.
    ASSERT_TRUE(doc.LoadFromBytes(good));
}

// Figures the reader takes can still add up past a double; such a job is
// refused before anything is written, so every file saved loads again.
TEST_F(DataFile, AJobWhoseTotalPassesADoubleIsNotSaved)
{
    TJQData job(Path("job.JQ6"));
    TNodeBase* item = AddRow(*AddRow(*job.GetRoot(), kUtiwakeNode, "建築工事"), kNode, "型枠");
    item->SetQuantity(7777.0);
    item->SetUnitPrice(8888.0);
    const std::string path = Path("huge.JQ6");
    WriteFile(path, "previous");
    TJQData doc(path);
    // Each figure is finite and passes the reader, but their product of 1e600 is far beyond the
    // largest double, about 1.8e308. The overflow appears only with the Recompute that follows.
    ASSERT_TRUE(doc.LoadFromBytes(WithFigure(WithFigure(FileBytes(job), 7777.0, 1e300), 8888.0, 1e300)));
    doc.Recompute();
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(doc.SaveRefusal(), jq::kTooLargeMessage);
    EXPECT_EQ(ReadFile(path), "previous");
    // The old file is the only entry, so the refused save left no temporary file beside it.
    EXPECT_EQ(Listing(), std::set<std::string>{"huge.JQ6"});
}

TEST_F(DataFile, SaveReplacesTheFileInPlace)
{
    const std::string path = Path("job.JQ6");
    WriteFile(path, "previous");
    ::chmod(path.c_str(), 0640);
    TJQData doc(path);
    BuildRichJob(doc);
    ASSERT_TRUE(doc.Save()) << doc.FileErrorText();
    EXPECT_EQ(ReadFile(path), FileBytes(doc));
    EXPECT_EQ(Listing(), std::set<std::string>{"job.JQ6"});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask leaves just the permission bits. They must still be the 0640 set before the save,
    // even though the content has been replaced.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(DataFile, FailedSaveLeavesThePreviousFile)
{
    const std::string path = Path("job.JQ6");
    WriteFile(path, "previous");
    fs::create_directory(Path("folder.JQ6"));
    struct Case {
        const char* name;
        std::string path;
        std::function<void(TJQData&)> spoil;
        bool systemError;
    } cases[] = {
        {"header Load would refuse", path, [](TJQData& d) { d.SetChangeNumber(-3); }, false},
        {"target is a folder", Path("folder.JQ6"), [](TJQData&) {}, true},
        {"folder does not exist", Path("none/job.JQ6"), [](TJQData&) {}, true},
    };
    for (const auto& c : cases) {
        TJQData doc(c.path);
        c.spoil(doc);
        EXPECT_FALSE(doc.Save()) << c.name;
        // The header case is refused by the document itself and so has no system error to report;
        // the two path cases fail in the file system and must say why.
        EXPECT_EQ(!doc.FileErrorText().empty(), c.systemError) << c.name;
        EXPECT_EQ(ReadFile(path), "previous") << c.name;
        EXPECT_EQ(Listing(), (std::set<std::string>{"folder.JQ6", "job.JQ6"})) << c.name;
    }
}

TEST_F(DataFile, WriteReportsAStreamThatStopsTakingBytes)
{
    TJQData doc("x");
    BuildRichJob(doc);
    const std::size_t size = FileBytes(doc).size();
    // The limits stop the stream before the first byte, inside the header, at its end, in the
    // tree, half way, near the end and one byte short. The last one matters because a failure on
    // the final byte is easy to miss.
    for (std::size_t limit :
         {std::size_t{0}, std::size_t{10}, std::size_t{1024}, std::size_t{1500}, size / 2, size - 30, size - 1}) {
        ByteStream s;
        s.SetWriteLimit(limit);
        EXPECT_FALSE(doc.WriteTo(s)) << "limit " << limit;
    }
    ByteStream s;
    // A limit equal to the size must succeed, which shows that the failures above come from
    // missing room and not from having a limit.
    s.SetWriteLimit(size);
    EXPECT_TRUE(doc.WriteTo(s));
}

// A rich job larger than a few read windows and write buffers: rows of
// their own values, and a memo larger than a window between the tree and
// the permit fields.
void BuildLargeJob(TJQData& d)
{
    BuildRichJob(d);
    TNodeBase* sheet = AddRow(*d.GetRoot(), kUtiwakeNode, "大きな表");
    for (int r = 0; r < 400; ++r) {
        TNodeBase* item = AddRow(*sheet, kNode, "項目" + std::to_string(r));
        item->SetUnit(r % 2 ? "m3" : "式");
        item->SetUnitPrice(100.0 + r);
        item->SetQuantity(r * 0.5);
        // The month runs from 1 to 59 and then starts again: row 58 uses 59 and row 59 uses 1. It
        // stays inside the 60 entries of the month lists, and index 0 is left out.
        item->SetMonthQuantity(1 + r % 59, 0.25);
    }
    d.Recompute();
    // A run of 0x82 is neither valid UTF-8 nor complete CP932 text. The memo must come back equal,
    // so it has to be stored byte for byte without conversion.
    d.EstimateConditions.assign(ByteStream::kWindowBytes + 1000, '\x82');
}

TEST_F(DataFile, AJobLargerThanTheWindowSavesTheBytesInMemoryAndLoadsThemBack)
{
    TJQData saved(Path("job.JQ6"));
    BuildLargeJob(saved);
    ASSERT_TRUE(saved.Save()) << saved.FileErrorText();
    const std::string file = ReadFile(Path("job.JQ6"));
    // The cuts below reach up to two windows, so the file has to be longer than that for them to
    // remove anything.
    ASSERT_GT(file.size(), 3 * ByteStream::kWindowBytes);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both files in full.
    EXPECT_TRUE(file == FileBytes(saved)) << "the save writes what WriteTo makes";

    TJQData loaded(Path("job.JQ6"));
    ASSERT_TRUE(loaded.Load()) << loaded.FileErrorText();
    ExpectLoadedEqual(saved, loaded);

    // Cut at a window's edge, or a byte before or after it, the file is
    // refused as broken (no system error), and the document stays.
    for (std::size_t cut : {ByteStream::kWindowBytes - 1, ByteStream::kWindowBytes, ByteStream::kWindowBytes + 1,
                            2 * ByteStream::kWindowBytes, file.size() - 1}) {
        WriteFile(Path("cut.JQ6"), file.substr(0, cut));
        TJQData doc(Path("cut.JQ6"));
        TNodeBase* root = doc.GetRoot();
        EXPECT_FALSE(doc.Load()) << "cut at " << cut;
        EXPECT_EQ(doc.FileErrorText(), "") << "cut at " << cut;
        EXPECT_EQ(doc.GetRoot(), root) << "cut at " << cut;
    }
}

TEST_F(DataFile, ASaveThatTheDiskStopsPartWayLeavesThePreviousFile)
{
    const std::string path = Path("job.JQ6");
    WriteFile(path, "previous");
    TJQData doc(path);
    BuildLargeJob(doc);
    // The system refuses to let the file grow past a few buffers, as a full
    // disk would, once the temporary file is part written.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with EFBIG and the save can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Two windows and 100 bytes let some writes succeed before one fails, so the save stops part
    // way and not at its first write. Lowering only the soft limit allows it to be raised again
    // without special rights.
    small.rlim_cur = 2 * ByteStream::kWindowBytes + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept in a variable and checked after the limit and the handler are restored,
    // so a failing check cannot leave them in place.
    const bool ok = doc.Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(doc.FileErrorText(), path + ": " + std::strerror(EFBIG));
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(Listing(), std::set<std::string>{"job.JQ6"});
    // With room again the same document saves.
    ASSERT_TRUE(doc.Save()) << doc.FileErrorText();
    EXPECT_TRUE(ReadFile(path) == FileBytes(doc));
}

TEST_F(DataFile, FirstVersionFileWithTaxRowConverts)
{
    // Older records: the common body ends after the cumulative amounts.
    auto oldBody = [](std::string_view code, std::string_view name, int month, double amount) {
        std::string months(480, '\0');
        // Puts the amount into one of the 60 doubles: month 1 takes bytes 8 to 15 of the 480.
        std::memcpy(&months[8 * month], &amount, 8);
        return TextField(code) + TextField(name) + TextField("") + TextField("") + ZeroArray(2) + Le32(480) + months +
               ZeroArray(60);
    };
    const std::string tax = oldBody("", "消費税", 1, 800);
    // The root, kind 9, announces four rows: two of kind 2, the second being the tax row, then a
    // subtotal of kind 4 and the total row of kind 3.
    const std::string file = Header("", 1998, 10, 0, 0) + '\x09' + oldBody("", "工事費", 0, 0) + Le32(4) + '\x02' +
                             oldBody("改", "足場", 1, 500) + '\x02' + tax + '\x04' + oldBody("", "", 0, 0) + '\x03' +
                             oldBody("", "", 0, 0);
    WriteFile(Path("old.JQ5"), file);
    TJQData doc(Path("old.JQ5"));
    ASSERT_TRUE(doc.Load());
    TNodeBase* root = doc.GetRoot();
    ASSERT_EQ(root->Count(), 4);
    // The first row was stored with the code 改. Loading turns that code into a page break and
    // leaves the code itself empty.
    EXPECT_TRUE(root->ChildNode(0)->IsPageBreak());
    EXPECT_EQ(root->ChildNode(0)->Code(), "");
    // This row has no name in the file, yet it reads as 小計 after loading.
    EXPECT_EQ(root->ChildNode(2)->Name(), "小計");
    EXPECT_EQ(doc.StartMonth, TYearMonth(1998, 10));
    EXPECT_EQ(doc.TaxRate, 8.0);  // block fields keep a new document's values

    doc.ConvertTaxRow();
    ASSERT_EQ(root->Count(), 3);
    // The tax row at index 1 is gone and the subtotal has moved up into its place. The 800 stored
    // in that row for month 1 is now the document's tax for the month.
    EXPECT_EQ(root->ChildNode(1)->GetKind(), kSyokeiNode);
    EXPECT_EQ(doc.MonthTax[1], 800);
    EXPECT_EQ(doc.MonthTax[2], 0);

    // Without such a row nothing changes.
    doc.MonthTax[1] = 5;
    doc.ConvertTaxRow();
    EXPECT_EQ(root->Count(), 3);
    EXPECT_EQ(doc.MonthTax[1], 5);
}
