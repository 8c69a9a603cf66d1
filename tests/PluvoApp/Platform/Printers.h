#pragma once

#include "Records/TrashOutcome.h"

#include <QString>

#include <ostream>

// Readable failure messages for the values these tests compare.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const TrashOutcome &outcome, std::ostream *out)
{
    if (outcome.kind == TrashOutcome::Case::trashed)
        *out << "trashed";
    else
        *out << "failed(\"" << outcome.reason.toStdString() << "\")";
}
