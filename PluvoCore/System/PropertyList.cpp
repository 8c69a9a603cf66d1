/*
 * Turns property list bytes into a libplist tree that can be read through borrowed nodes, and Qt
 * values back into bytes. On the way in, data is converted to UTF-8, checked against the limits
 * and only then parsed, because libplist must not see input that could exhaust its stack or time.
 * The typed look-ups build on one another and pass "nothing" along, so a chain of them needs no
 * type checks of its own. On the way out, a temporary tree is built recursively, serialized and
 * freed.
 */
#include "System/PropertyList.h"

#include "System/BoundedFile.h"
#include "System/PropertyListLimits.h"

#include <QStringDecoder>

#include <plist/plist.h>

namespace {

plist_t node(void *p)
{
    return static_cast<plist_t>(p);
}

// Builds a new tree that the caller must free. Appending or setting an item hands the child over
// to its parent, so freeing the top node frees everything below it.
plist_t toPlist(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant &element : value.toList())
            plist_array_append_item(array, toPlist(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toPlist(it.value()));
        return dict;
    }
    // Strings arrive here, and so does any type not listed above, in whatever form toString()
    // gives it; an invalid value becomes an empty string.
    default:
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

// macOS reads XML property lists that begin with a UTF-8 byte-order mark or are written in
// UTF-16; libplist 2.2 refuses both, so they reach it as plain UTF-8. Its XML reader ignores the
// encoding the declaration names. Anything else, binary lists included, passes unchanged.
std::optional<QByteArray> asUtf8(const QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.sliced(3);
    std::optional<QStringConverter::Encoding> utf16;
    // Without a byte-order mark, the zero byte beside the opening "<" tells the order: 3C 00 is
    // little-endian, 00 3C big-endian. The views need an explicit length, since a zero byte would
    // otherwise end the literal.
    if (data.startsWith("\xFF\xFE") || data.startsWith(QByteArrayView("<\0", 2)))
        utf16 = QStringConverter::Utf16LE;
    else if (data.startsWith("\xFE\xFF") || data.startsWith(QByteArrayView("\0<", 2)))
        utf16 = QStringConverter::Utf16BE;
    if (!utf16)
        return data;
    QStringDecoder decoder(*utf16);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    QByteArray utf8 = text.toUtf8();
    // A mark that survives decoding would come out as these three bytes, which libplist refuses.
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8.remove(0, 3);
    return utf8;
}

} // namespace

bool PropertyNode::isDictionary() const
{
    return plist_get_node_type(node(m_node)) == PLIST_DICT;
}

bool PropertyNode::isArray() const
{
    return plist_get_node_type(node(m_node)) == PLIST_ARRAY;
}

bool PropertyNode::isString() const
{
    return plist_get_node_type(node(m_node)) == PLIST_STRING;
}

std::optional<QString> PropertyNode::toString() const
{
    if (!isString())
        return std::nullopt;
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node(m_node), &length);
    if (!text)
        return std::nullopt;
    // The text belongs to the tree and is copied here. Passing the length keeps any zero character
    // inside it from cutting it short.
    return QString::fromUtf8(text, static_cast<qsizetype>(length));
}

QStringList PropertyNode::keys() const
{
    QStringList result;
    if (!isDictionary())
        return result;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node(m_node), &iter);
    if (!iter)
        return result;
    for (;;) {
        char *key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node(m_node), iter, &key, &item);
        // A null key marks the end of the dictionary. Each key is a copy that must be freed here,
        // as must the iterator, while the item still belongs to the tree.
        if (!key)
            break;
        result.append(QString::fromUtf8(key));
        free(key);
    }
    free(iter);
    return result;
}

std::optional<PropertyNode> PropertyNode::value(const QString &key) const
{
    if (!isDictionary())
        return std::nullopt;
    plist_t item = plist_dict_get_item(node(m_node), key.toUtf8().constData());
    if (!item)
        return std::nullopt;
    return PropertyNode(item);
}

qsizetype PropertyNode::size() const
{
    if (isArray())
        return plist_array_get_size(node(m_node));
    if (isDictionary())
        return plist_dict_get_size(node(m_node));
    return 0;
}

std::optional<PropertyNode> PropertyNode::at(qsizetype index) const
{
    // The range check comes before the cast to an unsigned type, which would turn -1 into a huge
    // index.
    if (!isArray() || index < 0 || index >= size())
        return std::nullopt;
    plist_t item = plist_array_get_item(node(m_node), static_cast<uint32_t>(index));
    if (!item)
        return std::nullopt;
    return PropertyNode(item);
}

std::optional<QString> PropertyNode::string(const QString &key) const
{
    const auto item = value(key);
    return item ? item->toString() : std::nullopt;
}

std::optional<QString> PropertyNode::nonEmptyString(const QString &key) const
{
    // A key that is present with an empty text is treated like a missing one.
    auto text = string(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

std::optional<PropertyNode> PropertyNode::dictionary(const QString &key) const
{
    auto item = value(key);
    if (!item || !item->isDictionary())
        return std::nullopt;
    return item;
}

std::optional<QStringList> PropertyNode::stringArray(const QString &key) const
{
    const auto item = value(key);
    if (!item || !item->isArray())
        return std::nullopt;
    QStringList result;
    for (qsizetype i = 0; i < item->size(); ++i) {
        const auto element = item->at(i);
        const auto text = element ? element->toString() : std::nullopt;
        // One element of another type spoils the whole array, so a caller never gets a shortened
        // list: "a", 5 gives nothing, while an empty array gives an empty list.
        if (!text)
            return std::nullopt;
        result.append(*text);
    }
    return result;
}

std::optional<PropertyList> PropertyList::fromData(const QByteArray &data)
{
    // Conversion has to come first: the limits scan for single-byte markup such as "<", and they
    // must judge the very bytes libplist will parse. The size limit they apply also comes before
    // the length is narrowed to 32 bits below.
    const std::optional<QByteArray> utf8 = asUtf8(data);
    if (!utf8 || utf8->isEmpty() || PropertyListLimits::refuses(*utf8))
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(utf8->constData(), static_cast<uint32_t>(utf8->size()), &parsed);
    if (!parsed)
        return std::nullopt;
    // The deleter travels with the tree into a shared pointer, so copies of the list share one
    // tree, which is freed with the last of them.
    return PropertyList(Tree(parsed, [](void *p) { plist_free(node(p)); }));
}

std::optional<PropertyList> PropertyList::fromFile(const QString &path)
{
    // UTF-16 takes at most twice the bytes of the UTF-8 it becomes.
    const std::optional<QByteArray> contents = BoundedFile::read(path, 2 * PropertyListLimits::maxBytes);
    if (!contents)
        return std::nullopt;
    // The doubled bound only decides what is read. The limit itself applies to the converted
    // bytes, so a UTF-8 file between one and two times maxBytes is read and then refused.
    return fromData(*contents);
}

std::optional<PropertyList> PropertyList::dictionaryFromFile(const QString &path)
{
    auto list = fromFile(path);
    if (!list || !list->root().isDictionary())
        return std::nullopt;
    return list;
}

QByteArray PropertyList::encode(const QVariant &value, Format format)
{
    plist_t tree = toPlist(value);
    char *bytes = nullptr;
    uint32_t length = 0;
    QByteArray result;
    if (format == Format::xml) {
        plist_to_xml(tree, &bytes, &length);
        // The bytes are copied because libplist's buffer is released right after, by the function
        // that matches the format.
        result = QByteArray(bytes, length);
        plist_to_xml_free(bytes);
    } else {
        plist_to_bin(tree, &bytes, &length);
        result = QByteArray(bytes, length);
        plist_to_bin_free(bytes);
    }
    plist_free(tree);
    return result;
}
