#pragma once

#include "Records/JournalReading.h"

#include <QByteArray>

/// The bytes of a removal journal: JSON that names each item, where it went in the Trash and what
/// the item and its info file were right after the move. Decoding treats the bytes as hostile.
namespace JournalCodec {

namespace Config {
/// Far more items than one removal moves; a journal listing more is not one of ours.
constexpr qsizetype maxItems = 100'000;
} // namespace Config

QByteArray encode(const JournaledRemoval &removal);

/// The removal recorded in the bytes of the journal `file`, or why they are not a whole journal.
/// Journals written before identities were recorded are read without them, and marked so. The bytes are let go
/// of once parsed, before the removal is built from them.
JournalReading decode(QByteArray bytes, const QString &file);

} // namespace JournalCodec
