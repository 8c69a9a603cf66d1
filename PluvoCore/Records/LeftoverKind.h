#pragma once

#include <QString>

/// Why a found item was attributed to an application.
struct LeftoverKind {
    enum class Case { exact, nameMatch, systemArea, shared };

    Case kind = Case::exact;
    QString sharedWith; ///< the other application's name; empty unless `shared`

    static LeftoverKind exact() { return {Case::exact, {}}; }
    static LeftoverKind nameMatch() { return {Case::nameMatch, {}}; }
    static LeftoverKind systemArea() { return {Case::systemArea, {}}; }
    static LeftoverKind shared(const QString &with) { return {Case::shared, with}; }

    bool isSelectable() const { return kind == Case::exact || kind == Case::nameMatch; }

    friend bool operator==(const LeftoverKind &, const LeftoverKind &) = default;
};
