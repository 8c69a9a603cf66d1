/*
 * Parses the fuzzer's input as a property list and, if that succeeds, walks the tree from its
 * root. Results are thrown away, so only a crash or a sanitizer report counts as a finding.
 */
#include "System/PropertyList.h"

#include <cstddef>
#include <cstdint>

namespace {

// Touches every node through the typed look-ups the catalog and the job readers use.
void visit(const PropertyNode &node, int depth)
{
    // The root has depth 0, so nodes are read down to depth 64, which bounds the recursion.
    if (depth > 64)
        return;
    (void)node.toString();
    if (node.isDictionary()) {
        for (const QString &key : node.keys()) {
            (void)node.string(key);
            (void)node.nonEmptyString(key);
            (void)node.stringArray(key);
            (void)node.dictionary(key);
            if (const auto child = node.value(key))
                visit(*child, depth + 1);
        }
    } else if (node.isArray()) {
        for (qsizetype i = 0; i < node.size(); ++i) {
            if (const auto child = node.at(i))
                visit(*child, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const auto plist = PropertyList::fromData(bytes))
        visit(plist->root(), 0);
    return 0;
}
