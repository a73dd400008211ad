#pragma once
// The program's help: one HTML file beside the program with a section for
// each help context, opened with the desktop's browser at that section.

#include <QString>

#include <functional>

class QWidget;

namespace jq {

// Contexts without a window of their own.
inline constexpr int kHelpContents = 1;

// The help file beside the program: its name with ".html" for extension.
QString HelpFilePath();

// Opens the help file at the context's section ("c" and the number). False
// with the message to show when the file is missing or nothing opened it;
// a failure the desktop finds only later is handed to lateFailure with
// that message.
bool ShowHelpContext(int context, QString& message, const QString& file = HelpFilePath(),
                     std::function<void(const QString& message)> lateFailure = {});

// Opens the help at the context; what went wrong is told in a message box
// over parent.
void OpenHelp(QWidget* parent, int context);

}  // namespace jq
