// Reads arbitrary bytes as the code table beside the program (an INI file in
// code page 932): every code of its two sections is looked up as the invoice
// cover's account grid does, never crashing, hanging or over-allocating, and
// a name found stays within the grid's cell. A code added and written back
// reads back with every other value as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QByteArray>
#include <QString>

#include "Cp932.h"
#include "IniFile.h"
#include "TSyogenDialog.h"
#include "TempFile.h"

namespace {

using Lookup = QString (*)(const QString&, const QString&);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = FuzzInputFile(QString::fromUtf8(jq::TSyogenDialog::kCodeTableName), data, size);
    jq::TSyogenDialog::SetCodeTablePath(path);

    jq::IniFile table(path);
    if (!table.LoadBytes(bytes))
        return 0;
    const QString kept = QStringLiteral("元の名称");
    const struct {
        const char* section;
        Lookup lookup;
    } sections[] = {{"貸方勘定科目", &jq::TSyogenDialog::ReadKamokuName},
                    {"負担先", &jq::TSyogenDialog::ReadFutansakiName}};
    for (const auto& s : sections) {
        const QString section = QString::fromUtf8(s.section);
        for (const QString& code : table.Keys(section)) {
            const QString name = s.lookup(code, kept);
            if (table.ReadString(section, code).isEmpty() ? name != kept
                                                          : jq::Cp932Length(name.toStdString()) >
                                                                jq::TSyogenDialog::kMaxCodeNameBytes)
                std::abort();
        }
        if (s.lookup(QStringLiteral("\x01 no such code"), kept) != kept)
            std::abort();
    }

    // Written back with one code more, the table reads back the same.
    jq::IniFile changed = table;
    changed.WriteString(QString::fromUtf8(sections[0].section), QStringLiteral("9999"), QStringLiteral("追加科目"));
    jq::IniFile again(path);
    if (!again.LoadBytes(changed.Bytes()))
        std::abort();
    for (const auto& s : sections) {
        const QString section = QString::fromUtf8(s.section);
        for (const QString& code : changed.Keys(section))
            if (again.ReadString(section, code) != changed.ReadString(section, code))
                std::abort();
    }
    return 0;
}
