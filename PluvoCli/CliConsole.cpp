/*
 * Writes results, messages and questions while keeping one overwritable progress line out of their
 * way. The other writing methods first call endProgress(), directly or through print(), so their
 * text does not land on the tail of a progress line. m_progressShown records whether there is a
 * line to erase. Writes are flushed at once, which keeps standard output and standard error in
 * order on a shared terminal.
 */
#include "CliConsole.h"

#include "Language/Lang.h"
#include "TerminalText.h"

#include <unistd.h>

#include <cstdio>

using namespace Qt::StringLiterals;

CliConsole::CliConsole()
    : m_out(stdout)
    , m_err(stderr)
    , m_errIsTerminal(::isatty(STDERR_FILENO) == 1)
{ }

void CliConsole::print(const QString &line)
{
    endProgress();
    m_out << TerminalText::visible(line) << '\n';
    m_out.flush();
}

void CliConsole::printData(const QByteArray &text)
{
    endProgress();
    // The bytes below go to stdout directly, past the buffer of m_out, so what that still holds
    // has to go out first.
    m_out.flush();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void CliConsole::printLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // A closing line break yields an empty last part: "a\nb\n" splits into three, and only two
    // lines are meant.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    for (const QString &line : lines)
        print(line);
}

void CliConsole::error(const QString &line)
{
    endProgress();
    m_err << "pluvo-cli: " << TerminalText::visible(line) << '\n';
    m_err.flush();
}

void CliConsole::errorLines(const QString &text)
{
    endProgress();
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        m_err << TerminalText::visible(line) << '\n';
    m_err.flush();
}

namespace {

// Terminals give Hangul and other East Asian wide letters two columns.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

qsizetype displayWidth(const QString &text)
{
    qsizetype width = 0;
    for (char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return width;
}

} // namespace

void CliConsole::table(const QList<QStringList> &given)
{
    QList<QStringList> rows;
    for (const QStringList &row : given) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(TerminalText::visible(cell));
        rows.append(cells);
    }
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        // The last cell of a row is not measured, as nothing is aligned after it; a row of one
        // cell widens no column.
        for (qsizetype column = 0; column + 1 < row.size(); ++column) {
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = std::max(widths[column], displayWidth(row[column]));
        }
    }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            line += row[column];
            // Padding counts terminal columns, not characters: beside "한글" (4 columns), "ab" gets
            // 4 - 2 + 2 = 4 spaces and "한글" gets 2.
            if (column + 1 < row.size())
                line += QString(widths[column] - displayWidth(row[column]) + 2, u' ');
        }
        while (line.endsWith(u' '))
            line.chop(1);
        print(line);
    }
}

void CliConsole::progress(const QString &line)
{
    if (!m_errIsTerminal)
        return;
    // Back to the first column and clear to the end, so a shorter line leaves no tail of a longer
    // one.
    m_err << "\r\x1b[K" << TerminalText::visible(line);
    m_err.flush();
    m_progressShown = true;
}

void CliConsole::endProgress()
{
    if (!m_progressShown)
        return;
    m_err << "\r\x1b[K";
    m_err.flush();
    m_progressShown = false;
}

bool CliConsole::inputIsTerminal() const
{
    return ::isatty(STDIN_FILENO) == 1;
}

bool CliConsole::confirm(const QString &question)
{
    endProgress();
    m_err << TerminalText::visible(question) << " [y/N] ";
    m_err.flush();
    QTextStream in(stdin);
    // End of input gives an empty answer, which counts as no; " YES " counts as yes.
    const QString answer = in.readLine().trimmed().toLower();
    return answer == u"y"_s || answer == u"yes"_s;
}
