#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

/// One node inside a parsed property list. It borrows from the `PropertyList` that owns the tree
/// and must not outlive it. Every typed look-up answers "nothing" on a missing key or a wrong type.
class PropertyNode final
{
public:
    bool isDictionary() const;
    bool isArray() const;
    bool isString() const;

    std::optional<QString> toString() const;
    /// The keys of a dictionary, in the order the file holds them.
    QStringList keys() const;
    std::optional<PropertyNode> value(const QString &key) const;
    qsizetype size() const; ///< elements of an array, entries of a dictionary, else 0
    std::optional<PropertyNode> at(qsizetype index) const;

    std::optional<QString> string(const QString &key) const;
    std::optional<QString> nonEmptyString(const QString &key) const;
    std::optional<PropertyNode> dictionary(const QString &key) const;
    /// The array under `key` when every element is a string.
    std::optional<QStringList> stringArray(const QString &key) const;

private:
    friend class PropertyList;
    explicit PropertyNode(void *node)
        : m_node(node)
    { }
    void *m_node;
};

/// A property list parsed from XML or binary bytes, owning its tree.
class PropertyList final
{
public:
    enum class Format { xml, binary };

    /// Parses XML (UTF-8, with or without a byte-order mark, or UTF-16) or binary bytes (the
    /// format is detected); nothing on any error or when the bytes would take libplist too long.
    static std::optional<PropertyList> fromData(const QByteArray &data);
    /// Reads and parses a whole file; nothing when it cannot be read or parsed, or is not a
    /// regular file. Never blocks and never reads past a fixed size.
    static std::optional<PropertyList> fromFile(const QString &path);
    /// The top-level dictionary of a file, or nothing when the file holds anything else.
    static std::optional<PropertyList> dictionaryFromFile(const QString &path);

    /// Encodes strings, booleans, integers, reals, byte arrays, string lists, lists and maps.
    static QByteArray encode(const QVariant &value, Format format);

    PropertyNode root() const { return PropertyNode(m_root.get()); }

private:
    using Tree = std::unique_ptr<void, void (*)(void *)>;
    explicit PropertyList(Tree root)
        : m_root(std::move(root))
    { }
    std::shared_ptr<void> m_root;
};
