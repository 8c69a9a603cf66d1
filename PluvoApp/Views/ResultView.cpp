#include "Views/ResultView.h"

#include "Design/UxAppearance.h"
#include "Design/UxButton.h"
#include "Design/UxCardFrame.h"
#include "Design/UxColor.h"
#include "Design/UxElidedLabel.h"
#include "Design/UxFigLabel.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Design/UxMinorCardFrame.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/LeftBehindWording.h"
#include "Language/PutBackWording.h"
#include "Language/RemovalWording.h"
#include "Views/FocusRing.h"
#include "Views/LeftBehindSection.h"
#include "Views/ScrollPane.h"
#include "Views/ShowInFinderLink.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// Width of the text and cards; the column adds its padding on both sides, so it is at most 520 + 2
// * 32 = 584 wide.
constexpr int stackWidth = 520;
constexpr int padding = 32;
constexpr int spacing = 18;
constexpr int problemsPadding = 14;
constexpr int problemsSpacing = 6;
constexpr int rowSpacing = 8;
constexpr int rowTextSpacing = 2;
constexpr int trellowPadding = 18;
constexpr int trellowSpacing = 8;
constexpr int buttonSpacing = 10;
const auto trellowHost = u"https://www.brisolo.com"_s;
} // namespace Config

// Ordinary string order of the path texts; a stable sort keeps equal paths as the report lists them.
template<typename Value>
QList<std::pair<QString, Value>> sortedByPath(const QMap<QString, Value> &entries)
{
    // Walking a QMap in a range-for yields only the values, so the pairs are copied out for
    // callers that unpack path and value together.
    QList<std::pair<QString, Value>> pairs;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        pairs.append({it.key(), it.value()});
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return pairs;
}

} // namespace

ResultView::ResultView(const RemovalReport &report, qint64 bytes, const QString &home, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
    , m_canPutBack(!report.placements.isEmpty())
    , m_stoppedSomething(!report.stoppedJobs.isEmpty() || !report.endedHelpers.isEmpty())
{
    auto *scroll = new ScrollPane(this);
    m_scroll = scroll;
    FocusRing::attach(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(content);
    column->setMaximumWidth(Config::stackWidth + 2 * Config::padding);
    centring->addWidget(column);
    auto *stack = new QVBoxLayout(column);
    m_stack = stack;
    stack->setContentsMargins(Config::padding, Config::padding, Config::padding, Config::padding);
    stack->setSpacing(Config::spacing);

    m_headline = new UxLabel(
        RemovalWording::resultHeadline(report, bytes), uxFont(UxTextStyle::title2, QFont::Bold), uxInk(), column);
    m_headline->setWordWrap(true);
    stack->addWidget(m_headline);
    if (!report.trashed.isEmpty()) {
        m_trashNote = new UxLabel(RemovalWording::emptyTrashNote(), UxTextStyle::body, uxBody(), column);
        m_trashNote->setWordWrap(true);
        stack->addWidget(m_trashNote);
    }
    if (const QString stopped = LeftBehindWording::stoppedNote(report); !stopped.isEmpty()) {
        m_stoppedNote = new UxLabel(stopped, UxTextStyle::body, uxBody(), column);
        m_stoppedNote->setWordWrap(true);
        stack->addWidget(m_stoppedNote);
    }
    m_problems = makeProblems(report);
    if (m_problems)
        stack->addWidget(m_problems);
    m_leftBehind = LeftBehindSection::make(report, m_home, column);
    if (m_leftBehind)
        stack->addWidget(m_leftBehind);
    stack->addWidget(makeTrellowBlock());
    m_again = new UxButton(UxButton::Style::primary, L(u"다른 앱 지우기"_s, u"Remove more apps"_s), column);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(Config::buttonSpacing);
    m_buttons->addWidget(m_again);
    m_buttons->addStretch();
    stack->addLayout(m_buttons);
    stack->addStretch();
    scroll->setWidget(content);

    setAccessibleName(m_headline->text());
    m_scroll->setAccessibleName(m_headline->text());
    connect(m_again, &QAbstractButton::clicked, this, &ResultView::removeMoreApps);
}

QUrl ResultView::trellowUrl()
{
    return QUrl(Config::trellowHost + L(u"/trellow/"_s, u"/en/trellow/"_s) + u"?utm_source=pluvo&utm_medium=app"_s);
}

void ResultView::setHeadline(const QString &text)
{
    m_headline->setText(text);
    setAccessibleName(text);
    m_scroll->setAccessibleName(text);
}

// Does nothing when no item has a placement, when the button is already there, or when the outcome
// is already shown. The last test matters because showPutBack() clears m_putBack, so without it a
// second offer would be accepted after the answer.
void ResultView::offerPutBack()
{
    if (!m_canPutBack || m_putBack || m_putBackHeadline)
        return;
    m_putBack = new UxButton(UxButton::Style::secondary, PutBackWording::buttonText(), this);
    // The row holds the again button at 0 and the stretch at 1, so inserting at 1 puts the new
    // button between them.
    m_buttons->insertWidget(1, m_putBack);
    connect(m_putBack, &QAbstractButton::clicked, this, [this] {
        // One request per removal: the button waits, showing that it works, until the outcome.
        // The keyboard waits on the outcome, which the disabled button could not hold.
        focusOutcome();
        m_putBack->setEnabled(false);
        m_putBack->setText(PutBackWording::busyText());
        // Loading the list again now would drop the outcome, which arrives on this screen.
        m_again->setEnabled(false);
        Q_EMIT putBackRequested();
    });
}

void ResultView::showPutBack(const PutBackReport &report)
{
    if (m_putBackHeadline)
        return;
    m_again->setEnabled(true);
    if (m_putBack) {
        m_putBack->hide();
        m_putBack->deleteLater();
        m_putBack = nullptr;
    }
    // Below the removal's own sentence, so both stay in view: what went, and what came back.
    int index = m_stack->indexOf(m_trashNote ? static_cast<QWidget *>(m_trashNote) : m_headline) + 1;
    // The removal's sentence no longer holds once items came back; this one takes its place.
    m_putBackHeadline = new UxLabel(PutBackWording::headline(report), uxFont(UxTextStyle::title2, QFont::Bold), uxInk(),
        m_headline->parentWidget());
    m_headline->hide();
    m_putBackHeadline->setWordWrap(true);
    m_stack->insertWidget(index++, m_putBackHeadline);
    QList<ProblemRow> rows;
    for (const auto &[path, problem] : sortedByPath(report.notPutBack))
        rows.append({path, PutBackWording::problemText(problem), false});
    if (!rows.isEmpty()) {
        m_putBackProblems = makeProblemCard(PutBackWording::notPutBackLabel(), rows);
        m_stack->insertWidget(index, m_putBackProblems);
    }
    if (m_stoppedSomething) {
        auto *restarts = new UxLabel(
            LeftBehindWording::putBackRestartsNothing(), UxTextStyle::body, uxBody(), m_headline->parentWidget());
        restarts->setWordWrap(true);
        // Right under the removal's word on what it stopped, which this answers.
        m_stack->insertWidget(m_stoppedNote ? m_stack->indexOf(m_stoppedNote) + 1 : index, restarts);
    }
    // A screen reader reads the children in the order they were made: put them in the order shown.
    raiseInOrder(*m_stack);
    // With everything back there is nothing in the Trash left to empty, and the app is whole again:
    // what the removal left behind, and what stayed listed until the Trash was emptied, no longer is.
    if (report.kind == PutBackReport::Case::done && rows.isEmpty()) {
        if (m_trashNote)
            m_trashNote->hide();
        if (m_leftBehind)
            m_leftBehind->hide();
    }
    setAccessibleName(m_putBackHeadline->text());
    m_scroll->setAccessibleName(m_putBackHeadline->text());
    // The button that asked is gone: the outcome takes the focus unless the user has moved on.
    const QWidget *focused = QApplication::focusWidget();
    if (!focused || focused == this || isAncestorOf(focused))
        focusOutcome();
}

// Raising a widget makes it its parent's last child: raised one by one in the layout's order, the
// children end in that order.
void ResultView::raiseInOrder(const QLayout &layout)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem *item = layout.itemAt(i);
        if (QWidget *widget = item->widget())
            widget->raise();
        else if (const QLayout *inner = item->layout())
            raiseInOrder(*inner);
    }
}

void ResultView::focusOutcome()
{
    m_scroll->setFocus(Qt::OtherFocusReason);
}

// Failed paths come first and get a Finder button; skipped ones follow without it. Each part is
// sorted by itself, so a failed "/b" still precedes a skipped "/a". Returns null when there is
// nothing to report, and the constructor then adds no card.
UxMinorCardFrame *ResultView::makeProblems(const RemovalReport &report)
{
    QList<ProblemRow> rows;
    for (const auto &[path, reason] : sortedByPath(report.failed))
        rows.append({path, reason, true});
    for (const auto &[path, reason] : sortedByPath(report.skipped))
        rows.append({path, RemovalWording::skipText(reason), false});
    if (rows.isEmpty())
        return nullptr;
    return makeProblemCard(RemovalWording::notMovedLabel(), rows);
}

// Returns a card without a parent; the caller must put it in a layout, which adopts it. The card's
// layout adopts the rows in the same way. The title is drawn in capitals, but the accessible name
// keeps the label as given.
UxMinorCardFrame *ResultView::makeProblemCard(const QString &label, const QList<ProblemRow> &rows)
{
    auto *card = new UxMinorCardFrame;
    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(
        Config::problemsPadding, Config::problemsPadding, Config::problemsPadding, Config::problemsPadding);
    stack->setSpacing(Config::problemsSpacing);
    stack->addWidget(new UxFigLabel(label.toUpper(), card));
    card->setAccessibleName(label);
    for (const ProblemRow &row : rows)
        stack->addWidget(makeProblemRow(row));
    return card;
}

// The object name is the full path, so a row can be looked up by it, and the tooltip carries the
// full path too, as the label shows a shortened one.
QWidget *ResultView::makeProblemRow(const ProblemRow &problem)
{
    const QString &path = problem.path;
    auto *row = new QWidget;
    row->setObjectName(path);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Config::rowSpacing);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(Config::rowTextSpacing);
    auto *pathLabel = new UxElidedLabel(
        Format::tildePath(path, m_home), uxFont(UxTextStyle::callout), uxBody(), Qt::ElideMiddle, row);
    pathLabel->setToolTip(path);
    auto *reason = new UxLabel(problem.text, UxTextStyle::caption, uxMuted(), row);
    reason->setWordWrap(true);
    texts->addWidget(pathLabel);
    texts->addWidget(reason);
    line->addLayout(texts, 1);
    // Aligned rather than pushed up by a stretch, which would make the whole card take any spare
    // height of the screen and spread it between the rows. The two lines stay together when the
    // Finder button makes the row taller.
    line->setAlignment(texts, Qt::AlignTop);

    if (problem.showInFinder) {
        UxLinkButton *reveal = ShowInFinderLink::make(path, row);
        // Sit on the first line's baseline: move the smaller caption text down by the ascent difference.
        const int drop = qMax(0, QFontMetrics(pathLabel->font()).ascent() - QFontMetrics(reveal->font()).ascent());
        auto *buttonColumn = new QVBoxLayout;
        // With ascents of 13 and 11 the button moves down by 2; a button font with the larger
        // ascent gives 0, never a negative margin.
        buttonColumn->setContentsMargins(0, drop, 0, 0);
        buttonColumn->addWidget(reveal);
        line->addLayout(buttonColumn);
        line->setAlignment(buttonColumn, Qt::AlignTop);
    }
    row->setAccessibleName(pathLabel->fullText() + u", "_s + problem.text);
    return row;
}

QWidget *ResultView::makeTrellowBlock()
{
    // The shadow falls into the padding, so the card is as wide as the other items.
    auto *card = new UxCardFrame(nullptr, UxCardFrame::Shadow::onParent);
    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(
        Config::trellowPadding, Config::trellowPadding, Config::trellowPadding, Config::trellowPadding);
    stack->setSpacing(Config::trellowSpacing);
    auto *title
        = new UxLabel(L(u"이미 지운 앱이 남긴 파일은 어떻게 찾나요?"_s, u"What about apps you removed before?"_s),
            UxTextStyle::headline, uxInk(), card);
    auto *body = new UxLabel(L(u"Trellow 무료 진단이 맥의 숨은 폴더를 이름과 크기로 찾아 줍니다. 읽기만 하고 아무것도 "
                               u"삭제하지 않습니다."_s,
                                 u"Trellow's free diagnosis names the hidden folders on your Mac with their sizes. It "
                                 u"only reads; it deletes nothing."_s),
        UxTextStyle::body, uxBody(), card);
    for (UxLabel *label : {title, body}) {
        label->setWordWrap(true);
        stack->addWidget(label);
    }
    m_trellowLink = new UxLinkButton(L(u"Trellow 무료 진단 보기 →"_s, u"See the free Trellow diagnosis →"_s),
        uxFont(UxTextStyle::body), uxAccent(), card);
    m_trellowLink->setAccessibleName(L(u"Trellow 무료 진단 보기"_s, u"See the free Trellow diagnosis"_s));
    // Held by value in the handler, so the address announced and the one opened stay the same.
    const QUrl url = trellowUrl();
    m_trellowLink->setAccessibleDescription(url.toString());
    connect(m_trellowLink, &QAbstractButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
    stack->addWidget(m_trellowLink, 0, Qt::AlignLeft);
    card->setAccessibleName(title->text());
    return card;
}

// The background colour is read in paintEvent(), so a repaint is all this widget itself needs
// after a change of appearance.
bool ResultView::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void ResultView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), uxBg().color());
}
