/*
 * Pins the exact text of the script handed to Finder and the way an error number is read back from
 * the script's error output.
 */
#include "Removal/FinderScript.h"

#include <QList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FinderScript, SourceIsTheTwelveLineRunHandler)
{
    const QString expected = uR"(on run argv
    set theItems to {}
    repeat with p in argv
        try
            set end of theItems to (POSIX file (p as text)) as alias
        end try
    end repeat
    if theItems is {} then return
    with timeout of 3600 seconds
        tell application "Finder" to delete theItems
    end timeout
end run)"_s;
    EXPECT_EQ(FinderScript::source(), expected);
    // Twelve lines joined by eleven breaks, so the source has no trailing newline.
    EXPECT_EQ(FinderScript::source().count(u'\n'), 11);
}

TEST(FinderScript, ErrorCodeIsTheParenthesisedNumberAtTheEnd)
{
    // The number counts only when nothing but whitespace follows its closing parenthesis. With two
    // numbers the last one wins, so "(-10004) (-1743)" gives -1743. A malformed number, or one too
    // large for an int, gives no code rather than a wrong one.
    const QList<std::pair<QString, std::optional<int>>> cases {
        {u"execution error: User canceled. (-128)"_s, -128},
        {u"execution error: Not authorized to send Apple events to Finder. (-1743)\n"_s, -1743},
        {u"  \t(42)  \n\n"_s, 42},
        {u"error (-10004) (-1743)"_s, -1743},
        {u"execution error: Finder got an error (-1743) and gave up"_s, std::nullopt},
        {u"execution error (-128)."_s, std::nullopt},
        {u"(--128)"_s, std::nullopt},
        {u"(-)"_s, std::nullopt},
        {u"(99999999999999999999)"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"   \n"_s, std::nullopt},
    };
    for (const auto &[text, code] : cases)
        EXPECT_EQ(FinderScript::errorCode(text), code) << qPrintable(text);
}
