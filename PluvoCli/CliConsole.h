#pragma once

#include <QStringList>
#include <QTextStream>

/// Standard output, standard error and the terminal questions of the command line.
class CliConsole final
{
public:
    CliConsole();

    void print(const QString &line);
    /// A one-line message on standard error.
    void error(const QString &line);
    /// Rows of cells printed with every column but the last padded to its widest cell.
    void table(const QList<QStringList> &rows);
    /// Replaces the progress line on standard error; shown only when it is a terminal.
    void progress(const QString &line);
    void endProgress();

    bool inputIsTerminal() const;
    /// Asks a yes-or-no question on standard error and reads the answer; anything but yes is no.
    bool confirm(const QString &question);

private:
    QTextStream m_out;
    QTextStream m_err;
    bool m_errIsTerminal;
    bool m_progressShown = false;
};
