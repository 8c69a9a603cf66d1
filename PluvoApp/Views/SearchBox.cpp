#include "Views/SearchBox.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxFocusRing.h"
#include "Design/UxFont.h"
#include "Design/UxMinorCard.h"
#include "Language/Lang.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int paddingX = 10;
constexpr int paddingY = 6;
constexpr int spacing = 6;
constexpr int glassSide = 13;
constexpr int clearSide = 14;
constexpr int clearScale = 2;
} // namespace Config

/// The magnifying glass, drawn in the muted colour.
class Glass final : public QWidget
{
public:
    explicit Glass(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(Config::glassSide, Config::glassSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(uxMuted().color(), 1.6, Qt::SolidLine, Qt::RoundCap));
        // At 13 pixels the lens ends at 8.58, and the handle runs from 7.72, just outside the
        // circle's edge, to 11.5.
        const qreal lens = width() * 0.66;
        painter.drawEllipse(QRectF(1, 1, lens - 1, lens - 1));
        painter.drawLine(QPointF(lens * 0.9, lens * 0.9), QPointF(width() - 1.5, height() - 1.5));
    }
};

// The clear button's mark: a muted disc with a cross cut out in the field's colour. Drawn here
// rather than taken from the icon theme, whose first look-up holds the GUI thread for a whole
// frame or more while the window opens.
QIcon clearIcon()
{
    // 28 by 28 real pixels drawn in 14 by 14 units, so the mark stays sharp on a double-density
    // screen.
    QPixmap pixmap(QSize(Config::clearSide, Config::clearSide) * Config::clearScale);
    pixmap.setDevicePixelRatio(Config::clearScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1, 1, Config::clearSide - 2, Config::clearSide - 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(uxMuted().color());
    painter.drawEllipse(disc);
    painter.setPen(QPen(uxCard().color(), 1.4, Qt::SolidLine, Qt::RoundCap));
    const QRectF cross = disc.adjusted(4, 4, -4, -4);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// m_field is declared before m_clear and so initialised first, which the addAction() call relies
// on. The action starts with an empty icon that recolor() fills at the end.
SearchBox::SearchBox(QWidget *parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_clear(m_field->addAction(QIcon(), QLineEdit::TrailingPosition))
{
    setFixedWidth(width);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(Config::paddingX, Config::paddingY, Config::paddingX, Config::paddingY);
    layout->setSpacing(Config::spacing);
    layout->addWidget(new Glass(this), 0, Qt::AlignVCenter);
    m_field->setFrame(false);
    m_field->setFont(uxFont(UxTextStyle::body));
    m_field->setPlaceholderText(L(u"앱 검색"_s, u"Search apps"_s));
    m_field->setAccessibleName(L(u"앱 검색"_s, u"Search apps"_s));
    m_clear->setText(L(u"검색어 지우기"_s, u"Clear search"_s));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, m_field, &QLineEdit::clear);
    // textChanged also fires for text set by code, so the button follows the field however it was
    // changed.
    connect(m_field, &QLineEdit::textChanged, m_clear,
        [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
    m_field->installEventFilter(this);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    layout->addWidget(m_field, 1);
    recolor();
}

bool SearchBox::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        recolor();
    return QWidget::event(event);
}

// Escape empties a field with text; on an empty field it is left to whoever else wants it.
bool SearchBox::eventFilter(QObject *watched, QEvent *event)
{
    // The box wears the field's focus ring: the field has no frame of its own to draw it on.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == m_field && isKey && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && !m_field->text().isEmpty()) {
        if (event->type() == QEvent::KeyPress)
            m_field->clear();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchBox::recolor()
{
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, uxCard().color());
    palette.setColor(QPalette::Text, uxInk().color());
    palette.setColor(QPalette::PlaceholderText, uxMuted().color());
    m_field->setPalette(palette);
    // The icon's colours are baked into its pixmap, so it has to be drawn anew; a new palette
    // would not change it.
    m_clear->setIcon(clearIcon());
    update();
}

void SearchBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    UxMinorCard::paint(painter, QRectF(rect()));
    if (UxFocusRing::shows(m_field))
        UxFocusRing::paint(painter, QRectF(rect()), UxMinorCard::cornerRadius);
}
