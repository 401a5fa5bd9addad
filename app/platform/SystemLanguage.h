// The system's default language as a Windows language identifier, learned
// from the Linux locale (LC_ALL, LC_MESSAGES, LANG, as QLocale::system()
// reads them). Only the identifiers the language choice tells apart are
// produced exactly; every other locale gives one that the choice treats as
// English.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

inline constexpr uint16_t LangIdChineseTaiwan = 0x0404;
inline constexpr uint16_t LangIdChineseHongKong = 0x0C04;
inline constexpr uint16_t LangIdChineseMacao = 0x1404;
inline constexpr uint16_t LangIdChineseChina = 0x0804;
inline constexpr uint16_t LangIdChineseSingapore = 0x1004;
inline constexpr uint16_t LangIdEnglishUS = 0x0409;
inline constexpr uint16_t LangIdNeutral = 0x0000;

// Maps a locale to a language identifier: Chinese of Taiwan, Hong Kong,
// Macao, China and Singapore to theirs; other Chinese in Traditional script to
// Chinese (Taiwan); US English to 0x0409; anything else to the neutral 0x0000.
uint16_t LangIdOfLocale(const QLocale& Locale);

// The language code of the interface texts for a language identifier: "tc"
// for Chinese of Taiwan, Hong Kong and Macao, "sc" for Chinese of China and
// Singapore, "en" for every other identifier.
QString LangCodeOfId(uint16_t LangId);

// The identifier of the system locale, or of the locale a test put in its
// place.
uint16_t SystemDefaultLangID();

// Makes SystemDefaultLangID use Locale instead of the system locale;
// std::nullopt goes back to the system locale.
void SetSystemLocaleOverride(const std::optional<QLocale>& Locale);
