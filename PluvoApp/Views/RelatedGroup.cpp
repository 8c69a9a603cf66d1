/*
 * Builds a column with a title, a wrapping note and one PathLine per item, in the order given.
 * Everything is created once in the constructor and belongs to the widget as its children; lines()
 * hands out the pointers through which a caller reaches each line's checkbox and state.
 */
#include "Views/RelatedGroup.h"

#include "Design/UxColor.h"
#include "Design/UxFigLabel.h"
#include "Design/UxLabel.h"
#include "Language/Format.h"
#include "Language/LeftoverWording.h"
#include "Views/PathLine.h"

#include <QVBoxLayout>

namespace {
namespace Config {
constexpr int titleGap = 6;
} // namespace Config
} // namespace

RelatedGroup::RelatedGroup(const QList<RelatedLeftover> &items, const QString &home, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new UxFigLabel(LeftoverWording::relatedGroupTitle().toUpper(), this));
    auto *note = new UxLabel(LeftoverWording::relatedNote(), UxTextStyle::caption, uxMuted(), this);
    note->setWordWrap(true);
    note->setContentsMargins(0, 2, 0, Config::titleGap);
    layout->addWidget(note);
    for (const RelatedLeftover &item : items) {
        // This loop leaves setState() to the callers of lines().
        auto *line = new PathLine(item.url, Format::tildePath(item.url, home),
            LeftoverWording::relatedRuleNote(item.reason.rule), LeftoverWording::reason(item.reason), this);
        layout->addWidget(line);
        m_lines.append(line);
    }
}
