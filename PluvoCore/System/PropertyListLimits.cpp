#include "System/PropertyListLimits.h"

#include <QChar>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace PropertyListLimits {

namespace {

namespace Config {
// libplist 2.2 parses nested arrays and dictionaries recursively without a depth limit: a
// deeply nested XML list overflows the stack, and its binary reader rescans the whole path at
// every level, so a deeply nested binary list takes minutes. This is far deeper than any
// property list macOS writes.
constexpr qsizetype maxDepth = 512;
// libplist 2.2 spends about a microsecond on every node it builds, XML or binary: this many
// nodes take some 25 ms, and the largest real Info.plists (hundreds of document and exported
// types, URL schemes and localizations) hold fewer than half as many.
constexpr quint64 maxNodes = 32'768;
// libplist 2.2 inserts dictionary entries in more than linear time: one dictionary of 16,384
// keys takes 40 ms, of 80,000 keys 0.3 s. Real dictionaries hold tens of keys.
constexpr quint64 maxDictionaryEntries = 4'096;
// libplist 2.2 replaces each character or entity reference in a text by moving the rest of
// the text forward, so a text costs its references times its length: 40,000 references in
// 200 KB take 50 ms, 2,000 in front of 2 MB take 75 ms. This bound on the products summed over
// all texts keeps a file near 10 ms while a 32 KB text may still hold 16,384 references.
constexpr quint64 maxReferenceWork = quint64(1) << 29;
constexpr qsizetype binaryTrailerSize = 32;
} // namespace Config

// What one pass over XML finds out before libplist sees it: nesting deeper than its recursion
// survives, more nodes or dictionary entries than it builds in time, and texts whose references
// it would unescape in quadratic time.
bool xmlRefused(QByteArrayView xml)
{
    struct Open {
        bool dictionary = false;
        quint64 entries = 0;
    };
    std::vector<Open> open;
    quint64 nodes = 0;
    quint64 textLength = 0;
    quint64 textReferences = 0;
    quint64 referenceWork = 0;
    qsizetype at = 0;
    qsizetype textStart = 0;
    const auto skipPast = [&](QByteArrayView end) {
        const qsizetype found = xml.indexOf(end, at);
        at = found < 0 ? xml.size() : found + end.size();
    };
    const auto nameAt = [&](qsizetype from) {
        qsizetype end = from;
        while (end < xml.size() && xml[end] != '>' && xml[end] != '/' && !QChar::isSpace(uchar(xml[end])))
            ++end;
        return xml.sliced(from, end - from);
    };
    while (at < xml.size()) {
        const qsizetype tag = xml.indexOf('<', at);
        const qsizetype textEnd = tag < 0 ? xml.size() : tag;
        const QByteArrayView text = xml.sliced(textStart, textEnd - textStart);
        // Comments and CDATA sections do not end a text, so they count towards its length.
        textLength += quint64(text.size());
        textReferences += quint64(std::count(text.begin(), text.end(), '&'));
        if (tag < 0)
            break;
        at = tag;
        const QByteArrayView rest = xml.sliced(at);
        if (rest.startsWith("<!--") || rest.startsWith("<![CDATA[")) {
            // libplist keeps every piece of a text that a comment or CDATA section splits off
            // as a part of its own, at the cost of a node.
            if (++nodes > Config::maxNodes)
                return true;
            const qsizetype before = at;
            skipPast(rest.startsWith("<!--") ? QByteArrayView("-->") : QByteArrayView("]]>"));
            textLength += quint64(at - before);
            textStart = at;
            continue;
        }
        referenceWork += textReferences * textLength;
        if (referenceWork > Config::maxReferenceWork)
            return true;
        textLength = 0;
        textReferences = 0;
        const qsizetype end = xml.indexOf('>', at);
        if (end < 0)
            return false;
        at = end + 1;
        textStart = at;
        if (rest.startsWith("<?") || rest.startsWith("<!"))
            continue;
        if (rest.startsWith("</")) {
            const QByteArrayView name = nameAt(tag + 2);
            if ((name == "array" || name == "dict") && !open.empty())
                open.pop_back();
            continue;
        }
        if (++nodes > Config::maxNodes)
            return true;
        const QByteArrayView name = nameAt(tag + 1);
        if (name == "key" && !open.empty() && open.back().dictionary
            && ++open.back().entries > Config::maxDictionaryEntries)
            return true;
        if ((name == "array" || name == "dict") && xml[end - 1] != '/') {
            open.push_back({.dictionary = name == "dict"});
            if (qsizetype(open.size()) > Config::maxDepth)
                return true;
        }
    }
    return false;
}

std::optional<quint64> bigEndianUint(QByteArrayView bytes, quint64 offset, quint64 size)
{
    if (size < 1 || size > 8 || offset > quint64(bytes.size()) || quint64(bytes.size()) - offset < size)
        return std::nullopt;
    quint64 value = 0;
    for (quint64 i = 0; i < size; ++i)
        value = value << 8 | uchar(bytes[qsizetype(offset + i)]);
    return value;
}

// The element count of a binary object and where its contents begin: the low four bits of the
// marker, or an integer object after it when they are all set.
std::optional<std::pair<quint64, quint64>> countAndStart(QByteArrayView bytes, quint64 offset)
{
    const auto marker = bigEndianUint(bytes, offset, 1);
    if (!marker)
        return std::nullopt;
    if ((*marker & 0xF) != 0xF)
        return std::pair(*marker & 0xF, offset + 1);
    const auto sizeMarker = bigEndianUint(bytes, offset + 1, 1);
    if (!sizeMarker || (*sizeMarker >> 4) != 1 || (*sizeMarker & 0xF) > 3)
        return std::nullopt;
    const quint64 size = quint64(1) << (*sizeMarker & 0xF);
    const auto count = bigEndianUint(bytes, offset + 2, size);
    if (!count)
        return std::nullopt;
    return std::pair(*count, offset + 2 + size);
}

// libplist 2.2 aborts on an assertion when it hands out a dictionary key holding a zero
// character, which only a binary list can carry.
bool keyHoldsZero(QByteArrayView bytes, quint64 offset, quint64 end)
{
    const auto marker = bigEndianUint(bytes, offset, 1);
    const auto counted = countAndStart(bytes, offset);
    if (!marker || !counted || counted->second > end)
        return true;
    const auto [length, start] = *counted;
    const int type = int(*marker >> 4);
    if (type == 0x5)
        return length > end - start || bytes.sliced(qsizetype(start), qsizetype(length)).contains('\0');
    if (type == 0x6) {
        if (length > (end - start) / 2)
            return true;
        for (quint64 i = 0; i < length; ++i) {
            if (bigEndianUint(bytes, start + 2 * i, 2) == quint64(0))
                return true;
        }
    }
    return false;
}

// The objects an array, set or dictionary of a binary list refers to; nothing when the object
// is malformed or is a dictionary with a key libplist cannot hand out. Other objects refer to none.
// The objects end where the offset table begins, at `end`.
std::optional<std::vector<quint64>> references(
    QByteArrayView bytes, quint64 offset, quint64 end, quint64 offsetSize, quint64 refSize, quint64 objectCount)
{
    if (offset >= end)
        return std::nullopt;
    const int type = uchar(bytes[qsizetype(offset)]) >> 4;
    if (type != 0xA && type != 0xC && type != 0xD)
        return std::vector<quint64>();
    const auto counted = countAndStart(bytes, offset);
    if (!counted)
        return std::nullopt;
    const auto [count, at] = *counted;
    const quint64 perEntry = type == 0xD ? 2 : 1;
    if (at > end || (end - at) / refSize / perEntry < count || (type == 0xD && count > Config::maxDictionaryEntries))
        return std::nullopt;
    std::vector<quint64> result;
    result.reserve(count * perEntry);
    for (quint64 i = 0; i < count * perEntry; ++i) {
        const auto ref = bigEndianUint(bytes, at + i * refSize, refSize);
        if (!ref || *ref >= objectCount)
            return std::nullopt;
        if (type == 0xD && i < count) {
            const auto keyOffset = bigEndianUint(bytes, end + *ref * offsetSize, offsetSize);
            if (!keyOffset || keyHoldsZero(bytes, *keyOffset, end))
                return std::nullopt;
        }
        result.push_back(*ref);
    }
    return result;
}

// Refuses a binary list whose nesting is too deep, whose shared objects would unfold into too
// many nodes (libplist copies an object for every reference to it), with a dictionary too large
// to build in time, with a key holding a zero
// character, which refers to itself, or whose object table cannot be followed (libplist refuses
// those as well).
bool binaryRefused(QByteArrayView bytes)
{
    if (bytes.size() < 8 + Config::binaryTrailerSize)
        return false;
    const quint64 trailer = quint64(bytes.size() - Config::binaryTrailerSize);
    const quint64 offsetSize = bigEndianUint(bytes, trailer + 6, 1).value_or(0);
    const quint64 refSize = bigEndianUint(bytes, trailer + 7, 1).value_or(0);
    const quint64 count = bigEndianUint(bytes, trailer + 8, 8).value_or(0);
    const quint64 top = bigEndianUint(bytes, trailer + 16, 8).value_or(0);
    const quint64 table = bigEndianUint(bytes, trailer + 24, 8).value_or(0);
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || top >= count || table > trailer
        || (trailer - table) / offsetSize < count)
        return true;

    // A walk from the top object with every object's height and unfolded size remembered, so
    // that each object is read once.
    struct Frame {
        quint64 index;
        std::vector<quint64> children;
        std::size_t next = 0;
        quint64 height = 0;
        quint64 nodes = 1;
    };
    enum : quint8 { unseen, onPath, done };
    std::vector<quint8> state(count, unseen);
    std::vector<quint64> height(count, 0);
    std::vector<quint64> nodes(count, 0);
    std::vector<Frame> path;
    const auto enter = [&](quint64 index) {
        const auto offset = bigEndianUint(bytes, table + index * offsetSize, offsetSize);
        auto children = offset ? references(bytes, *offset, table, offsetSize, refSize, count) : std::nullopt;
        if (!children)
            return false;
        state[index] = onPath;
        path.push_back({.index = index, .children = std::move(*children)});
        return true;
    };
    if (!enter(top))
        return true;
    while (!path.empty()) {
        Frame &frame = path.back();
        if (quint64(path.size()) + frame.height > quint64(Config::maxDepth) || frame.nodes > Config::maxNodes)
            return true;
        if (frame.next == frame.children.size()) {
            const quint64 index = frame.index;
            state[index] = done;
            height[index] = frame.height + 1;
            nodes[index] = frame.nodes;
            path.pop_back();
            if (!path.empty()) {
                path.back().height = std::max(path.back().height, height[index]);
                path.back().nodes += nodes[index];
            }
            continue;
        }
        const quint64 child = frame.children[frame.next++];
        if (state[child] == onPath)
            return true;
        if (state[child] == done) {
            frame.height = std::max(frame.height, height[child]);
            frame.nodes += nodes[child];
        } else if (!enter(child)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool refuses(QByteArrayView data)
{
    if (data.size() > maxBytes)
        return true;
    return data.startsWith("bplist00") ? binaryRefused(data) : xmlRefused(data);
}

} // namespace PropertyListLimits
