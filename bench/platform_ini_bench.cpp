// The units list's register step on a large INI file: load, look up and
// write the hundred keys, save. Reports the time per line of the file.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "IniFile.h"

namespace {

void UnitsRegister(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("units.INI"));
    QByteArray bytes = "[other]\r\n";
    for (int i = 0; i < lines; ++i)
        bytes += "key" + QByteArray::number(i) + "=value\r\n";
    bytes += "[units]\r\n";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    const QString section = QStringLiteral("units");
    for (auto _ : state) {
        jq::IniFile ini(path);
        ini.Load();
        for (int k = 1; k <= 100; ++k) {
            const QString key = QString::number(k);
            ini.WriteString(section, key, ini.ReadString(section, key) + QStringLiteral("m"));
        }
        ini.Save();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(UnitsRegister)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
