#pragma once

#include <QStringList>
#include <QTextStream>

/// Standard output, standard error and the terminal questions of the command line. Every line
/// and cell is printed through `TerminalText::visible`, so what files are named cannot drive the
/// terminal or split a line.
class CliConsole final
{
public:
    CliConsole();

    /// One line; a line break in it is shown as "\n".
    void print(const QString &line);
    /// Machine-readable output (JSON, UTF-8), printed as it is: it escapes control characters itself.
    void printData(const QByteArray &text);
    /// The program's own text of several lines, each printed as by `print`.
    void printLines(const QString &text);
    /// A one-line message on standard error.
    void error(const QString &line);
    /// The program's own text of several lines on standard error, without the program's name.
    void errorLines(const QString &text);
    /// Rows of cells printed with every column but the last padded to its widest cell.
    void table(const QList<QStringList> &rows);
    /// Replaces the progress line on standard error; shown only when it is a terminal.
    void progress(const QString &line);
    void endProgress();
    /// Whether progress lines are shown at all.
    bool showsProgress() const { return m_errIsTerminal; }

    bool inputIsTerminal() const;
    /// Asks a yes-or-no question on standard error and reads the answer; anything but yes is no.
    bool confirm(const QString &question);

private:
    QTextStream m_out;
    QTextStream m_err;
    bool m_errIsTerminal;
    bool m_progressShown = false;
};
