// What the three tabs of the signature window share: the key they work with
// (read from the main window's key rows at each request) and the busy state
// of a request whose work runs on a worker thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "Application.h"
#include "KeyCheck.h"
#include "SchemeKey.h"
#include "Worker.h"

class QWidget;

// The schemes' key of the shown key set: N (zero when not shown, which no
// scheme accepts), E and D when shown, and the primes (used only when both
// are shown and fit N and D).
TSchemeKey ShownSchemeKey(const TKeySetParts& Parts);

class TSignPadHost : public QObject {
    Q_OBJECT
public:
    // ReadKey gives the key set the main window shows, or nothing while the
    // main window is busy (its values may then be changing). Content is the
    // part of the window that is disabled while a request runs.
    TSignPadHost(QWidget* Window, QWidget* Content,
                 std::function<std::optional<TKeySetParts>()> ReadKey);

    // The shown key set; nothing (after an error box saying why) while the
    // main window is busy.
    std::optional<TKeySetParts> Key() const;
    QWidget* Window() const { return FWindow; }
    bool Busy() const { return FBusy; }

    // Runs Task (returning a TResult) on a worker with the window's content
    // disabled, then Done(Result) on the UI thread; a task that raised is
    // shown in the error box instead. Ignored while a request runs. Done is
    // skipped when the window is gone by then.
    template <typename TResult, typename TTaskFn, typename TDoneFn>
    void Run(TTaskFn Task, TDoneFn Done) {
        if (FBusy) return;
        SetBusy(true);
        TWorker* Worker = nullptr;
        StartWorker<TResult>(
            Worker, this, std::move(Task),
            [this, Done = std::move(Done)](TWorker* Sender, std::optional<TResult> Result) {
                SetBusy(false);
                if (!Result) return ShowFailure(Sender);
                Guarded([&] { Done(std::move(*Result)); });
            });
    }

private:
    void SetBusy(bool Busy);
    void ShowFailure(TWorker* Sender);

    QPointer<QWidget> FWindow;
    QPointer<QWidget> FContent;
    std::function<std::optional<TKeySetParts>()> FReadKey;
    bool FBusy = false;
};
