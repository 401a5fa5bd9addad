#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
// The translator in use; one per process, like the language the window shows.
std::unique_ptr<QTranslator> Installed;
}  // namespace

QString QtTranslationLocale(const QString& Code) {
    if (Code == QLatin1String("tc")) return QStringLiteral("zh_TW");
    if (Code == QLatin1String("sc")) return QStringLiteral("zh_CN");
    return QString();
}

bool InstallQtTranslations(const QString& Code) {
    if (Installed) {
        QCoreApplication::removeTranslator(Installed.get());
        Installed.reset();
    }
    const QString Locale = QtTranslationLocale(Code);
    if (Locale.isEmpty()) return true;
    auto Translator = std::make_unique<QTranslator>();
    if (!Translator->load(QStringLiteral("qtbase_") + Locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(Translator.get());
    Installed = std::move(Translator);
    return true;
}
