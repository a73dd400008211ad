#include "AppPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(AppPaths, UserFileStartsAsTheShippedCopyAndKeepsTheUsersEdits) {
    test::EnsureQtApplication();
    const QString name = QStringLiteral("seed_test_%1.INI").arg(QCoreApplication::applicationPid());
    const QString shipped = QDir(ExecutableFolder()).filePath(name);
    WriteAll(shipped, "[単位]");

    const QString user = SeededUserFile(name);
    EXPECT_EQ(user, QDir(UserDataFolder()).filePath(name));
    EXPECT_NE(user, shipped);
    EXPECT_EQ(ReadAll(user), QByteArray("[単位]"));

    WriteAll(user, "edited");
    EXPECT_EQ(ReadAll(SeededUserFile(name)), QByteArray("edited")) << "the user's copy is never replaced";

    QFile::remove(shipped);
    QFile::remove(user);
    EXPECT_FALSE(QFile::exists(SeededUserFile(name))) << "nothing shipped, nothing made";
}

TEST(AppPaths, ProgramFileNameReplacesTheExtension) {
    test::EnsureQtApplication();
    EXPECT_EQ(ProgramFileName(QStringLiteral(".INI")), QStringLiteral("platform_tests.INI"));
}

}  // namespace
}  // namespace jq
