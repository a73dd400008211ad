/*
 * Checks that a user's file is copied once from the one beside the executable and then left alone,
 * and that a program file name is built from an extension.
 */
#include "AppPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

TEST(AppPaths, UserFileStartsAsTheShippedCopyAndKeepsTheUsersEdits)
{
    test::EnsureQtApplication();
    // The process id keeps test runs going on at the same time from sharing a file, as both
    // folders outlive the test.
    const QString name = QStringLiteral("seed_test_%1.INI").arg(QCoreApplication::applicationPid());
    const QString shipped = QDir(ExecutableFolder()).filePath(name);
    ASSERT_TRUE(test::WriteAll(shipped, "[単位]"));

    const QString user = SeededUserFile(name);
    EXPECT_EQ(user, QDir(UserDataFolder()).filePath(name));
    EXPECT_NE(user, shipped);
    EXPECT_EQ(test::ReadAll(user), QByteArray("[単位]"));

    ASSERT_TRUE(test::WriteAll(user, "edited"));
    EXPECT_EQ(test::ReadAll(SeededUserFile(name)), QByteArray("edited")) << "the user's copy is never replaced";

    // Both copies have to go: a user file left behind would make the last check fail.
    QFile::remove(shipped);
    QFile::remove(user);
    EXPECT_FALSE(QFile::exists(SeededUserFile(name))) << "nothing shipped, nothing made";
}

TEST(AppPaths, ProgramFileNameReplacesTheExtension)
{
    test::EnsureQtApplication();
    EXPECT_EQ(ProgramFileName(QStringLiteral(".INI")), QStringLiteral("platform_tests.INI"));
}

}  // namespace
}  // namespace jq
