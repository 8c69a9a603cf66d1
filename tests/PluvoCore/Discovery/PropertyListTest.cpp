/*
 * Checks that property lists are read back with the right types and that broken or hostile ones
 * are refused. Lists written by `PropertyList::encode` go through `fromData` or, from a temporary
 * folder, through `fromFile` and `dictionaryFromFile`, and are then walked as `PropertyNode`
 * objects. Two helpers build nested lists by hand, to reach depths and sharing that are costly to
 * unfold. A refusal shows as an empty result, so the tests assert the result before they use it.
 * The last tests read published files from fixtures.
 */
#include "System/PropertyList.h"

#include "HostilePlists.h"
#include "RealBinaries.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Holds the kinds of value that the look-ups must tell apart. `Data` passes its length because the
// zero byte at its start would otherwise end the string, and `Groups` is not sorted, so its order
// can be checked.
const QVariantMap sampleInfo {
    {u"CFBundleIdentifier"_s, u"com.example.app"_s},
    {u"CFBundleName"_s, u"Example 예제"_s},
    {u"Empty"_s, QString()},
    {u"Count"_s, 3},
    {u"Real"_s, 2.5},
    {u"Flag"_s, true},
    {u"Data"_s, QByteArray("\x00\x01\x02", 3)},
    {u"Groups"_s, QStringList {u"group.b"_s, u"group.a"_s}},
    {u"Mixed"_s, QVariantList {u"text"_s, 7}},
    {u"Nested"_s, QVariantMap {{u"Inner"_s, u"value"_s}}},
};

class PropertyListFormats : public ::testing::TestWithParam<PropertyList::Format>
{
};

TEST_P(PropertyListFormats, readsWhatWasWritten)
{
    const auto plist = PropertyList::fromData(PropertyList::encode(sampleInfo, GetParam()));
    ASSERT_TRUE(plist);
    const PropertyNode root = plist->root();
    ASSERT_TRUE(root.isDictionary());
    const QStringList keys = root.keys();
    // Compared as sets, so the order in which the keys come back is left open here.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), QSet<QString>(sampleInfo.keyBegin(), sampleInfo.keyEnd()));
    EXPECT_EQ(root.size(), sampleInfo.size());
    EXPECT_EQ(root.string(u"CFBundleIdentifier"_s), u"com.example.app"_s);
    EXPECT_EQ(root.nonEmptyString(u"CFBundleName"_s), u"Example 예제"_s);
    EXPECT_EQ(root.string(u"Empty"_s), QString());
    EXPECT_EQ(root.stringArray(u"Groups"_s), (QStringList {u"group.b"_s, u"group.a"_s}));
    const auto nested = root.dictionary(u"Nested"_s);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->string(u"Inner"_s), u"value"_s);
}

// A look-up of the wrong type gives nothing instead of converting: a number does not become text,
// one string is not an array, and an array with a member that is no string is refused whole.
// `string` accepts an empty value where `nonEmptyString` does not.
TEST_P(PropertyListFormats, typedLookUpsAnswerNothingOnMissingKeysAndWrongTypes)
{
    const auto plist = PropertyList::fromData(PropertyList::encode(sampleInfo, GetParam()));
    ASSERT_TRUE(plist);
    const PropertyNode root = plist->root();

    EXPECT_EQ(root.string(u"Missing"_s), std::nullopt);
    EXPECT_EQ(root.string(u"Count"_s), std::nullopt);
    EXPECT_EQ(root.string(u"Flag"_s), std::nullopt);
    EXPECT_EQ(root.string(u"Real"_s), std::nullopt);
    EXPECT_EQ(root.string(u"Data"_s), std::nullopt);
    EXPECT_EQ(root.string(u"Groups"_s), std::nullopt);
    EXPECT_EQ(root.nonEmptyString(u"Empty"_s), std::nullopt);
    EXPECT_FALSE(root.dictionary(u"CFBundleIdentifier"_s));
    EXPECT_FALSE(root.dictionary(u"Groups"_s));
    EXPECT_EQ(root.stringArray(u"CFBundleIdentifier"_s), std::nullopt);
    EXPECT_EQ(root.stringArray(u"Mixed"_s), std::nullopt);
    EXPECT_EQ(root.stringArray(u"Nested"_s), std::nullopt);
    EXPECT_EQ(root.toString(), std::nullopt);
    EXPECT_FALSE(root.at(0));

    // An array node has a size but no keys, and an index below 0 or equal to the size gives
    // nothing.
    const auto groups = root.value(u"Groups"_s);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->size(), 2);
    EXPECT_TRUE(groups->keys().isEmpty());
    EXPECT_FALSE(groups->value(u"group.a"_s));
    EXPECT_FALSE(groups->at(-1));
    EXPECT_FALSE(groups->at(2));
    EXPECT_EQ(groups->at(1)->toString(), u"group.a"_s);

    const auto count = root.value(u"Count"_s);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->size(), 0);
    EXPECT_EQ(count->toString(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Both, PropertyListFormats,
    ::testing::Values(PropertyList::Format::xml, PropertyList::Format::binary),
    [](const auto &info) { return std::string(info.param == PropertyList::Format::xml ? "xml" : "binary"); });

TEST(PropertyList, garbageIsNoPropertyList)
{
    const QByteArray binary = PropertyList::encode(sampleInfo, PropertyList::Format::binary);
    const QByteArray xml = PropertyList::encode(sampleInfo, PropertyList::Format::xml);
    QByteArray noise(4096, '\0');
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator generator(20240611);
    for (char &byte : noise)
        byte = static_cast<char>(generator.bounded(256));

    // A binary list ends in a 32-byte trailer whose last eight bytes are the position of the
    // offset table, which is why 32 and 8 bytes are cut off below.
    const QList<std::pair<const char *, QByteArray>> cases {
        {"empty", QByteArray()},
        {"one zero byte", QByteArray(1, '\0')},
        {"plain text", "hello, world"},
        {"binary magic alone", "bplist00"},
        {"binary cut in half", binary.left(binary.size() / 2)},
        {"binary without its trailer", binary.chopped(32)},
        {"binary with a broken trailer", binary.chopped(8) + QByteArray(8, '\xff')},
        {"XML cut in half", xml.left(xml.size() / 2)},
        {"XML with crossed elements", "<plist version=\"1.0\"><dict><key>a</key><string>b</dict></string></plist>"},
        {"random bytes", noise},
        {"binary magic then random bytes", QByteArray("bplist00") + noise},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PropertyList::fromData(bytes));
    }
}

// A binary list of `levels` arrays: array i holds `width` references to array i + 1, the last
// is empty. One-byte offsets and references are not enough here, so both take four bytes.
QByteArray nestedBinary(quint32 levels, int width)
{
    QByteArray objects;
    QList<quint32> offsets;
    for (quint32 level = 0; level < levels; ++level) {
        // Offsets count from the start of the file, hence 8 for the magic put in front later. With
        // 3 levels of width 2 the arrays lie at 8, 17 and 26, and the table starts at 27.
        offsets.append(8 + static_cast<quint32>(objects.size()));
        const bool last = level + 1 == levels;
        // The high half of the byte marks an array and the low half holds its count, so `width`
        // must stay below 15, which would announce a separate count.
        objects.append(char(0xA0 | (last ? 0 : width)));
        for (int i = 0; i < (last ? 0 : width); ++i) {
            char ref[4];
            qToBigEndian<quint32>(level + 1, ref);
            objects.append(ref, 4);
        }
    }
    QByteArray out = "bplist00" + objects;
    const quint64 table = static_cast<quint64>(out.size());
    for (const quint32 offset : offsets) {
        char entry[4];
        qToBigEndian(offset, entry);
        out.append(entry, 4);
    }
    QByteArray trailer(32, '\0');
    // Bytes 6 and 7 give the sizes of table entries and references. The object count follows at 8,
    // the top object at 16, left zero to make array 0 the root, and the table's position at 24.
    trailer[6] = 4;
    trailer[7] = 4;
    qToBigEndian<quint64>(levels, trailer.data() + 8);
    qToBigEndian<quint64>(table, trailer.data() + 24);
    return out + trailer;
}

QByteArray nestedXml(int levels)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels)
        + QByteArray("</array>").repeated(levels) + "</plist>";
}

// libplist itself would overflow its stack on the deep XML list, take minutes over the deep
// binary one and unfold the shared one into 2^40 nodes.
TEST(PropertyList, refusesListsNestedTooDeeplyForTheParser)
{
    EXPECT_TRUE(PropertyList::fromData(nestedXml(100)));
    EXPECT_TRUE(PropertyList::fromData(nestedBinary(100, 1)));
    // Unfolds to 4095 nodes, so sharing as such is accepted.
    EXPECT_TRUE(PropertyList::fromData(nestedBinary(12, 2)));

    EXPECT_FALSE(PropertyList::fromData(nestedXml(200'000)));
    EXPECT_FALSE(PropertyList::fromData(nestedBinary(200'000, 1)));
    // Only 40 levels deep, under the 100 accepted above, and 552 bytes long. It has to be refused
    // for the number of nodes it unfolds to, which doubles with each level.
    EXPECT_FALSE(PropertyList::fromData(nestedBinary(40, 2)));
}

// libplist would abort on an assertion when handing out this key.
TEST(PropertyList, refusesABinaryDictionaryWithAZeroInAKey)
{
    const QByteArray good = PropertyList::encode(QVariantMap {{u"ab"_s, u"value"_s}}, PropertyList::Format::binary);
    ASSERT_TRUE(PropertyList::fromData(good));
    // The key is stored as 0x52, an ASCII string of length 2, and its letters. The literal is
    // split because `a` and `b` are hex digits and would join the escape.
    const qsizetype key = good.indexOf("\x52"
                                       "ab");
    ASSERT_GE(key, 0);
    QByteArray zero = good;
    // Overwrites `b` and leaves the stored length at 2, so the structure stays intact and the zero
    // is the only fault.
    zero[key + 2] = '\0';
    EXPECT_FALSE(PropertyList::fromData(zero));
}

TEST(PropertyList, readsNestingTheWayItWasWritten)
{
    QVariant nested = QStringList {u"innermost"_s};
    for (int level = 0; level < 50; ++level)
        nested = QVariantList {nested};
    for (const auto format : {PropertyList::Format::xml, PropertyList::Format::binary}) {
        const auto plist = PropertyList::fromData(PropertyList::encode(QVariantMap {{u"Nested"_s, nested}}, format));
        ASSERT_TRUE(plist);
        auto node = plist->root().value(u"Nested"_s);
        // Steps down the 50 wrappers to the innermost string list, whose first member is the text.
        // It stops early if a level is missing, and the assertion below then fails.
        for (int level = 0; level < 50 && node; ++level)
            node = node->at(0);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->at(0)->toString(), u"innermost"_s);
    }
}

TEST(PropertyList, filesThatAreNotDictionariesGiveNoDictionary)
{
    QTemporaryDir dir;
    const QString array = dir.filePath(u"array.plist"_s);
    QFile file(array);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PropertyList::encode(QStringList {u"a"_s}, PropertyList::Format::binary));
    // Closing flushes the buffered bytes, without which the reader could find an incomplete file.
    file.close();

    // An array is a valid property list, so `fromFile` takes it and only the dictionary variant
    // refuses.
    EXPECT_TRUE(PropertyList::fromFile(array));
    EXPECT_FALSE(PropertyList::dictionaryFromFile(array));
    EXPECT_FALSE(PropertyList::dictionaryFromFile(dir.filePath(u"missing.plist"_s)));
    EXPECT_FALSE(PropertyList::dictionaryFromFile(dir.path()));
}

TEST(PropertyList, refusesAtOnceWhatWouldBlockOrTakeTheParserLong)
{
    QTemporaryDir dir;
    for (const auto &[name, place] : HostilePlists::cases()) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name) + u".plist"_s);
        // Puts the hostile entry at the path itself; a name for each case keeps them apart.
        place(path);
        EXPECT_FALSE(PropertyList::fromFile(path));
    }
}

TEST(PropertyList, readsXmlWithAByteOrderMarkAndInUtf16)
{
    QTemporaryDir dir;
    const QByteArray xml
        = HostilePlists::xmlDictionary({{u"CFBundleIdentifier"_s, u"com.example.app"_s}, {u"Name"_s, u"예제 ✓"_s}});
    for (const auto &[name, bytes] : HostilePlists::encodings(xml)) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name) + u".plist"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const auto plist = PropertyList::dictionaryFromFile(path);
        ASSERT_TRUE(plist);
        EXPECT_EQ(plist->root().string(u"CFBundleIdentifier"_s), u"com.example.app"_s);
        EXPECT_EQ(plist->root().string(u"Name"_s), u"예제 ✓"_s);
    }
    EXPECT_FALSE(PropertyList::fromData("\xFF\xFE<\0p\0l\0\xD8")) << "UTF-16 cut inside a character";
}

TEST(RealBinaryPropertyList, readsARealBinaryPropertyList)
{
    const QString nib = RealBinaries::path(
        u"notifier10"_s, u"vendor/mac.noindex/terminal-notifier.app/Contents/Resources/en.lproj/MainMenu.nib"_s);
    ASSERT_FALSE(nib.isEmpty());
    const auto plist = PropertyList::dictionaryFromFile(nib);
    ASSERT_TRUE(plist);
    const PropertyNode root = plist->root();
    // The expected order is not alphabetical, so the keys must not be sorted on the way out.
    EXPECT_EQ(root.keys(), (QStringList {u"$version"_s, u"$objects"_s, u"$archiver"_s, u"$top"_s}));
    EXPECT_EQ(root.string(u"$archiver"_s), u"NSKeyedArchiver"_s);
    // The key exists, as the list above shows, so nothing here means that its value is no string.
    EXPECT_EQ(root.string(u"$version"_s), std::nullopt);
    const auto objects = root.value(u"$objects"_s);
    ASSERT_TRUE(objects);
    EXPECT_EQ(objects->size(), 739);
    EXPECT_TRUE(root.dictionary(u"$top"_s));
}

TEST(RealBinaryPropertyList, readsARealXmlInfoPlist)
{
    const QString info
        = RealBinaries::path(u"notifier12"_s, u"vendor/mac.noindex/terminal-notifier.app/Contents/Info.plist"_s);
    ASSERT_FALSE(info.isEmpty());
    const auto plist = PropertyList::dictionaryFromFile(info);
    ASSERT_TRUE(plist);
    const PropertyNode root = plist->root();
    EXPECT_EQ(root.string(u"CFBundleIdentifier"_s), u"fr.julienxx.oss.terminal-notifier"_s);
    EXPECT_EQ(root.string(u"CFBundleName"_s), u"terminal-notifier"_s);
    EXPECT_EQ(root.string(u"CFBundleExecutable"_s), u"terminal-notifier"_s);
    EXPECT_EQ(root.string(u"CFBundleIconFile"_s), u"Terminal"_s);
    EXPECT_EQ(root.string(u"CFBundleDisplayName"_s), std::nullopt);
    EXPECT_EQ(root.string(u"LSUIElement"_s), std::nullopt);
    EXPECT_EQ(root.string(u"NSHumanReadableCopyright"_s),
        u"Copyright © 2012-2017 Eloy Durán, Julien Blanchard. All rights reserved."_s);
}

} // namespace
