// What Save writes, Load reads: the nesting of tables and the size of a
// job are bound where the tree is built and where the file is written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ByteStream.h"
#include "DocTestSupport.h"
#include "FileIO.h"
#include "Tables.h"
#include "TJQData.h"
#include "Values.h"

using namespace jq;
using namespace jq::test;
namespace fs = std::filesystem;

namespace {

class Limits : public ::testing::Test {
protected:
    void SetUp() override { dir_ = FreshTestFolder("jq-limits-"); }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    FixedToday today_;
    fs::path dir_;
};

// Tables nested below the root, each the first row of the one above.
int NestedTables(const TNodeBase& root)
{
    int depth = 0;
    for (const TNodeBase* n = &root; n->Count() > 0 && n->ChildNode(0)->GetKind() == kUtiwakeNode; n = n->ChildNode(0))
        ++depth;
    return depth;
}

// A table of the kind holding `levels - 1` more, one inside the other.
std::unique_ptr<TNodeBase> Chain(uint8_t kind, int levels)
{
    std::unique_ptr<TNodeBase> top(CreateNodeByType(kind));
    TNodeBase* at = top.get();
    for (int i = 1; i < levels; ++i)
        at = AddRow(*at, kind);
    return top;
}

TEST_F(Limits, TablesNestUpToTheDepthThatLoadsAgain)
{
    TJQData doc(Path("deep.JQ6"));
    doc.GetRoot()->ClearChildren();
    TNodeBase* table = doc.GetRoot();
    for (int level = 1; level <= TTableNode::kMaxNesting; ++level) {
        table = table->InsertChild(CreateNodeByType(kUtiwakeNode), 0);
        ASSERT_NE(table, nullptr) << "level " << level;
        AddRow(*table, kIssikiNode, "項目")->SetAmount(level);
    }
    ASSERT_EQ(NestedTables(*doc.GetRoot()), 64);

    // The 65th level is refused with its reason.
    std::unique_ptr<TNodeBase> deeper = CreateNodeByType(kUtiwakeNode);
    LastMessage.clear();
    EXPECT_FALSE(table->CanInsertChild(*deeper));
    EXPECT_EQ(LastMessage, TTableNode::kNestingMessage);
    EXPECT_EQ(table->InsertChild(std::move(deeper), 0), nullptr);
    EXPECT_EQ(LastMessage, TTableNode::kNestingMessage);
    EXPECT_EQ(table->Count(), 2);
    // Rows other than tables still go in at the deepest level.
    EXPECT_NE(AddRow(*table, kNode, "末端"), nullptr);

    doc.Recompute();
    const double total = doc.GetRoot()->Amount(0);
    EXPECT_EQ(total, 64.0 * 65 / 2);
    ASSERT_TRUE(doc.Save()) << doc.FileErrorText();
    TJQData back(Path("deep.JQ6"));
    ASSERT_TRUE(back.Load()) << "whatever the tables accept, the reader takes";
    back.Recompute();
    EXPECT_EQ(NestedTables(*back.GetRoot()), 64);
    EXPECT_EQ(back.GetRoot()->Amount(0), total);
}

TEST_F(Limits, ATableWithTablesInItCountsItsWholeDepth)
{
    // Pasted or moved rows arrive with their tables inside: the deepest of
    // them decides.
    // Aggregate tables take tables of both kinds; the topmost counts as
    // the root.
    TSyukeiNode top;
    TNodeBase* table = &top;
    for (int level = 1; level <= TTableNode::kMaxNesting - 3; ++level)
        table = table->InsertChild(CreateNodeByType(kSyukeiNode), 0);
    const struct {
        uint8_t kind;
        int levels;
        bool fits;
    } kCases[] = {{kUtiwakeNode, 1, true}, {kUtiwakeNode, 3, true}, {kUtiwakeNode, 4, false},
                  {kSyukeiNode, 3, true},  {kSyukeiNode, 4, false}, {kUtiwakeNode, 10, false}};
    for (const auto& c : kCases) {
        std::unique_ptr<TNodeBase> rows = Chain(c.kind, c.levels);
        const int32_t before = table->Count();
        LastMessage.clear();
        EXPECT_EQ(table->CanInsertChild(*rows), c.fits) << c.levels;
        TNodeBase* inserted = table->InsertChild(std::move(rows), 0);
        EXPECT_EQ(inserted != nullptr, c.fits) << c.levels;
        if (inserted) {
            table->DeleteChild(0);
        } else {
            EXPECT_EQ(LastMessage, TTableNode::kNestingMessage);
        }
        EXPECT_EQ(table->Count(), before) << c.levels;
    }
    // A plain row is never refused for the depth.
    EXPECT_NE(table->InsertChild(CreateNodeByType(kIssikiNode), 0), nullptr);
}

TEST_F(Limits, AJobTooLargeToLoadIsRefusedBeforeAnythingIsWritten)
{
    const std::string path = Path("job.JQ6");
    {
        std::ofstream(path, std::ios::binary) << "previous";
    }
    TJQData doc(path);
    // One memo takes the job past the bound the reader keeps.
    doc.Address.assign(TJQData::kMaxFileBytes, 'x');
    bool backupMade = false;
    EXPECT_FALSE(doc.Save([&] { return backupMade = true; }));
    EXPECT_EQ(doc.SaveRefusal(), TJQData::kTooLargeMessage);
    EXPECT_FALSE(backupMade) << "the backup step is not reached";
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // A backup step that fails keeps the old file and leaves nothing else.
    doc.Address.assign(1000, 'x');
    EXPECT_FALSE(doc.Save([] { return false; }));
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // A job within the bound saves, and the refusal is forgotten.
    EXPECT_TRUE(doc.Save([&] { return backupMade = true; })) << doc.FileErrorText();
    EXPECT_TRUE(backupMade);
    EXPECT_TRUE(doc.SaveRefusal().empty());
    TJQData back(path);
    EXPECT_TRUE(back.Load());
    EXPECT_EQ(back.Address, doc.Address);
}

TEST_F(Limits, ABackupOnAnotherFileSystemIsCopiedWhole)
{
    // A hard link cannot reach another file system: the backup is copied
    // there, piece by piece, over the earlier one.
    const fs::path other = fs::path("/dev/shm") / dir_.filename();
    struct stat here {
    }, there{};
    if (::stat(dir_.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    fs::remove_all(other);
    fs::create_directories(other);
    std::string bytes(3 * ByteStream::kWindowBytes + 123, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4096);
    const std::string source = Path("job.JQ6"), backup = (other / "job.jq6_bak").string();
    std::ofstream(source, std::ios::binary) << bytes;
    std::ofstream(backup, std::ios::binary) << "earlier";

    std::string reason;
    EXPECT_TRUE(KeepBackup(source, backup, reason)) << reason;
    EXPECT_TRUE(ReadFile(backup) == bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1) << "no temporary file left";
    EXPECT_TRUE(ReadFile(source) == bytes);
    fs::remove_all(other);
}

TEST(FileIO, TemporaryNamesAreShortFixedAndBesideTheFile)
{
    const std::string longName(250, 'a');
    const struct {
        std::string path;
        std::string folder;
    } kCases[] = {
        {"/d/job.JQ6", "/d/"},
        {"job.JQ6", ""},
        {"/d/" + longName, "/d/"},
    };
    for (const auto& c : kCases) {
        const std::string temp = ReplacingTempName(c.path);
        EXPECT_EQ(temp.substr(0, c.folder.size()), c.folder) << c.path;
        EXPECT_LE(temp.size() - c.folder.size(), 32u) << c.path;
        EXPECT_EQ(temp, ReplacingTempName(c.path)) << "the same in every run";
    }
    EXPECT_NE(ReplacingTempName("/d/a.JQ6"), ReplacingTempName("/d/b.JQ6"));
    EXPECT_NE(ReplacingTempName("/d/a.JQ6"), ReplacingTempName("/d/a.jq6_bak"));
}

}  // namespace
