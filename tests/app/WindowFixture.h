// The set-up the window tests share: the system language set to US English,
// fake dialogs, a temporary folder and a new window before each test; after
// it the window goes first, so that nothing it does on closing outlives the
// dialogs or the folder.
#pragma once

#include <QLocale>
#include <QTemporaryDir>
#include <memory>

#include "FakeDialogs.h"
#include "RSAForm.h"
#include "SystemLanguage.h"

class TWindowFixture {
protected:
    void OpenWindow() {
        SetSystemLocaleOverride(QLocale(QLocale::English, QLocale::UnitedStates));
        Fake = std::make_unique<TFakeDialogs>();
        Dir = std::make_unique<QTemporaryDir>();
        W = std::make_unique<TRSATest>();
    }
    void CloseWindow() {
        W.reset();
        Fake.reset();
        Dir.reset();
    }

    std::unique_ptr<TFakeDialogs> Fake;
    std::unique_ptr<QTemporaryDir> Dir;
    std::unique_ptr<TRSATest> W;
};
