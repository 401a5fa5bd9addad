#include "PbeCost.h"

#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>

namespace {

template <typename T, void (*Free)(T*)>
struct TFreeWith {
    void operator()(T* Object) const { Free(Object); }
};
using TSig = std::unique_ptr<X509_SIG, TFreeWith<X509_SIG, X509_SIG_free>>;
using TPbe2 = std::unique_ptr<PBE2PARAM, TFreeWith<PBE2PARAM, PBE2PARAM_free>>;
using TPbkdf2 = std::unique_ptr<PBKDF2PARAM, TFreeWith<PBKDF2PARAM, PBKDF2PARAM_free>>;
using TPbe1 = std::unique_ptr<PBEPARAM, TFreeWith<PBEPARAM, PBEPARAM_free>>;
using TBio = std::unique_ptr<BIO, TFreeWith<BIO, BIO_free_all>>;

// A count that does not fit (negative, above 2^63) reads as the largest.
quint64 CountOf(const ASN1_INTEGER* Iter) {
    uint64_t Count = 0;
    if (!Iter || ASN1_INTEGER_get_uint64(&Count, Iter) != 1) return UINT64_MAX;
    return Count;
}

// The iteration count of one DER EncryptedPrivateKeyInfo; 0 when it is none.
quint64 IterationsOf(const unsigned char* Der, long Size) {
    TSig Sig(d2i_X509_SIG(nullptr, &Der, Size));
    if (!Sig) return 0;
    const X509_ALGOR* Alg = nullptr;
    X509_SIG_get0(Sig.get(), &Alg, nullptr);
    if (OBJ_obj2nid(Alg->algorithm) == NID_pbes2) {
        const TPbe2 Pbe2(static_cast<PBE2PARAM*>(
            ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBE2PARAM), Alg->parameter)));
        if (!Pbe2 || OBJ_obj2nid(Pbe2->keyfunc->algorithm) != NID_id_pbkdf2) return 0;
        const TPbkdf2 Kdf(static_cast<PBKDF2PARAM*>(
            ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), Pbe2->keyfunc->parameter)));
        return Kdf ? CountOf(Kdf->iter) : 0;
    }
    const TPbe1 Pbe(static_cast<PBEPARAM*>(
        ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBEPARAM), Alg->parameter)));
    return Pbe ? CountOf(Pbe->iter) : 0;
}

}  // namespace

quint64 EncryptedKeyIterations(const QByteArray& Bytes, bool Pem) {
    quint64 Largest = 0;
    if (!Pem) {
        Largest = IterationsOf(reinterpret_cast<const unsigned char*>(Bytes.constData()),
                               static_cast<long>(Bytes.size()));
    } else {
        TBio Bio(BIO_new_mem_buf(Bytes.constData(), static_cast<int>(Bytes.size())));
        if (!Bio) throw std::bad_alloc();
        char* Name = nullptr;
        char* Header = nullptr;
        unsigned char* Data = nullptr;
        long Size = 0;
        while (PEM_read_bio(Bio.get(), &Name, &Header, &Data, &Size) == 1) {
            if (std::string_view(Name) == PEM_STRING_PKCS8)
                Largest = std::max(Largest, IterationsOf(Data, Size));
            OPENSSL_free(Name);
            OPENSSL_free(Header);
            OPENSSL_free(Data);
        }
    }
    ERR_clear_error();
    return Largest;
}
