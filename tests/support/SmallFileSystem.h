#pragma once
// A real file system of 1 MB mounted for one test, for outputs that must
// keep the old file when the disk fills. Mounting needs the administrator
// (CI runs as root); elsewhere Mounted() is false and the test skips.

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace jq::test {

class SmallFileSystem {
public:
    SmallFileSystem()
    {
        mounted_ = dir_.isValid() && ::mount("tmpfs", Native().constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(Native().constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // Takes all but `left` bytes of the free room with a file named "filler".
    bool Fill(qint64 left)
    {
        struct statvfs info {};
        if (::statvfs(Native().constData(), &info) != 0)
            return false;
        const qint64 free = static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
        QFile filler(FilePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, '\0');
        for (qint64 room = free - left; room > 0; room -= block.size())
            if (filler.write(block.constData(), std::min<qint64>(room, block.size())) < 0)
                return false;
        return filler.flush();
    }

private:
    QByteArray Native() const { return QFile::encodeName(dir_.path()); }

    QTemporaryDir dir_;
    bool mounted_ = false;
};

}  // namespace jq::test
