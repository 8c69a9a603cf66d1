/*
 * Picks the release with the highest version out of an RSS update feed in one forward pass. The
 * outer function walks the channels and hands the reader to a helper for each item, which collects
 * the item's fields and leaves the reader at the item's end. Since the reader cannot go back, each
 * branch has to consume the element it was given before the next one is asked for. Fallbacks for
 * the shown version and the page are applied after the whole feed has been read.
 */
#include "Install/Appcast.h"

#include <QVersionNumber>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace Appcast {

namespace {

namespace Config {
const QString sparkleNamespace = u"http://www.andymatuschak.org/xml-namespaces/sparkle"_s;
} // namespace Config

// The fields of one <item>; the version may come from the item's own element or, as older
// feeds write it, from its enclosure's attributes.
struct ItemFields {
    QString version;
    QString shortVersion;
    QString link;
};

bool isSparkle(const QXmlStreamReader &xml, QStringView name)
{
    // Compares the namespace address, not the prefix, so a feed may bind any prefix to it.
    return xml.namespaceUri() == Config::sparkleNamespace && xml.name() == name;
}

void readEnclosure(const QXmlStreamReader &xml, ItemFields &item)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    // Fills only what is still empty, so a version element read earlier keeps its value; one read
    // later overwrites the enclosure's. The order of the two inside an item therefore does not
    // matter when both carry text.
    if (item.version.isEmpty())
        item.version = attributes.value(Config::sparkleNamespace, u"version"_s).trimmed().toString();
    if (item.shortVersion.isEmpty())
        item.shortVersion = attributes.value(Config::sparkleNamespace, u"shortVersionString"_s).trimmed().toString();
}

ItemFields readItem(QXmlStreamReader &xml)
{
    ItemFields item;
    while (xml.readNextStartElement()) {
        if (isSparkle(xml, u"version"))
            item.version = xml.readElementText().trimmed();
        else if (isSparkle(xml, u"shortVersionString"))
            item.shortVersion = xml.readElementText().trimmed();
        else if (xml.namespaceUri().isEmpty() && xml.name() == u"link")
            item.link = xml.readElementText().trimmed();
        else if (xml.namespaceUri().isEmpty() && xml.name() == u"enclosure") {
            readEnclosure(xml, item);
            // The attributes can be read only while the reader stands on the start tag, so the
            // skip comes after them. Without it the next step would meet the enclosure's end tag
            // and end the item's loop early.
            xml.skipCurrentElement();
        } else
            xml.skipCurrentElement();
    }
    return item;
}

} // namespace

std::optional<Release> newest(const QByteArray &feed)
{
    QXmlStreamReader xml(feed);
    if (!xml.readNextStartElement() || xml.name() != u"rss")
        return std::nullopt;

    QString channelLink;
    std::optional<ItemFields> best;
    QVersionNumber bestVersion;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"channel") {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            // The namespace test keeps out elements such as an Atom "link", which has the same
            // local name but carries its address in an attribute.
            if (xml.namespaceUri().isEmpty() && xml.name() == u"link") {
                channelLink = xml.readElementText().trimmed();
            } else if (xml.namespaceUri().isEmpty() && xml.name() == u"item") {
                const ItemFields item = readItem(xml);
                const QVersionNumber version = QVersionNumber::fromString(item.version);
                // The comparison is numeric by segment and strict: from 1.9, 1.10 and a second
                // 1.10, the first 1.10 is kept. An item whose version does not begin with a number
                // is passed over.
                if (!version.isNull() && (!best || QVersionNumber::compare(version, bestVersion) > 0)) {
                    best = item;
                    bestVersion = version;
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // An XML error met during the walk discards the result, even when a good item came before it,
    // so a feed cut short gives nothing instead of an older release.
    if (xml.hasError() || !best)
        return std::nullopt;
    return Release {
        .version = best->version,
        .displayVersion = best->shortVersion.isEmpty() ? best->version : best->shortVersion,
        .page = best->link.isEmpty() ? channelLink : best->link,
    };
}

} // namespace Appcast
