/*
 * Feeds small RSS documents to the appcast parser and compares the single release it picks, or its
 * absence. A shared helper supplies the channel around the items, including a channel link that
 * can stand in as the release page.
 */
#include "Install/Appcast.h"

#include <QList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray feed(const QByteArray &items)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" xmlns:dc="http://purl.org/dc/elements/1.1/">
  <channel>
    <title>Trellow Pluvo</title>
    <link>https://www.brisolo.com/pluvo/</link>
    <language>en</language>)"
        + items + R"(
  </channel>
</rss>
)";
}

} // namespace

TEST(Appcast, newestIsTheHighestVersionWhateverTheOrder)
{
    // Version numbers compare part by part, so 1.10.0 beats 1.2 because 10 is greater than 2,
    // although plain text order would say otherwise. The item without a version is passed over.
    const QByteArray bytes = feed(R"(
    <item>
      <title>Version 1.2</title>
      <sparkle:version>1.2</sparkle:version>
      <link>https://www.brisolo.com/pluvo/1.2/</link>
      <enclosure url="https://www.brisolo.com/pluvo/TrellowPluvo-1.2.dmg" length="1" type="application/octet-stream"/>
    </item>
    <item>
      <title>Version 1.10</title>
      <sparkle:version>1.10.0</sparkle:version>
      <sparkle:shortVersionString>1.10</sparkle:shortVersionString>
      <link>https://www.brisolo.com/pluvo/1.10/</link>
    </item>
    <item><title>No version</title></item>)");
    const Appcast::Release expected {
        .version = u"1.10.0"_s, .displayVersion = u"1.10"_s, .page = u"https://www.brisolo.com/pluvo/1.10/"_s};
    EXPECT_EQ(Appcast::newest(bytes), expected);
}

TEST(Appcast, versionFromTheEnclosureAndPageFromTheChannel)
{
    // The version details sit in attributes of the enclosure, not in child elements. With no link
    // in the item, the page comes from the channel.
    const QByteArray bytes = feed(R"(
    <item>
      <title>Version 2.0</title>
      <enclosure url="https://www.brisolo.com/pluvo/TrellowPluvo-2.0.dmg" sparkle:version="200" sparkle:shortVersionString="2.0" length="1"/>
    </item>)");
    const Appcast::Release expected {
        .version = u"200"_s, .displayVersion = u"2.0"_s, .page = u"https://www.brisolo.com/pluvo/"_s};
    EXPECT_EQ(Appcast::newest(bytes), expected);
}

TEST(Appcast, nothingFromWhatIsNotAFeedWithAVersion)
{
    // Dropping 40 bytes removes the 21-byte closing tail and 19 bytes of the item, so that feed
    // ends right after "1." inside the version element. The last entry has a version element
    // without the namespace, which does not count.
    const QList<QByteArray> feeds {
        QByteArray(),
        "<html><body>502 Bad Gateway</body></html>",
        "not xml at all",
        feed(""),
        feed("<item><title>1.0</title><sparkle:version>soon</sparkle:version></item>"),
        feed("<item><sparkle:version>1.0</sparkle:version>").chopped(40),
        "<rss><channel><item><version>1.0</version></item></channel></rss>",
    };
    for (const QByteArray &bytes : feeds)
        EXPECT_EQ(Appcast::newest(bytes), std::nullopt) << bytes.toStdString();
}
