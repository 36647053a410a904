/*
 * Leaves new-document handling, and its success result, to the base class.
 */
#include "host/marrowbay_doc.h"

namespace marrowbay {

bool CMarrowbayDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

} // namespace marrowbay
