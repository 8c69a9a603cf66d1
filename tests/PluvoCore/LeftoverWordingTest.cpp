/*
 * Checks that each listed leftover rule has its own sentence in Korean and in English, ending in
 * the key that matched.
 */
#include "Language/LeftoverWording.h"

#include "Language/Lang.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(LeftoverWording, EveryRuleIsToldApartInBothLanguagesWithItsKey)
{
    using Rule = LeftoverReason::Rule;
    const Lang before = Lang::current();
    for (const Lang lang : {Lang::ko, Lang::en}) {
        Lang::setCurrent(lang);
        // The set drops equal texts, so a size of 12 means that no two of the 12 rules share a
        // sentence. A rule added to the list needs the count raised too.
        QSet<QString> texts;
        for (const Rule rule : {Rule::bundleIdentifier, Rule::nestedBundleIdentifier, Rule::applicationGroup,
                 Rule::teamPrefixed, Rule::launchdJob, Rule::nameMatch, Rule::sharedWith, Rule::identifierContinued,
                 Rule::sameMaker, Rule::sameTeam, Rule::makerFolder, Rule::nameContinued}) {
            const QString text = LeftoverWording::reason({rule, u"com.example.app"_s});
            EXPECT_TRUE(text.endsWith(u": com.example.app"_s)) << text.toStdString();
            texts.insert(text);
        }
        EXPECT_EQ(texts.size(), 12);
    }
    Lang::setCurrent(Lang::ko);
    // Built while Korean is current and kept, so that it can be compared with the English text
    // after the switch.
    const QString korean = LeftoverWording::reason({Rule::nameMatch, u"Example"_s});
    Lang::setCurrent(Lang::en);
    EXPECT_EQ(LeftoverWording::reason({Rule::nameMatch, u"Example"_s}), u"Named like the app: Example"_s);
    EXPECT_NE(korean, LeftoverWording::reason({Rule::nameMatch, u"Example"_s}));
    Lang::setCurrent(before);
}
