/*
 * Walks from the raw bytes of an executable down to the two signature blobs it needs. A universal
 * file is first narrowed to one slice, the slice's load commands lead to the super-blob, and the
 * super-blob's index leads to the code directory and the entitlements. The stages pass views into
 * the caller's bytes, which must stay alive until read or entitlements returns with its own
 * copies. Offsets and lengths are checked against the enclosing range before use, and a failed
 * check yields an empty optional or empty Parts.
 */
#include "Discovery/MachOSignature.h"

#include "System/PropertyList.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace MachOSignature {

namespace {

namespace Config {
// Universal headers, read as big-endian; the swapped forms mean the table is little-endian.
constexpr quint32 fatMagic = 0xcafebabe;
constexpr quint32 fatCigam = 0xbebafeca;
constexpr quint32 fatMagic64 = 0xcafebabf;
constexpr quint32 fatCigam64 = 0xbfbafeca;
// The magic and the slice count, four bytes each.
constexpr quint64 fatHeaderSize = 8;
constexpr quint64 fatArchSize = 20;
// The wide entry stores offset and size in 64 bits each, which also moves the size field from byte
// 12 to byte 16.
constexpr quint64 fatArch64Size = 32;

// Thin headers, read as little-endian; the swapped forms mean a big-endian file.
constexpr quint32 machMagic = 0xfeedface;
constexpr quint32 machCigam = 0xcefaedfe;
constexpr quint32 machMagic64 = 0xfeedfacf;
constexpr quint32 machCigam64 = 0xcffaedfe;
constexpr quint64 machHeaderSize = 28;
// The 64-bit header ends with four more bytes, so load commands start at 32 instead of 28.
constexpr quint64 machHeader64Size = 32;
constexpr quint32 codeSignatureCommand = 0x1d;

// Code-signing blobs are big-endian whatever the byte order of the Mach-O around them.
constexpr quint32 superBlobMagic = 0xfade0cc0;
constexpr quint32 codeDirectoryMagic = 0xfade0c02;
constexpr quint32 entitlementsMagic = 0xfade7171;
constexpr quint32 codeDirectorySlot = 0;
constexpr quint32 entitlementsSlot = 5;
constexpr quint32 firstAlternateDirectorySlot = 0x1000;
constexpr quint32 lastAlternateDirectorySlot = 0x1004;
// Magic, total length and entry count, four bytes each; the index follows directly.
constexpr quint64 superBlobHeaderSize = 12;
constexpr quint64 blobIndexSize = 8;
constexpr quint64 blobHeaderSize = 8;
// Code directories below this version have no team offset field, so those bytes would belong to
// something else.
constexpr quint32 teamOffsetVersion = 0x20200;
constexpr quint64 teamOffsetField = 48;

const QString groupsEntitlement = u"com.apple.security.application-groups"_s;
} // namespace Config

enum class ByteOrder { little, big };

// A bounds-checked view: every read answers nothing when it would leave the bytes.
class Bytes final
{
public:
    Bytes(QByteArrayView data, ByteOrder order)
        : m_data(data)
        , m_order(order)
    { }

    quint64 size() const { return static_cast<quint64>(m_data.size()); }

    std::optional<QByteArrayView> range(quint64 offset, quint64 length) const
    {
        // Subtracting after the first test avoids overflow: with offset 4 and a length of 2^64 -
        // 1, the sum would wrap to 3 and pass.
        if (offset > size() || length > size() - offset)
            return std::nullopt;
        return m_data.sliced(static_cast<qsizetype>(offset), static_cast<qsizetype>(length));
    }

    std::optional<quint32> u32(quint64 offset) const
    {
        const auto field = range(offset, 4);
        if (!field)
            return std::nullopt;
        return m_order == ByteOrder::big ? qFromBigEndian<quint32>(field->data())
                                         : qFromLittleEndian<quint32>(field->data());
    }

    std::optional<quint64> u64(quint64 offset) const
    {
        const auto field = range(offset, 8);
        if (!field)
            return std::nullopt;
        return m_order == ByteOrder::big ? qFromBigEndian<quint64>(field->data())
                                         : qFromLittleEndian<quint64>(field->data());
    }

private:
    QByteArrayView m_data;
    ByteOrder m_order;
};

struct Slice {
    quint32 cpuType = 0;
    quint64 offset = 0;
    quint64 size = 0;
};

// One blob of a super-blob, its length checked against the super-blob.
std::optional<QByteArrayView> blobAt(const Bytes &superBlob, quint32 offset, quint32 magic)
{
    const auto blobMagic = superBlob.u32(offset);
    // The offset is widened before the addition so that a value near the 32-bit limit cannot wrap
    // to the start of the blob.
    const auto blobLength = superBlob.u32(quint64(offset) + 4);
    // The length counts the blob's own eight-byte header; this lower bound lets groupsOf and
    // entitlements cut the header off without a further check.
    if (!blobMagic || !blobLength || *blobMagic != magic || *blobLength < Config::blobHeaderSize)
        return std::nullopt;
    return superBlob.range(offset, *blobLength);
}

std::optional<QString> teamOf(QByteArrayView codeDirectory)
{
    const Bytes directory(codeDirectory, ByteOrder::big);
    const auto version = directory.u32(8);
    if (!version || *version < Config::teamOffsetVersion)
        return std::nullopt;
    const auto teamOffset = directory.u32(Config::teamOffsetField);
    if (!teamOffset || *teamOffset == 0 || *teamOffset >= directory.size())
        return std::nullopt;
    // The team offset counts from the start of the code directory, header included.
    const QByteArrayView tail = codeDirectory.sliced(*teamOffset);
    const qsizetype end = tail.indexOf('\0');
    // Both a missing terminator (-1) and an empty string (0) mean there is no team.
    if (end <= 0)
        return std::nullopt;
    return QString::fromUtf8(tail.first(end));
}

QStringList groupsOf(QByteArrayView entitlementsBlob)
{
    const auto plist = PropertyList::fromData(entitlementsBlob.sliced(Config::blobHeaderSize).toByteArray());
    if (!plist || !plist->root().isDictionary())
        return {};
    return plist->root().stringArray(Config::groupsEntitlement).value_or(QStringList());
}

// The pieces of an embedded signature this reader uses, borrowed from the file's bytes.
struct Parts {
    std::optional<QByteArrayView> codeDirectory;
    std::optional<QByteArrayView> entitlements;
};

// Works on the super-blob alone; the overload with a CPU type finds it first. The declared length
// may be shorter than the bytes given, and everything after it is ignored.
Parts partsOf(QByteArrayView bytes)
{
    const Bytes whole(bytes, ByteOrder::big);
    const auto magic = whole.u32(0);
    const auto length = whole.u32(4);
    const auto count = whole.u32(8);
    if (!magic || !length || !count || *magic != Config::superBlobMagic || *length < Config::superBlobHeaderSize)
        return {};
    const auto blobBytes = whole.range(0, *length);
    // Dividing the room left gives the largest possible count without a multiplication: a length
    // of 36 leaves 24 bytes, enough for at most three entries.
    if (!blobBytes || *count > (*length - Config::superBlobHeaderSize) / Config::blobIndexSize)
        return {};

    // The count was checked against the length, so every index entry lies inside.
    const Bytes superBlob(*blobBytes, ByteOrder::big);
    Parts parts;
    std::optional<QByteArrayView> alternateDirectory;
    for (quint32 i = 0; i < *count; ++i) {
        const quint64 entry = Config::superBlobHeaderSize + quint64(i) * Config::blobIndexSize;
        const quint32 type = superBlob.u32(entry).value_or(0);
        const quint32 offset = superBlob.u32(entry + 4).value_or(0);
        // The first valid blob of a slot wins. blobAt leaves the field empty for a malformed one,
        // so a later entry of the same slot can still fill it.
        if (type == Config::codeDirectorySlot && !parts.codeDirectory)
            parts.codeDirectory = blobAt(superBlob, offset, Config::codeDirectoryMagic);
        else if (type >= Config::firstAlternateDirectorySlot && type <= Config::lastAlternateDirectorySlot
            && !alternateDirectory)
            alternateDirectory = blobAt(superBlob, offset, Config::codeDirectoryMagic);
        else if (type == Config::entitlementsSlot && !parts.entitlements)
            parts.entitlements = blobAt(superBlob, offset, Config::entitlementsMagic);
    }
    // An alternate directory is used only when the primary slot gave nothing, whatever their order
    // in the index.
    if (!parts.codeDirectory)
        parts.codeDirectory = alternateDirectory;
    return parts;
}

std::optional<QByteArrayView> superBlobOfThin(QByteArrayView bytes)
{
    // The magic is read as little-endian before the order is known; a swapped value then shows
    // that the remaining fields are big-endian.
    const auto magic = Bytes(bytes, ByteOrder::little).u32(0);
    if (!magic)
        return std::nullopt;
    ByteOrder order = ByteOrder::little;
    quint64 headerSize = 0;
    switch (*magic) {
    case Config::machMagic:
        headerSize = Config::machHeaderSize;
        break;
    case Config::machCigam:
        headerSize = Config::machHeaderSize;
        order = ByteOrder::big;
        break;
    case Config::machMagic64:
        headerSize = Config::machHeader64Size;
        break;
    case Config::machCigam64:
        headerSize = Config::machHeader64Size;
        order = ByteOrder::big;
        break;
    default:
        return std::nullopt;
    }

    const Bytes file(bytes, order);
    // The command count and the size of the command area sit at bytes 16 and 20 in both header
    // widths, so only the end of the header differs.
    const auto commandCount = file.u32(16);
    const auto commandsSize = file.u32(20);
    if (!commandCount || !commandsSize)
        return std::nullopt;
    const auto commandBytes = file.range(headerSize, *commandsSize);
    if (!commandBytes)
        return std::nullopt;
    const Bytes commands(*commandBytes, order);

    // Every command takes at least eight bytes, so the walk ends within the commands' area
    // whatever count the header claims.
    quint64 offset = 0;
    for (quint32 i = 0; i < *commandCount; ++i) {
        const auto command = commands.u32(offset);
        const auto commandSize = commands.u32(offset + 4);
        // A size below eight would stall the walk or split a command's header. The subtraction
        // cannot wrap, because the reads above succeeded only with `offset` inside the area.
        if (!command || !commandSize || *commandSize < 8 || *commandSize > commands.size() - offset)
            return std::nullopt;
        if (*command == Config::codeSignatureCommand) {
            // The data offset and size occupy bytes 8 to 15 of the command, so a shorter one would
            // take them from its neighbour.
            const auto dataOffset = *commandSize >= 16 ? commands.u32(offset + 8) : std::nullopt;
            const auto dataSize = *commandSize >= 16 ? commands.u32(offset + 12) : std::nullopt;
            if (!dataOffset || !dataSize)
                return std::nullopt;
            // The offset is relative to the start of the Mach-O image, so in a universal file it
            // must be applied to the slice and not to the whole file. The first signature command
            // decides the result.
            return file.range(*dataOffset, *dataSize);
        }
        offset += *commandSize;
    }
    return std::nullopt;
}

// The slices of a universal file, or nothing when its table leaves the file, when a slice
// overlaps the table or another slice, or when it has no slices.
std::optional<std::vector<Slice>> slicesOf(const Bytes &file, bool wide)
{
    const auto count = file.u32(4);
    const quint64 entrySize = wide ? Config::fatArch64Size : Config::fatArchSize;
    // The table must fit in the file before anything is reserved, which bounds the allocation by
    // the file's size. The product cannot overflow, as a 32-bit count times 32 fits in 64 bits.
    if (!count || *count == 0 || !file.range(Config::fatHeaderSize, quint64(*count) * entrySize))
        return std::nullopt;
    // Two narrow entries end at 8 + 2 * 20 = 48, the lowest offset a slice may then have.
    const quint64 tableEnd = Config::fatHeaderSize + quint64(*count) * entrySize;

    std::vector<Slice> slices;
    slices.reserve(*count);
    for (quint32 i = 0; i < *count; ++i) {
        const quint64 entry = Config::fatHeaderSize + quint64(i) * entrySize;
        Slice slice {.cpuType = file.u32(entry).value_or(0)};
        if (wide) {
            slice.offset = file.u64(entry + 8).value_or(0);
            slice.size = file.u64(entry + 16).value_or(0);
        } else {
            slice.offset = file.u32(entry + 8).value_or(0);
            slice.size = file.u32(entry + 12).value_or(0);
        }
        if (slice.offset < tableEnd || !file.range(slice.offset, slice.size))
            return std::nullopt;
        slices.push_back(slice);
    }

    // Sorting a copy leaves the returned slices in table order, on which the fallback to the first
    // slice depends.
    std::vector<Slice> byOffset = slices;
    std::sort(byOffset.begin(), byOffset.end(), [](const Slice &a, const Slice &b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < byOffset.size(); ++i) {
        // Once sorted, comparing neighbours is enough. Slices that touch are accepted: one at 4096
        // of size 100 may be followed by one at 4196. The sum cannot overflow, since each slice
        // was found to lie within the file.
        if (byOffset[i - 1].offset + byOffset[i - 1].size > byOffset[i].offset)
            return std::nullopt;
    }
    return slices;
}

std::optional<QByteArrayView> superBlobOfFat(QByteArrayView bytes, ByteOrder order, bool wide, quint32 cpuType)
{
    const Bytes file(bytes, order);
    const auto slices = slicesOf(file, wide);
    if (!slices)
        return std::nullopt;
    const auto host = std::find_if(
        slices->begin(), slices->end(), [cpuType](const Slice &slice) { return slice.cpuType == cpuType; });
    // front() is valid because slicesOf never returns an empty list.
    const Slice &chosen = host != slices->end() ? *host : slices->front();
    const auto slice = file.range(chosen.offset, chosen.size);
    // The slice is parsed as a thin file only, so a universal header nested in a slice is rejected
    // and there is no recursion.
    return slice ? superBlobOfThin(*slice) : std::nullopt;
}

Parts partsOf(QByteArrayView bytes, quint32 cpuType)
{
    // Universal magics are compared in big-endian form; other values go to superBlobOfThin, which
    // reads the same four bytes again as little-endian.
    const auto magic = Bytes(bytes, ByteOrder::big).u32(0);
    if (!magic)
        return {};
    std::optional<QByteArrayView> superBlob;
    switch (*magic) {
    case Config::fatMagic:
        superBlob = superBlobOfFat(bytes, ByteOrder::big, false, cpuType);
        break;
    case Config::fatCigam:
        superBlob = superBlobOfFat(bytes, ByteOrder::little, false, cpuType);
        break;
    case Config::fatMagic64:
        superBlob = superBlobOfFat(bytes, ByteOrder::big, true, cpuType);
        break;
    case Config::fatCigam64:
        superBlob = superBlobOfFat(bytes, ByteOrder::little, true, cpuType);
        break;
    default:
        superBlob = superBlobOfThin(bytes);
    }
    return superBlob ? partsOf(*superBlob) : Parts {};
}

} // namespace

quint32 hostCpuType()
{
#if defined(__aarch64__)
    return 0x0100000c; // CPU_TYPE_ARM64
#elif defined(__x86_64__)
    return 0x01000007; // CPU_TYPE_X86_64
#else
    // On other machines, a universal file without a slice of type 0 falls back to its first slice.
    return 0;
#endif
}

Signature read(QByteArrayView bytes, quint32 cpuType)
{
    const Parts parts = partsOf(bytes, cpuType);
    Signature signature;
    // Team and groups are filled independently, so a signature without a usable code directory can
    // still report its groups.
    if (parts.codeDirectory)
        signature.teamID = teamOf(*parts.codeDirectory);
    if (parts.entitlements)
        signature.appGroups = groupsOf(*parts.entitlements);
    return signature;
}

std::optional<QByteArray> entitlements(QByteArrayView bytes, quint32 cpuType)
{
    const Parts parts = partsOf(bytes, cpuType);
    if (!parts.entitlements)
        return std::nullopt;
    // Skips the blob's magic and length and copies the rest, so the result does not depend on the
    // lifetime of `bytes`.
    return parts.entitlements->sliced(Config::blobHeaderSize).toByteArray();
}

} // namespace MachOSignature
