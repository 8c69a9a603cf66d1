#pragma once

#include <QString>

/// A folder as its file system knows it, which tells it from another folder put in its place.
struct FolderIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FolderIdentity &, const FolderIdentity &) = default;
};

/// One item approved for the Trash, with the folder it was approved in, so that the move can
/// refuse a folder that was swapped for another (or for a link) after the check.
struct TrashItem {
    QString path; ///< as planned; the outcome is keyed by it
    QString folder; ///< the real path (no links) of the folder holding it, as checked
    FolderIdentity folderIdentity;

    friend bool operator==(const TrashItem &, const TrashItem &) = default;
};
