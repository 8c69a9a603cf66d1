/*
 * Mirrors the app list model as a stack of two pages, a hint and a scrolled column of sections.
 * Every change the model signals runs `refresh()`, which matches the model's rows to the existing
 * sections by app id, creates or deletes the difference, and lays the column out again only when
 * the order of ids changed. Ticks travel the other way: a section's signal goes to the model, and
 * the model's state is then read back into the sections. Scrolling to a newly focused app comes
 * last and is put off to the next turn of the event loop, since it needs final positions.
 */
#include "Views/DetailView.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Language/Lang.h"
#include "Model/AppListModel.h"
#include "Views/DetailSection.h"
#include "Views/FocusRing.h"
#include "Views/Hairline.h"
#include "Views/ScrollBarLook.h"
#include "Views/ScrollPane.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int scrollMs = 250;
} // namespace Config
} // namespace

DetailView::DetailView(AppListModel &model, QString home, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_home(std::move(home))
    , m_stack(new QStackedWidget(this))
    , m_hint(new UxLabel(
          L(u"앱을 고르면 함께 지울 파일을 보여줍니다"_s, u"Pick an app to see the files that go with it"_s),
          UxTextStyle::body, uxMuted(), this))
    , m_scroll(new ScrollPane(this))
    , m_sectionsBox(new QWidget)
    , m_sectionsLayout(new QVBoxLayout(m_sectionsBox))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_stack->addWidget(m_hint);

    m_sectionsLayout->setContentsMargins(0, 0, 0, 0);
    m_sectionsLayout->setSpacing(0);
    // The stretch takes up spare height, so a few short sections stay at the top instead of
    // spreading over the pane.
    m_sectionsLayout->addStretch(1);
    m_sectionsBox->setAutoFillBackground(false);
    // The scroll area takes ownership of the box here, which is why the box was created without a
    // parent.
    m_scroll->setWidget(m_sectionsBox);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    ScrollBarLook::apply(*m_scroll);
    m_scroll->setAccessibleName(L(u"함께 지울 파일"_s, u"Files to remove"_s));
    FocusRing::attach(m_scroll);
    m_stack->addWidget(m_scroll);

    connect(&m_model, &AppListModel::changed, this, &DetailView::refresh);
    refresh();
}

bool DetailView::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        ScrollBarLook::apply(*m_scroll);
    return QWidget::event(event);
}

QList<DetailSection *> DetailView::sections() const
{
    QList<DetailSection *> ordered;
    for (int i = 0; i < m_sectionsLayout->count(); ++i) {
        // Dividers fail the cast and the closing stretch has no widget, so only sections remain,
        // in the order they are laid out.
        if (auto *section = qobject_cast<DetailSection *>(m_sectionsLayout->itemAt(i)->widget()))
            ordered.append(section);
    }
    return ordered;
}

QString DetailView::hintText() const
{
    return m_hint->text();
}

// Sections are kept by app and only updated, so ticking a path keeps the keyboard focus on its
// checkbox and a section is rebuilt only when its scan changes.
void DetailView::refresh()
{
    const QList<AppRow> rows = m_model.detailRows();
    m_stack->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget *>(m_hint) : m_scroll);

    QHash<QString, DetailSection *> kept;
    QStringList order;
    bool rebuilt = false;
    for (const AppRow &row : rows) {
        // Taking each section out of the old map leaves in it just the sections whose app is no
        // longer among the rows; these are deleted after the loop.
        DetailSection *section = m_sections.take(row.id());
        if (!section) {
            section = new DetailSection(row, m_home, m_model.excludedPaths(), m_sectionsBox);
            // The box shows the model's answer, not the click: a change the model refuses (while a
            // removal runs) publishes nothing, so the box is set back from the model here.
            connect(section, &DetailSection::checkedChanged, this,
                [this](const QString &path, const QString &id, bool checked) {
                    m_model.setChecked(path, id, checked);
                    refresh();
                });
            connect(section, &DetailSection::openAccessRequested, this, &DetailView::openAccessRequested);
            connect(section, &DetailSection::exclusionRequested, this, &DetailView::exclusionRequested);
            connect(section, &DetailSection::inclusionRequested, this, &DetailView::inclusionRequested);
        }
        // A new section passes through here too, so selection and planned size are set in one
        // place. `|=` calls `setRow()` whatever `rebuilt` already holds; a short-circuiting `||`
        // with `rebuilt` first would leave later sections stale.
        rebuilt |= section->setRow(
            row, m_model.selected().contains(row.id()), m_model.excludedPaths(), m_model.plannedBytes(row));
        kept.insert(row.id(), section);
        order.append(row.id());
    }
    qDeleteAll(m_sections);
    m_sections = kept;

    // Most changes (a size, a tick) keep the sections as they are: laying out a hundred of them
    // again on each would hold the window.
    if (order != m_order) {
        // Deleting a layout item leaves its widget alive as a child of the box, so kept sections
        // and dividers can be added again below.
        m_order = order;
        // Lay the sections out again in order, with a divider between neighbours.
        while (QLayoutItem *item = m_sectionsLayout->takeAt(0))
            delete item;
        // One divider fewer than sections: three apps need two, one app none, and an empty list
        // gives max(0, -1) = 0.
        const qsizetype dividers = std::max<qsizetype>(0, order.size() - 1);
        while (m_dividers.size() > dividers)
            delete m_dividers.takeLast();
        while (m_dividers.size() < dividers)
            m_dividers.append(new Hairline(Qt::Horizontal, m_sectionsBox));
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (i > 0)
                m_sectionsLayout->addWidget(m_dividers.at(i - 1));
            m_sectionsLayout->addWidget(m_sections.value(order.at(i)));
        }
        m_sectionsLayout->addStretch(1);
        // A new order counts as a rebuild even when no section changed inside, because the tab
        // order may differ.
        rebuilt = true;
    }
    if (rebuilt)
        Q_EMIT sectionsChanged();

    // Comparing with the focus last seen keeps a tick or a size update from pulling the pane back
    // to the focused app. Losing the focus is remembered as well, so focusing the same app again
    // scrolls again.
    const std::optional<QString> focused = m_model.focused();
    if (focused != m_focused) {
        m_focused = focused;
        if (focused)
            scrollTo(*focused);
    }
}

QWidget *DetailView::lastFocusable() const
{
    QWidget *last = m_scroll;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // scroll area; widgets outside the pane are passed over.
    for (QWidget *next = m_scroll->nextInFocusChain(); next != m_scroll; next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
            last = next;
    }
    return last;
}

void DetailView::scrollTo(const QString &id)
{
    // The new section gets its place once the layout has run.
    QTimer::singleShot(0, this, [this, id] {
        // Looked up by id only now, as a refresh in between may have deleted the section.
        DetailSection *section = m_sections.value(id);
        if (!section)
            return;
        // Forces any pending layout to run, so that `y()` below is current.
        m_sectionsBox->layout()->activate();
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // A section near the end cannot reach the top: at y 900 with a bar maximum of 600, the
        // pane stops at 600.
        const int target = std::min(section->y(), bar->maximum());
        if (UxAppearance::reduceMotion()) {
            bar->setValue(target);
            return;
        }
        // With no start value set, the animation begins from wherever the bar stands.
        auto *animation = new QPropertyAnimation(bar, "value", this);
        animation->setDuration(Config::scrollMs);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}
