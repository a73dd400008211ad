// Reads arbitrary bytes as a company block or cover file into the cover
// dialogs' rich-text box: it must refuse cleanly or show the text, and the
// text read back from the box never crashes and is a fixed point: shown in a
// second box and read back again, it gives the same RTF.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QString>

#include "RichTextEditor.h"
#include "TempFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzInputFile(QStringLiteral("form_Seikyu_CompanyName.rtt"), data, size);
    jq::RichTextEditor box;
    QString error;
    if (!jq::LoadRichTextFile(box, path, error)) {
        if (error.isEmpty() || !box.document()->isEmpty())
            std::abort();
        return 0;
    }
    const std::string first = box.Rtf();
    jq::RichTextEditor again;
    if (!again.SetRtf(first) || again.toPlainText() != box.toPlainText() || again.Rtf() != first)
        std::abort();
    return 0;
}
