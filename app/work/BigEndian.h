// Big-endian unsigned bytes of a number: the byte order of DER integers, JWK
// and OpenSSH.
#pragma once

#include <QByteArray>

#include "Long.h"

// Big-endian unsigned bytes without leading zeros (zero gives one 00 byte),
// and back (no byte reads as zero).
QByteArray BigEndianBytes(const TLongInteger& Value);
TLongInteger FromBigEndianBytes(const QByteArray& Bytes);
