/*
 * Checks the texts shown for last use, byte counts and paths. The first two are tried in Korean
 * and English by switching the shared language setting, which each of those tests saves first and
 * puts back at the end so that later tests are unaffected. Path shortening takes the home folder
 * as an argument and so needs no such setup.
 */
#include "Language/Format.h"

#include "Language/Lang.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct LastUsedCase {
    std::optional<qint64> months;
    QString ko;
    QString en;
};

TEST(Format, LastUsedChoosesItsTextByMonthsAndLanguage)
{
    // The rows sit on the boundaries: zero and negative months both read as recent, 11 is the last
    // value given in months, and 12 starts the years. Years are whole ones, so 23 months still
    // gives 1 and 24 gives 2. English also switches from singular to plural, for months and years
    // alike.
    const LastUsedCase cases[] = {
        {std::nullopt, u"사용 기록 없음"_s, u"No usage record"_s},
        {0, u"최근 사용"_s, u"Used recently"_s},
        {-3, u"최근 사용"_s, u"Used recently"_s},
        {1, u"1개월 전 사용"_s, u"Used 1 month ago"_s},
        {2, u"2개월 전 사용"_s, u"Used 2 months ago"_s},
        {11, u"11개월 전 사용"_s, u"Used 11 months ago"_s},
        {12, u"1년 넘게 안 씀"_s, u"Not used for over 1 year"_s},
        {23, u"1년 넘게 안 씀"_s, u"Not used for over 1 year"_s},
        {24, u"2년 넘게 안 씀"_s, u"Not used for over 2 years"_s},
        {1200, u"100년 넘게 안 씀"_s, u"Not used for over 100 years"_s},
    };
    const Lang before = Lang::current();
    for (const LastUsedCase &c : cases) {
        const std::string label = c.months ? std::to_string(*c.months) : "absent";
        Lang::setCurrent(Lang::ko);
        EXPECT_EQ(Format::lastUsed(c.months), c.ko) << label;
        Lang::setCurrent(Lang::en);
        EXPECT_EQ(Format::lastUsed(c.months), c.en) << label;
    }
    Lang::setCurrent(before);
}

// Sizes follow the system locale, not the interface language, and are handed to one decimal-unit
// formatter without rounding of our own.
TEST(Format, BytesUseDecimalUnitsInTheSystemLocaleWhateverTheLanguage)
{
    const Lang before = Lang::current();
    const QLocale locale = QLocale::system();
    // The range runs from zero to the largest qint64. With two decimals, 1,048,576 bytes is 1.05
    // million, where a formatter based on 1,024 would give exactly 1.
    for (const qint64 count : {qint64(0), qint64(999), qint64(1000), qint64(1'048'576), qint64(1) << 50,
             std::numeric_limits<qint64>::max()}) {
        Lang::setCurrent(Lang::ko);
        const QString korean = Format::bytes(count);
        Lang::setCurrent(Lang::en);
        EXPECT_EQ(Format::bytes(count), korean) << count;
        EXPECT_EQ(korean, locale.formattedDataSize(count, 2, QLocale::DataSizeSIFormat)) << count;
    }
    Lang::setCurrent(before);
    EXPECT_NE(Format::bytes(1000), Format::bytes(1024)) << "powers of 1,000, not 1,024";
}

TEST(Format, TildePathAbbreviatesOnlyTheHomeFolderItself)
{
    // The home folder must match as whole path components: "anabel" begins with "ana" but is
    // another folder. A home of "/" or an empty one shortens nothing, as otherwise every absolute
    // path would match.
    const QString home = u"/Users/ana"_s;
    EXPECT_EQ(Format::tildePath(u"/Users/ana/Library/Caches/x"_s, home), u"~/Library/Caches/x"_s);
    EXPECT_EQ(Format::tildePath(home, home), u"~"_s);
    EXPECT_EQ(Format::tildePath(u"/Users/anabel/Library"_s, home), u"/Users/anabel/Library"_s);
    EXPECT_EQ(Format::tildePath(u"/Applications/A.app"_s, home), u"/Applications/A.app"_s);
    EXPECT_EQ(Format::tildePath(u"/Applications/A.app"_s, u"/"_s), u"/Applications/A.app"_s);
    EXPECT_EQ(Format::tildePath(u"/Users/ana/x"_s, QString()), u"/Users/ana/x"_s);
}

} // namespace
