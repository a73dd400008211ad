// The program's message boxes (the windows' questions and notes, the
// catalogue's delete questions among them) show each written line whole,
// as far as the screen allows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "WidgetPictures.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Each case opens a real modal box through the default TWindowServices, and that call does not
// return until the box closes. A callback queued beforehand therefore does the looking from inside
// the box's own event loop. It fills a SeenBox with what the label and the box look like, then
// clicks a button, so that the call returns and the expectations can run on what was noted.
struct SeenBox {
    bool wraps = false;
    QStringList cut;  // lines wider than the label
    QRect geometry;
};

TEST(MessageBoxLines, EachWrittenLineShowsWhole)
{
    test::App();
    const TWindowServices defaults;
    const QString longName = QStringLiteral("ＲＣ造型枠工事　普通合板型枠　基礎部地中梁");
    struct Case {
        const char* name;
        bool question;
        QString text;
        bool widerThanTheScreen;
    };
    const Case cases[] = {
        {"delete_record", true, QStringLiteral("「%1」を削除します。\nよろしいですか？").arg(longName), false},
        {"delete_category", true,
         QStringLiteral("分類「%1」とその分類のデータをすべて削除します。\nよろしいですか？").arg(longName), false},
        {"note", false, QStringLiteral("「%1」は登録できませんでした。データベースを確認してください。").arg(longName),
         false},
        // Only a line the screen cannot hold is still wrapped.
        {"too_wide", false, longName.repeated(4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        const QObject scope;  // the looking ends with the case
        std::function<void()> look;
        // Until the box is up and visible the callback queues itself again every 10 ms. It holds
        // look and seen by reference, so no call may run after the case; timers tied to scope are
        // dropped with it.
        look = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                QTimer::singleShot(10, &scope, look);
                return;
            }
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            seen.wraps = label->wordWrap();
            seen.geometry = box->geometry();
            // Each written line is measured on its own: delete_record has one line feed and so
            // gives two widths to compare.
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width())
                    seen.cut << line;
            test::KeepScreenshot(*box, QString::fromUtf8(c.name));
            // Which answer this gives does not matter, as confirm's result is not used.
            box->buttons().first()->click();
        };
        QTimer::singleShot(0, &scope, look);
        if (c.question)
            defaults.confirm(nullptr, c.text, QStringLiteral("削除の確認"));
        else
            defaults.messageBox(nullptr, c.text, QStringLiteral("JQ"), QMessageBox::Warning);
        EXPECT_EQ(seen.wraps, c.widerThanTheScreen);
        // The too_wide line may well be wider than the label, so for it only the wrapping and the
        // place on the screen are checked.
        if (!c.widerThanTheScreen) {
            EXPECT_TRUE(seen.cut.isEmpty()) << "cut: " << seen.cut.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(seen.geometry))
            << "the box leaves the screen";
    }
}

}  // namespace
}  // namespace jq
