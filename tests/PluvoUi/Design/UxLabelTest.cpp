#include "Design/UxLabel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What a new label set up as `label` is answers, measured for the first time.
int freshHeight(const UxLabel &label, int width)
{
    UxLabel fresh(label.text(), label.font(), label.color());
    fresh.setWordWrap(label.wordWrap());
    fresh.setMargin(label.margin());
    fresh.setIndent(label.indent());
    fresh.setAlignment(label.alignment());
    fresh.setContentsMargins(label.contentsMargins());
    return fresh.heightForWidth(width);
}

} // namespace

// The height a wrapped label reports for a width is kept, and measured again whenever anything it
// depends on changes.
TEST(UxLabel, HeightForWidthFollowsEveryChangeOfTheText)
{
    const QString longText = u"A line long enough to wrap several times in a narrow column of the window."_s;
    const QList<std::pair<const char *, std::function<void(UxLabel &)>>> changes {
        {"text", [&](UxLabel &label) { label.setText(longText + u' ' + longText); }},
        {"font", [](UxLabel &label) { label.setFont(uxFont(UxTextStyle::title2)); }},
        {"word wrap", [](UxLabel &label) { label.setWordWrap(false); }},
        {"margin", [](UxLabel &label) { label.setMargin(12); }},
        {"indent", [](UxLabel &label) { label.setIndent(40); }},
        {"contents margins", [](UxLabel &label) { label.setContentsMargins(0, 20, 0, 20); }},
        {"alignment", [](UxLabel &label) { label.setAlignment(Qt::AlignCenter); }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        UxLabel label(longText, UxTextStyle::body, uxBody());
        label.setWordWrap(true);
        for (const int width : {120, 300, 120})
            EXPECT_EQ(label.heightForWidth(width), freshHeight(label, width)) << width;
        change(label);
        for (const int width : {120, 300})
            EXPECT_EQ(label.heightForWidth(width), freshHeight(label, width)) << width;
    }
}
