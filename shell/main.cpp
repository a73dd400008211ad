// The program's main routine: start-up in its fixed order, the event loop,
// and the last word on an exception nobody caught.

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <exception>

#include "AppSettings.h"
#include "FontSubstitutes.h"
#include "PrivateMessageEvent.h"
#include "TMainForm.h"
#include "TOptionDlg.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    try {
        QCoreApplication::setOrganizationName(QLatin1String(jq::kSettingsOrganization));
        QCoreApplication::setApplicationName(QLatin1String(jq::kSettingsApplication));
        QCoreApplication::setApplicationVersion(QStringLiteral(JQ_VERSION));
        jq::InstallFontSubstitutes();

        jq::TMainForm::Services services;
        services.arguments = QCoreApplication::arguments().mid(1);
        jq::TMainForm mainForm(std::move(services));
        // The settings store lives as long as the main window; creating it
        // loads the settings.
        auto* optionDlg = new jq::TOptionDlg(&mainForm);
        mainForm.SetOptionDialog(optionDlg);

        mainForm.show();
        jq::PostPrivateMessage(jq::UM_OPEN_COMMANDLINE);
        QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QString(), QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
