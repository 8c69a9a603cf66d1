/*
 * Checks that items merely related to a picked app are shown apart and unticked, with the reason,
 * and stay out of the removal plan until the user ticks them. The app is picked in the list, its
 * section is awaited in the detail pane, and the plan is made once before the tick and once after
 * it.
 */
#include "Views/RelatedGroup.h"

#include "CoroTest.h"
#include "Design/UxFigLabel.h"
#include "Language/Format.h"
#include "Language/LeftoverWording.h"
#include "Views/DetailSection.h"
#include "Views/DetailView.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "WindowHarness.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RelatedGroup, ShowsRelatedItemsUntickedWithTheirReasonAndATickPlansOne)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    window.click(u"Alpha"_s, AppRowDelegate::Hit::checkbox);
    const QString alpha = window.bundle(u"Alpha"_s);
    // Searches again on each call, so it can serve as a wait condition. It gives null until
    // Alpha's section exists and lists the related path.
    const auto relatedLine = [&]() -> PathLine * {
        for (DetailSection *section : window.detail().sections()) {
            if (section->id() != alpha)
                continue;
            for (PathLine *line : section->pathLines()) {
                if (line->path() == window.alphaRelated())
                    return line;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return relatedLine() && window.model().canRemove(); }));
    PathLine *line = relatedLine();
    // The cast gives null if the line sits directly among the ordinary ones.
    auto *group = qobject_cast<RelatedGroup *>(line->parentWidget());
    ASSERT_TRUE(group) << "in the group of its own";
    EXPECT_EQ(group->findChild<UxFigLabel *>()->text(), LeftoverWording::relatedGroupTitle().toUpper());
    const QString why = LeftoverWording::reason({LeftoverReason::Rule::identifierContinued, u"com.example.alpha"_s});
    EXPECT_TRUE(line->checkBox()->accessibleDescription().contains(why));
    EXPECT_FALSE(line->checkBox()->isChecked());
    EXPECT_FALSE(window.model().makeRemovalPlan()->requests.first().paths.contains(window.alphaRelated()));

    QTest::mouseClick(line->checkBox(), Qt::LeftButton);
    EXPECT_TRUE(line->checkBox()->isChecked());
    const auto plan = window.model().makeRemovalPlan();
    ASSERT_TRUE(plan);
    // A ticked related item is added after the app's own paths, hence last.
    EXPECT_EQ(plan->requests.first().paths.last(), window.alphaRelated());
    EXPECT_GT(plan->sizes.value(window.alphaRelated()), 0);
    // The line and the plan must agree on the size, or the total the user confirms would not match
    // the rows.
    EXPECT_EQ(line->sizeText(), Format::bytes(plan->sizes.value(window.alphaRelated())));
}
