#include "SystemLanguage.h"

namespace {
std::optional<QLocale> Override;
}

uint16_t LangIdOfLocale(const QLocale& Locale) {
    if (Locale.language() == QLocale::Chinese) {
        switch (Locale.territory()) {
            case QLocale::Taiwan:
                return LangIdChineseTaiwan;
            case QLocale::HongKong:
                return LangIdChineseHongKong;
            case QLocale::Macau:
                return LangIdChineseMacao;
            case QLocale::China:
                return LangIdChineseChina;
            case QLocale::Singapore:
                return LangIdChineseSingapore;
            default:
                break;
        }
        if (Locale.script() == QLocale::TraditionalHanScript) return LangIdChineseTaiwan;
        return LangIdNeutral;
    }
    if (Locale.language() == QLocale::English && Locale.territory() == QLocale::UnitedStates)
        return LangIdEnglishUS;
    return LangIdNeutral;
}

QString LangCodeOfId(uint16_t LangId) {
    switch (LangId) {
        case LangIdChineseTaiwan:
        case LangIdChineseHongKong:
        case LangIdChineseMacao:
            return QStringLiteral("tc");
        case LangIdChineseChina:
        case LangIdChineseSingapore:
            return QStringLiteral("sc");
        default:
            return QStringLiteral("en");
    }
}

uint16_t SystemDefaultLangID() { return LangIdOfLocale(Override ? *Override : QLocale::system()); }

void SetSystemLocaleOverride(const std::optional<QLocale>& Locale) { Override = Locale; }
