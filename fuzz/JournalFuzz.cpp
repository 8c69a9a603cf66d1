#include "Removal/JournalCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const JournalReading reading = JournalCodec::decode(bytes, u"/fuzz/removals/journal.json"_s);
    if (!reading.removal)
        return 0;
    // What was taken for a journal is written back and read again unchanged, so a put back acts on
    // exactly what the reader accepted.
    const QByteArray written = JournalCodec::encode(*reading.removal);
    const JournalReading again = JournalCodec::decode(written, reading.removal->file);
    if (!again.removal || JournalCodec::encode(*again.removal) != written)
        std::abort();
    return 0;
}
