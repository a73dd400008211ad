#pragma once
// The input as a file in a folder of the fuzzer's own, for readers that
// take a path: the folder is made once per run, the file each input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include <QDir>
#include <QFile>
#include <QString>

#include <stdlib.h>

inline const QString& FuzzTempFolder()
{
    static const QString folder = [] {
        char path[] = "/tmp/jq_fuzz.XXXXXX";
        if (!::mkdtemp(path))
            std::abort();
        // Gone with the run, whichever way it ends normally.
        std::atexit([] { QDir(FuzzTempFolder()).removeRecursively(); });
        return QString::fromLocal8Bit(path);
    }();
    return folder;
}

inline QString FuzzTempFile(const QString& name)
{
    return QDir(FuzzTempFolder()).filePath(name);
}

// Writes the input to the file name in that folder; its path.
inline QString FuzzInputFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = FuzzTempFile(name);
    std::ofstream file(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file)
        std::abort();
    return path;
}
