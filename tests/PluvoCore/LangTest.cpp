/*
 * Pins down how the language is chosen and how two-language texts and counted nouns follow it. An
 * override wins when it is an exact raw value; otherwise the preferred list decides.
 */
#include "Language/Lang.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Lang, ResolveFollowsOverrideThenAnyKoreanPreference)
{
    struct Case {
        QStringList preferred;
        std::optional<QString> override;
        Lang expected;
    };
    // "EN", "KO", "ja" and the empty text are not raw values, so those rows fall back to the
    // preferred list: {ko-KR} with "EN" gives ko, {en-US} with "KO" gives en.
    const Case cases[] = {
        {{u"ko-KR"_s}, u"en"_s, Lang::en},
        {{u"en-US"_s}, u"ko"_s, Lang::ko},
        {{u"en-US"_s}, u"EN"_s, Lang::en},
        {{u"ko-KR"_s}, u"EN"_s, Lang::ko},
        {{u"ko-KR"_s}, u"ja"_s, Lang::ko},
        {{u"en-US"_s}, u""_s, Lang::en},
        {{u"en-US"_s}, u"KO"_s, Lang::en},
        {{u"en-US"_s, u"ko-KR"_s}, std::nullopt, Lang::ko},
        {{u"en-GB"_s}, std::nullopt, Lang::en},
        {{}, std::nullopt, Lang::en},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Lang::resolve(c.preferred, c.override), c.expected) << c.preferred.join(u',').toStdString();
}

TEST(Lang, RawValuesAreExact)
{
    EXPECT_EQ(Lang::fromRawValue(u"ko"_s), Lang::ko);
    EXPECT_EQ(Lang::fromRawValue(u"en"_s), Lang::en);
    EXPECT_EQ(Lang::fromRawValue(u"En"_s), std::nullopt);
}

TEST(Lang, TextsFollowTheCurrentLanguage)
{
    // The current language is shared state, so it is put back at the end for the tests that run
    // later.
    const Lang before = Lang::current();
    Lang::setCurrent(Lang::en);
    EXPECT_EQ(L(u"앱"_s, u"app"_s), u"app"_s);
    Lang::setCurrent(Lang::ko);
    EXPECT_EQ(L(u"앱"_s, u"app"_s), u"앱"_s);
    Lang::setCurrent(before);
}

TEST(Lang, CountEnUsesTheSingularOnlyForOne)
{
    EXPECT_EQ(countEn(1, u"app"_s, u"apps"_s), u"1 app"_s);
    EXPECT_EQ(countEn(0, u"app"_s, u"apps"_s), u"0 apps"_s);
    EXPECT_EQ(countEn(2, u"app"_s, u"apps"_s), u"2 apps"_s);
    EXPECT_EQ(countEn(-1, u"app"_s, u"apps"_s), u"-1 apps"_s);
}
