// The panel shown over the tabs while the window is busy: the busy
// indicator, a progress bar (objectName "Progress") with the elapsed time and,
// when the work counts its steps, the time left, and a cancel button
// (objectName "Cancel"). Beside it, a short notice that a file task is done,
// which hides itself after a few seconds. It sits centred on the tab pages,
// clear of every key value, and reads the work's progress from a
// TTaskControl every tenth of a second.
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TTaskControl;

class TProgressPanel : public QFrame {
    Q_OBJECT
public:
    // Anchor is the widget to centre on (the tab control); the panel and the
    // notice are children of Parent, the window.
    TProgressPanel(QWidget* Parent, QWidget* Anchor);

    // Puts Indicator (the window's AniIndicator) in its place at the
    // panel's left: it is shown and hidden with the panel.
    void HoldIndicator(QWidget* Indicator);

    // Shows the panel for work that reports through Control (nullptr: work
    // without a count, shown as busy without a percentage), timing from now.
    void Begin(std::shared_ptr<const TTaskControl> Control);
    void End();

    // Shows Text in the done notice for a few seconds.
    void ShowNotice(const QString& Text);

    // The translated formats, kept in hidden labels that the translation
    // component fills: "$Elapsed" (%1 a time), "$TimeLeft" (%1 a time),
    // "$FileDone" (%1 a size, %2 a time), "$StopWorkAndQuit", "$SourceNotRegularFile".
    QString ElapsedFormat() const;
    QString TimeLeftFormat() const;
    QString FileDoneFormat() const;
    QString StopWorkText() const;
    QString NotRegularText() const;

    // Time as "m:ss" (or "h:mm:ss") for the panel and the notice.
    static QString TimeText(qint64 Milliseconds);

    QProgressBar* Progress = nullptr;
    QPushButton* Cancel = nullptr;
    QLabel* TimeLabel = nullptr;
    QLabel* Notice = nullptr;

signals:
    void CancelRequested();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Place();
    void Refresh();

    QWidget* FAnchor;
    QWidget* FSlot = nullptr;
    QLabel* FFormats[5] = {};
    std::shared_ptr<const TTaskControl> FControl;
    QElapsedTimer FClock;
    QTimer FTicker;
    QTimer FNoticeTimer;
};
