#include "SchemeTexts.h"

QString VerdictTextOf(const TTextLookup& Text, TVerifyVerdict Verdict) {
    switch (Verdict) {
        case TVerifyVerdict::Valid:
            return Text("$VerdictValid");
        case TVerifyVerdict::NoKey:
            return Text("$SchemeNoPublic");
        case TVerifyVerdict::WrongLength:
            return Text("$VerdictWrongLength");
        case TVerifyVerdict::NotBelowN:
            return Text("$VerdictNotBelowN");
        case TVerifyVerdict::BadPadding:
            return Text("$VerdictBadPadding");
        case TVerifyVerdict::WrongHash:
            return Text("$VerdictWrongHash");
        case TVerifyVerdict::WrongDigest:
            break;
    }
    return Text("$VerdictWrongDigest");
}

QString VerdictName(TVerifyVerdict Verdict) {
    switch (Verdict) {
        case TVerifyVerdict::Valid:
            return QStringLiteral("valid");
        case TVerifyVerdict::NoKey:
            return QStringLiteral("no-key");
        case TVerifyVerdict::WrongLength:
            return QStringLiteral("wrong-length");
        case TVerifyVerdict::NotBelowN:
            return QStringLiteral("not-below-n");
        case TVerifyVerdict::BadPadding:
            return QStringLiteral("bad-padding");
        case TVerifyVerdict::WrongHash:
            return QStringLiteral("wrong-hash");
        case TVerifyVerdict::WrongDigest:
            break;
    }
    return QStringLiteral("wrong-digest");
}

QString SchemeFaultTextOf(const TTextLookup& Text, const TSchemeOutput& Out, bool NeedsPublic) {
    const QString Limit = QString::number(Out.Limit);
    switch (Out.Fault) {
        case TSchemeFault::None:
            return QString();
        case TSchemeFault::NoKey:
            return Text(NeedsPublic ? "$SchemeNoPublic" : "$SchemeNoPrivate");
        case TSchemeFault::VerifyOnlyHash:
            return Text("$SchemeVerifyOnlyHash");
        case TSchemeFault::KeyTooShort:
            return Text("$SchemeKeyTooShort").arg(Limit);
        case TSchemeFault::MessageTooLong:
            return Text("$SchemeMessageTooLong").arg(Limit);
        case TSchemeFault::SaltTooLong:
            return Text("$SchemeSaltTooLong").arg(Limit);
        case TSchemeFault::NotBelowN:
            return Text("$SchemeNotBelowN");
        case TSchemeFault::DecryptionFailed:
            break;
    }
    return Text("$SchemeDecryptionFailed");
}
