#include "SignPadTexts.h"

#include "Lang.h"

QString SchemeFaultText(TSchemeFault Fault, size_t Limit, bool Private, bool Salt) {
    switch (Fault) {
        case TSchemeFault::None:
            return QString();
        case TSchemeFault::NoKey:
            return LangText(Private ? "$SignPadNoPrivate" : "$SignPadNoPublic");
        case TSchemeFault::VerifyOnlyHash:
            return LangText("$SignPadSha1Sign");
        case TSchemeFault::KeyTooShort:
            return LangText("$SignPadKeyTooShort").arg(Limit);
        case TSchemeFault::MessageTooLong:
            return LangText(Salt ? "$SignPadSaltTooLong" : "$SignPadTooLong").arg(Limit);
        case TSchemeFault::NotBelowN:
            return LangText("$SignPadNotBelowN");
        case TSchemeFault::DecryptionFailed:
            return LangText("$SignPadDecryptFailed");
    }
    return QString();
}

QString VerdictText(TVerifyVerdict Verdict, size_t SignatureLength, size_t KeyLength) {
    QString Reason;
    switch (Verdict) {
        case TVerifyVerdict::Valid:
            return LangText("$SignPadValid");
        case TVerifyVerdict::NoKey:
            return LangText("$SignPadNoPublic");
        case TVerifyVerdict::WrongLength:
            Reason = LangText("$SignPadWrongLength").arg(SignatureLength).arg(KeyLength);
            break;
        case TVerifyVerdict::NotBelowN:
            Reason = LangText("$SignPadSigNotBelowN");
            break;
        case TVerifyVerdict::BadPadding:
            Reason = LangText("$SignPadBadPadding");
            break;
        case TVerifyVerdict::WrongHash:
            Reason = LangText("$SignPadWrongHash");
            break;
        case TVerifyVerdict::WrongDigest:
            Reason = LangText("$SignPadWrongDigest");
            break;
    }
    return LangText("$SignPadInvalid").arg(Reason);
}
