#pragma once

#include <QString>

/// Where one item went in the Trash: what putting it back needs.
struct TrashPlacement {
    QString path; ///< the item inside the Trash's files folder
    QString infoPath; ///< the info file that records where it came from and when

    friend bool operator==(const TrashPlacement &, const TrashPlacement &) = default;
};
