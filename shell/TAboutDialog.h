#pragma once
// The About box "ﾊﾞｰｼﾞｮﾝ情報" with the program's version and the machine's
// memory figures. The same box, borderless and fading in, is the start-up
// splash.

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;

namespace jq {

class TAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit TAboutDialog(QWidget* parent = nullptr);

    // Shows the box as the splash for the given seconds (at least 1) and
    // returns when it has closed.
    void ShowSplash(int seconds);

    // Opacity 0..255 after the given number of fade steps of a splash of
    // durationMs, and whether that step ends the splash.
    static int SplashOpacity(unsigned ticks, unsigned durationMs);
    static bool SplashFinished(unsigned ticks, unsigned durationMs);
    static constexpr int kFadeStepMs = 150;

    // A byte count in millions with thousands separators: "2,147M".
    static QString MegaBytesText(uint64_t bytes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillTexts();
    void Timer1Timer();

    QPushButton* OKButton = nullptr;
    QLabel* Version = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QTimer* Timer1 = nullptr;
    unsigned ticks_ = 0;
    unsigned duration_ = 0;
};

}  // namespace jq
