#pragma once

// The game's document: it holds nothing and is never modified. It exists because the new, open
// and save commands work on a document; through it they restart the game page.

#include "framework/document.h"

namespace marrowbay {

class CMarrowbayDoc : public CDocument {
  public:
    bool OnNewDocument() override;
};

} // namespace marrowbay
