/*
 * Keeps one view per document key in memory: storing again replaces the earlier view, and an empty
 * key is not stored.
 */
#include "app/modules/documents/controllers/pdf_view_memory.h"

namespace qemi {

std::optional<PdfViewMemory::View> PdfViewMemory::recall(const QString& document) const {
    const auto found = m_views.constFind(document);
    if (found == m_views.constEnd())
        return std::nullopt;
    return *found;
}

void PdfViewMemory::remember(const QString& document, const View& view) {
    if (!document.isEmpty())
        m_views.insert(document, view);
}

} // namespace qemi
