// The cost an encrypted PKCS#8 key (EncryptedPrivateKeyInfo, RFC 5208)
// asks of its passphrase derivation, read from its parameters before any
// passphrase is tried, so that a hostile count is refused without running it.
#pragma once

#include <QByteArray>

// The largest iteration count of any EncryptedPrivateKeyInfo in Bytes: PEM
// blocks "ENCRYPTED PRIVATE KEY" when Pem, else the whole of Bytes as DER.
// PBES2 with PBKDF2 (RFC 8018, A.2) and the PBES1 / PKCS#12 schemes (PBEParameter)
// are read; 0 when there is no such key or no count to read.
quint64 EncryptedKeyIterations(const QByteArray& Bytes, bool Pem);
