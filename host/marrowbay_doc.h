// SPDX-License-Identifier: MIT

#pragma once

// The game's document: it holds nothing and is never modified. It exists because the new, open
// and save commands work on a document; each new or opened document has the view open the game
// page afresh (CMarrowbayView::OnInitialUpdate).

#include "framework/document.h"

namespace marrowbay {

class CMarrowbayDoc : public CDocument {};

} // namespace marrowbay
