// The program's main routine: start-up in its fixed order, the event loop,
// and the last word on an exception nobody caught.

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <exception>

#include "AppSettings.h"
#include "DocumentMessages.h"
#include "FontSubstitutes.h"
#include "InputMethodGuard.h"
#include "QtTranslations.h"
#include "StartUp.h"
#include "TMainForm.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // application stands outside the try block, so it still exists when the handler shows its box;
    // mainForm has already been destroyed by then.
    try {
        QCoreApplication::setOrganizationName(QLatin1String(jq::kSettingsOrganization));
        QCoreApplication::setApplicationName(QLatin1String(jq::kSettingsApplication));
        QCoreApplication::setApplicationVersion(QStringLiteral(JQ_VERSION));
        jq::InstallFontSubstitutes();
        jq::InstallQtTranslations(application);
        jq::InstallInputMethodGuard();

        jq::TMainForm* form = nullptr;
        // The form's constructor takes the services, so they are built while form is still null;
        // form gets the address right after construction.
        jq::TMainForm::Services services = jq::ProgramServices(form);
        // mid(1) drops the program's own name and leaves an empty list when the program was
        // started without arguments.
        services.arguments = QCoreApplication::arguments().mid(1);
        jq::TMainForm mainForm(std::move(services));
        form = &mainForm;
        jq::CreateStartUpForms(mainForm);

        mainForm.show();
        jq::PostOpenCommandLine();
        QApplication::exec();
    } catch (const std::exception& error) {
        jq::EscapedErrorBox(QString::fromLocal8Bit(error.what()))->exec();
    }
    return 0;
}
