#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <functional>

#include <cstddef>

// Our translation, built into the program from translations/jqwin_ja.ts.
extern const unsigned char kOwnTranslation[];
extern const std::size_t kOwnTranslationSize;

namespace jq {

namespace {

bool Install(QCoreApplication& application, const std::function<bool(QTranslator&)>& load)
{
    auto* translator = new QTranslator(&application);
    if (!load(*translator) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace

bool InstallQtTranslations(QCoreApplication& application)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!Install(application, [&](QTranslator& translator) {
            return translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                                   QStringLiteral("_"), folder);
        }))
        return false;
    // Installed last, so it is asked first; it only holds what Qt's lacks.
    Install(application, [](QTranslator& translator) {
        return translator.load(kOwnTranslation, static_cast<int>(kOwnTranslationSize));
    });
    return true;
}

}  // namespace jq
